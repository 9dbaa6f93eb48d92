/*
 * Checks how a display format turns numbers, decimals, dates and strings into text and an optional
 * colour. Most tests are tables: a helper prepares each format text for one kind, formats the
 * value with the same regional settings, and compares the result after reducing it to ASCII.
 * Preparation comes first and may refuse a text with a reason; a prepared format then serves only
 * values of its own kind. The last tests feed in malformed, very long and random texts, to show
 * that each is either refused or usable.
 */
#include "runtime/format/display_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>

namespace rp::runtime {
namespace {

// Colours hold red in the lowest byte and blue in the third, so the numeric colour [65280] in the
// section test is 0x00FF00, pure green.
constexpr FormatColour kRed = 0x0000FF;
constexpr FormatColour kBlue = 0xFF0000;
// Stands for null in the number tables, so the largest double can't be tested there as a number;
// HandlesHugeAndTinyNumbers formats it directly.
constexpr double kNullDouble = std::numeric_limits<double>::max();

// Each unit outside ASCII becomes one "?", so two different characters of that sort compare equal
// here. Tests that care about such characters compare the UTF-16 text itself.
std::string Narrow(std::u16string_view text) {
  std::string result;
  for (char16_t c : text) {
    result += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return result;
}

// A refused format is recorded as a failure, and the caller gets an unprepared format instead of
// an empty optional, so the remaining rows of a table still run.
DisplayFormat Prepared(std::u16string_view text, FormatKind kind, const RegionalSettings& settings = {}) {
  FormatError error;
  std::optional<DisplayFormat> format = DisplayFormat::Prepare(text, kind, settings, &error);
  EXPECT_TRUE(format.has_value()) << Narrow(text) << ": " << error.message;
  return format.value_or(DisplayFormat{});
}

// A row that names no colour still checks the colour: the result must then carry none.
struct NumberCase {
  const char16_t* format;
  double value;  // kNullDouble: formatted as null
  const char* expected;
  std::optional<FormatColour> colour = std::nullopt;
};

// The settings serve both steps, preparing and formatting. A format that serves no numbers would
// make value() throw and end the test.
void ExpectNumbers(std::initializer_list<NumberCase> cases, const RegionalSettings& settings = {}) {
  const FormatContext context{&settings, nullptr};
  for (const NumberCase& c : cases) {
    const DisplayFormat format = Prepared(c.format, FormatKind::Number, settings);
    const FormattedText text =
        c.value == kNullDouble ? format.FormatNull(context) : format.Format(c.value, context).value();
    EXPECT_EQ(Narrow(text.text), c.expected) << Narrow(c.format) << " with " << c.value;
    EXPECT_EQ(text.colour, c.colour) << Narrow(c.format) << " with " << c.value;
  }
}

// Digits fill the placeholders from the right, and literals keep their places among them. "0.##"
// drops unused places but keeps the point, so 2 gives "2.". Each comma after the last digit
// placeholder divides by 1000: "#,##0," turns 1234567 into 1234.567 and then "1,235". A percent
// sign multiplies by 100 before rounding, so 0.256 becomes 25.6 and then "26%". A comma ahead of
// every placeholder is a plain literal.
TEST(NumberFormat, PlacesDigitsByPlaceholder) {
  ExpectNumbers({
      {u"0", 123456, "123456"},
      {u"00000", 42, "00042"},
      {u"#", 0, ""},
      {u"#,###", 0, ""},
      {u"#,###", 999, "999"},
      {u"#,##0", 1000, "1,000"},
      {u"#,##0.00", 1234567.891, "1,234,567.89"},
      {u"#,##0.00", 0, "0.00"},
      {u"0,000", 5, "0,005"},
      {u"0.##", 1.5, "1.5"},
      {u"0.##", 2, "2."},
      {u"0.0#", 2, "2.0"},
      {u"#.##", 0.25, ".25"},
      {u".00", 12.5, "12.50"},
      {u"000-00-0000", 123456789, "123-45-6789"},
      {u"0%", 0.256, "26%"},
      {u"0.0%", 0.0005, "0.1%"},
      {u"#,##0,", 1234567, "1,235"},
      {u"0.0,,", 1234567, "1.2"},
      {u",0", 5, ",5"},
      {u"\"Total: \"0", 5, "Total: 5"},
      {u"0\" kg\"", 5, "5 kg"},
      {u"\\#0", 5, "#5"},
      {u"$#,##0.00", 1234.5, "$1,234.50"},
      {u"\"a;b\"0", 1, "a;b1"},
  });
}

// The binary value nearest to 1.005 lies slightly below it, so rounding the stored value would
// give "1.00". Rounding starts from the shortest decimal text that reads back as the same double,
// here "1.005", and gives "1.01". Ties move away from zero for both signs, so 2.5 gives "3" and
// -0.5 gives "-1".
TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheShortestText) {
  ExpectNumbers({
      {u"0.00", 1.005, "1.01"},
      {u"0.00", 2.675, "2.68"},
      {u"0.00", 1.004999, "1.00"},
      {u"0.00", -1.005, "-1.01"},
      {u"0", 0.5, "1"},
      {u"0", 1.5, "2"},
      {u"0", 2.5, "3"},
      {u"0", -0.5, "-1"},
      {u"0.0", 0.95, "1.0"},
      {u"#,##0", 999.5, "1,000"},
      {u"0.000", 0.1 + 0.2, "0.300"},
  });
}

// An independent oracle: Python's decimal module rounding the shortest text of each double.
TEST(NumberFormat, AgreesWithDecimalRoundingOfTheShortestText) {
  struct Case {
    const char16_t* format;
    double value;
    const char* expected;
  };
  // The included text lands inside this initializer, so it may hold only rows in the field order
  // of Case.
  static const Case kCases[] = {
#include "runtime/format/rounding_table.inc"
  };
  for (const Case& c : kCases) {
    const DisplayFormat format = Prepared(c.format, FormatKind::Number);
    EXPECT_EQ(Narrow(format.Format(c.value).value().text), c.expected) << Narrow(c.format) << " with " << c.value;
  }
}

// Sections stand in the order positive, negative, zero, null. The negative section writes its own
// sign, so -5 under "($#,##0.00)" shows no extra minus. Without a zero section, zero uses the
// first one; without a null section, null gives empty text. A negative section that is present but
// empty, as in "0.00;;0", hides negative numbers.
TEST(NumberFormat, ChoosesTheSectionBySign) {
  ExpectNumbers({
      {u"$#,##0.00;($#,##0.00)", -5, "($5.00)"},
      {u"$#,##0.00;($#,##0.00)", 5, "$5.00"},
      {u"$#,##0.00;($#,##0.00)", 0, "$0.00"},
      {u"0;-0;\"zero\";\"none\"", 0, "zero"},
      {u"0;-0;\"zero\";\"none\"", -7, "-7"},
      {u"0;-0;\"zero\";\"none\"", kNullDouble, "none"},
      {u"0;-0;\"zero\"", kNullDouble, ""},
      {u"0.00;;0", -3, ""},
      {u"[RED]0;[BLUE]-0", -3, "-3", kBlue},
      {u"[RED]0;[BLUE]-0", 3, "3", kRed},
      {u"[Red]0", 0, "0", kRed},
      {u"[65280]0", 1, "1", 0x00FF00},
      {u"0;0;0;[RED]\"n/a\"", kNullDouble, "n/a", kRed},
  });
}

// The section follows the sign of the value before rounding, so -0.001 picks "(0.00)" although its
// digits are all zero. The automatic minus depends on the rounded digits: -0.4 under "0" shows
// "0". Negative zero counts as zero in both respects, and a section without digits, such as "x",
// gets no minus either.
TEST(NumberFormat, ShowsNoMinusForZeroes) {
  ExpectNumbers({
      {u"0.00", -0.001, "0.00"},
      {u"0.00", -0.0, "0.00"},
      {u"0", -0.4, "0"},
      {u"0.00;(0.00)", -0.001, "(0.00)"},
      {u"0;0;\"z\"", -0.0, "z"},
      {u"[GENERAL]", -0.0, "0"},
      {u"0.0E+00", -0.0, "0.0E+00"},
      {u"\"x\"", -5, "x"},
  });
}

TEST(NumberFormat, WritesExponents) {
  ExpectNumbers({
      {u"0.00E+00", 12345, "1.23E+04"},
      {u"0.00E+00", 0.00012345, "1.23E-04"},
      {u"0.00E+00", 0, "0.00E+00"},
      {u"0.00E+00", 9.999, "1.00E+01"},
      {u"0.00E+00", -12345, "-1.23E+04"},
      {u"0.0e-0", 12345, "1.2e4"},
      {u"0.0e-0", 0.012, "1.2e-2"},
      {u"00.0E+0", 12345, "12.3E+3"},
      {u"##0.0E+0", 12345, "12.3E+3"},
      {u"##0.0E+0", 1234567, "1.2E+6"},
      {u"##0.0E+0", 0.001234, "1.2E-3"},
      {u"0.0##############e+##0", 1e300, "1.0e+300"},
      {u"0.0##############e+##0", 5e-324, "5.0e-324"},
      {u"0.0##############e+##0", 0.1, "1.0e-1"},
  });
}

// The rows on both sides of 1e15 pin the switch to exponent form: 999999999999999 is written out,
// while 1e15 is "1E+15". Among small numbers 1e-5 is still plain and 1.5e-7 is not. An empty text
// and a bare "General" act like the bracketed name.
TEST(NumberFormat, GeneralIsPlainForWholeNumbersAndShortestOtherwise) {
  ExpectNumbers({
      {u"[GENERAL]", 12, "12"},
      {u"[General]", 12.5, "12.5"},
      {u"", 12.5, "12.5"},
      {u"General", -2.5, "-2.5"},
      {u"[GENERAL]", 0.1234567890123, "0.1234567890123"},
      {u"[GENERAL]", 123456789012345, "123456789012345"},
      {u"[GENERAL]", 999999999999999, "999999999999999"},
      {u"[GENERAL]", -1200, "-1200"},
      {u"[GENERAL]", -0.0, "0"},
      {u"[GENERAL]", -999999999999999, "-999999999999999"},
      {u"[GENERAL]", 1e15, "1E+15"},
      {u"[GENERAL]", 1e20, "1E+20"},
      {u"[GENERAL]", 1.5e-7, "1.5E-07"},
      {u"[GENERAL]", 1e-5, "0.00001"},
      {u"[GENERAL]", 1.5e308, "1.5E+308"},
      {u"[GENERAL];(General)", -3, "(3)"},
      {u"[RED][GENERAL]\" pcs\"", 4, "4 pcs", kRed},
  });
}

// A double shows at most 15 significant figures, rounded half away from zero: the figures beyond them are the
// noise of binary arithmetic. (Decimals keep every place they have, below.)
TEST(NumberFormat, GeneralShowsAtMostFifteenFigures) {
  // Rounding to fifteen figures can carry into a new digit, and the choice between plain and
  // exponent form must come after it: 999999999999999.9 rounds up to 1E+15, not to a plain
  // sixteen-digit number.
  ExpectNumbers({
      {u"[GENERAL]", 0.1 + 0.2, "0.3"},
      {u"[GENERAL]", 0.9900000000000001, "0.99"},
      {u"[GENERAL]", -(0.1 + 0.2), "-0.3"},
      {u"[GENERAL]", 5.623413251903491, "5.62341325190349"},
      {u"[GENERAL]", 2.5000000000000007e300, "2.5E+300"},
      {u"[GENERAL]", 0.00007500000000000001, "0.000075"},
      {u"[GENERAL]", -1.2345678901234567e300, "-1.23456789012346E+300"},
      {u"[GENERAL]", 999999999999999.9, "1E+15"},
      {u"[GENERAL]", 0.9999999999999999, "1"},
      {u"[GENERAL]", 123456.78901234567, "123456.789012346"},
      {u"[GENERAL]\" kg\"", 0.1 + 0.2, "0.3 kg"},
      {u"[GENERAL];(General)", -(0.1 + 0.2), "(0.3)"},
  });
  // A format that was never prepared must keep to the same limit.
  EXPECT_EQ(Narrow(DisplayFormat().Format(0.1 + 0.2).value().text), "0.3");
}

TEST(NumberFormat, HandlesHugeAndTinyNumbers) {
  const DisplayFormat whole = Prepared(u"0", FormatKind::Number);
  // The digits come from the shortest text padded with zeros, not from the exact binary value,
  // whose later digits would not be zero.
  EXPECT_EQ(Narrow(whole.Format(1e300).value().text), "1" + std::string(300, '0'));
  const DisplayFormat grouped = Prepared(u"#,##0", FormatKind::Number);
  const std::string max = Narrow(grouped.Format(std::numeric_limits<double>::max()).value().text);
  EXPECT_EQ(max.substr(0, 23), "179,769,313,486,231,570");
  // The largest double has 309 digits before the point, and grouping them by threes needs (309 -
  // 1) / 3 = 102 commas.
  EXPECT_EQ(max.size(), 309u + 102u);
  ExpectNumbers({{u"0.00", 5e-324, "0.00"}, {u"0.00", -5e-324, "0.00"}, {u"0.00", 1e-300, "0.00"}});
  const DisplayFormat places = Prepared(u"0." + std::u16string(330, u'0'), FormatKind::Number);
  const std::string tiny = Narrow(places.Format(5e-324).value().text);
  // The 5 of 5e-324 stands at decimal place 324. Of the 330 places shown, the last eight are 323
  // to 330: a zero, the 5 and six more zeros.
  EXPECT_EQ(tiny.substr(tiny.size() - 8), "05000000");
  EXPECT_EQ(Narrow(whole.Format(std::numeric_limits<double>::infinity()).value().text), "Infinity");
  EXPECT_EQ(Narrow(whole.Format(-std::numeric_limits<double>::infinity()).value().text), "-Infinity");
  EXPECT_EQ(Narrow(whole.Format(std::numeric_limits<double>::quiet_NaN()).value().text), "NaN");
}

// Format texts always use "." and "," as codes, and the settings change only the characters
// written. [CURRENCY] expands to the regional pattern with both its sections, so -1234.5 takes the
// negative one, and a colour in front of the name still applies.
TEST(NumberFormat, UsesTheRegionalSeparatorsAndCurrency) {
  RegionalSettings european;
  european.decimalSeparator = u',';
  european.thousandSeparator = u'.';
  european.currencyFormat = u"#,##0.00 \"EUR\";-#,##0.00 \"EUR\"";
  ExpectNumbers(
      {
          {u"#,##0.00", 1234.5, "1.234,50"},
          {u"[GENERAL]", 2.5, "2,5"},
          {u"[CURRENCY]", -1234.5, "-1.234,50 EUR"},
          {u"[RED][CURRENCY]", 1, "1,00 EUR", kRed},
      },
      european);
  ExpectNumbers({{u"[CURRENCY]", -1234.5, "($1,234.50)"}, {u"[currency]", 1234.5, "$1,234.50"}});
}

// A decimal from its text, built from the record's fields.
Decimal MakeDecimal(std::string_view text) {
  // Digits gather into one 128-bit integer, and scale counts the digits after the point, trailing
  // zeros included: "12.50" becomes magnitude 1250 with scale 2.
  Decimal value;
  unsigned __int128 magnitude = 0;
  bool afterPoint = false;
  for (char c : text) {
    if (c == '-') {
      value.flags |= kDecimalNegative;
    }
    if (c == '.') {
      afterPoint = true;
    }
    if (c >= '0' && c <= '9') {
      magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
      if (afterPoint) {
        ++value.scale;
      }
    }
  }
  // The words take the magnitude sixteen bits at a time, lowest first. Bits beyond the last word
  // would be dropped, so the text must fit the record.
  for (auto& word : value.magnitude) {
    word = static_cast<std::uint16_t>(magnitude & 0xFFFF);
    magnitude >>= 16;
  }
  return value;
}

// Decimals must not pass through double. "1.0049999999999999999999999999" would turn into the
// double 1.005 and round to "1.01" instead of "1.00". The 34-digit row is 2^112 - 1, which needs
// seven full 16-bit words. "0.000" picks the zero section, because the magnitude counts and not
// the scale.
TEST(NumberFormat, FormatsDecimalsExactly) {
  struct Case {
    const char16_t* format;
    const char* value;  // nullptr: the null decimal
    const char* expected;
  };
  const Case cases[] = {
      {u"0.00", "1.005", "1.01"},
      {u"0.00", "1.0049999999999999999999999999", "1.00"},
      {u"0.00", "-1.0049999999999999999999999999", "-1.00"},
      {u"[GENERAL]", "12.50", "12.5"},
      {u"[GENERAL]", "-0.000000000000000000000000000001", "-0.000000000000000000000000000001"},
      {u"[GENERAL]", "5192296858534827628530496329220095", "5192296858534827628530496329220095"},
      {u"[GENERAL]", "18446744073709551615", "18446744073709551615"},  // the largest below 2^64, then 2^64
      {u"[GENERAL]", "18446744073709551616", "18446744073709551616"},
      {u"#,##0.00", "-184467440737095516.16", "-184,467,440,737,095,516.16"},
      {u"0.00", "0.0000000000000000001", "0.00"},
      {u"#,##0.0", "1234567890123456789012345678.95", "1,234,567,890,123,456,789,012,345,679.0"},
      {u"0", "-0.5", "-1"},
      {u"0;(0);\"zero\";\"none\"", "0.000", "zero"},
      {u"0;(0);\"zero\";\"none\"", "-2", "(2)"},
      {u"0;(0);\"zero\";\"none\"", nullptr, "none"},
      {u"0.0%", "0.12345", "12.3%"},
  };
  for (const Case& c : cases) {
    const DisplayFormat format = Prepared(c.format, FormatKind::Number);
    Decimal value = c.value != nullptr ? MakeDecimal(c.value) : Decimal{};
    // The null decimal goes through Format like any other value, so this also checks that Format
    // itself finds the null section.
    if (c.value == nullptr) {
      value.flags = kDecimalNull;
    }
    EXPECT_EQ(Narrow(format.Format(value).value().text), c.expected) << Narrow(c.format) << " with " << c.value;
  }
}

struct DateCase {
  const char16_t* format;
  DateTime value;
  const char* expected;
};

// Leaving out the hour builds a date without a time, which is not the same value as midnight, hour
// 0. Passing kNoDate as the year builds a time without a date, whatever month and day say.
DateTime At(int year, int month, int day, int hour = kNoTime, int minute = 0, int second = 0,
            std::uint32_t microseconds = 0) {
  DateTime value;
  shDateTimeBuild(value, year, month, day, hour, minute, second, microseconds);
  return value;
}

void ExpectDates(std::initializer_list<DateCase> cases, const FormatContext& context = {}) {
  const RegionalSettings defaults;
  for (const DateCase& c : cases) {
    const DisplayFormat format =
        Prepared(c.format, FormatKind::DateTime, context.settings != nullptr ? *context.settings : defaults);
    // A context without settings gets the defaults that the format was prepared with, so both
    // steps agree. The names pass through unchanged and may be null.
    const FormatContext used{context.settings != nullptr ? context.settings : &defaults, context.names};
    EXPECT_EQ(Narrow(format.Format(c.value, used).value().text), c.expected) << Narrow(c.format);
  }
}

// "m" means minutes after an hour code or before a seconds code, and the month elsewhere: "mm:ss"
// gives 05:09. An AM/PM code switches the hours to twelve, with 0:30 shown as 12:30 AM. Fractions
// are cut, not rounded, so 987654 microseconds under "fff" give 987. Codes for a missing date
// write nothing but leave the literals, hence "-- 14:15".
TEST(DateFormat, WritesEachCode) {
  const DateTime friday = At(2020, 1, 31, 8, 5, 9, 120);
  ExpectDates({
      {u"yyyy-mm-dd", friday, "2020-01-31"},
      {u"d/m/yy", friday, "31/1/20"},
      {u"dd.mm.y", At(2005, 3, 4), "04.03.05"},
      {u"dddd, mmmm d, yyyy", friday, "Friday, January 31, 2020"},
      {u"ddd mmm", friday, "Fri Jan"},
      {u"MMMM", At(2020, 9, 1), "September"},
      {u"h:mm:ss AM/PM", friday, "8:05:09 AM"},
      {u"h:mm:ss AM/PM", At(2020, 1, 31, 20, 5, 9), "8:05:09 PM"},
      {u"h:mm AM/PM", At(2020, 1, 31, 0, 30), "12:30 AM"},
      {u"h:mm AM/PM", At(2020, 1, 31, 12, 30), "12:30 PM"},
      {u"hh:mm a/p", friday, "08:05 a"},
      {u"hh:mm am/pm", friday, "08:05 am"},
      {u"hh:mm A/P", At(2020, 1, 31, 13, 0), "01:00 P"},
      {u"H:M", friday, "8:5"},
      {u"mm:ss", friday, "05:09"},
      {u"hh:mm:ss.ffffff", friday, "08:05:09.000120"},
      {u"ss:fff", At(2020, 1, 31, 0, 0, 1, 987654), "01:987"},
      {u"\"day\" d \"of\" \\m m", friday, "day 31 of m 1"},
      {u"yyyy hh:mm", At(2020, 1, 31), "2020 00:00"},
      {u"yyyy-mm-dd hh:mm", At(kNoDate, 1, 1, 14, 15), "-- 14:15"},
  });
}

// [GENERAL] writes only the parts the value has, and treats midnight like no time: a date at 0:00
// shows the date alone.
TEST(DateFormat, ExpandsTheRegionalNamesAndGeneral) {
  ExpectDates({
      {u"[SHORTDATE] [TIME]", At(2020, 1, 31, 8, 5, 9), "1/31/2020 8:05:09 AM"},
      {u"[LONGDATE]", At(2020, 1, 31), "Friday, January 31, 2020"},
      {u"[shortdate]", At(2020, 1, 31), "1/31/2020"},
      {u"[time]", At(kNoDate, 1, 1, 23, 0), "11:00:00 PM"},
      {u"[GENERAL]", At(2020, 1, 31), "1/31/2020"},
      {u"[GENERAL]", At(2020, 1, 31, 0, 0), "1/31/2020"},
      {u"[GENERAL]", At(2020, 1, 31, 10, 30), "1/31/2020 10:30:00 AM"},
      {u"[GENERAL]", At(kNoDate, 1, 1, 8, 5, 9), "8:05:09 AM"},
      {u"", At(2020, 1, 31), "1/31/2020"},
  });
  RegionalSettings british;
  british.shortDate = u"dd/mm/yyyy";
  british.timeFormat = u"hh:mm";
  british.am = u"am";
  ExpectDates(
      {{u"[SHORTDATE] [TIME]", At(2020, 1, 31, 8, 5), "31/01/2020 08:05"}, {u"h AM/PM", At(2020, 1, 31, 8, 5), "8 am"}},
      FormatContext{&british, nullptr});
  // Only the order of the parts changes. The separators and unpadded numbers of the default short
  // date stay, so 1/31/2020 becomes 31/1/2020.
  const std::optional<DisplayFormat> ordered =
      DisplayFormat::PrepareDateInOrder(u"[SHORTDATE]", DateOrder::DayMonthYear, RegionalSettings{});
  ASSERT_TRUE(ordered);
  EXPECT_EQ(Narrow(ordered->Format(At(2020, 1, 31)).value().text), "31/1/2020");
}

// In the edit form every part has a fixed width: names become two-digit numbers, the year gets
// four digits, hours run to 24, and the AM/PM mark turns into two blanks. The null section stays
// as it was, and the format the edit form came from is not altered.
TEST(DateFormat, HasAFixedWidthEditForm) {
  const DisplayFormat format = Prepared(u"dddd d mmm yy h:m:s AM/PM;\"none\"", FormatKind::DateTime);
  const DisplayFormat edit = format.EditForm();
  EXPECT_EQ(Narrow(edit.Format(At(2020, 3, 6, 20, 5, 9)).value().text), "06 06 03 2020 20:05:09  ");
  EXPECT_EQ(Narrow(edit.FormatNull().text), "none");
  EXPECT_EQ(Narrow(format.Format(At(2020, 3, 6, 20, 5, 9)).value().text), "Friday 6 Mar 20 8:5:9 PM");
  EXPECT_EQ(Narrow(Prepared(u"[GENERAL]", FormatKind::DateTime).EditForm().Format(At(2020, 3, 6, 20, 5)).value().text),
            "03/06/2020 20:05:00  ");
}

// Index 0 is January and index 5 is Friday, so the day names start at Sunday.
TEST(DateFormat, TakesNamesFromTheContext) {
  DateNames names = DateNames::English();
  names.months[0] = u"janvier";
  names.days[5] = u"vendredi";
  ExpectDates({{u"dddd d mmmm", At(2020, 1, 31), "vendredi 31 janvier"}}, FormatContext{nullptr, &names});
}

// Date formats have two sections, one for values and one for null. The null date reaches the
// second through Format as well as through FormatNull. With no value to show, date codes in the
// null section write nothing, so "none "hh gives just "none ".
TEST(DateFormat, UsesTheNullSectionAndColours) {
  const DisplayFormat format = Prepared(u"[RED]yyyy;[BLUE]\"no date\"", FormatKind::DateTime);
  EXPECT_EQ(format.Format(At(2020, 1, 31)).value().colour, kRed);
  const FormattedText null = format.Format(DateTime::Null()).value();
  EXPECT_EQ(Narrow(null.text), "no date");
  EXPECT_EQ(null.colour, kBlue);
  EXPECT_EQ(Narrow(Prepared(u"yyyy", FormatKind::DateTime).FormatNull().text), "");
  EXPECT_EQ(Narrow(Prepared(u"yyyy;\"none \"hh", FormatKind::DateTime).FormatNull().text), "none ");
}

// A single "@" takes the whole text, while several take one character each and drop the rest: "@@"
// cuts "abcdef" to "ab". When the text runs out, the remaining placeholders vanish but literals
// stay, so "12" gives "12-".
TEST(TextFormat, PlacesCharactersAndLiterals) {
  struct Case {
    const char16_t* format;
    const char16_t* text;  // nullptr: null
    const char* expected;
  };
  const Case cases[] = {
      {u"@@@-@@", u"12345", "123-45"},
      {u"@@@-@@", u"12", "12-"},
      {u"@@", u"abcdef", "ab"},
      {u"(@)", u"abc", "(abc)"},
      {u"[GENERAL]", u"abc", "abc"},
      {u"", u"abc", "abc"},
      {u"\"@\"@", u"x", "@x"},
      {u"@;\"(null)\"", nullptr, "(null)"},
      {u"@", nullptr, ""},
      {u"Name: @", u"Ann", "Name: Ann"},
  };
  for (const Case& c : cases) {
    const DisplayFormat format = Prepared(c.format, FormatKind::String);
    const FormattedText text = c.text != nullptr ? format.FormatText(c.text).value() : format.FormatNull();
    EXPECT_EQ(Narrow(text.text), c.expected) << Narrow(c.format);
  }
  const FormattedText pair = Prepared(u"@-@", FormatKind::String).FormatText(u"\U0001F600b").value();
  EXPECT_EQ(pair.text, u"\U0001F600-b");
}

TEST(DisplayFormat, RefusesHostileTextsWithAReason) {
  struct Case {
    FormatKind kind;
    std::u16string format;
  };
  const Case cases[] = {
      {FormatKind::Number, u"\"abc"},
      {FormatKind::Number, u"0\\"},
      {FormatKind::Number, u"[RED"},
      {FormatKind::Number, u"[PURPLE]0"},
      {FormatKind::Number, u"[]0"},
      {FormatKind::Number, u"[RED][BLUE]0"},
      {FormatKind::Number, u"[99999999999]0"},
      {FormatKind::Number, u"[-1]0"},
      {FormatKind::Number, u"0;0;0;0;0"},
      {FormatKind::Number, u"not a format"},
      {FormatKind::Number, u"0E+"},
      {FormatKind::Number, u"0E5"},
      {FormatKind::Number, u"0.0E+0E+0"},
      {FormatKind::Number, u"0E+00 0"},
      {FormatKind::Number, u"[GENERAL]0"},
      {FormatKind::Number, u"@"},
      {FormatKind::Number, u"[SHORTDATE]"},
      {FormatKind::DateTime, u"not a format"},
      {FormatKind::DateTime, u"fffffff"},
      {FormatKind::DateTime, u"yyyy;x;y"},
      {FormatKind::DateTime, u"[CURRENCY]"},
      {FormatKind::DateTime, u"yyyy\"-"},
      {FormatKind::String, u"@;@;@"},
      {FormatKind::String, u"[TIME]"},
      {FormatKind::Number, std::u16string(10000, u'[')},
      {FormatKind::Number, std::u16string(10001, u'"')},
  };
  for (const Case& c : cases) {
    FormatError error;
    EXPECT_FALSE(DisplayFormat::Prepare(c.format, c.kind, RegionalSettings{}, &error))
        << Narrow(c.format.substr(0, 40));
    EXPECT_FALSE(error.message.empty());
    // The offset may equal the length, which is where an unfinished text such as "0E+" ends.
    EXPECT_LE(error.offset, c.format.size());
  }
  RegionalSettings broken;
  // A regional pattern that names itself must be refused, as expanding it again and again would
  // never end.
  broken.shortDate = u"[SHORTDATE]";
  EXPECT_FALSE(DisplayFormat::Prepare(u"[SHORTDATE]", FormatKind::DateTime, broken));
  // "[GENERAL]" falls back to the ISO form when the regional pattern cannot be read.
  const std::optional<DisplayFormat> general = DisplayFormat::Prepare(u"[GENERAL]", FormatKind::DateTime, broken);
  ASSERT_TRUE(general);
  EXPECT_EQ(Narrow(general->Format(At(2020, 1, 31)).value().text), "2020-01-31");
}

TEST(DisplayFormat, SurvivesLongFormats) {
  const DisplayFormat hashes = Prepared(std::u16string(10000, u'#'), FormatKind::Number);
  EXPECT_EQ(Narrow(hashes.Format(1e300).value().text), "1" + std::string(300, '0'));
  EXPECT_EQ(Narrow(hashes.Format(0.0).value().text), "");
  const DisplayFormat zeros = Prepared(std::u16string(10000, u'0'), FormatKind::Number);
  EXPECT_EQ(zeros.Format(5.0).value().text.size(), 10000u);
  // A run of commas between digit placeholders asks for grouping just once.
  const DisplayFormat groups = Prepared(u"#" + std::u16string(5000, u',') + u"#", FormatKind::Number);
  EXPECT_EQ(Narrow(groups.Format(1234.0).value().text), "1,234");
  // Five thousand trailing commas divide by 10^15000, so even 1e300 rounds to "0".
  const DisplayFormat scaled = Prepared(u"0" + std::u16string(5000, u','), FormatKind::Number);
  EXPECT_EQ(Narrow(scaled.Format(1e300).value().text), "0");
  const DisplayFormat percents = Prepared(u"0" + std::u16string(3000, u'%'), FormatKind::Number);
  // Each percent sign multiplies by 100, so the value 1 is written as a 1 with 6000 zeros,
  // followed by the 3000 signs.
  EXPECT_EQ(percents.Format(1.0).value().text.size(), 1u + 6000u + 3000u);
  const DisplayFormat dates = Prepared(std::u16string(10000, u'd'), FormatKind::DateTime);
  EXPECT_EQ(Narrow(dates.Format(At(2020, 1, 31)).value().text), "Friday");
  const DisplayFormat text = Prepared(std::u16string(10000, u'@'), FormatKind::String);
  EXPECT_EQ(Narrow(text.FormatText(u"abc").value().text), "abc");
}

// Random texts over the alphabet of the codes: every text is either refused or serves every value of its kind.
TEST(DisplayFormat, ServesEveryValueOfARandomFormatItAccepts) {
  static constexpr std::u16string_view kAlphabet = u"0#.,%E+-e;\"\\[]@dmyhsfAMP/ :RED GENERALCURRENCYSHORTDATETIME1";
  const double numbers[] = {0.0, -0.0, 1.005, -1234567.891, 1e300, -5e-324, 0.5, 999.9995};
  const DateTime dates[] = {At(2020, 1, 31, 8, 5, 9, 120), At(2020, 1, 31), At(kNoDate, 1, 1, 23, 59), DateTime{}};
  // The fixed seed and the plain remainders, in place of a library distribution, give the same
  // texts on every run and platform, so a failure can be repeated.
  std::mt19937 random(7);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      text += kAlphabet[random() % kAlphabet.size()];
    }
    // One text is tried for each kind, since what one kind refuses another may accept.
    for (FormatKind kind : {FormatKind::Number, FormatKind::DateTime, FormatKind::String}) {
      FormatError error;
      const std::optional<DisplayFormat> format = DisplayFormat::Prepare(text, kind, RegionalSettings{}, &error);
      if (!format) {
        EXPECT_FALSE(error.message.empty());
        continue;
      }
      ++accepted;
      // Only has to return; its text is not compared, as a random format has no known expected
      // result.
      format->FormatNull();
      if (kind == FormatKind::Number) {
        for (double value : numbers) {
          EXPECT_TRUE(format->Format(value)) << Narrow(text);
        }
      } else if (kind == FormatKind::DateTime) {
        for (const DateTime& value : dates) {
          EXPECT_TRUE(format->Format(value)) << Narrow(text);
        }
        EXPECT_TRUE(format->EditForm().Format(dates[0]));
      } else {
        EXPECT_TRUE(format->FormatText(u"abc\U0001F600")) << Narrow(text);
      }
    }
  }
  // Without a lower bound the test would also pass if preparation refused nearly everything.
  EXPECT_GT(accepted, 5000);
}

// A value of the wrong kind gives an empty optional, not text. An unprepared format has no kind
// and serves them all as [GENERAL] would, with empty text for null.
TEST(DisplayFormat, ServesOnlyItsKindAndActsAsGeneralUnprepared) {
  const DisplayFormat number = Prepared(u"0.00", FormatKind::Number);
  EXPECT_FALSE(number.Format(At(2020, 1, 31)));
  EXPECT_FALSE(number.FormatText(u"x"));
  EXPECT_FALSE(Prepared(u"yyyy", FormatKind::DateTime).Format(1.0));
  EXPECT_FALSE(Prepared(u"@", FormatKind::String).Format(Decimal{}));
  const DisplayFormat none;
  EXPECT_FALSE(none.IsPrepared());
  EXPECT_EQ(Narrow(none.Format(2.5).value().text), "2.5");
  EXPECT_EQ(Narrow(none.Format(At(2020, 1, 31)).value().text), "1/31/2020");
  EXPECT_EQ(Narrow(none.FormatText(u"abc").value().text), "abc");
  EXPECT_EQ(Narrow(none.FormatNull().text), "");
  const DisplayFormat copy = number;
  EXPECT_EQ(copy.Text(), u"0.00");
  EXPECT_EQ(Narrow(copy.Format(3.14159).value().text), "3.14");
}

}  // namespace
}  // namespace rp::runtime
