#pragma once
// Keyword tables of the object syntax and their case-insensitive lookup (rpKeywordLookup).
//
// Each clause and attribute family has one constant table. Tables are written in any order and sorted while the
// program is compiled (rpKeywordTable), so a table can list its entries as its clause reads best and the lookup
// still searches it by halves. Two entries with the same name (compared without regard to case) do not compile.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/text/text_basics.h"

namespace rp {

struct RPKeywordEntry {
  std::u16string_view name;  // mostly upper case; compared without regard to case
  std::int16_t code = 0;     // what the parser switches on; synonyms share a code
  bool listed = true;        // offered in attribute-name listings
};

// The entries sorted for rpKeywordLookup. Fails to compile when two entries share a name.
template <std::size_t N>
consteval std::array<RPKeywordEntry, N> rpKeywordTable(const RPKeywordEntry (&entries)[N]) {
  std::array<RPKeywordEntry, N> sorted{};
  for (std::size_t i = 0; i < N; ++i) {
    sorted[i] = entries[i];
  }
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && runtime::shCompareKeyword(sorted[j].name, sorted[j - 1].name) < 0; --j) {
      std::swap(sorted[j], sorted[j - 1]);
    }
  }
  for (std::size_t i = 1; i < N; ++i) {
    if (runtime::shCompareKeyword(sorted[i].name, sorted[i - 1].name) == 0) {
      throw "duplicate keyword in a keyword table";
    }
  }
  return sorted;
}

// The code of the entry whose name equals `text` without regard to case, or -1 when there is none.
std::int16_t rpKeywordLookup(std::u16string_view text, std::span<const RPKeywordEntry> table);

}  // namespace rp
