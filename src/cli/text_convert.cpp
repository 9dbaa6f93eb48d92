/*
 * Converts between UTF-8 and UTF-16, strictly in one direction and leniently in the other:
 * malformed UTF-8 fails the whole decode, while a lone surrogate is replaced and encoding goes on.
 * The encoders all go through AppendUtf8, which copies runs of ASCII in bulk and encodes the rest
 * one code point at a time. DecodeDefinition picks the decoder from the leading bytes and falls
 * back to the strict UTF-8 one.
 */
#include "text_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace recordpane_cli {

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit, and four bytes give two.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code;
    std::size_t length;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      length = 4;
    } else {
      return std::nullopt;
    }
    // Must come before the loop below, which reads the continuation bytes without checking the
    // end.
    if (i + length > text.size()) {
      return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return std::nullopt;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length. It refuses overlong forms: C0 80 decodes to 0, below the 0x80
    // that two bytes must reach.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return std::nullopt;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

namespace {

// Where the run of ASCII that starts at `from` ends: four units are tested at a time while all four are.
std::size_t AsciiRunEnd(std::u16string_view text, std::size_t from) {
  // Bits 7 to 15 of each of the four units; one set bit means a unit of 0x80 or above.
  constexpr std::uint64_t kNonAscii = 0xFF80FF80FF80FF80u;
  std::size_t i = from;
  std::uint64_t units = 0;
  // The size test has to come first, as the copy reads four whole units. The copy also avoids any
  // need for the text to be aligned to eight bytes.
  while (text.size() - i >= 4 && (std::memcpy(&units, text.data() + i, sizeof units), (units & kNonAscii) == 0)) {
    i += 4;
  }
  while (i < text.size() && text[i] < 0x80) {
    ++i;
  }
  return i;
}

}  // namespace

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A run of ASCII goes one byte per unit, at once.
    const std::size_t run = AsciiRunEnd(text, i);
    if (run > i) {
      const std::size_t at = out.size();
      out.resize(at + (run - i));
      std::transform(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(run),
                     out.begin() + static_cast<std::ptrdiff_t>(at),
                     [](char16_t unit) { return static_cast<char>(unit); });
      i = run;
      if (i == text.size()) {
        break;
      }
    }
    // The run stopped at this unit, so it is 0x80 or above and no one-byte form is needed below.
    std::uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Steps over the low surrogate; the loop's own increment steps over the high one.
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Only a starting size: a unit outside ASCII can take up to three bytes, and the string then
  // grows.
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

void ForEachUtf8Piece(std::u16string_view text, const std::function<void(std::string_view)>& each) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string piece;
  while (!text.empty()) {
    std::size_t take = std::min(kPiece, text.size());
    // A pair of surrogates stays in one piece.
    if (take < text.size() && text[take - 1] >= 0xD800 && text[take - 1] <= 0xDBFF) --take;
    piece.clear();
    AppendUtf8(piece, text.substr(0, take));
    // The view points into the reused buffer, so `each` must use or copy the bytes before it
    // returns.
    each(piece);
    text.remove_prefix(take);
  }
}

std::optional<std::u16string> DecodeDefinition(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    if (bytes.size() % 2 != 0) {
      return std::nullopt;
    }
    const bool little = byte(0) == 0xFF;
    std::u16string out;
    // The mark accounts for one unit; the size is at least 2 here, so this cannot go below zero.
    out.reserve(bytes.size() / 2 - 1);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
      // FF FE 41 00 gives 0x0041, as does FE FF 00 41. Surrogates are taken over unpaired or not.
      out.push_back(little ? static_cast<char16_t>(byte(i) | (byte(i + 1) << 8))
                           : static_cast<char16_t>((byte(i) << 8) | byte(i + 1)));
    }
    return out;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    bytes.remove_prefix(3);
  }
  return Utf8ToUtf16(bytes);
}

}  // namespace recordpane_cli
