/*
 * Looks names up by halving a sorted table, and checks the order that this search relies on.
 */
#include "runtime/table/name_table.h"

#include "runtime/text/text_order.h"

namespace rp::runtime {

bool IsNameTableSorted(std::span<const NameCode> table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    // Equal neighbours fail as well as descending ones.
    if (CompareFolded(table[i - 1].name, table[i].name) >= 0) {
      return false;
    }
  }
  return true;
}

// On a table that fails IsNameTableSorted, a name that is present may be missed.
std::int16_t rpLookupNameTable(std::u16string_view name, std::span<const NameCode> table) {
  std::size_t low = 0;
  std::size_t high = table.size();  // the entries low .. high-1 are left
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = CompareFolded(name, table[middle].name);
    if (order == 0) {
      return table[middle].code;
    }
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

}  // namespace rp::runtime
