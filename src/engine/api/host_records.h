/*
 * Converts dates and decimals between the host's record types and the runtime's, one overloaded
 * pair of functions in each direction. Values are copied without checking, so a month of 13 passes
 * through unchanged.
 */
#pragma once
// The host's records of dates and decimals, field by field.

#include <cstring>

#include "recordpane/control.h"
#include "recordpane/rows.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

// The decimal is carried as raw bytes, so a change of size on either side must stop the build.
static_assert(sizeof(RPDecimal) == sizeof(runtime::Decimal));

inline runtime::DateTime FromHost(const RPDateTime& value) {
  runtime::DateTime moment;
  moment.microseconds = value.microseconds;
  moment.year = value.year;
  moment.month = value.month;
  moment.day = value.day;
  moment.hour = value.hour;
  moment.minute = value.minute;
  moment.second = value.second;
  return moment;
}

inline RPDateTime ToHost(const runtime::DateTime& moment) {
  RPDateTime value{};
  value.microseconds = moment.microseconds;
  value.year = moment.year;
  value.month = moment.month;
  value.day = moment.day;
  value.hour = moment.hour;
  value.minute = moment.minute;
  value.second = moment.second;
  return value;
}

inline runtime::Decimal FromHost(const RPDecimal& value) {
  runtime::Decimal decimal;
  // The magnitude's bytes keep their order; the flags sit in byte 14 and the scale in byte 15, and
  // ToHost must use the same places.
  std::memcpy(decimal.magnitude.data(), value.bytes, sizeof decimal.magnitude);
  decimal.flags = value.bytes[14];
  decimal.scale = value.bytes[15];
  return decimal;
}

inline RPDecimal ToHost(const runtime::Decimal& decimal) {
  RPDecimal value{};
  std::memcpy(value.bytes, decimal.magnitude.data(), sizeof decimal.magnitude);
  value.bytes[14] = decimal.flags;
  value.bytes[15] = decimal.scale;
  return value;
}

}  // namespace rp
