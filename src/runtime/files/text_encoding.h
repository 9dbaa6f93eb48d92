#pragma once
// Conversions between the run-time library's UTF-16 text and the byte forms of text files: code page 1252 for the
// 8-bit form, UTF-8, and UTF-16 in either byte order. Malformed input never fails a conversion: a byte sequence
// that is no character, and a lone surrogate, become U+FFFD (or "?" in code page 1252).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

// The encoding codes of text files, as save requests carry them.
enum class TextEncoding : int { Ansi = 2, Utf8 = 4, Utf16LE = 8, Utf16BE = 9 };

// The encoding of a code, or nothing for a code that names none.
std::optional<TextEncoding> TextEncodingFromCode(int code);

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

// Code page 1252. Every byte decodes to one character (the five bytes the code page leaves unassigned decode to the
// control characters of the same value, so that bytes survive a round trip); a character outside the code page
// encodes as "?".
char16_t Cp1252ToUnicode(unsigned char byte);
// The byte of `c`, or nothing when code page 1252 has no such character.
std::optional<unsigned char> UnicodeToCp1252(char16_t c);
std::u16string Cp1252ToUtf16(std::string_view bytes);
std::string Utf16ToCp1252(std::u16string_view text);

// The first character of a text that a file in some encoding cannot hold as it stands: one outside code page 1252
// for that code page, and a surrogate without its partner for every encoding. `at` and `length` count code units.
struct UnencodableCharacter {
  std::size_t at = 0;
  std::size_t length = 1;
  char32_t code = 0;
};
std::optional<UnencodableCharacter> FindUnencodable(std::u16string_view text, TextEncoding encoding);
// Why the character found in `text` cannot be written: "the character ✓ (U+2713) is not in code page 1252, which
// dBASE III holds", `holder` naming what is written.
std::string UnencodableReason(std::u16string_view text, const UnencodableCharacter& found, TextEncoding encoding,
                              std::string_view holder);
// The name of an encoding as a reader knows it: "code page 1252", "UTF-8", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(TextEncoding encoding);

// UTF-8. Overlong forms, encoded surrogates and values above U+10FFFF are malformed.
std::u16string Utf8ToUtf16(std::string_view bytes);
// As Utf8ToUtf16, the text appended to `out` (whose buffer is reused).
void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 form of `text` to `out`.
void AppendUtf8(std::string& out, std::u16string_view text);
// Whether `bytes` are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);
// What a look through `bytes` as UTF-8 finds: whether they hold any well-formed sequence of two or more bytes, and
// the offset of the first byte that begins no well-formed sequence (npos when there is none).
struct Utf8Scan {
  bool sequences = false;
  std::size_t firstBad = std::string_view::npos;
};
Utf8Scan ScanUtf8(std::string_view bytes);

// The same look through bytes that arrive in pieces: Finish answers what ScanUtf8 answers for all of them.
class StreamingUtf8Scan {
 public:
  void Feed(std::string_view bytes);
  Utf8Scan Finish();

 private:
  void Take(std::size_t count);
  std::string pending_;
  std::size_t offset_ = 0;  // where pending_ begins in the whole
  Utf8Scan scan_;
};

// UTF-16 as bytes; an odd last byte is malformed.
std::u16string Utf16BytesToText(std::string_view bytes, TextEncoding byteOrder);
std::string TextToUtf16Bytes(std::u16string_view text, TextEncoding byteOrder);

// The byte-order mark of an encoding: EF BB BF, FF FE, FE FF; empty for code page 1252.
std::string_view ByteOrderMark(TextEncoding encoding);
// Recognises a byte-order mark at the start of `bytes`: the encoding and the mark's length, or nothing.
struct DetectedMark {
  TextEncoding encoding;
  std::size_t length;
};
std::optional<DetectedMark> DetectByteOrderMark(std::string_view bytes);

// Whole-text conversions in an encoding, without byte-order mark.
std::u16string DecodeText(std::string_view bytes, TextEncoding encoding);
std::string EncodeText(std::u16string_view text, TextEncoding encoding);
// As EncodeText, the bytes appended to `out` (whose room is reused).
void AppendEncodedText(std::string& out, std::u16string_view text, TextEncoding encoding);

// Decodes a whole file's bytes: a byte-order mark decides; without one, well-formed UTF-8 is read as UTF-8 and
// anything else as `fallback`.
std::u16string DecodeTextFile(std::string_view bytes, TextEncoding fallback = TextEncoding::Ansi);

// Decodes a byte stream that arrives in pieces: a character split between two pieces is kept until its rest comes.
class StreamingTextDecoder {
 public:
  explicit StreamingTextDecoder(TextEncoding encoding) : encoding_(encoding) {}
  // Appends the characters that `bytes` complete to `out`.
  void Feed(std::string_view bytes, std::u16string& out);
  // Ends the stream: an incomplete character left over becomes U+FFFD.
  void Finish(std::u16string& out);
  TextEncoding Encoding() const { return encoding_; }

 private:
  TextEncoding encoding_;
  std::string pending_;
};

}  // namespace rp::runtime
