/*
 * Cuts a list at its tabs and lets the first character of an item decide between number and name;
 * order and duplicates are kept.
 */
#include "runtime/table/column_ref_list.h"

#include "runtime/text/case_mapping.h"

namespace rp::runtime {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

void AddItem(std::u16string_view item, int columnCount, std::vector<ColumnRef>& refs) {
  if (item.empty() || item.size() > kMaxColumnRefLength) {
    return;
  }
  if (IsDigit(item.front())) {
    long long number = 0;
    for (std::size_t i = 0; i < item.size() && IsDigit(item[i]); ++i) {
      number = number * 10 + (item[i] - u'0');
      // Tested after every digit, so number cannot overflow: with 20 columns "205" is dropped,
      // while "2x" gives 2.
      if (number > columnCount) {
        return;  // also stops an overlong run of digits
      }
    }
    if (number >= 1) {
      refs.push_back({static_cast<int>(number), {}});
    }
    return;
  }
  refs.push_back({0, shLowerText(item)});
}

}  // namespace

std::vector<ColumnRef> rpSplitColumnRefList(std::u16string_view list, int columnCount) {
  std::vector<ColumnRef> refs;
  while (!list.empty()) {
    const std::size_t tab = list.find(u'\t');
    // After the last tab, npos makes substr take the whole rest.
    AddItem(list.substr(0, tab), columnCount, refs);
    if (tab == std::u16string_view::npos) {
      break;
    }
    list.remove_prefix(tab + 1);
  }
  return refs;
}

}  // namespace rp::runtime
