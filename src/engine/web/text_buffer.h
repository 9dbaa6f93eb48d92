#pragma once
// Small helpers over the growable texts that web generation writes into.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rp {

// Appends `value` in decimal, with a leading "-" when negative (never grouped, never localised).
void rpBufAppendInt(std::u16string& out, std::int32_t value);

// Whether two texts are the same, compared a block at a time (the page's caches compare a text for every cell).
inline bool rpSameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

}  // namespace rp
