#pragma once
// Sorted tables of names with a 16-bit code each: the keyword and function tables of the languages.

#include <cstdint>
#include <span>
#include <string_view>

namespace rp::runtime {

struct NameCode {
  std::u16string_view name;
  std::int16_t code;
};

// Whether the names ascend without duplicates under CompareFolded (runtime/text/text_order.h), the order
// rpLookupNameTable searches in.
bool IsNameTableSorted(std::span<const NameCode> table);

// The code of the entry whose name equals `name` ignoring case, by binary search; -1 when there is none.
std::int16_t rpLookupNameTable(std::u16string_view name, std::span<const NameCode> table);

}  // namespace rp::runtime
