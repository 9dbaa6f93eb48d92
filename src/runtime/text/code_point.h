#pragma once
// Reading UTF-16 text by code point.

#include <cstddef>
#include <string_view>

namespace rp::runtime {

constexpr bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

struct CodePoint {
  char32_t value;
  std::size_t units;  // 1, or 2 for a surrogate pair
};

// The code point that starts at `at` (which must be inside the text); a lone surrogate stands for itself.
constexpr CodePoint CodePointAt(std::u16string_view text, std::size_t at) {
  const char16_t c = text[at];
  if (IsHighSurrogate(c) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return {0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
  }
  return {c, 1};
}

}  // namespace rp::runtime
