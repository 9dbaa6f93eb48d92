/*
 * Searches a keyword table by halves, which finds an entry only when the table is sorted by the
 * same shCompareKeyword order.
 */
#include "engine/core/keyword_table.h"

#include "runtime/text/text_basics.h"

namespace rp {

std::int16_t rpKeywordLookup(std::u16string_view text, std::span<const RPKeywordEntry> table) {
  std::ptrdiff_t low = 0;
  // Signed, so an empty table gives high = -1 and skips the loop.
  std::ptrdiff_t high = static_cast<std::ptrdiff_t>(table.size()) - 1;
  while (low <= high) {
    const std::ptrdiff_t middle = low + (high - low) / 2;
    const int order = runtime::shCompareKeyword(text, table[static_cast<std::size_t>(middle)].name);
    if (order < 0) {
      high = middle - 1;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      return table[static_cast<std::size_t>(middle)].code;
    }
  }
  return -1;
}

}  // namespace rp
