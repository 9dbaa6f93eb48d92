/*
 * Checks the conversions between UTF-16 text and numbers, and the byte swapping beside them,
 * mostly with tables of inputs and expected results that one loop runs through. The recognisers
 * and normalisers take the decimal and group marks as arguments; the readers answer through a
 * return value, an end pointer, an output argument or errno. The writers are held against the
 * readers: a finite double turned into text must read back as the same double.
 */
#include "runtime/value/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "runtime/value/byte_order.h"

namespace rp::runtime {
namespace {

// Units of 128 and above become '?', so a comparison through this helper tells only ASCII
// characters apart. The expected texts compared through it here are plain ASCII.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  return out;
}

// "1234,567" shows how the marks decide: with "," as the group mark its first group has four
// digits and it is refused, with "," as the decimal mark it is 1234.567. The neutral form takes
// "." for the decimals and no group marks.
TEST(NumberText, RecognisesNumbersInANotation) {
  struct Case {
    std::u16string_view text;
    bool us;      // "." and ","
    bool german;  // "," and "."
    bool neutral;
  };
  const Case cases[] = {
      {u"12", true, true, true},          {u"  12", true, true, true},      {u"\t-12.5 ", true, false, true},
      {u"+.5", true, false, true},        {u"5.", true, false, true},       {u"1,234.5", true, false, false},
      {u"1.234,5", false, true, false},   {u"12,5", false, true, false},    {u"1,234,567", true, false, false},
      {u"1e5", true, true, true},         {u"-1.5E-3", true, false, true},  {u"1.5e+03", true, false, true},
      {u"", false, false, false},         {u"   ", false, false, false},    {u"-", false, false, false},
      {u".", false, false, false},        {u"e5", false, false, false},     {u"1e", false, false, false},
      {u"1e+", false, false, false},      {u"1,23", false, true, false},  // "," groups in threes only
      {u"1234,567", false, true, false},  {u",123", false, true, false},  // ",123" is 0.123 where "," marks the places
      {u"1,234,56", false, false, false}, {u"1,,234", false, false, false}, {u"12 34", false, false, false},
      {u"- 12", false, false, false},     {u"12-", false, false, false},    {u"0x1A", false, false, false},
      {u"inf", false, false, false},      {u"nan", false, false, false},    {u"1.2.3", false, false, false},
      {u"\u0661", false, false, false},  // digits of other scripts are not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(shIsNumberText(c.text), c.us);
    EXPECT_EQ(shIsNumberText(c.text, u',', u'.'), c.german);
    EXPECT_EQ(shIsNeutralNumberText(c.text), c.neutral);
  }
}

// The number form loses outer blanks, a plus sign and group marks, gains a zero before a bare
// decimal mark, and is empty when the whole text is not a number. The decimal form exchanges the
// marks and keeps the rest, so "12,5 kg" gives "12.5 kg".
TEST(NumberText, NormalisesToTheReadingForm) {
  struct Case {
    std::u16string_view text;
    char16_t decimal, thousands;
    std::u16string_view number;    // shNormalizeNumberText
    std::u16string_view decimal_;  // shNormalizeDecimalText
  };
  const Case cases[] = {
      {u"  1.234,50 ", u',', u'.', u"1234.50", u"  1234.50 "},
      {u"+1,234.5", u'.', u',', u"1234.5", u"+1234.5"},
      {u"-,5e3", u',', u'.', u"-0.5e3", u"-.5e3"},
      {u"12,5 kg", u',', u'.', u"", u"12.5 kg"},
      {u"1.5", u',', u'.', u"", u"15"},  // in that notation "." stands between digits as a group mark
      {u"a,b", u'.', u',', u"", u"a,b"},
      {u"1'234.5", u'.', u'\'', u"1234.5", u"1234.5"},
      {u"", u'.', u',', u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Narrow(shNormalizeNumberText(c.text, c.decimal, c.thousands)), Narrow(c.number));
    EXPECT_EQ(Narrow(shNormalizeDecimalText(c.text, c.decimal, c.thousands)), Narrow(c.decimal_));
  }
}

TEST(NumberText, ReadsADoubleAtTheStart) {
  struct Case {
    std::u16string_view text;
    double value;
    // Counted from the start of the text, leading blanks included: "  -2.5x" has two blanks and
    // four characters of number, so 6. An exponent without digits is left unread, so "1e+" counts
    // 1.
    int consumed;  // -1: no number read
  };
  const Case cases[] = {
      {u"1.5", 1.5, 3},    {u"  -2.5x", -2.5, 6}, {u"+.25", 0.25, 4}, {u"7.", 7.0, 2},
      {u"1e3", 1000.0, 3}, {u"1e", 1.0, 1},       {u"1e+", 1.0, 1},   {u"2E-2;", 0.02, 4},
      {u"0.1", 0.1, 3},    {u"1,5", 1.0, 1},      {u"abc", 0.0, -1},  {u"", 0.0, -1},
      {u"-", 0.0, -1},     {u".", 0.0, -1},       {u"inf", 0.0, -1},  {u"0x10", 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // Starts non-null, so that the null expected when no number is read must have been written by
    // the call.
    const char16_t* end = u"unset";
    errno = 0;
    EXPECT_EQ(shStrToDouble(c.text, &end), c.value);
    EXPECT_EQ(errno, 0);
    if (c.consumed < 0) {
      EXPECT_EQ(end, nullptr);
    } else {
      EXPECT_EQ(end, c.text.data() + c.consumed);
    }
  }
}

TEST(NumberText, ReportsRangeErrors) {
  errno = 0;
  EXPECT_EQ(shStrToDouble(u"1e400"), HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  // The exponent itself does not fit a signed 64-bit integer, yet the answer must still be a
  // signed overflow.
  EXPECT_EQ(shStrToDouble(u"-1e99999999999999999999"), -HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  EXPECT_EQ(shStrToDouble(u"1e-400"), 0.0);
  EXPECT_EQ(errno, ERANGE);
  errno = EINTR;  // left alone on success
  EXPECT_EQ(shStrToDouble(u"1.7976931348623157e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(errno, EINTR);
  // A long text is read whole and correctly rounded.
  const std::u16string longText = u"0." + std::u16string(5000, u'0') + u"1e5000";
  // The digit 1 stands at decimal place 5001 and the exponent moves it 5000 places back, which
  // leaves 0.1.
  EXPECT_EQ(shStrToDouble(longText), 0.1);
}

TEST(NumberText, ReadsUnsignedLongs) {
  struct Case {
    std::u16string_view text;
    bool ok;
    std::uint32_t value;
  };
  const Case cases[] = {
      {u"0", true, 0},           {u"4294967295", true, 4294967295u},
      {u" +12 ", true, 12},      {u"00000000000000000000042", true, 42},
      {u"4294967296", false, 0}, {u"99999999999999999999999", false, 0},
      {u"-1", false, 0},         {u"-0", false, 0},
      {u"", false, 0},           {u"+", false, 0},
      {u"12a", false, 0},        {u"1.5", false, 0},
      {u"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // A failed read must leave the output argument as it was, which the 77 makes visible.
    std::uint32_t value = 77;
    EXPECT_EQ(shTextToULong(c.text, value) == 0, c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 77u);
  }
}

TEST(NumberText, WritesTheShortestDoubleThatReadsBack) {
  struct Case {
    double value;
    std::u16string_view text;
  };
  const Case cases[] = {
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.30000000000000004"},
      {100.0, u"100"},
      {1e17, u"100000000000000000"},
      {9007199254740991.0, u"9007199254740991"},
      {1e20, u"100000000000000000000"},
      {1e21, u"1e+21"},
      {123456789012345678.0, u"123456789012345680"},
      {1.5e-7, u"1.5e-07"},
      {-2.5, u"-2.5"},
      {0.0, u"0"},
      {-0.0, u"-0"},
      {std::numeric_limits<double>::max(), u"1.7976931348623157e+308"},
      {5e-324, u"5e-324"},
      {HUGE_VAL, u"inf"},
      {-HUGE_VAL, u"-inf"},
      {std::nan(""), u"nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(shDoubleToText(c.value)), Narrow(c.text));
  }
  EXPECT_EQ(shDoubleToText(-0.5, u','), u"-0,5");

  std::mt19937_64 random(42);
  for (int i = 0; i < 2000; ++i) {
    const double value = std::bit_cast<double>(random());
    // Random bits can also form infinities and NaN. A NaN equals nothing, and the reader takes
    // "inf" for no number, so neither can make the round trip.
    if (!std::isfinite(value)) {
      continue;
    }
    const std::string text = Narrow(shDoubleToText(value));
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, value) << text;
    ASSERT_EQ(shStrToDouble(shDoubleToText(value)), value) << text;
  }
}

TEST(NumberText, RealsAreWrittenInTheirOwnShortestForm) {
  const std::pair<float, std::u16string_view> cases[] = {
      {0.1f, u"0.1"},        {37.62f, u"37.62"}, {3.96f, u"3.96"},   {-2.5f, u"-2.5"}, {16777216.0f, u"16777216"},
      {3.4e38f, u"3.4e+38"}, {1e-40f, u"1e-40"}, {HUGE_VALF, u"inf"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Narrow(shRealToText(value)), Narrow(text));
    EXPECT_EQ(static_cast<float>(shRealAsDouble(value)), value) << Narrow(text);
  }
  // Widening 0.1f directly would give 0.10000000149011612. The result is instead the double
  // nearest to the shortest text of the float, and narrowing it gives the same float again.
  EXPECT_EQ(shRealAsDouble(0.1f), 0.1);
  EXPECT_EQ(shRealAsDouble(37.62f), 37.62);
  EXPECT_EQ(shRealToText(0.5f, u','), u"0,5");
}

TEST(ByteOrder, SwapsInPlace) {
  std::uint16_t a = 0x1234;
  std::uint32_t b = 0x12345678;
  std::uint64_t c = 0x0102030405060708;
  shSwap16(a);
  shSwap32(b);
  shSwap64(c);
  EXPECT_EQ(a, 0x3412);
  EXPECT_EQ(b, 0x78563412u);
  EXPECT_EQ(c, 0x0807060504030201u);
  // Holds on hosts of either byte order, since the conversion is its own inverse.
  static_assert(BigEndian16(BigEndian16(0xABCD)) == 0xABCD);
  EXPECT_EQ(BigEndian32(1), std::endian::native == std::endian::little ? 0x01000000u : 1u);
}

}  // namespace
}  // namespace rp::runtime
