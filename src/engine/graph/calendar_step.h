#pragma once
// Calendar steps on a date-time record, as the graph's date/time values and axes take them. Counts are 0 or more;
// each step carries into the next larger unit.

#include <cstdint>

#include "runtime/value/date_time.h"

namespace rp {

enum class BGRRoundUnit : std::uint32_t;

// year += n.
void bgrAddYears(runtime::DateTime& value, std::int32_t n);
// The month moves by n and carries into the year; the day is kept as it is (November 30 + 3 is "February 30").
void bgrAddMonths(runtime::DateTime& value, std::int32_t n);
// n days later, by the run-time's date arithmetic.
void bgrAddDays(runtime::DateTime& value, std::int32_t n);
// Hours carry into days when the record has a date; a time alone may hold up to 128 hours. -1 (nothing changed)
// beyond that; else 0.
int bgrAddHours(runtime::DateTime& value, std::int32_t n);
// Each carries into the next unit; a carry that the hours at the end refuse is dropped.
void bgrAddMinutes(runtime::DateTime& value, std::int32_t n);
void bgrAddSeconds(runtime::DateTime& value, std::int32_t n);
void bgrAddMicroseconds(runtime::DateTime& value, std::int64_t n);

// -1, 0 or 1. Dates compare by year, month and day when both have one; then, when both have a time, the time
// decides; a pair of which one has no time is equal once the dates are.
int bgrCompareDateTime(const runtime::DateTime& a, const runtime::DateTime& b);

// The step of an axis unit (1 years ... 7 microseconds); -1 for another unit.
int bgrAddUnits(runtime::DateTime& value, BGRRoundUnit unit, std::int32_t n);

}  // namespace rp
