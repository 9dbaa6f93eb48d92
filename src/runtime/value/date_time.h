#pragma once
// The 12-byte date-time record of the run-time library, and its arithmetic and parsing.
//
// A date has hour kNoTime; a time has year kNoDate; a date-time has both parts. The record is null when both
// markers are set. These bytes go into files as they stand (little-endian fields on this machine).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rp::runtime {

inline constexpr std::int16_t kNoDate = -32767;  // 0x8001
inline constexpr std::uint8_t kNoTime = 255;

struct DateTime {
  std::uint32_t microseconds = 0;
  std::int16_t year = kNoDate;  // year minus 1900
  std::uint8_t month = 0;       // 0 to 11
  std::uint8_t day = 1;         // 1 to 31
  std::uint8_t hour = kNoTime;  // 0 to 23
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t reserved = 0;

  bool HasDate() const { return year != kNoDate; }
  bool HasTime() const { return hour != kNoTime; }
  bool IsNull() const { return !HasDate() && !HasTime(); }
  static DateTime Null() { return DateTime{}; }
};
static_assert(sizeof(DateTime) == 12);

// What a parse should read.
enum class DateTimeKind : int { DateTime = 1, Date = 2, Time = 3 };

// The order of the day, month and year fields in a regional date (the profile's "iDate").
enum class DateOrder : int { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };
// The order in which a short-date pattern ("m/d/yyyy", "dd.mm.yy") names its fields; month/day/year when unclear.
DateOrder DateOrderOf(std::u16string_view shortDatePattern);

// Reads the ISO forms: "2020-01-31", "08:05:09", "08:05:09.000120", "08:05:09:000120", and a date and a time
// joined by "T" or a blank. Leading and trailing blanks are allowed. Answers 0 when the text is a valid value of
// the kind; nonzero for unreadable text or an impossible date or time (the record is then null).
int shParseDateTime(DateTime& result, std::u16string_view text, DateTimeKind kind);
// The regional form: month/day/year with the date separator and order of the regional settings, two-digit years
// taken as 1930 to 2029, then the time as in shParseDateTime. Same answers.
int shParseDateTimeAlt(DateTime& result, std::u16string_view text, DateTimeKind kind);
// The regional form with a given field order in place of the regional one; separator and years as above.
int shParseDateTimeInOrder(DateTime& result, std::u16string_view text, DateTimeKind kind, DateOrder order);

// Fills a record; hour kNoTime makes a date, year kNoDate (with year as given, minus 1900) a time.
// A date the calendar does not have (February 30, month 13, year 0) leaves the record without date; a time out of
// range (hour 24, minute 60, microseconds of a million or more) leaves it without time.
void shDateTimeBuild(DateTime& result, int year, int month, int day, int hour, int minute, int second,
                     std::uint32_t microseconds);
// Whole days from `earlier` to `later`; 0 when either has no date.
std::int32_t shDaysBetween(const DateTime& later, const DateTime& earlier);
// Seconds from the time of day of `earlier` to that of `later`; 0 when either has no time.
std::int32_t shSecondsBetween(const DateTime& later, const DateTime& earlier);
// Moves a date by whole days (the time part is kept); a record without date stays as it is. A result outside the
// years 1 to 9999 has no date.
void shDateAddDays(DateTime& result, const DateTime& value, std::int32_t days);
// Moves a time of day by seconds, wrapping at midnight.
void shTimeAddSeconds(DateTime& result, const DateTime& value, std::int32_t seconds);
// 1 for Sunday to 7 for Saturday; 0 without date.
int shDayOfWeek(const DateTime& value);
// "Sunday" to "Saturday"; empty without date.
std::u16string shDayName(const DateTime& value);
// The same by weekday number, 1 for Sunday to 7 for Saturday; empty for any other number.
std::u16string shDayName(int dayOfWeek);
// The ISO text of the parts present: "2020-01-31", "08:05:09", "2020-01-31 08:05:09", with ":ffffff" when the
// microseconds are not zero; empty for null.
std::u16string shDateTimeToText(const DateTime& value);
// The text of one kind whatever the markers say, fields written as they stand: "2020-01-31 08:05:09:000120"
// (DateTime), "2020-01-31" (Date), "08:05:09:000120" (Time).
std::u16string shDateTimeToText(const DateTime& value, DateTimeKind kind);
// Years 1 to 9999 of the Gregorian calendar.
bool IsValidDate(int year, int month1to12, int day);
// 28 to 31; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month1to12);
// The current local date and time, from an injectable clock (tests set a fixed one).
DateTime shCurrentDateTime();
// Replaces the clock of shCurrentDateTime; an empty function restores the system clock.
void SetDateTimeSource(std::function<DateTime()> source);

// Reverses the byte order of the microseconds and the year, for records written big-endian.
void shSwapDateTime(DateTime& value);

}  // namespace rp::runtime
