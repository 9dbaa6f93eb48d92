/*
 * Encodes UTF-16 as UTF-8 in one pass; both overloads share a loop that reports the output size
 * before it encodes each code unit and once at the end, and they differ in whether they drop or
 * store those reports.
 */
#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <class OnUnit>
std::string Convert(std::u16string_view text, OnUnit onUnit) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    onUnit(out.size());
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      // Reported before Append, so the low half gets the same offset as the high half and the
      // table keeps one entry per code unit.
      onUnit(out.size());
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    Append(out, c);
  }
  onUnit(out.size());
  return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  return Convert(text, [](std::size_t) {});
}

std::string ToUtf8(std::u16string_view text, std::vector<int>& byteOffsets) {
  byteOffsets.clear();
  byteOffsets.reserve(text.size() + 1);
  return Convert(text, [&](std::size_t at) { byteOffsets.push_back(static_cast<int>(at)); });
}

}  // namespace rp::platform
