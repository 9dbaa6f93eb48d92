/*
 * Moves a date-time record forward by a count of one unit, and orders two such records. A step
 * that overflows its field stores the remainder and hands the quotient to the next larger step, so
 * microseconds can ripple through seconds, minutes and hours into days. The record is changed in
 * place, so a caller that needs the old value copies it first.
 */
#include "engine/graph/calendar_step.h"

#include "engine/graph/axis_scale.h"

namespace rp {

void bgrAddYears(runtime::DateTime& value, std::int32_t n) {
  value.year = static_cast<std::int16_t>(value.year + n);
}

void bgrAddMonths(runtime::DateTime& value, std::int32_t n) {
  const std::int32_t month = value.month + n;
  if (month < 12) {
    value.month = static_cast<std::uint8_t>(month);
    return;
  }
  value.month = static_cast<std::uint8_t>(month % 12);
  value.year = static_cast<std::int16_t>(value.year + month / 12);
}

void bgrAddDays(runtime::DateTime& value, std::int32_t n) {
  runtime::DateTime moved;
  runtime::shDateAddDays(moved, value, n);
  value = moved;
}

// With a date, hour 22 + 27 makes 49: hour 1, two days on. The hour is stored before bgrAddDays
// runs, because that call replaces the whole record with one computed from it.
int bgrAddHours(runtime::DateTime& value, std::int32_t n) {
  const std::int32_t hours = value.hour + n;
  if (hours >= 24 && value.HasDate()) {
    value.hour = static_cast<std::uint8_t>(hours % 24);
    bgrAddDays(value, hours / 24);
    return 0;
  }
  if (hours > 128) return -1;
  value.hour = static_cast<std::uint8_t>(hours);
  return 0;
}

void bgrAddMinutes(runtime::DateTime& value, std::int32_t n) {
  const std::int32_t minutes = value.minute + n;
  if (minutes < 60) {
    value.minute = static_cast<std::uint8_t>(minutes);
    return;
  }
  value.minute = static_cast<std::uint8_t>(minutes % 60);
  bgrAddHours(value, minutes / 60);
}

void bgrAddSeconds(runtime::DateTime& value, std::int32_t n) {
  const std::int32_t seconds = value.second + n;
  if (seconds < 60) {
    value.second = static_cast<std::uint8_t>(seconds);
    return;
  }
  value.second = static_cast<std::uint8_t>(seconds % 60);
  bgrAddMinutes(value, seconds / 60);
}

// The sum is taken in 64 bits and only the carried seconds are narrowed to 32. 999,999 + 2 makes
// 1,000,001: microsecond 1 and a carry of one second.
void bgrAddMicroseconds(runtime::DateTime& value, std::int64_t n) {
  const std::int64_t microseconds = static_cast<std::int64_t>(value.microseconds) + n;
  if (microseconds < 1'000'000) {
    value.microseconds = static_cast<std::uint32_t>(microseconds);
    return;
  }
  value.microseconds = static_cast<std::uint32_t>(microseconds % 1'000'000);
  bgrAddSeconds(value, static_cast<std::int32_t>(microseconds / 1'000'000));
}

namespace {
template <class T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int bgrCompareDateTime(const runtime::DateTime& a, const runtime::DateTime& b) {
  if (a.HasDate() && b.HasDate()) {
    if (int c = Order(a.year, b.year)) return c;
    if (int c = Order(a.month, b.month)) return c;
    if (int c = Order(a.day, b.day)) return c;
  }
  // A date alone thus equals any time on its day, so equality does not pass on: two different
  // times can both equal the same bare date.
  if (!a.HasTime() || !b.HasTime()) return 0;
  if (int c = Order(a.hour, b.hour)) return c;
  if (int c = Order(a.minute, b.minute)) return c;
  if (int c = Order(a.second, b.second)) return c;
  return Order(a.microseconds, b.microseconds);
}

int bgrAddUnits(runtime::DateTime& value, BGRRoundUnit unit, std::int32_t n) {
  switch (unit) {
    case BGRRoundUnit::Years:
      bgrAddYears(value, n);
      return 0;
    case BGRRoundUnit::Months:
      bgrAddMonths(value, n);
      return 0;
    case BGRRoundUnit::Days:
      bgrAddDays(value, n);
      return 0;
    // Of the known units only hours can report a refusal; the smaller ones answer 0 even when
    // their carry was dropped.
    case BGRRoundUnit::Hours:
      return bgrAddHours(value, n);
    case BGRRoundUnit::Minutes:
      bgrAddMinutes(value, n);
      return 0;
    case BGRRoundUnit::Seconds:
      bgrAddSeconds(value, n);
      return 0;
    case BGRRoundUnit::Microseconds:
      bgrAddMicroseconds(value, n);
      return 0;
    default:
      return -1;
  }
}

}  // namespace rp
