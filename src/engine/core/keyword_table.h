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

namespace rp {

struct RPKeywordEntry {
  std::u16string_view name;  // mostly upper case; compared without regard to case
  std::int16_t code = 0;     // what the parser switches on; synonyms share a code
  bool listed = true;        // offered in attribute-name listings
};

// ASCII case folding: keywords are ASCII, and every other unit compares as it stands.
constexpr char16_t rpFoldKeywordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Negative, zero or positive as `a` sorts before, with or after `b` when both are lower-cased.
constexpr int rpCompareKeyword(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = rpFoldKeywordChar(a[i]);
    const char16_t y = rpFoldKeywordChar(b[i]);
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The entries sorted for rpKeywordLookup. Fails to compile when two entries share a name.
template <std::size_t N>
consteval std::array<RPKeywordEntry, N> rpKeywordTable(const RPKeywordEntry (&entries)[N]) {
  std::array<RPKeywordEntry, N> sorted{};
  for (std::size_t i = 0; i < N; ++i) {
    sorted[i] = entries[i];
  }
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && rpCompareKeyword(sorted[j].name, sorted[j - 1].name) < 0; --j) {
      std::swap(sorted[j], sorted[j - 1]);
    }
  }
  for (std::size_t i = 1; i < N; ++i) {
    if (rpCompareKeyword(sorted[i].name, sorted[i - 1].name) == 0) {
      throw "duplicate keyword in a keyword table";
    }
  }
  return sorted;
}

// The code of the entry whose name equals `text` without regard to case, or -1 when there is none.
std::int16_t rpKeywordLookup(std::u16string_view text, std::span<const RPKeywordEntry> table);

}  // namespace rp
