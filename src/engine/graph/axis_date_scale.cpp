// Scaling of a date/time axis in calendar units, and the positions of date/time values on it.

#include <cmath>

#include "engine/graph/axis_scale.h"
#include "engine/graph/calendar_step.h"

namespace rp {

namespace {

using runtime::DateTime;

// A round count near a fifth to a half of `span`: 2, 5 or 10 times a power of ten (or a fifth of one).
std::int32_t RoundCount(double span) {
  if (!(span > 0)) return 0;
  // A span of 30 has power 10 and q 3, so f is 0.5 and the count 5. A span of 3 gives 0.5, which
  // is cut to 0, so the caller must handle a count of 0.
  const double power = std::pow(10.0, std::trunc(std::log10(span)));
  const double q = span / power;
  const double f = q > 8 ? 2.0 : q > 4 ? 1.0 : q > 1.6 ? 0.5 : 0.2;
  return static_cast<std::int32_t>(std::trunc(f * power));
}

std::int32_t Steps(std::int32_t span, const std::int32_t (&limits)[4], const std::int32_t (&counts)[5]) {
  // The limits must fall from large to small: the first one exceeded picks the count, and the
  // fifth count serves what exceeds none. In the day table a span of 30 exceeds 28 and gives 7.
  for (int i = 0; i < 4; ++i) {
    if (span > limits[i]) return counts[i];
  }
  return counts[4];
}

void SetMidnight(DateTime& value) {
  value.hour = 0;
  value.minute = 0;
  value.second = 0;
  value.microseconds = 0;
}

// Clears the fields below a unit and answers whether that removed anything.
bool CutBelow(DateTime& value, BGRRoundUnit unit) {
  bool removed = false;
  auto clear = [&removed](auto& field) {
    if (field != 0) removed = true;
    field = 0;
  };
  // The comparisons need the unit enum to run from the coarsest unit to the finest. For Hours,
  // 10:20:30 becomes 10:00:00 and the answer is true.
  if (unit <= BGRRoundUnit::Seconds) clear(value.microseconds);
  if (unit <= BGRRoundUnit::Minutes) clear(value.second);
  if (unit <= BGRRoundUnit::Hours) clear(value.minute);
  if (unit <= BGRRoundUnit::Days) {
    // The hour is zeroed in any case but counts as removed only if the value carries a time.
    if (value.HasTime() && value.hour != 0) removed = true;
    value.hour = 0;
  }
  return removed;
}

// Raises `value` by the units that bring `remainder` (of a division by n) to a whole step.
void RaiseToStep(DateTime& value, BGRRoundUnit unit, std::int32_t remainder, std::int32_t n) {
  // With n 5, minute 12 leaves 2, so 3 minutes are added; a bound already on a step stays.
  if (remainder != 0) bgrAddUnits(value, unit, n - remainder);
}

std::int64_t SpanSeconds(const DateTime& later, const DateTime& earlier) {
  // Kept in 64 bits because the seconds of about 68 years no longer fit in 32.
  return static_cast<std::int64_t>(runtime::shDaysBetween(later, earlier)) * 86400 +
         runtime::shSecondsBetween(later, earlier);
}

}  // namespace

// Separates equal bounds, picks a step unit and count n, widens the bounds in place to whole steps
// and then counts the divisions. The order matters, since the division count is taken from the
// widened bounds.
void BGRAxisScale::ScaleDateTimeBounds(DateTime& minimum, DateTime& maximum) {
  const bool timeAxis = dataType == BGRDataType::Time;
  const bool dateAxis = dataType == BGRDataType::Date;

  if (bgrCompareDateTime(minimum, maximum) == 0) {
    if (timeAxis) {
      bgrAddHours(maximum, 12);
    } else {
      bgrAddMonths(maximum, 6);
    }
  }

  std::int32_t n = 0;
  std::int32_t days = 0;
  bool daysComputed = false;
  std::int64_t seconds = 0;
  bool secondsComputed = false;
  if (roundTo > 0) {
    n = static_cast<std::int32_t>(std::trunc(roundTo));
    stepUnit = roundToUnit;
  } else {
    // A time axis goes straight to the seconds rule and a date/time axis of at most 4 days ends
    // there too, while a short date axis stops at days.
    bool secondsRule = timeAxis;
    if (!timeAxis) {
      days = runtime::shDaysBetween(maximum, minimum);
      daysComputed = true;
      if (days > 1461) {
        const std::int32_t y = days / 365;
        const std::int32_t years = (days - (y % 4) - 1) / 365 + 1;
        n = RoundCount(years);
        stepUnit = BGRRoundUnit::Years;
        secondsRule = n == 0;
      } else if (days > 122) {
        // The factor is 1/30.5, so 400 days give 1 + 13 = 14 months and a step of 2.
        const std::int32_t months = 1 - static_cast<std::int32_t>(std::trunc((days - 1) * -0.03278688524590164));
        n = Steps(months, {32, 16, 8, 8}, {6, 4, 2, 2, 1});
        stepUnit = BGRRoundUnit::Months;
      } else if (days > 4 || dateAxis) {
        n = Steps(days, {56, 28, 16, 8}, {14, 7, 4, 2, 1});
        stepUnit = BGRRoundUnit::Days;
      } else {
        secondsRule = true;
      }
    }
    if (secondsRule) {
      // Whole days count as well as the time of day, so that a span across midnight is not lost.
      seconds = SpanSeconds(maximum, minimum);
      secondsComputed = true;
      // The narrowed value is used only below, where the span is at most 14400 seconds.
      const std::int32_t s = static_cast<std::int32_t>(seconds);
      if (seconds > 14400) {
        // Started hours count as whole: 100000 seconds are 28 hours, which exceeds 16 and gives a
        // step of 4.
        n = Steps(static_cast<std::int32_t>((seconds - 1) / 3600 + 1), {48, 32, 16, 8}, {12, 6, 4, 2, 1});
        stepUnit = BGRRoundUnit::Hours;
      } else if (seconds > 240) {
        n = Steps((s - 1) / 60 + 1, {160, 40, 16, 8}, {30, 10, 5, 2, 1});
        stepUnit = BGRRoundUnit::Minutes;
      } else if (seconds > 4) {
        n = Steps(s, {160, 40, 16, 8}, {30, 10, 5, 2, 1});
        stepUnit = BGRRoundUnit::Seconds;
      } else {
        // One second apart, with 250000 and 750000 microseconds, makes 1500000 and a step of
        // 200000.
        const double micro = static_cast<double>(seconds) * 1'000'000.0 - minimum.microseconds + maximum.microseconds;
        n = RoundCount(micro);
        stepUnit = BGRRoundUnit::Microseconds;
      }
    }
  }
  // A count of 0 (a round-to below 1, a span of a few microseconds) steps one unit at a time.
  if (n <= 0) n = 1;

  // The remainders divide by n, which is at least 1 here. Finer fields are cut first, a cut
  // carries one unit so the maximum never drops below the data, and then it is raised to a step:
  // with n 10, 10:42:30 becomes 10:42, 10:43 and finally 10:50.
  switch (stepUnit) {
    case BGRRoundUnit::Microseconds:
      RaiseToStep(maximum, stepUnit, static_cast<std::int32_t>(maximum.microseconds % n), n);
      break;
    case BGRRoundUnit::Seconds:
      if (CutBelow(maximum, stepUnit)) bgrAddSeconds(maximum, 1);
      RaiseToStep(maximum, stepUnit, maximum.second % n, n);
      break;
    case BGRRoundUnit::Minutes:
      if (CutBelow(maximum, stepUnit)) bgrAddMinutes(maximum, 1);
      RaiseToStep(maximum, stepUnit, maximum.minute % n, n);
      break;
    case BGRRoundUnit::Hours:
      if (CutBelow(maximum, stepUnit)) bgrAddHours(maximum, 1);
      RaiseToStep(maximum, stepUnit, maximum.hour % n, n);
      break;
    case BGRRoundUnit::Days:
      if (!dateAxis) {
        const bool removed = CutBelow(maximum, stepUnit);
        CutBelow(minimum, stepUnit);
        if (removed) bgrAddDays(maximum, 1);
      }
      // Days are stepped from the minimum, so on a date/time axis both bounds lose their time of
      // day first.
      RaiseToStep(maximum, stepUnit, runtime::shDaysBetween(maximum, minimum) % n, n);
      break;
    case BGRRoundUnit::Months: {
      if (!dateAxis) SetMidnight(minimum);
      // Months are stored from 0: with n 4, July (6) goes back to May (4).
      minimum.month = static_cast<std::uint8_t>(minimum.month - minimum.month % n);
      minimum.day = 1;
      const bool removed = !dateAxis && CutBelow(maximum, BGRRoundUnit::Days);
      if (!dateAxis) SetMidnight(maximum);
      if (maximum.day != 1 || removed) {
        // The day is set to 1 before the month is added, so a day such as 31 never meets a shorter
        // month.
        maximum.day = 1;
        bgrAddMonths(maximum, 1);
      }
      RaiseToStep(maximum, stepUnit, maximum.month % n, n);
      break;
    }
    case BGRRoundUnit::Years: {
      if (!dateAxis) SetMidnight(minimum);
      minimum.month = 0;
      minimum.day = 1;
      const bool removed = !dateAxis && CutBelow(maximum, BGRRoundUnit::Days);
      if (!dateAxis) SetMidnight(maximum);
      if (maximum.month != 0 || maximum.day != 1 || removed) bgrAddYears(maximum, 1);
      maximum.month = 0;
      maximum.day = 1;
      // Years are stepped from the minimum's year: from 2001 with n 5, a maximum in March 2012
      // becomes 2013, leaves 2 and ends at 2016, three steps.
      RaiseToStep(maximum, stepUnit, (maximum.year - minimum.year) % n, n);
      break;
    }
    default:
      break;
  }

  // The bounds have moved since the step was chosen, so the days are measured again.
  if (!timeAxis)
    days = runtime::shDaysBetween(maximum, minimum);
  else if (!daysComputed)
    days = 0;
  if (timeAxis || (dataType == BGRDataType::DateTime && days <= 4)) {
    seconds = SpanSeconds(maximum, minimum);
  } else if (!secondsComputed) {
    seconds = 0;
  }

  if (majorDivs != 0) {
    divisions = majorDivs;
  } else {
    // A unit without a case keeps -1 and leaves the divisions as they were.
    std::int64_t count = -1;
    switch (stepUnit) {
      case BGRRoundUnit::Microseconds:
        count = (seconds * 1'000'000 + maximum.microseconds) / n;
        break;
      case BGRRoundUnit::Seconds:
        count = seconds / n;
        break;
      case BGRRoundUnit::Minutes:
        count = seconds / 60 / n;
        break;
      case BGRRoundUnit::Hours:
        count = seconds / 3600 / n;
        break;
      case BGRRoundUnit::Days:
        count = days / n;
        break;
      case BGRRoundUnit::Months:
        // From May (4) to the next January (0) is 12 - 4 + 0 = 8 months, two divisions with n 4.
        count = ((maximum.year - minimum.year) * 12 - minimum.month + maximum.month) / n;
        break;
      case BGRRoundUnit::Years:
        count = (maximum.year - minimum.year) / n;
        break;
      default:
        break;
    }
    if (count >= 0) divisions = static_cast<std::int16_t>(count);
  }

  majorStep = n;
  if (minorDivs > 0) minorStep = static_cast<double>(n) / minorDivs;
}

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int storedYear, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years are stored less 1900 and months from 0. A month out of range still gives 31, so the
  // caller never divides by 0.
  if (month < 0 || month > 11) return 31;
  return month == 1 && IsLeapYear(storedYear + 1900) ? 29 : kDays[month];
}

// The distance from `earlier` to `later` in seconds, with the days when `withDays`, and the microseconds.
double FineSpan(const DateTime& later, const DateTime& earlier) {
  double span = 0;
  // Days enter only if both values carry a date, so pure times are compared by time of day.
  if (later.HasDate() && earlier.HasDate()) span = runtime::shDaysBetween(later, earlier) * 86400.0;
  span += runtime::shSecondsBetween(later, earlier);
  span += (static_cast<double>(later.microseconds) - earlier.microseconds) * 0.000001;
  return span;
}

double DaySpan(const DateTime& later, const DateTime& earlier) {
  double span = runtime::shDaysBetween(later, earlier) * 86400.0;
  if (later.HasTime() && earlier.HasTime()) span += runtime::shSecondsBetween(later, earlier);
  return span;
}

}  // namespace

std::int32_t BGRAxisScale::DateTimeToPosition(std::int32_t start, std::int32_t end, const DateTime& minimum,
                                              const DateTime& maximum, const DateTime& value) const {
  // Values outside the bounds are held at the ends of the axis.
  if (bgrCompareDateTime(value, minimum) < 0) return start;
  if (bgrCompareDateTime(value, maximum) > 0) return end;
  double span = 0;
  double offset = 0;
  switch (stepUnit) {
    case BGRRoundUnit::Years:
      span = runtime::shDaysBetween(maximum, minimum);
      offset = runtime::shDaysBetween(value, minimum);
      break;
    case BGRRoundUnit::Months:
      span = (maximum.year * 12 + maximum.month) - (minimum.year * 12 + minimum.month);
      // Each month is equally wide whatever its days: 16 April lies 15/30, half a month, past 1
      // April.
      offset = (value.year - minimum.year) * 12 - minimum.month + value.month +
               (value.day - 1) / static_cast<double>(DaysInMonth(value.year, value.month));
      break;
    case BGRRoundUnit::Days:
      span = DaySpan(maximum, minimum);
      offset = DaySpan(value, minimum);
      break;
    case BGRRoundUnit::Hours:
    case BGRRoundUnit::Minutes:
    case BGRRoundUnit::Seconds:
    case BGRRoundUnit::Microseconds:
      span = FineSpan(maximum, minimum);
      offset = FineSpan(value, minimum);
      break;
    default:
      return start;
  }
  if (std::fabs(span) < 0.0000001) return start;
  // Truncation cuts towards zero, so the half takes the sign of the direction. From 300 to 100, a
  // third of the way is -66.7 - 0.5, cut to -67, giving 233.
  const double r = start > end ? -0.5 : 0.5;
  return start + static_cast<std::int32_t>(std::trunc(offset / span * (end - start) + r));
}

}  // namespace rp
