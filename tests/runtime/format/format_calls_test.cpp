/*
 * Prepares display formats from text and writes numbers, decimals, dates and strings through them,
 * checking both the answer code and the text left in the destination. A format goes through a
 * prepare call first, which parses the text and fixes the kind of value it takes. The format calls
 * then choose a section by the value's sign or nullness, render it and cut it to the limit. Their
 * answer carries two things: a failure code, or else the colour of the chosen section. The helpers
 * keep the cases short and make UTF-16 text printable in failure messages.
 */
#include "runtime/format/format_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace rp::runtime {
namespace {

// Works per UTF-16 unit, so a character outside ASCII becomes one "?" and a surrogate pair becomes
// two.
std::string Narrow(std::u16string_view text) {
  std::string result;
  for (char16_t c : text) {
    result += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return result;
}

// A failed preparation is noted but does not stop the test, so the caller goes on with whatever
// the format then holds.
DisplayFormat NumberFormat(std::u16string_view text) {
  DisplayFormat format;
  EXPECT_EQ(shPrepareNumberFormat(format, text), kFormatPrepared) << Narrow(text);
  return format;
}

// Leaving the hour at kNoTime builds a date without a time of day; the month counts from 1 here.
DateTime At(int year, int month, int day, int hour = kNoTime, int minute = 0) {
  DateTime value;
  shDateTimeBuild(value, year, month, day, hour, minute, 0, 0);
  return value;
}

TEST(FormatCalls, PrepareAnswersZeroOrInvalidAndKeepsTheOldFormat) {
  DisplayFormat format = NumberFormat(u"0.00");
  // A refused text must not disturb the format already prepared, so the old "0.00" is still there
  // afterwards.
  EXPECT_EQ(shPrepareNumberFormat(format, u"not a format"), kFormatInvalid);
  EXPECT_EQ(format.Text(), u"0.00");
  EXPECT_EQ(shPrepareFormat(format, u"[GENERAL]"), kFormatPrepared);
  EXPECT_EQ(shPrepareDateFormat(format, u"[SHORTDATE] [TIME]"), kFormatPrepared);
  EXPECT_EQ(format.Kind(), FormatKind::DateTime);
  EXPECT_EQ(shPrepareDateFormat(format, u"0.00"), kFormatPrepared);  // digits are literals in a date format
  EXPECT_EQ(shPrepareStringFormat(format, u"@@-@@"), kFormatPrepared);
  EXPECT_EQ(shPrepareStringFormat(format, u"[RED"), kFormatInvalid);
  // The order passed in overrides the arrangement of the short date: 31 January 2020 comes out
  // with the year first, as "2020/1/31".
  EXPECT_EQ(shPrepareDateFormatInOrder(format, u"[SHORTDATE]", DateOrder::YearMonthDay), kFormatPrepared);
  std::u16string text;
  EXPECT_EQ(shFormatDateTime(text, 100, format, At(2020, 1, 31), 0), 0);
  EXPECT_EQ(Narrow(text), "2020/1/31");
}

// Colours are answered with red in the low byte: red is 0x0000FF and blue 0xFF0000. Black and "no
// colour" both answer 0. A limit of 0 still succeeds and answers the colour, while a negative one
// fails. The low bit of the flag marks a null: 2.0 with flag 4 prints "2", with flag 5 it takes
// the fourth section. Without a fourth section a null prints nothing.
TEST(FormatCalls, AnswerTheColourAndCutToTheLimit) {
  struct Case {
    const char16_t* format;
    double value;
    int limit;
    int flag;
    const char* expected;
    int answer;
  };
  const Case cases[] = {
      {u"[RED]0.00", 1.5, 511, 0, "1.50", 0x0000FF},
      {u"[RED]0.00", 1.5, 3, 0, "1.5", 0x0000FF},
      {u"[RED]0.00", 1.5, 0, 0, "", 0x0000FF},
      {u"0.00", 1.5, -1, 0, "", kFormatFailed},
      {u"0;-0;0;[BLUE]\"null\"", 0.0, 49, 1, "null", 0xFF0000},
      {u"0;-0;0;[BLUE]\"null\"", 2.0, 49, 4, "2", 0},
      {u"0;-0;0;[BLUE]\"null\"", 2.0, 49, 5, "null", 0xFF0000},
      {u"[BLACK]0", 7.0, 49, 0, "7", 0},
      {u"0.00", 1.5, 511, 1, "", 0},
  };
  for (const Case& c : cases) {
    // Starting from "old" catches a call that answers correctly but leaves the destination
    // untouched.
    std::u16string text = u"old";
    EXPECT_EQ(shFormatNumber(text, c.limit, NumberFormat(c.format), c.value, c.flag), c.answer) << Narrow(c.format);
    EXPECT_EQ(Narrow(text), c.expected) << Narrow(c.format);
  }
}

// The kind is checked before nullness, so even a null value is refused, and the destination is
// emptied on failure.
TEST(FormatCalls, RefuseAFormatOfAnotherKind) {
  const DisplayFormat number = NumberFormat(u"0.00");
  std::u16string text = u"old";
  EXPECT_EQ(shFormatDateTime(text, 50, number, At(2020, 1, 31), 0), kFormatFailed);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(shFormatDateTime(text, 50, number, DateTime::Null(), 1), kFormatFailed);
  EXPECT_EQ(shFormatString(text, 50, number, u"abc", 0), kFormatFailed);
  DisplayFormat date;
  ASSERT_EQ(shPrepareDateFormat(date, u"yyyy"), kFormatPrepared);
  EXPECT_EQ(shFormatNumber(text, 50, date, 1.0, 0), kFormatFailed);
  EXPECT_EQ(shFormatNumber(text, 50, date, 0.0, 1), kFormatFailed);
  EXPECT_EQ(shFormatDecimal(text, 50, date, Decimal{}, 0), kFormatFailed);
}

TEST(FormatCalls, WriteEachKindOfValue) {
  std::u16string text;
  const DisplayFormat none;
  EXPECT_EQ(shFormatNumber(text, 50, none, 12.5, 0), 0);
  EXPECT_EQ(Narrow(text), "12.5");
  // The float must be converted by its own shortest digits; widened to double first, 0.1f would
  // print as 0.10000000149.
  EXPECT_EQ(shFormatReal(text, 50, NumberFormat(u"[GENERAL]"), 0.1f, 0), 0);
  EXPECT_EQ(Narrow(text), "0.1");
  EXPECT_EQ(shFormatValueEx(text, 50, NumberFormat(u"0.000"), 2.0f / 3.0f, 0, nullptr), 0);
  EXPECT_EQ(Narrow(text), "0.667");

  Decimal cents;
  // 1250 at scale 2 is 12.50, which three places pad to "12.500".
  cents.magnitude[0] = 1250;
  cents.scale = 2;
  EXPECT_EQ(shFormatDecimal(text, 50, NumberFormat(u"#,##0.000"), cents, 0), 0);
  EXPECT_EQ(Narrow(text), "12.500");
  Decimal null;
  // The null mark inside the decimal selects the fourth section although the flag argument is 0.
  null.flags = kDecimalNull;
  EXPECT_EQ(shFormatStringEx(text, 50, NumberFormat(u"0;0;0;\"-\""), null, 0, nullptr), 0);
  EXPECT_EQ(Narrow(text), "-");

  DisplayFormat date;
  ASSERT_EQ(shPrepareDateFormat(date, u"dddd d mmmm"), kFormatPrepared);
  DateNames names = DateNames::English();
  names.months[0] = u"janvier";
  const FormatContext context{nullptr, &names};
  EXPECT_EQ(shFormatValueEx2(text, 50, date, At(2020, 1, 31), 0, &context), 0);
  EXPECT_EQ(Narrow(text), "Friday 31 janvier");

  DisplayFormat phone;
  ASSERT_EQ(shPrepareStringFormat(phone, u"(@@@) @@@-@@@@;\"no number\""), kFormatPrepared);
  EXPECT_EQ(shFormatString(text, 200, phone, u"5551234567", 0), 0);
  EXPECT_EQ(Narrow(text), "(555) 123-4567");
  EXPECT_EQ(shFormatStringEx(text, 200, phone, u"", 1, nullptr), 0);
  EXPECT_EQ(Narrow(text), "no number");
  // A text formatted from the destination itself, which the call writes into.
  text = u"5559876543 and more";
  // The source view points into the destination, so the result must be complete before the
  // destination is overwritten.
  EXPECT_EQ(shFormatString(text, 200, phone, std::u16string_view(text).substr(0, 10), 0), 0);
  EXPECT_EQ(Narrow(text), "(555) 987-6543");
  text = u"the whole text";
  EXPECT_EQ(shFormatString(text, 200, none, std::u16string_view(text).substr(4), 0), 0);
  EXPECT_EQ(Narrow(text), "whole text");
}

// With a limit of 2 there is room for "a" and half of the pair, so the whole character is dropped;
// a limit of 3 takes both halves.
TEST(FormatCalls, NeverSplitASurrogatePair) {
  DisplayFormat format;
  ASSERT_EQ(shPrepareStringFormat(format, u"@"), kFormatPrepared);
  std::u16string text;
  shFormatString(text, 2, format, u"a\U0001F600", 0);
  EXPECT_EQ(text, u"a");
  shFormatString(text, 3, format, u"a\U0001F600", 0);
  EXPECT_EQ(text, u"a\U0001F600");
}

}  // namespace
}  // namespace rp::runtime
