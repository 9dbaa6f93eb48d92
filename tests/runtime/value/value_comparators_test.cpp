/*
 * Checks the three-way comparisons that order values of each type, nulls included. A comparison
 * answers with an order of -1, 0 or 1 and a flag that says whether a null took part; a null sorts
 * before a value. Some functions take values and know null by a mark inside the value, while the
 * null-safe ones take pointers and treat a missing pointer as null. The two families can differ on
 * the same value, so the tests pin down both the order and the flag.
 */
#include "runtime/value/value_comparators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rp::runtime {
namespace {

// The fields count years from 1900 and months from 0: 1 February 2020 is stored as 120, 1, 1, and
// 1899 as -1. The time of day keeps its default, which the comparisons treat as null.
DateTime Date(int year, int month, int day) {
  DateTime value;
  value.year = static_cast<std::int16_t>(year - 1900);
  value.month = static_cast<std::uint8_t>(month - 1);
  value.day = static_cast<std::uint8_t>(day);
  return value;
}

DateTime Time(int hour, int minute, int second, std::uint32_t microseconds) {
  DateTime value;
  value.hour = static_cast<std::uint8_t>(hour);
  value.minute = static_cast<std::uint8_t>(minute);
  value.second = static_cast<std::uint8_t>(second);
  value.microseconds = microseconds;
  return value;
}

// Takes the date from the first argument and the time from the second; a date in the second is
// ignored.
DateTime At(const DateTime& date, const DateTime& time) {
  DateTime value = date;
  value.hour = time.hour;
  value.minute = time.minute;
  value.second = time.second;
  value.microseconds = time.microseconds;
  return value;
}

// The three answers that involve a null. Order 0 with the flag set means that both sides are null,
// which differs from two equal values, where the flag is clear.
constexpr ValueComparison kBothNull{0, true};
constexpr ValueComparison kLeftNull{-1, true};
constexpr ValueComparison kRightNull{1, true};

TEST(ValueComparators, DatesAndTimes) {
  const DateTime nullDate = DateTime::Null();
  const DateTime jan1900 = Date(1900, 1, 1);
  const DateTime dec1899 = Date(1899, 12, 31);  // a negative year field
  const DateTime morning = Time(10, 0, 0, 0);
  const DateTime laterMorning = Time(10, 0, 0, 1);
  const DateTime midnight = Time(0, 0, 0, 0);

  EXPECT_EQ(rpCompareDate(nullDate, jan1900), kLeftNull);
  EXPECT_EQ(rpCompareDate(nullDate, nullDate), kBothNull);
  EXPECT_EQ(rpCompareDate(jan1900, nullDate), kRightNull);
  // The year fields are -1 and 0 here, so they have to be compared as signed numbers.
  EXPECT_EQ(rpCompareDate(dec1899, jan1900), (ValueComparison{-1, false}));
  // The month outranks the day: 1 February is later than 31 January although its day is smaller.
  EXPECT_EQ(rpCompareDate(Date(2020, 2, 1), Date(2020, 1, 31)), (ValueComparison{1, false}));
  EXPECT_EQ(rpCompareDate(Date(2020, 1, 30), Date(2020, 1, 31)), (ValueComparison{-1, false}));

  EXPECT_EQ(rpCompareTime(laterMorning, morning), (ValueComparison{1, false}));
  // An hour of 255 marks a time as null, whatever the other fields hold.
  EXPECT_EQ(rpCompareTime(Time(255, 0, 0, 0), midnight), kLeftNull);
  EXPECT_EQ(rpCompareTime(Time(23, 59, 59, 0), Time(23, 59, 58, 999999)), (ValueComparison{1, false}));

  // Equal dates answer from the time; different dates never look at it.
  EXPECT_EQ(rpCompareDateTime(At(jan1900, laterMorning), At(jan1900, morning)), (ValueComparison{1, false}));
  EXPECT_EQ(rpCompareDateTime(At(dec1899, laterMorning), At(jan1900, morning)), (ValueComparison{-1, false}));
  // The dates are equal, so the time decides, and the right side has none. Midnight is a real time
  // and not the same as a missing one.
  EXPECT_EQ(rpCompareDateTime(At(jan1900, midnight), jan1900), kRightNull);
  EXPECT_EQ(rpCompareDateTime(morning, morning), kBothNull);  // no dates: a null took part

  EXPECT_EQ(rpCompareDateNullSafe(nullptr, &jan1900), kLeftNull);
  EXPECT_EQ(rpCompareDateNullSafe(&nullDate, &jan1900), kLeftNull);
  EXPECT_EQ(rpCompareTimeNullSafe(&morning, nullptr), kRightNull);
  EXPECT_EQ(rpCompareTimeNullSafe(nullptr, nullptr), kBothNull);
  EXPECT_EQ(rpCompareDateTimeNullSafe(&jan1900, &jan1900).order, 0);
}

TEST(ValueComparators, Numbers) {
  // The same double is null when passed by value and an ordinary large number when passed by
  // pointer, where only a null pointer means null.
  const double big = kNullDouble;
  const double one = 1.0;
  EXPECT_EQ(rpCompareDouble(big, 1.0), kLeftNull);  // the null mark by value
  EXPECT_EQ(rpCompareDouble(1.0, big), kRightNull);
  EXPECT_EQ(rpCompareDouble(-0.0, 0.0), (ValueComparison{0, false}));
  EXPECT_EQ(rpCompareDoubleNullSafe(&big, &one), (ValueComparison{1, false}));  // an ordinary value here
  EXPECT_EQ(rpCompareDoubleNullSafe(nullptr, &one), kLeftNull);

  const float small = 1.5f;
  const float smaller = 1.25f;
  EXPECT_EQ(rpCompareFloatNullSafe(&smaller, &small), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareFloatNullSafe(&small, nullptr), kRightNull);

  const std::int32_t minus5 = -5;
  const std::int32_t minus1 = -1;
  EXPECT_EQ(rpCompareLongNullSafe(&minus5, &minus1), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareLongNullSafe(nullptr, nullptr), kBothNull);
  EXPECT_EQ(rpCompareLongNullMark(-1, -5), kLeftNull);  // -1 is null, not the larger number
  EXPECT_EQ(rpCompareLongNullMark(-5, -1), kRightNull);
  EXPECT_EQ(rpCompareLongNullMark(-1, -1), kBothNull);
  EXPECT_EQ(rpCompareLongNullMark(7, -5), (ValueComparison{1, false}));

  // Read as a signed number this would be -2147483648 and would sort before 1.
  const std::uint32_t high = 0x80000000u;
  const std::uint32_t low = 1;
  EXPECT_EQ(rpCompareULongNullSafe(&high, &low), (ValueComparison{1, false}));  // unsigned, not negative
}

// A NaN ranks after every number and equal to another NaN. With the plain < operator it would seem
// equal to every number, which is no strict weak ordering, and std::sort requires one.
TEST(ValueComparators, NotANumberKeepsSortsWellOrdered) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(rpCompareDouble(nan, 1.0).order, 1);
  EXPECT_EQ(rpCompareDouble(1.0, nan).order, -1);
  EXPECT_EQ(rpCompareDouble(nan, nan).order, 0);
  std::vector<double> values = {3.0, nan, -1.0, nan, 2.0, -std::numeric_limits<double>::infinity(), 0.0, nan};
  // Adds 7 NaN and 13 numbers, so that 28 values are sorted, 10 of them NaN, scattered among the
  // rest.
  for (int round = 0; round < 20; ++round) {
    values.push_back(round % 3 == 0 ? nan : round * 0.5);
  }
  std::sort(values.begin(), values.end(), [](double a, double b) { return rpCompareDoubleNullSafe(&a, &b).order < 0; });
  const auto firstNaN = std::find_if(values.begin(), values.end(), [](double v) { return std::isnan(v); });
  // The plain < is enough in this range, because it ends before the first NaN.
  EXPECT_TRUE(std::is_sorted(values.begin(), firstNaN));
  EXPECT_TRUE(std::all_of(firstNaN, values.end(), [](double v) { return std::isnan(v); }));
}

Decimal Dec(std::u16string_view text) {
  Decimal value;
  // ASSERT_EQ cannot stand in a function that returns a value, so a text that fails to parse is
  // reported here and the test goes on.
  EXPECT_EQ(shDecFromText(value, text), 0);
  return value;
}

TEST(ValueComparators, Decimals) {
  const Decimal small = Dec(u"1.5");
  const Decimal large = Dec(u"12.25");
  const Decimal same = Dec(u"1.50");  // another scale, the same value
  const Decimal negative = Dec(u"-100");
  const Decimal null = Decimal::Null();
  EXPECT_EQ(rpCompareDecimalValue(small, large), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareDecimalValue(large, negative), (ValueComparison{1, false}));
  // 15 with scale 1 and 150 with scale 2 are the same number, so the scale must not decide the
  // order.
  EXPECT_EQ(rpCompareDecimalValue(small, same), (ValueComparison{0, false}));
  EXPECT_EQ(rpCompareDecimalValue(null, negative), kLeftNull);
  EXPECT_EQ(rpCompareDecimalValue(null, null), kBothNull);
  EXPECT_EQ(rpCompareDecimalNullSafe(&small, &large), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareDecimalNullSafe(nullptr, &large), kLeftNull);
  EXPECT_EQ(rpCompareDecimalNullSafe(nullptr, nullptr), kBothNull);
  // A null decimal behind a pointer sorts first, but the flag stays clear.
  EXPECT_EQ(rpCompareDecimalNullSafe(&null, &negative), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareDecimalNullSafe(&negative, &null), (ValueComparison{1, false}));
  EXPECT_EQ(rpCompareDecimalNullSafe(&null, &null), (ValueComparison{0, false}));
}

TEST(ValueComparators, Texts) {
  const std::u16string lowerB = u"b";
  const std::u16string upperB = u"B";
  // Code units put upper case first; the linguistic order puts the letters first, then lower case.
  EXPECT_EQ(rpCompareStringBinary(lowerB, upperB), (ValueComparison{1, false}));
  EXPECT_EQ(rpCompareStringLocale(lowerB, upperB), (ValueComparison{-1, false}));
  EXPECT_EQ(rpCompareStringLocale(u"a", u"B"), (ValueComparison{-1, false}));
  // As code units 'a' is 0x61 and 'B' is 0x42, so the binary order reverses the linguistic one of
  // the line above.
  EXPECT_EQ(rpCompareStringBinary(u"a", u"B"), (ValueComparison{1, false}));
  EXPECT_EQ(rpCompareStringLocale(std::nullopt, u""), kLeftNull);  // missing is null, empty is a text
  EXPECT_EQ(rpCompareStringBinary(u"", std::nullopt), kRightNull);
  EXPECT_EQ(rpCompareStringLocale(std::nullopt, std::nullopt), kBothNull);
  // Answers are -1, 0 or 1 however far apart the texts are.
  EXPECT_EQ(rpCompareStringBinary(u"\uffff", u"\u0001").order, 1);
  EXPECT_EQ(rpCompareStringBinary(u"a", u"abcdef").order, -1);
}

}  // namespace
}  // namespace rp::runtime
