/*
 * Checks the date and time record: reading it from ISO and regional text, building it from
 * numbers, day and second arithmetic, weekday names, the replaceable clock and the byte swap. Most
 * results are compared through shDateTimeToText, so the tests lean on that writer as much as on
 * the function under test. A record may hold a date, a time, both or neither, and the checks
 * follow which part survives. The regional settings and the clock source are shared by the whole
 * process, so the tests that change them put them back.
 */
#include "runtime/value/date_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "runtime/settings/regional_settings.h"

namespace rp::runtime {
namespace {

// Keeps one char per UTF-16 unit, which is exact only for ASCII; the texts passed here stay within
// it.
std::string Narrow(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

// The defaults give a date without a time; kNoDate as the year gives a time without a date.
// Impossible parts are not reported here, they are left out of the record.
DateTime At(int year, int month, int day, int hour = kNoTime, int minute = 0, int second = 0,
            std::uint32_t microseconds = 0) {
  DateTime value;
  shDateTimeBuild(value, year, month, day, hour, minute, second, microseconds);
  return value;
}

struct ParseCase {
  const char16_t* text;
  DateTimeKind kind;
  const char* expected;  // nullptr: refused
};

void ExpectParses(int (*parse)(DateTime&, std::u16string_view, DateTimeKind), const ParseCase& c) {
  // The record starts out filled, so the null check after a refusal proves that the parser cleared
  // it and did not merely leave it alone.
  DateTime value = At(2001, 1, 1, 1);
  const int answer = parse(value, c.text, c.kind);
  SCOPED_TRACE(Narrow(c.text));
  if (c.expected == nullptr) {
    EXPECT_NE(answer, 0);
    EXPECT_TRUE(value.IsNull());
  } else {
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Narrow(shDateTimeToText(value)), c.expected);
    // A DateTime reading has both parts even when the text holds only a date: the time is then
    // midnight, not absent.
    EXPECT_EQ(value.HasDate(), c.kind != DateTimeKind::Time);
    EXPECT_EQ(value.HasTime(), c.kind != DateTimeKind::Date);
  }
}

TEST(DateTimeParse, ReadsTheIsoFormsAndRefusesImpossibleValues) {
  using K = DateTimeKind;
  // The year needs four digits and minutes need two, while month, day and hour may have one: 8:05
  // is read, 08:5 is refused. A fraction is filled up on the right, so .5 is 500000 microseconds,
  // and a seventh digit is refused rather than rounded. Century years test the leap rule: 2000 has
  // a 29 February, 1900 has none.
  const ParseCase cases[] = {
      {u"2020-01-31", K::Date, "2020-01-31"},
      {u"  2020-1-5 \t", K::Date, "2020-01-05"},
      {u"2020-02-29", K::Date, "2020-02-29"},
      {u"2000-02-29", K::Date, "2000-02-29"},
      {u"2019-02-29", K::Date, nullptr},
      {u"1900-02-29", K::Date, nullptr},
      {u"2020-02-30", K::Date, nullptr},
      {u"2020-04-31", K::Date, nullptr},
      {u"2020-13-01", K::Date, nullptr},
      {u"2020-00-10", K::Date, nullptr},
      {u"0000-01-01", K::Date, nullptr},
      {u"20-01-01", K::Date, nullptr},
      {u"2020-01-31 08:05", K::Date, nullptr},
      {u"08:05:09", K::Date, nullptr},
      {u"08:05:09", K::Time, "08:05:09"},
      {u"8:05", K::Time, "08:05:00"},
      {u"08:05:09.000120", K::Time, "08:05:09:000120"},
      {u"08:05:09:000120", K::Time, "08:05:09:000120"},
      {u"08:05:09.5", K::Time, "08:05:09:500000"},
      {u"08:05:09.1234567", K::Time, nullptr},
      {u"08:05:09.", K::Time, nullptr},
      {u"24:00:00", K::Time, nullptr},
      {u"08:60:00", K::Time, nullptr},
      {u"08:05:60", K::Time, nullptr},
      {u"08:5", K::Time, nullptr},
      {u"2020-01-31", K::Time, nullptr},
      {u"2020-01-31 08:05:09:000120", K::DateTime, "2020-01-31 08:05:09:000120"},
      {u"2020-01-31T08:05:09", K::DateTime, "2020-01-31 08:05:09"},
      {u"2020-01-31   08:05", K::DateTime, "2020-01-31 08:05:00"},
      {u"2020-01-31", K::DateTime, "2020-01-31 00:00:00"},
      {u"2020-01-3108:05", K::DateTime, nullptr},
      {u"2020-01-31 08:05:09 x", K::DateTime, nullptr},
      {u"2020-02-30 08:05:09", K::DateTime, nullptr},
      {u"", K::DateTime, nullptr},
      {u"   ", K::Date, nullptr},
  };
  for (const ParseCase& c : cases) {
    ExpectParses(shParseDateTime, c);
  }
}

class RegionalParse : public testing::Test {
 protected:
  // The settings outlive a test, so the defaults are put back here; otherwise the German pattern
  // set below would change how later tests read their dates.
  void TearDown() override { SetRegionalSettings(RegionalSettings{}); }
};

TEST_F(RegionalParse, ReadsMonthDayYearWithTwoDigitYearsAndAmPm) {
  using K = DateTimeKind;
  // Two-digit years turn over between 29 and 30: 29 is 2029, 30 is 1930. With a marker the hour
  // runs to 12, so 12:00:01 am is 00:00:01, 12:30 PM stays 12:30 and 13:30 PM is refused, though
  // 13:30 alone is read.
  const ParseCase cases[] = {
      {u"1/31/2020", K::Date, "2020-01-31"},
      {u" 01/31/20 ", K::Date, "2020-01-31"},
      {u"1/31/29", K::Date, "2029-01-31"},
      {u"1/31/30", K::Date, "1930-01-31"},
      {u"1/31/202", K::Date, nullptr},
      {u"31/1/2020", K::Date, nullptr},
      {u"2/29/2021", K::Date, nullptr},
      {u"1-31-2020", K::Date, nullptr},
      {u"1/31/2020 8:05 PM", K::DateTime, "2020-01-31 20:05:00"},
      {u"1/31/2020 12:00:01 am", K::DateTime, "2020-01-31 00:00:01"},
      {u"1/31/2020", K::DateTime, "2020-01-31 00:00:00"},
      {u"12:30 PM", K::Time, "12:30:00"},
      {u"13:30 PM", K::Time, nullptr},
      {u"13:30", K::Time, "13:30:00"},
  };
  for (const ParseCase& c : cases) {
    ExpectParses(shParseDateTimeAlt, c);
  }
}

// Random texts: whatever either parser accepts is a valid record that the ISO parser reads back from its text.
TEST(DateTimeParse, AcceptsOnlyValuesThatReadBack) {
  // The digits appear four times, making 40 of the 49 characters, so that random texts form a date
  // or time often enough to be worth testing.
  static constexpr std::u16string_view kAlphabet = u"0123456789012345678901234567890123456789-:/ .TAPM";
  // A fixed seed, with plain remainders instead of a library distribution, gives the same texts on
  // every platform, so a failure can be repeated.
  std::mt19937 random(11);
  int accepted = 0;
  for (int round = 0; round < 200000; ++round) {
    std::u16string text;
    const int length = 4 + static_cast<int>(random() % 22);
    for (int i = 0; i < length; ++i) {
      text += kAlphabet[random() % kAlphabet.size()];
    }
    // One text is tried as three kinds by two parsers, so it can add up to six to the count of
    // accepted readings.
    for (DateTimeKind kind : {DateTimeKind::DateTime, DateTimeKind::Date, DateTimeKind::Time}) {
      for (auto parse : {shParseDateTime, shParseDateTimeAlt}) {
        DateTime value;
        if (parse(value, text, kind) != 0) {
          continue;
        }
        ++accepted;
        if (value.HasDate()) {
          // The record counts years from 1900 and months from 0, but days from 1.
          EXPECT_TRUE(IsValidDate(value.year + 1900, value.month + 1, value.day)) << Narrow(text);
        }
        DateTime again;
        EXPECT_EQ(shParseDateTime(again, shDateTimeToText(value, kind), kind), 0) << Narrow(text);
        // Comparing whole records also covers the fields that the kind leaves out: both parsers
        // must fill those in the same way.
        EXPECT_EQ(std::memcmp(&again, &value, sizeof value), 0) << Narrow(text);
      }
    }
  }
  // Without this the test would pass even if the parsers refused everything.
  EXPECT_GT(accepted, 50);
}

TEST_F(RegionalParse, FollowsTheRegionalOrderAndSeparator) {
  RegionalSettings german;
  german.shortDate = u"dd.mm.yyyy";
  german.dateSeparator = u".";
  SetRegionalSettings(german);
  DateTime value;
  EXPECT_EQ(shParseDateTimeAlt(value, u"31.01.2020", DateTimeKind::Date), 0);
  EXPECT_EQ(Narrow(shDateTimeToText(value)), "2020-01-31");
  EXPECT_NE(shParseDateTimeAlt(value, u"01.31.2020", DateTimeKind::Date), 0);
  // The order comes from the argument here, but the separator is still the point from the regional
  // settings.
  EXPECT_EQ(shParseDateTimeInOrder(value, u"2020.1.31", DateTimeKind::Date, DateOrder::YearMonthDay), 0);
  EXPECT_EQ(Narrow(shDateTimeToText(value)), "2020-01-31");
}

TEST(DateOrder, IsReadFromTheFirstFieldOfThePattern) {
  EXPECT_EQ(DateOrderOf(u"m/d/yyyy"), DateOrder::MonthDayYear);
  EXPECT_EQ(DateOrderOf(u"dd.MM.yy"), DateOrder::DayMonthYear);
  EXPECT_EQ(DateOrderOf(u"yyyy-mm-dd"), DateOrder::YearMonthDay);
  // Quoted text is skipped; otherwise the d of "day" would put the day first.
  EXPECT_EQ(DateOrderOf(u"\"day\" m d y"), DateOrder::MonthDayYear);
  EXPECT_EQ(DateOrderOf(u""), DateOrder::MonthDayYear);
}

TEST(DateTimeBuild, LeavesOutImpossibleParts) {
  EXPECT_EQ(Narrow(shDateTimeToText(At(2020, 1, 31, 8, 5, 9, 120))), "2020-01-31 08:05:09:000120");
  // Date and time are judged separately: 30 February drops only the date and 10:00 stays. The
  // record is null only when both parts are impossible, as with month 13 and hour 24 below.
  const DateTime noDay = At(2000, 2, 30, 10);
  EXPECT_FALSE(noDay.HasDate());
  EXPECT_TRUE(noDay.HasTime());
  EXPECT_FALSE(At(2000, 1, 1, 24).HasTime());
  EXPECT_FALSE(At(2000, 1, 1, 1, 0, 0, 1000000).HasTime());
  EXPECT_TRUE(At(2000, 13, 1, 24).IsNull());
  const DateTime time = At(kNoDate, 1, 1, 23, 59, 59);
  EXPECT_FALSE(time.HasDate());
  EXPECT_EQ(Narrow(shDateTimeToText(time)), "23:59:59");
  EXPECT_EQ(Narrow(shDateTimeToText(DateTime::Null())), "");
}

TEST(DateTimeArithmetic, CountsDaysAndSecondsAcrossTheCalendar) {
  EXPECT_EQ(shDaysBetween(At(2000, 1, 31), At(2000, 1, 1)), 30);
  EXPECT_EQ(shDaysBetween(At(2000, 1, 1), At(2000, 1, 31)), -30);
  // The result is the first date less the second: 28 February to 1 March is 2 days in the leap
  // year 2000 and 1 day in 1900.
  EXPECT_EQ(shDaysBetween(At(2000, 3, 1), At(2000, 2, 28)), 2);
  EXPECT_EQ(shDaysBetween(At(1900, 3, 1), At(1900, 2, 28)), 1);
  EXPECT_EQ(shDaysBetween(At(9999, 12, 31), At(1, 1, 1)), 3652058);
  // With a date missing on one side there is nothing to count, and the answer is 0, the same as
  // for equal dates.
  EXPECT_EQ(shDaysBetween(At(2000, 1, 1), At(kNoDate, 1, 1, 3)), 0);
  // Only the times of day count, even when the dates differ or one is missing: 10:00:05 less
  // 09:59:00 is 65. The next line gives -86399, with no extra day for the later date.
  EXPECT_EQ(shSecondsBetween(At(kNoDate, 1, 1, 10, 0, 5), At(2000, 5, 5, 9, 59, 0)), 65);
  EXPECT_EQ(shSecondsBetween(At(2000, 1, 1, 0), At(2000, 1, 2, 23, 59, 59)), -86399);
  EXPECT_EQ(shSecondsBetween(At(2000, 1, 1), At(2000, 1, 1, 1)), 0);

  struct AddCase {
    DateTime from;
    std::int32_t days;
    const char* expected;
  };
  // The time of day is carried along unchanged, and a record without a date keeps its time
  // whatever the number of days. From 2000-01-01 a full century is 36525 days, with 25 leap days,
  // so 36524 stops one day short of 2100.
  const AddCase additions[] = {
      {At(2020, 2, 28), 1, "2020-02-29"},
      {At(2020, 2, 28, 7, 30), 2, "2020-03-01 07:30:00"},
      {At(2021, 3, 1), -1, "2021-02-28"},
      {At(2000, 1, 1), 36524, "2099-12-31"},
      {At(2000, 1, 1), -730119, "0001-01-01"},
      {At(9999, 12, 31), 1, ""},
      {At(1, 1, 1), -1, ""},
      {At(kNoDate, 1, 1, 5), 10, "05:00:00"},
  };
  for (const AddCase& c : additions) {
    DateTime moved;
    shDateAddDays(moved, c.from, c.days);
    EXPECT_EQ(Narrow(shDateTimeToText(moved)), c.expected) << c.days;
  }
  DateTime wrapped;
  // Seconds wrap within the day and never move the date: one second after 23:59:59 is midnight of
  // the same 2000-01-01, with the 7 microseconds kept.
  shTimeAddSeconds(wrapped, At(2000, 1, 1, 23, 59, 59, 7), 1);
  EXPECT_EQ(Narrow(shDateTimeToText(wrapped)), "2000-01-01 00:00:00:000007");
  shTimeAddSeconds(wrapped, At(kNoDate, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(Narrow(shDateTimeToText(wrapped)), "23:59:59");
  // Three whole days drop out and leave -60 seconds, which wraps back from midnight to 23:59:00.
  shTimeAddSeconds(wrapped, At(kNoDate, 1, 1, 0, 0, 0), -86400 * 3 - 60);
  EXPECT_EQ(Narrow(shDateTimeToText(wrapped)), "23:59:00");
}

TEST(DateTimeArithmetic, NamesTheWeekday) {
  struct Case {
    DateTime date;
    int day;
    const char* name;
  };
  // Days are numbered from Sunday as 1 to Saturday as 7; 0 stands for a record without a date.
  const Case cases[] = {{At(2020, 1, 31), 6, "Friday"},    {At(2000, 1, 1), 7, "Saturday"},
                        {At(1970, 1, 1), 5, "Thursday"},   {At(1, 1, 1), 2, "Monday"},
                        {At(2023, 1, 1, 12), 1, "Sunday"}, {At(kNoDate, 1, 1, 12), 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(shDayOfWeek(c.date), c.day);
    EXPECT_EQ(Narrow(shDayName(c.date)), c.name);
  }
  EXPECT_EQ(Narrow(shDayName(0)), "");
  EXPECT_EQ(Narrow(shDayName(8)), "");
}

TEST(DateTimeText, WritesEachKindWhateverTheMarkers) {
  DateTime zero;
  zero.year = 0;
  zero.day = 0;
  zero.hour = 0;
  // When a kind is given, it alone decides which parts are written, so even day 0 is printed as it
  // stands. The microseconds then appear even when they are zero, while the form without a kind
  // drops them.
  EXPECT_EQ(Narrow(shDateTimeToText(zero, DateTimeKind::DateTime)), "1900-01-00 00:00:00:000000");
  const DateTime value = At(2020, 1, 31, 8, 5, 9, 120);
  EXPECT_EQ(Narrow(shDateTimeToText(value, DateTimeKind::Date)), "2020-01-31");
  EXPECT_EQ(Narrow(shDateTimeToText(value, DateTimeKind::Time)), "08:05:09:000120");
}

TEST(DateTimeClock, CanBeReplacedAndRestored) {
  const DateTime fixed = At(2021, 6, 15, 12, 34, 56, 789);
  // The lambda holds its own copy of the record, so the source does not depend on the local
  // variable.
  SetDateTimeSource([fixed] { return fixed; });
  EXPECT_EQ(Narrow(shDateTimeToText(shCurrentDateTime())), "2021-06-15 12:34:56:000789");
  // An empty function brings back the real clock; the checks after it need a machine whose date is
  // set to 2024 or later.
  SetDateTimeSource({});
  const DateTime now = shCurrentDateTime();
  EXPECT_TRUE(now.HasDate());
  EXPECT_TRUE(now.HasTime());
  EXPECT_GE(now.year + 1900, 2024);
}

TEST(DateTimeRecord, SwapsItsMultiByteFields) {
  DateTime value = At(2020, 1, 31, 8, 5, 9);
  value.microseconds = 0x01020304;  // as read from a big-endian blob
  const DateTime original = value;
  shSwapDateTime(value);
  EXPECT_EQ(value.microseconds, 0x04030201u);
  EXPECT_EQ(static_cast<std::uint16_t>(value.year), 0x7800u);  // 120 = 0x0078
  EXPECT_EQ(value.day, 31);
  // The swap is its own inverse, so one function serves both reading and writing of the other byte
  // order.
  shSwapDateTime(value);
  EXPECT_EQ(std::memcmp(&value, &original, sizeof value), 0);
}

}  // namespace
}  // namespace rp::runtime
