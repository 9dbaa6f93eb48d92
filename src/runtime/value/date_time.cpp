/*
 * Converts between date-time records, text and day or second counts. Each parse entry hands Parse
 * a date reader, ISO or regional; Parse walks a Cursor over the text, collects plain calendar
 * fields and lets shDateTimeBuild check and encode them. Date arithmetic goes from the record to a
 * day number counted from 1970-01-01 and back, so month lengths and leap years stay in two
 * conversion functions. The date and the time of day are handled independently, each with its own
 * absence marker. The replaceable clock is the one piece of mutable shared state here, and a mutex
 * guards it.
 */
#include "runtime/value/date_time.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <mutex>
#include <utility>

#include "runtime/settings/regional_settings.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date; month 1 to 12.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so the leap day falls at the end of a year and January and
  // February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years, which keeps yearOfEra within 0 to 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // The term (153 * m + 2) / 5 gives the days before month m counted from March: 0, 31, 61, 92 and
  // so on. For January m is 10, which gives 306.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4 and
  // dayOfEra 135080, and 4 * 146097 + 135080 - 719468 is 0.
  return era * 146097 + dayOfEra - 719468;
}

// The year is 64 bits wide so that a sum of days far outside the calendar range can be held until
// SetDate checks it.
struct CivilDate {
  std::int64_t year;
  int month;  // 1 to 12
  int day;
};

// The inverse of DaysFromCivil, using the same March-based eras.
CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365. For 1970-01-01, dayOfEra 135080 gives (135080
  // - 92 + 3 - 0) / 365 = 369, the year 1969 counted from March; the January correction in the
  // return makes it 1970.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The record must have a date: the kNoDate marker would be taken for an ordinary year. The time of
// day plays no part.
std::int64_t DaysOf(const DateTime& value) {
  return DaysFromCivil(value.year + 1900, value.month + 1, value.day);
}

// Gives 0 to 86399 for a valid time and ignores microseconds. Callers check HasTime first, since
// the marker 255 would count as an hour.
std::int32_t SecondsOfDay(const DateTime& value) {
  return value.hour * 3600 + value.minute * 60 + value.second;
}

// Leaves the time fields alone. The range check comes before the narrowing to 16 bits, which could
// otherwise turn a far-off year into a plausible one.
void SetDate(DateTime& record, const CivilDate& date) {
  if (date.year < kFirstYear || date.year > kLastYear) {
    record.year = kNoDate;
    return;
  }
  record.year = static_cast<std::int16_t>(date.year - 1900);
  record.month = static_cast<std::uint8_t>(date.month - 1);
  record.day = static_cast<std::uint8_t>(date.day);
}

// A position in the text being parsed.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  // The NUL given at the end is neither digit nor blank, so loops over IsDigit and IsBlank stop
  // there without a bounds check of their own.
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }
  bool IsDigit() const { return Peek() >= u'0' && Peek() <= u'9'; }
  bool IsBlank() const { return Peek() == u' ' || Peek() == u'\t'; }
  // Skips blanks; true when there were any.
  bool SkipBlanks() {
    const std::size_t start = pos_;
    while (IsBlank()) {
      ++pos_;
    }
    return pos_ != start;
  }
  bool Take(char16_t c) {
    if (AtEnd() || text_[pos_] != c) {
      return false;
    }
    ++pos_;
    return true;
  }
  // Takes `word` compared without regard to ASCII case.
  bool TakeWord(std::u16string_view word) {
    // An empty word never matches, so an unset AM or PM text in the settings cannot be found
    // everywhere. pos_ never passes the size, so the subtraction cannot wrap.
    if (word.empty() || text_.size() - pos_ < word.size()) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (shFoldKeywordChar(text_[pos_ + i]) != shFoldKeywordChar(word[i])) {
        return false;
      }
    }
    pos_ += word.size();
    return true;
  }
  // Reads minDigits to maxDigits decimal digits, and refuses a longer run. `count` gets how many were read.
  bool Number(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    // On failure the digits read so far stay consumed; callers give up on the whole text then.
    // Callers ask for at most six digits, so the value cannot overflow an int.
    int digits = 0;
    value = 0;
    while (IsDigit()) {
      if (digits == maxDigits) {
        return false;
      }
      value = value * 10 + (text_[pos_] - u'0');
      ++digits;
      ++pos_;
    }
    if (count != nullptr) {
      *count = digits;
    }
    return digits >= minDigits;
  }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Fields as written in the text, with the full year and month from 1, not yet in the record's
// encoding.
struct DateFields {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
};

struct TimeFields {
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::uint32_t microseconds = 0;
};

// Month and day may have one digit, so "2020-1-5" is read too, but the year needs exactly four.
bool ReadIsoDate(Cursor& cursor, DateFields& date) {
  return cursor.Number(4, 4, date.year) && cursor.Take(u'-') && cursor.Number(1, 2, date.month) && cursor.Take(u'-') &&
         cursor.Number(1, 2, date.day) && IsValidDate(date.year, date.month, date.day);
}

// Day, month and year in the given order, separated by `separator`; two-digit years are 1930 to 2029.
bool ReadRegionalDate(Cursor& cursor, DateFields& date, DateOrder order, std::u16string_view separator) {
  // TakeWord refuses an empty word, so without this fallback no date could be read when the
  // settings have no separator.
  if (separator.empty()) {
    separator = u"/";
  }
  std::array<int*, 3> fields{};
  switch (order) {
    case DateOrder::DayMonthYear:
      fields = {&date.day, &date.month, &date.year};
      break;
    case DateOrder::YearMonthDay:
      fields = {&date.year, &date.month, &date.day};
      break;
    case DateOrder::MonthDayYear:
      fields = {&date.month, &date.day, &date.year};
      break;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0 && !cursor.TakeWord(separator)) {
      return false;
    }
    // Comparing addresses finds the year wherever the order puts it; it alone may have more than
    // two digits.
    if (fields[i] == &date.year) {
      int digits = 0;
      if (!cursor.Number(2, 4, date.year, &digits) || digits == 3) {
        return false;
      }
      // The digit count decides, not the value: "29" becomes 2029 and "30" becomes 1930, while
      // "0029" stays the year 29.
      if (digits == 2) {
        date.year += date.year < 30 ? 2000 : 1900;
      }
    } else if (!cursor.Number(1, 2, *fields[i])) {
      return false;
    }
  }
  return IsValidDate(date.year, date.month, date.day);
}

// "8:05", "08:05:09", then "." or ":" and one to six digits of fraction; with `amPm` an optional AM or PM marker.
bool ReadTime(Cursor& cursor, TimeFields& time, bool amPm) {
  if (!cursor.Number(1, 2, time.hour) || !cursor.Take(u':') || !cursor.Number(2, 2, time.minute)) {
    return false;
  }
  if (cursor.Take(u':')) {
    if (!cursor.Number(2, 2, time.second)) {
      return false;
    }
    if (cursor.Take(u'.') || cursor.Take(u':')) {
      int digits = 0;
      int fraction = 0;
      if (!cursor.Number(1, 6, fraction, &digits)) {
        return false;
      }
      // Scales the fraction to microseconds by its digit count: "5" becomes 500000 and "000120"
      // becomes 120.
      for (; digits < 6; ++digits) {
        fraction *= 10;
      }
      time.microseconds = static_cast<std::uint32_t>(fraction);
    }
  }
  if (amPm) {
    // Works on a copy, so that blanks before something other than a marker are not consumed from
    // the caller's cursor.
    Cursor marker = cursor;
    marker.SkipBlanks();
    const RegionalSettings& settings = CurrentRegionalSettings();
    const bool am = marker.TakeWord(settings.am) || marker.TakeWord(u"AM");
    const bool pm = !am && (marker.TakeWord(settings.pm) || marker.TakeWord(u"PM"));
    if (am || pm) {
      if (time.hour < 1 || time.hour > 12) {
        return false;
      }
      // The remainder maps 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
      // and 1 PM gives 13.
      time.hour = time.hour % 12 + (pm ? 12 : 0);
      cursor = marker;
    }
  }
  return time.hour < 24 && time.minute < 60 && time.second < 60;
}

// The parse shared by the ISO and the regional forms: blanks, the parts that `kind` asks for, blanks, the end.
int Parse(DateTime& result, std::u16string_view text, DateTimeKind kind,
          const std::function<bool(Cursor&, DateFields&)>& readDate, bool amPm) {
  // Set first, so that each early return leaves a null record.
  result = DateTime::Null();
  Cursor cursor(text);
  cursor.SkipBlanks();
  DateFields date;
  TimeFields time;
  bool hasDate = false;
  bool hasTime = false;
  switch (kind) {
    case DateTimeKind::Time:
      hasTime = ReadTime(cursor, time, amPm);
      if (!hasTime) {
        return 1;
      }
      break;
    case DateTimeKind::Date:
      hasDate = readDate(cursor, date);
      if (!hasDate) {
        return 1;
      }
      break;
    case DateTimeKind::DateTime: {
      hasDate = readDate(cursor, date);
      if (!hasDate) {
        return 1;
      }
      const bool blanks = cursor.SkipBlanks();
      hasTime = true;  // a date alone is that date at midnight
      if (!cursor.AtEnd()) {
        // "T" needs no blank around it, and blanks alone also separate. Text directly after the
        // date, as in "2020-01-3108:05", is refused.
        if (!cursor.Take(u'T') && !cursor.Take(u't') && !blanks) {
          return 1;
        }
        if (!ReadTime(cursor, time, amPm)) {
          return 1;
        }
      }
      break;
    }
  }
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) {
    return 1;
  }
  // A part that was not asked for is passed as its marker, which makes a pure date or a pure time.
  shDateTimeBuild(result, hasDate ? date.year : kNoDate, date.month, date.day, hasTime ? time.hour : kNoTime,
                  time.minute, time.second, time.microseconds);
  return 0;
}

// Created on first use, so it is ready even for a caller that runs during static initialization.
// Hold ClockMutex while touching it.
std::function<DateTime()>& ClockSource() {
  static std::function<DateTime()> source;
  return source;
}

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

DateTime SystemDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  DateTime result;
  // A leap second can be reported as 60, which shDateTimeBuild would reject and so drop the whole
  // time; it is held at 59 instead.
  shDateTimeBuild(result, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<std::uint32_t>(now.tv_nsec / 1000));
  return result;
}

constexpr std::array<std::u16string_view, 7> kDayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                          u"Thursday", u"Friday", u"Saturday"};

}  // namespace

// The first d, y or m outside quotes decides, in either case: "dd.mm.yy" gives day/month/year.
// Later letters are not looked at, so "yyyy/dd/mm" counts as year/month/day.
DateOrder DateOrderOf(std::u16string_view pattern) {
  bool inQuote = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = shFoldKeywordChar(pattern[i]);
    if (pattern[i] == u'"') {
      inQuote = !inQuote;
    }
    if (inQuote) {
      continue;
    }
    // A backslash makes the next character literal, so that one is skipped as well.
    if (pattern[i] == u'\\') {
      ++i;
      continue;
    }
    if (c == u'd') {
      return DateOrder::DayMonthYear;
    }
    if (c == u'y') {
      return DateOrder::YearMonthDay;
    }
    if (c == u'm') {
      return DateOrder::MonthDayYear;
    }
  }
  return DateOrder::MonthDayYear;
}

int shParseDateTime(DateTime& result, std::u16string_view text, DateTimeKind kind) {
  return Parse(
      result, text, kind, [](Cursor& cursor, DateFields& date) { return ReadIsoDate(cursor, date); }, false);
}

int shParseDateTimeInOrder(DateTime& result, std::u16string_view text, DateTimeKind kind, DateOrder order) {
  // Holds its own copy for the whole parse; the lambda refers to it, and Parse calls the lambda
  // before this function returns.
  const std::u16string separator = CurrentRegionalSettings().dateSeparator;
  return Parse(
      result, text, kind,
      [&](Cursor& cursor, DateFields& date) { return ReadRegionalDate(cursor, date, order, separator); }, true);
}

int shParseDateTimeAlt(DateTime& result, std::u16string_view text, DateTimeKind kind) {
  return shParseDateTimeInOrder(result, text, kind, DateOrderOf(CurrentRegionalSettings().shortDate));
}

bool IsValidDate(int year, int month, int day) {
  // The month needs no check here: DaysInMonth gives 0 for a bad one, and no day is both at least
  // 1 and at most 0.
  return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return 0;
  }
  // By the century rule 1900 has 28 days in February and 2000 has 29.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Takes the full year and month from 1, and stores 2020-01-31 as year 120, month 0, day 31. Each
// part is checked on its own, so a bad date does not discard a good time, nor the reverse.
void shDateTimeBuild(DateTime& result, int year, int month, int day, int hour, int minute, int second,
                     std::uint32_t microseconds) {
  result = DateTime::Null();
  if (year != kNoDate && IsValidDate(year, month, day)) {
    result.year = static_cast<std::int16_t>(year - 1900);
    result.month = static_cast<std::uint8_t>(month - 1);
    result.day = static_cast<std::uint8_t>(day);
  }
  if (hour != kNoTime && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
      microseconds < 1000000) {
    result.hour = static_cast<std::uint8_t>(hour);
    result.minute = static_cast<std::uint8_t>(minute);
    result.second = static_cast<std::uint8_t>(second);
    result.microseconds = microseconds;
  }
}

std::int32_t shDaysBetween(const DateTime& later, const DateTime& earlier) {
  if (!later.HasDate() || !earlier.HasDate()) {
    return 0;
  }
  // Counts calendar days, not spans of 24 hours: from 23:00 to 01:00 the next day is 1. Negative
  // when `later` comes first.
  return static_cast<std::int32_t>(DaysOf(later) - DaysOf(earlier));
}

std::int32_t shSecondsBetween(const DateTime& later, const DateTime& earlier) {
  if (!later.HasTime() || !earlier.HasTime()) {
    return 0;
  }
  // Dates are ignored, so from 23:59:50 to 00:00:10 gives -86380, not 20.
  return SecondsOfDay(later) - SecondsOfDay(earlier);
}

// `result` and `value` may be the same record, since the new date is worked out before any field
// is written. A pure date moved out of range becomes null.
void shDateAddDays(DateTime& result, const DateTime& value, std::int32_t days) {
  result = value;
  if (!value.HasDate()) {
    return;
  }
  SetDate(result, CivilFromDays(DaysOf(value) + days));
}

void shTimeAddSeconds(DateTime& result, const DateTime& value, std::int32_t seconds) {
  result = value;
  if (!value.HasTime()) {
    return;
  }
  // The sum is made in 64 bits because a large `seconds` could overflow 32. The date does not move
  // when the time wraps.
  std::int64_t t = (static_cast<std::int64_t>(SecondsOfDay(value)) + seconds) % kSecondsPerDay;
  // The remainder takes the sign of the sum: 00:00:10 less 20 seconds gives -10, which becomes
  // 86390, or 23:59:50.
  if (t < 0) {
    t += kSecondsPerDay;
  }
  result.hour = static_cast<std::uint8_t>(t / 3600);
  result.minute = static_cast<std::uint8_t>(t % 3600 / 60);
  result.second = static_cast<std::uint8_t>(t % 60);
}

int shDayOfWeek(const DateTime& value) {
  if (!value.HasDate()) {
    return 0;
  }
  const std::int64_t days = DaysOf(value);  // 1970-01-01 was a Thursday
  // Adding 7 keeps dates before 1970 from giving a negative index, and 4 is Thursday counted from
  // Sunday as 0. Day 0 gives 5, Thursday; day -1 gives 4, Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

std::u16string shDayName(const DateTime& value) {
  return shDayName(shDayOfWeek(value));
}

std::u16string shDayName(int dayOfWeek) {
  if (dayOfWeek < 1 || dayOfWeek > 7) {
    return {};
  }
  return std::u16string(kDayNames[static_cast<std::size_t>(dayOfWeek - 1)]);
}

std::u16string shDateTimeToText(const DateTime& value) {
  if (value.IsNull()) {
    return {};
  }
  if (!value.HasTime()) {
    return shDateTimeToText(value, DateTimeKind::Date);
  }
  std::string text;
  if (value.HasDate()) {
    text = fmt::format("{:04d}-{:02d}-{:02d} ", value.year + 1900, value.month + 1, value.day);
  }
  text += fmt::format("{:02d}:{:02d}:{:02d}", value.hour, value.minute, value.second);
  if (value.microseconds != 0) {
    // ReadTime accepts ":" before the fraction, so this text can be read back by shParseDateTime.
    text += fmt::format(":{:06d}", value.microseconds);
  }
  return shWiden(text);
}

// Check the markers before calling: a missing part is printed from its marker, so a null record
// gives "-30867-01-01 255:00:00:000000" as a date-time.
std::u16string shDateTimeToText(const DateTime& value, DateTimeKind kind) {
  const std::string date = fmt::format("{:04d}-{:02d}-{:02d}", value.year + 1900, value.month + 1, value.day);
  const std::string time =
      fmt::format("{:02d}:{:02d}:{:02d}:{:06d}", value.hour, value.minute, value.second, value.microseconds);
  switch (kind) {
    case DateTimeKind::Date:
      return shWiden(date);
    case DateTimeKind::Time:
      return shWiden(time);
    case DateTimeKind::DateTime:
      break;
  }
  return shWiden(date + " " + time);
}

DateTime shCurrentDateTime() {
  std::function<DateTime()> source;
  {
    std::lock_guard lock(ClockMutex());
    // The source is copied under the lock and called after its release, so it may itself call
    // SetDateTimeSource without deadlock, and replacing it does not disturb a call in progress.
    source = ClockSource();
  }
  return source ? source() : SystemDateTime();
}

void SetDateTimeSource(std::function<DateTime()> source) {
  std::lock_guard lock(ClockMutex());
  ClockSource() = std::move(source);
}

// Call this before testing a big-endian record read on this machine: until the year is swapped,
// kNoDate (0x8001) appears as 0x0180 and HasDate answers true. Single-byte fields need no change,
// and a second call undoes the first.
void shSwapDateTime(DateTime& value) {
  value.microseconds = __builtin_bswap32(value.microseconds);
  value.year = static_cast<std::int16_t>(__builtin_bswap16(static_cast<std::uint16_t>(value.year)));
}

}  // namespace rp::runtime
