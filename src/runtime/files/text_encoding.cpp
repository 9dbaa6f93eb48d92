#include "runtime/files/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "runtime/text/code_point.h"

namespace rp::runtime {
namespace {

// Bytes 0x80 to 0x9F of code page 1252; the unassigned five keep their own value.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The length of the run of ASCII bytes that starts at `from`.
std::size_t AsciiRun(std::string_view bytes, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = from;
  // Eight bytes at a time while none has its high bit set.
  for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) {
      break;
    }
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) {
    ++i;
  }
  return i - from;
}

// Length of a UTF-8 sequence from its lead byte, 0 for a byte that cannot lead.
int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

// Whether byte `index` (1-based) of a sequence led by `lead` is an allowed continuation byte.
bool Utf8ContinuationAllowed(unsigned char lead, int index, unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    return false;
  }
  if (index != 1) {
    return true;
  }
  switch (lead) {
    case 0xE0:
      return byte >= 0xA0;  // no overlong three-byte form
    case 0xED:
      return byte <= 0x9F;  // no encoded surrogates
    case 0xF0:
      return byte >= 0x90;  // no overlong four-byte form
    case 0xF4:
      return byte <= 0x8F;  // nothing above U+10FFFF
    default:
      return true;
  }
}

// Decodes UTF-8 from `bytes` into `out`. When `final` is false, an incomplete sequence at the end is left
// undecoded; the answer is the number of bytes consumed.
std::size_t DecodeUtf8(std::string_view bytes, std::u16string& out, bool final) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = Utf8SequenceLength(lead);
    if (length == 0) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    if (length == 1) {
      // A run of ASCII bytes is each its own unit.
      const std::size_t run = AsciiRun(bytes, i);
      const std::size_t at = out.size();
      out.resize(at + run);
      std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.begin() + static_cast<std::ptrdiff_t>(i + run),
                out.begin() + static_cast<std::ptrdiff_t>(at));
      i += run;
      continue;
    }
    int valid = 1;
    while (valid < length && i + valid < n &&
           Utf8ContinuationAllowed(lead, valid, static_cast<unsigned char>(bytes[i + valid]))) {
      ++valid;
    }
    if (valid < length) {
      if (i + valid == n && !final) {
        break;  // the rest may come with the next piece
      }
      out.push_back(kReplacementCharacter);  // one replacement for the maximal malformed prefix
      i += valid;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    AppendCodePoint(out, cp);
    i += length;
  }
  return i;
}

// Decodes UTF-16 bytes; returns the bytes consumed (an odd byte, or a high surrogate at the end, is left when not
// final).
std::size_t DecodeUtf16(std::string_view bytes, TextEncoding order, std::u16string& out, bool final) {
  const bool little = order == TextEncoding::Utf16LE;
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t k) {
    const auto b0 = static_cast<unsigned char>(bytes[2 * k]);
    const auto b1 = static_cast<unsigned char>(bytes[2 * k + 1]);
    return static_cast<char16_t>(little ? (b0 | (b1 << 8)) : ((b0 << 8) | b1));
  };
  std::size_t k = 0;
  while (k < units) {
    const char16_t c = unit(k);
    if (IsHighSurrogate(c)) {
      if (k + 1 == units && !final) {
        break;
      }
      if (k + 1 < units && IsLowSurrogate(unit(k + 1))) {
        out.push_back(c);
        out.push_back(unit(k + 1));
        k += 2;
        continue;
      }
      out.push_back(kReplacementCharacter);
    } else if (IsLowSurrogate(c)) {
      out.push_back(kReplacementCharacter);
    } else {
      out.push_back(c);
    }
    ++k;
  }
  std::size_t consumed = k * 2;
  if (final && consumed < bytes.size() && k == units) {
    out.push_back(kReplacementCharacter);  // odd last byte
    consumed = bytes.size();
  }
  return consumed;
}

}  // namespace

std::optional<TextEncoding> TextEncodingFromCode(int code) {
  switch (code) {
    case 2:
      return TextEncoding::Ansi;
    case 4:
      return TextEncoding::Utf8;
    case 8:
      return TextEncoding::Utf16LE;
    case 9:
      return TextEncoding::Utf16BE;
    default:
      return std::nullopt;
  }
}

char16_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    return kCp1252High[byte - 0x80];
  }
  return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<unsigned char>(c);
  }
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == c) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

std::optional<UnencodableCharacter> FindUnencodable(std::u16string_view text, TextEncoding encoding) {
  const bool codePage = encoding == TextEncoding::Ansi;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // A pair of surrogates is one character, outside code page 1252.
      if (codePage) {
        return UnencodableCharacter{i, 2,
                                    0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00)};
      }
      ++i;
      continue;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || (codePage && !UnicodeToCp1252(c))) {
      return UnencodableCharacter{i, 1, c};
    }
  }
  return std::nullopt;
}

std::string UnencodableReason(std::u16string_view text, const UnencodableCharacter& found, TextEncoding encoding,
                              std::string_view holder) {
  const std::string shown = Utf16ToUtf8(text.substr(found.at, found.length));
  if (encoding == TextEncoding::Ansi) {
    return fmt::format("the character {} (U+{:04X}) is not in code page 1252, which {} holds", shown,
                       static_cast<std::uint32_t>(found.code), holder);
  }
  return fmt::format("the surrogate U+{:04X} stands without its partner, and {} in {} holds only whole characters",
                     static_cast<std::uint32_t>(found.code), holder, EncodingName(encoding));
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ansi:
      return "code page 1252";
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf16LE:
      return "UTF-16LE";
    case TextEncoding::Utf16BE:
      return "UTF-16BE";
  }
  return "UTF-8";
}

std::u16string Cp1252ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    out.push_back(Cp1252ToUnicode(static_cast<unsigned char>(b)));
  }
  return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;  // one "?" for the pair
    }
    const auto byte = UnicodeToCp1252(c);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  DecodeUtf8(bytes, out, true);
  return out;
}

void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out) {
  DecodeUtf8(bytes, out, true);
}

namespace {

// Writes the UTF-8 form of a piece that ends on no half of a surrogate pair, or ends the text, at `at`, which has
// room for three bytes a unit (a pair takes four for two units); answers the end. Runs of ASCII go four units at a
// time.
char* WriteUtf8Piece(char* at, std::u16string_view text) {
  const char16_t* c = text.data();
  const char16_t* const end = c + text.size();
  while (c < end) {
#if defined(__SSE2__)
    // Sixteen units at a time, narrowed together, while none is above U+007F.
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    while (end - c >= 16) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8));
      const __m128i above = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) {
        break;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(low, high));
      at += 16;
      c += 16;
    }
#endif
    constexpr std::uint64_t kNonAscii = 0xFF80FF80FF80FF80u;
    std::uint64_t units = 0;
    while (end - c >= 4 && (std::memcpy(&units, c, sizeof units), (units & kNonAscii) == 0)) {
      at[0] = static_cast<char>(c[0]);
      at[1] = static_cast<char>(c[1]);
      at[2] = static_cast<char>(c[2]);
      at[3] = static_cast<char>(c[3]);
      at += 4;
      c += 4;
    }
    if (c == end) {
      break;
    }
    char32_t cp = *c++;
    if (cp < 0x80) {
      *at++ = static_cast<char>(cp);
      continue;
    }
    if (IsHighSurrogate(cp) && c < end && IsLowSurrogate(*c)) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*c++ - 0xDC00);
    } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      cp = kReplacementCharacter;
    }
    if (cp < 0x800) {
      *at++ = static_cast<char>(0xC0 | (cp >> 6));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (cp >> 12));
      *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | (cp >> 18));
      *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return at;
}

// Appends the UTF-8 form of a piece that ends on no half of a surrogate pair, or ends the text: encoded a few
// thousand units at a time on the stack and appended, so that the text's room is never filled before it is written.
void AppendUtf8Piece(std::string& out, std::u16string_view text) {
  constexpr std::size_t kStep = 4096;
  char bytes[3 * kStep + 3];
  while (!text.empty()) {
    std::size_t step = std::min(text.size(), kStep);
    if (step < text.size() && IsHighSurrogate(text[step - 1])) ++step;  // the pair stays together
    out.append(bytes, static_cast<std::size_t>(WriteUtf8Piece(bytes, text.substr(0, step)) - bytes));
    text.remove_prefix(step);
  }
}

}  // namespace

void AppendUtf8(std::string& out, std::u16string_view text) {
  // A short text of ASCII (a name, a selector, a number) goes straight in: a style sheet appends many of them.
  constexpr std::size_t kShort = 64;
  if (text.size() <= kShort) {
    // Narrowed in one pass beside the test, then added at once.
    char narrow[kShort];
    char16_t any = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      any |= text[i];
      narrow[i] = static_cast<char>(text[i]);
    }
    if (any < 0x80) {
      out.append(narrow, text.size());
      return;
    }
  }
  // In pieces, so that a long text never holds room for three times its bytes.
  constexpr std::size_t kPiece = 4096;
  if (text.size() > kPiece) {
    out.reserve(out.size() + text.size());
  }
  while (text.size() > kPiece) {
    const std::size_t piece = IsHighSurrogate(text[kPiece - 1]) ? kPiece + 1 : kPiece;
    AppendUtf8Piece(out, text.substr(0, piece));
    text.remove_prefix(piece);
  }
  AppendUtf8Piece(out, text);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(out, text);
  return out;
}

Utf8Scan ScanUtf8(std::string_view bytes) {
  Utf8Scan scan;
  std::size_t i = 0;
  while (i < bytes.size()) {
    i += AsciiRun(bytes, i);
    if (i == bytes.size()) {
      break;
    }
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = Utf8SequenceLength(lead);
    int valid = length == 0 ? 0 : 1;
    while (valid > 0 && valid < length && i + valid < bytes.size() &&
           Utf8ContinuationAllowed(lead, valid, static_cast<unsigned char>(bytes[i + valid]))) {
      ++valid;
    }
    if (valid == 0 || valid < length) {
      if (scan.firstBad == std::string_view::npos) {
        scan.firstBad = i;
      }
      i += std::max(valid, 1);
      continue;
    }
    scan.sequences = true;
    i += static_cast<std::size_t>(length);
  }
  return scan;
}

void StreamingUtf8Scan::Take(std::size_t count) {
  const Utf8Scan piece = ScanUtf8(std::string_view(pending_).substr(0, count));
  scan_.sequences = scan_.sequences || piece.sequences;
  if (scan_.firstBad == std::string_view::npos && piece.firstBad != std::string_view::npos) {
    scan_.firstBad = offset_ + piece.firstBad;
  }
  pending_.erase(0, count);
  offset_ += count;
}

void StreamingUtf8Scan::Feed(std::string_view bytes) {
  pending_.append(bytes);
  // A scan steps on every byte that can lead a sequence, so the bytes before one are looked at alone as they are
  // in the whole; a sequence that its lead among the last three bytes begins may go on in the next piece.
  std::size_t cut = pending_.size();
  for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
    const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
    if (byte < 0x80) {
      break;
    }
    if (byte >= 0xC0) {
      if (static_cast<std::size_t>(Utf8SequenceLength(byte)) > back) {
        cut = pending_.size() - back;
      }
      break;
    }
  }
  Take(cut);
}

Utf8Scan StreamingUtf8Scan::Finish() {
  Take(pending_.size());
  return scan_;
}

bool IsValidUtf8(std::string_view bytes) {
  return ScanUtf8(bytes).firstBad == std::string_view::npos;
}

std::u16string Utf16BytesToText(std::string_view bytes, TextEncoding byteOrder) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  DecodeUtf16(bytes, byteOrder, out, true);
  return out;
}

std::string TextToUtf16Bytes(std::u16string_view text, TextEncoding byteOrder) {
  std::string out;
  out.reserve(text.size() * 2);
  const bool little = byteOrder == TextEncoding::Utf16LE;
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF);
    const char hi = static_cast<char>(c >> 8);
    out.push_back(little ? lo : hi);
    out.push_back(little ? hi : lo);
  }
  return out;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
      return "\xFF\xFE";
    case TextEncoding::Utf16BE:
      return "\xFE\xFF";
    case TextEncoding::Ansi:
      break;
  }
  return {};
}

std::optional<DetectedMark> DetectByteOrderMark(std::string_view bytes) {
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::string_view mark = ByteOrderMark(e);
    if (bytes.substr(0, mark.size()) == mark) {
      return DetectedMark{e, mark.size()};
    }
  }
  return std::nullopt;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ansi:
      return Cp1252ToUtf16(bytes);
    case TextEncoding::Utf8:
      return Utf8ToUtf16(bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return Utf16BytesToText(bytes, encoding);
  }
  return {};
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ansi:
      return Utf16ToCp1252(text);
    case TextEncoding::Utf8:
      return Utf16ToUtf8(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return TextToUtf16Bytes(text, encoding);
  }
  return {};
}

void AppendEncodedText(std::string& out, std::u16string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    AppendUtf8(out, text);
  } else {
    out += EncodeText(text, encoding);
  }
}

std::u16string DecodeTextFile(std::string_view bytes, TextEncoding fallback) {
  if (const auto mark = DetectByteOrderMark(bytes)) {
    return DecodeText(bytes.substr(mark->length), mark->encoding);
  }
  return DecodeText(bytes, IsValidUtf8(bytes) ? TextEncoding::Utf8 : fallback);
}

void StreamingTextDecoder::Feed(std::string_view bytes, std::u16string& out) {
  // Bytes that follow a whole character are decoded where they stand; only a character cut by the end of a piece
  // waits, joined to the next piece.
  if (!pending_.empty()) {
    pending_.append(bytes);
    bytes = pending_;
  }
  std::size_t consumed = 0;
  switch (encoding_) {
    case TextEncoding::Ansi:
      out += Cp1252ToUtf16(bytes);
      consumed = bytes.size();
      break;
    case TextEncoding::Utf8:
      consumed = DecodeUtf8(bytes, out, false);
      break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      consumed = DecodeUtf16(bytes, encoding_, out, false);
      break;
  }
  if (bytes.data() == pending_.data()) {
    pending_.erase(0, consumed);
  } else {
    pending_.assign(bytes.substr(consumed));
  }
}

void StreamingTextDecoder::Finish(std::u16string& out) {
  if (pending_.empty()) {
    return;
  }
  if (encoding_ == TextEncoding::Utf8) {
    DecodeUtf8(pending_, out, true);
  } else {
    DecodeUtf16(pending_, encoding_, out, true);
  }
  pending_.clear();
}

}  // namespace rp::runtime
