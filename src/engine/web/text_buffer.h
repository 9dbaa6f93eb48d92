#pragma once
// Small helpers over the texts that web generation writes and reads.

#include <algorithm>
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

// The decimal number at the start of a text (sign and digits), 0 when none; held to 32 bits.
inline std::int32_t rpLeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), 0x7FFFFFFF);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace rp
