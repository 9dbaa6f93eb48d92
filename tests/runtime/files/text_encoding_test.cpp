#include "runtime/files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace rp::runtime {
namespace {

TEST(Cp1252, TableBothWays) {
  const struct {
    unsigned char byte;
    char16_t unicode;
  } cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x99, 0x2122},
               {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x81, 0x0081}, {0x8D, 0x008D},
               {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x00, 0x0000}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(UnicodeToCp1252(c.unicode), c.byte) << int(c.byte);
  }
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b);  // every byte round trips
  }
  EXPECT_FALSE(UnicodeToCp1252(0x0080));                              // C1 control that the code page maps elsewhere
  EXPECT_EQ(Utf16ToCp1252(u"a\u20AC\u4E2D\U0001F600b"), "a\x80??b");  // one "?" per character, pairs included
}

TEST(Utf8, DecodesAndRejectsMalformedInput) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong: lead byte refused, continuation stray
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xFF", u"\uFFFD"},
      // Long ASCII runs around the other forms, and a malformed byte right after eight ASCII bytes.
      {"abcdefghijk\xC3\xA9lmnopqrstuvwxyz", u"abcdefghijk\u00E9lmnopqrstuvwxyz"},
      {"abc\xE2\x82\xAC"
       "defghijklmnopq\xFF",
       u"abc\u20ACdefghijklmnopq\uFFFD"},
      {"01234567\x80"
       "89",
       u"01234567\uFFFD89"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.text.find(kReplacementCharacter) == std::u16string::npos);
  }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacement) {
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A long text is encoded a few thousand units at a time: a pair on either side of a step's end stays one
// character, and a run of three-byte characters longer than a step is written whole.
TEST(Utf8, LongTextsKeepPairsAcrossTheirPieces) {
  for (const std::size_t lead : {4094u, 4095u, 4096u, 8191u}) {
    std::u16string text(lead, u'a');
    text += u"\U0001F600\u20AC";
    EXPECT_EQ(Utf16ToUtf8(text), std::string(lead, 'a') + "\xF0\x9F\x98\x80\xE2\x82\xAC") << lead;
  }
  std::string euros;
  for (int i = 0; i < 10000; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(Utf16ToUtf8(std::u16string(10000, u'\u20AC')), euros);
}

// ASCII goes many units at a time: a character above U+007F at any place of such a run, the ones that a narrowing
// of 16-bit units would clip or take for ASCII among them, is encoded in its place.
TEST(Utf8, AnyCharacterInsideAnAsciiRunIsEncoded) {
  const struct {
    std::u16string_view unit;
    const char* bytes;
  } characters[] = {{u"\u0080", "\xC2\x80"},
                    {u"\u00FF", "\xC3\xBF"},
                    {u"\u0100", "\xC4\x80"},
                    {u"\u7FFF", "\xE7\xBF\xBF"},
                    {u"\u8000", "\xE8\x80\x80"},
                    {u"\uFFFF", "\xEF\xBF\xBF"},
                    {u"\U0001F600", "\xF0\x9F\x98\x80"}};
  for (const auto& c : characters) {
    for (std::size_t at = 0; at < 40; ++at) {
      const std::u16string text = std::u16string(at, u'a') + std::u16string(c.unit) + std::u16string(39 - at, u'b');
      EXPECT_EQ(Utf16ToUtf8(text), std::string(at, 'a') + c.bytes + std::string(39 - at, 'b'))
          << c.bytes << " at " << at;
    }
  }
}

TEST(Encodings, RoundTripWithMarks) {
  const std::u16string text = u"Caf\u00E9 \u20AC \U0001F600 line\r\nend";
  const std::u16string ansiText = u"Caf\u00E9 \u20AC line\r\nend";
  for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::u16string& source = e == TextEncoding::Ansi ? ansiText : text;
    const std::string file = std::string(ByteOrderMark(e)) + EncodeText(source, e);
    EXPECT_EQ(DecodeTextFile(file), source) << static_cast<int>(e);
    if (e != TextEncoding::Ansi) {
      ASSERT_TRUE(DetectByteOrderMark(file));
      EXPECT_EQ(DetectByteOrderMark(file)->encoding, e);
    }
  }
  EXPECT_EQ(EncodeText(u"A\u20AC", TextEncoding::Utf16BE), std::string("\x00\x41\x20\xAC", 4));
  EXPECT_EQ(EncodeText(u"A\u20AC", TextEncoding::Utf16LE), std::string("\x41\x00\xAC\x20", 4));
  EXPECT_EQ(DecodeTextFile("caf\xE9"), u"caf\u00E9");      // not UTF-8: code page 1252
  EXPECT_EQ(DecodeTextFile("caf\xC3\xA9"), u"caf\u00E9");  // well-formed UTF-8 without a mark
  EXPECT_EQ(Utf16BytesToText(std::string("\x41\x00\x42", 3), TextEncoding::Utf16LE), u"A\uFFFD");  // odd byte
  EXPECT_EQ(Utf16BytesToText(std::string("\x00\xD8\x41\x00", 4), TextEncoding::Utf16LE), u"\uFFFDA");
  EXPECT_EQ(TextEncodingFromCode(9), TextEncoding::Utf16BE);
  EXPECT_FALSE(TextEncodingFromCode(3));
}

TEST(StreamingDecoder, KeepsCharactersSplitAcrossPieces) {
  const std::u16string text = u"\u00E9\u20AC\U0001F600z";
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::string bytes = EncodeText(text, e);
    StreamingTextDecoder decoder(e);
    std::u16string out;
    for (char b : bytes) {
      decoder.Feed(std::string_view(&b, 1), out);
    }
    decoder.Finish(out);
    EXPECT_EQ(out, text) << static_cast<int>(e);
  }
  StreamingTextDecoder cut(TextEncoding::Utf8);
  std::u16string out;
  cut.Feed("a\xE2\x82", out);
  EXPECT_EQ(out, u"a");
  cut.Finish(out);
  EXPECT_EQ(out, u"a\uFFFD");
}

}  // namespace
}  // namespace rp::runtime
