// Scaling of date/time axes in calendar units, and the positions of dates on them.

#include <gtest/gtest.h>

#include <string>

#include "engine/graph/axis_scale.h"
#include "engine/graph/calendar_step.h"

namespace rp {
namespace {

using runtime::DateTime;

// Passing kNoTime as the hour leaves the value without a time of day, so its text is the date
// alone, such as "2001-03-01". The month is given from 1 here.
DateTime Date(int year, int month, int day) {
  DateTime value;
  runtime::shDateTimeBuild(value, year, month, day, runtime::kNoTime, 0, 0, 0);
  return value;
}
DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  DateTime value;
  runtime::shDateTimeBuild(value, year, month, day, hour, minute, second, 0);
  return value;
}
// The month and day are only placeholders beside kNoDate; the value's text is the time alone, such
// as "20:00:00".
DateTime Time(int hour, int minute, int second = 0) {
  DateTime value;
  runtime::shDateTimeBuild(value, runtime::kNoDate, 1, 1, hour, minute, second, 0);
  return value;
}

// Narrows each UTF-16 unit to one char, which keeps the text intact only because date texts are
// plain ASCII digits and punctuation.
std::string Text(const DateTime& value) {
  const std::u16string text = runtime::shDateTimeToText(value);
  return std::string(text.begin(), text.end());
}

// The type and rounding unit are set after SetDefaults, so the values given here are the ones that
// stand.
BGRAxisScale DateAxis(BGRDataType dataType) {
  BGRAxisScale axis;
  axis.SetDefaults();
  axis.dataType = dataType;
  axis.roundToUnit = BGRRoundUnit::Default;
  return axis;
}

// min, max, roundTo and roundToUnit are the input; the fields after them are the expected results.
// A roundTo of 0 with Default leaves the choice of unit and step to the scaling.
struct DateCase {
  const char* name;
  BGRDataType dataType;
  DateTime min, max;
  double roundTo;
  BGRRoundUnit roundToUnit;
  BGRRoundUnit unit;
  double step;
  const char* alignedMin;
  const char* alignedMax;
  int divisions;  // -1: not checked
};

// The minimum moves down and the maximum up to a step boundary, and divisions counts the steps
// between. For 100 days in steps of 14, seven steps reach only day 98, so an eighth carries the
// end to day 112, April 23. A bound already on a boundary stays put.
TEST(AxisDateScale, UnitsStepsAndAlignmentOfTheWorkedSpans) {
  constexpr BGRDataType kDate = BGRDataType::Date, kDateTime = BGRDataType::DateTime, kTime = BGRDataType::Time;
  using enum BGRRoundUnit;
  const DateCase cases[] = {
      {"equal dates widen by six months", kDate, Date(2001, 3, 15), Date(2001, 3, 15), 0, Default, Months, 1,
       "2001-03-01", "2001-10-01", 7},
      {"twenty years step every five", kDate, Date(1990, 5, 10), Date(2010, 2, 1), 0, Default, Years, 5, "1990-01-01",
       "2015-01-01", 5},
      {"200 days in months", kDate, Date(2001, 1, 1), Date(2001, 7, 20), 0, Default, Months, 1, "2001-01-01",
       "2001-08-01", 7},
      {"100 days in fortnights", kDate, Date(2001, 1, 1), Date(2001, 4, 11), 0, Default, Days, 14, "2001-01-01",
       "2001-04-23", 8},
      {"three days on a date axis", kDate, Date(2001, 1, 1), Date(2001, 1, 4), 0, Default, Days, 1, "2001-01-01",
       "2001-01-04", 3},
      {"three days on a date-time axis", kDateTime, At(2001, 1, 1, 0, 0), At(2001, 1, 4, 0, 0), 0, Default, Hours, 12,
       "2001-01-01 00:00:00", "2001-01-04 00:00:00", 6},
      {"working hours", kTime, Time(0, 0), Time(17, 30), 0, Default, Hours, 4, "00:00:00", "20:00:00", 5},
      {"four-month steps start in January, May or September", kDateTime, At(2001, 7, 20, 9, 0), At(2004, 2, 3, 0, 0), 4,
       Months, Months, 4, "2001-05-01 00:00:00", "2004-05-01 00:00:00", 9},
      {"round to three months", kDateTime, At(2001, 1, 10, 0, 0), At(2001, 1, 20, 0, 0), 3, Months, Months, 3,
       "2001-01-01 00:00:00", "2001-04-01 00:00:00", 1},
      {"hours across midnight", kDateTime, At(2001, 1, 1, 20, 0), At(2001, 1, 2, 6, 0), 0, Default, Hours, 2,
       "2001-01-01 20:00:00", "2001-01-02 06:00:00", 5},
      {"a cut part of an hour counts", kTime, Time(8, 0), Time(16, 30), 4, Hours, Hours, 4, "08:00:00", "20:00:00", 3},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    BGRAxisScale axis = DateAxis(c.dataType);
    axis.roundTo = c.roundTo;
    axis.roundToUnit = c.roundToUnit;
    // ScaleDateTimeBounds aligns its arguments in place, so it gets copies of the constant case.
    DateTime min = c.min, max = c.max;
    axis.ScaleDateTimeBounds(min, max);
    EXPECT_EQ(axis.stepUnit, c.unit);
    EXPECT_EQ(axis.majorStep, c.step);
    EXPECT_EQ(Text(min), c.alignedMin);
    EXPECT_EQ(Text(max), c.alignedMax);
    if (c.divisions >= 0) {
      EXPECT_EQ(axis.divisions, c.divisions);
    }
  }
}

TEST(AxisDateScale, StepCountOfZeroStepsOneUnit) {
  BGRAxisScale axis = DateAxis(BGRDataType::DateTime);
  // Half a day holds no whole step, so the step becomes one day; the 4.5 days up to January 5,
  // 12:00 then need five divisions.
  axis.roundTo = 0.5;
  axis.roundToUnit = BGRRoundUnit::Days;
  DateTime min = At(2001, 1, 1, 0, 0), max = At(2001, 1, 5, 12, 0);
  axis.ScaleDateTimeBounds(min, max);
  EXPECT_EQ(axis.majorStep, 1);
  EXPECT_EQ(Text(max), "2001-01-06 00:00:00");
  EXPECT_EQ(axis.divisions, 5);
}

TEST(AxisDateScale, PositionsCountInTheStepUnit) {
  BGRAxisScale axis = DateAxis(BGRDataType::Date);
  // Set by hand because no scaling runs in this test, and positions depend on this unit.
  axis.stepUnit = BGRRoundUnit::Months;
  const DateTime min = Date(2001, 1, 1), max = Date(2001, 5, 1);  // four months
  EXPECT_EQ(axis.DateTimeToPosition(0, 400, min, max, Date(2001, 3, 1)), 200);
  // One whole month plus 14/28 of the next is 1.5 of 4 months: 400 * 1.5 / 4 = 150.
  EXPECT_EQ(axis.DateTimeToPosition(0, 400, min, max, Date(2001, 2, 15)), 150);  // half of February's 28 days
  // Dates outside the bounds are held at the nearer end of the pixel range.
  EXPECT_EQ(axis.DateTimeToPosition(0, 400, min, max, Date(1999, 1, 1)), 0);
  EXPECT_EQ(axis.DateTimeToPosition(0, 400, min, max, Date(2002, 1, 1)), 400);
  axis.stepUnit = BGRRoundUnit::Hours;
  // The pixel range may run backwards: 5 of 20 hours is a quarter of the way from 100 down to 0.
  EXPECT_EQ(axis.DateTimeToPosition(100, 0, Time(0, 0), Time(20, 0), Time(5, 0)), 75);
  // Units is no calendar unit, so even a date inside the bounds gets the start position.
  axis.stepUnit = BGRRoundUnit::Units;
  EXPECT_EQ(axis.DateTimeToPosition(7, 70, min, max, Date(2001, 3, 1)), 7);
}

TEST(AxisDateScale, CalendarStepsCarryAndKeepTheDay) {
  DateTime value = Date(2001, 11, 30);
  bgrAddMonths(value, 14);
  EXPECT_EQ(Text(value), "2003-01-30");
  value = Date(2001, 11, 30);
  bgrAddMonths(value, 3);
  // The month field counts from 0, so 1 is February, and the day is not cut to the month's length.
  EXPECT_EQ(value.month, 1);  // February 30 stands
  EXPECT_EQ(value.day, 30);

  DateTime time = Time(0, 0);
  // A time without a date has no day to carry into, so the hour may pass 23.
  EXPECT_EQ(bgrAddHours(time, 30), 0);
  EXPECT_EQ(time.hour, 30);
  time = Time(0, 0);
  // A refused step returns -1 and leaves the value as it was.
  EXPECT_EQ(bgrAddHours(time, 200), -1);
  EXPECT_EQ(time.hour, 0);

  DateTime late = At(2001, 12, 31, 23, 59, 59);
  // The 2.5 seconds carry from the second through to the year, and the remaining half second shows
  // as a microsecond part of the text.
  bgrAddMicroseconds(late, 2'500'000);
  EXPECT_EQ(Text(late), "2002-01-01 00:00:01:500000");
  EXPECT_EQ(bgrAddUnits(late, BGRRoundUnit::Units, 1), -1);
}

}  // namespace
}  // namespace rp
