// The lexical forms of the XSD types: what a parameter of each type accepts and how it is written.

#include "runtime/ws/xsd_types.h"

#include <gtest/gtest.h>

#include "runtime/files/text_encoding.h"

namespace rp::runtime::ws {
namespace {

// A refusal becomes visible text, so one expected column covers both outcomes and a refused value
// cannot be mistaken for an accepted empty one.
std::string Shown(const std::optional<std::u16string>& text) {
  return text ? Utf16ToUtf8(*text) : "(refused)";
}

// Whole numbers come back in a normal form: "+127" loses its sign, "-0" becomes "0" and " 007 "
// becomes "7". Decimals and doubles keep their spelling, as "-.5" and "1." show. Integer types
// without a fixed width take values beyond 64 bits.
TEST(XsdTypes, LexicalFormsAreCheckedByTheirType) {
  struct Case {
    XsdType type;
    const char16_t* text;
    const char* expected;
  };
  // Hour 24 passes only as 24:00:00 exactly, and an offset may reach 14:00 but not 14:30. 1900 is
  // no leap year, being divisible by 100 but not by 400, while 2000 is one. Char counts
  // characters, not UTF-16 units, so the emoji's surrogate pair fits, whereas a lone surrogate is
  // refused even in a String.
  const Case cases[] = {
      {XsdType::Byte, u"-128", "-128"},
      {XsdType::Byte, u"+127", "127"},
      {XsdType::Byte, u"128", "(refused)"},
      {XsdType::UnsignedByte, u"-0", "0"},
      {XsdType::UnsignedByte, u"-1", "(refused)"},
      {XsdType::Int, u" 007 ", "7"},
      {XsdType::Long, u"-9223372036854775808", "-9223372036854775808"},
      {XsdType::Long, u"9223372036854775808", "(refused)"},
      {XsdType::UnsignedLong, u"18446744073709551615", "18446744073709551615"},
      {XsdType::UnsignedLong, u"18446744073709551616", "(refused)"},
      {XsdType::PositiveInteger, u"0", "(refused)"},
      {XsdType::NegativeInteger, u"-99999999999999999999999", "-99999999999999999999999"},
      {XsdType::Int, u"1.0", "(refused)"},
      {XsdType::Decimal, u"-.5", "-.5"},
      {XsdType::Decimal, u"1.", "1."},
      {XsdType::Decimal, u".", "(refused)"},
      {XsdType::Decimal, u"1e3", "(refused)"},
      {XsdType::Double, u"-1.5E-3", "-1.5E-3"},
      {XsdType::Double, u"INF", "INF"},
      {XsdType::Double, u"inf", "(refused)"},
      {XsdType::Boolean, u"1", "true"},
      {XsdType::Boolean, u"True", "(refused)"},
      {XsdType::DateTime, u"2024-02-29T24:00:00", "2024-02-29T24:00:00"},
      {XsdType::DateTime, u"2023-02-29T00:00:00", "(refused)"},
      {XsdType::DateTime, u"1900-02-29T00:00:00", "(refused)"},
      {XsdType::DateTime, u"2000-02-29T23:59:59.9999999+14:00", "2000-02-29T23:59:59.9999999+14:00"},
      {XsdType::DateTime, u"2006-03-04T05:06:07+14:30", "(refused)"},
      {XsdType::DateTime, u"-0044-03-15T12:00:00Z", "-0044-03-15T12:00:00Z"},
      {XsdType::DateTime, u"2006-03-04T24:00:01", "(refused)"},
      {XsdType::Date, u"2006-03-04Z", "2006-03-04Z"},
      {XsdType::Time, u"05:06:60", "(refused)"},
      {XsdType::Duration, u"-P1Y2M3DT4H5M6.5S", "-P1Y2M3DT4H5M6.5S"},
      {XsdType::Duration, u"P1DT", "(refused)"},
      {XsdType::Duration, u"P1M2Y", "(refused)"},
      {XsdType::Duration, u"PT1.5M", "(refused)"},
      {XsdType::Char, u"😀", "😀"},
      {XsdType::Char, u"", "(refused)"},
      {XsdType::String, u"a\uFFFE", "(refused)"},
      {XsdType::String, u"\xD800x", "(refused)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(CheckLexical(c.type, c.text)), c.expected) << Utf16ToUtf8(c.text);
  }
}

TEST(XsdTypes, DurationsAreSecondsBothWays) {
  // A year counts as 365 days and a month as 30, whatever the calendar says. The sign covers the
  // whole duration: -(60 + 30.25) is -90.25.
  const std::pair<const char16_t*, double> read[] = {
      {u"PT0S", 0}, {u"P1D", 86400}, {u"-PT1M30.25S", -90.25}, {u"P1Y", 365 * 86400.0}, {u"P1M", 30 * 86400.0}};
  for (const auto& [text, seconds] : read) {
    // No case expects -1, so a call that returns true without storing a result fails the
    // comparison.
    double got = -1;
    ASSERT_TRUE(DurationSeconds(text, got)) << Utf16ToUtf8(text);
    EXPECT_DOUBLE_EQ(got, seconds) << Utf16ToUtf8(text);
  }
  // The writer goes no higher than days and leaves out parts that are zero: 93784.25 is 86400 + 2
  // * 3600 + 3 * 60 + 4.25. Zero still needs one part, hence PT0S.
  const std::pair<double, const char16_t*> written[] = {
      {0, u"PT0S"}, {0.1, u"PT0.1S"}, {93784.25, u"P1DT2H3M4.25S"}, {-3600, u"-PT1H"}, {86400, u"P1D"}};
  for (const auto& [seconds, text] : written) EXPECT_EQ(Utf16ToUtf8(DurationText(seconds)), Utf16ToUtf8(text));
}

TEST(XsdTypes, DateTimesAreMadeToFitTheParametersType) {
  struct Case {
    XsdType type;
    const char16_t* text;
    const char* expected;
  };
  // A missing time is filled in as midnight, but a missing date is refused. For Date, the time may
  // be cut off only when it is zero, so one second past midnight is refused rather than lost. Time
  // drops the date 1900-01-01, and Int takes no date at all.
  const Case cases[] = {
      {XsdType::DateTime, u"2006-03-04 05:06:07.123456", "2006-03-04T05:06:07.123456"},
      {XsdType::DateTime, u"2006-03-04", "2006-03-04T00:00:00"},
      {XsdType::DateTime, u"05:06:07", "(refused)"},
      {XsdType::Date, u"2006-03-04T00:00:00.000000", "2006-03-04"},
      {XsdType::Date, u"2006-03-04T00:00:01", "(refused)"},
      {XsdType::Time, u"1900-01-01 05:06:07.5", "05:06:07.5"},
      {XsdType::Int, u"2006-03-04", "(refused)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(DateTimeForType(c.type, c.text)), c.expected) << Utf16ToUtf8(c.text);
  }
}

}  // namespace
}  // namespace rp::runtime::ws
