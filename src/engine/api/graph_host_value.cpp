/*
 * Turns a host's tagged value record into a newly allocated graph value. The record's type picks
 * the field to read: short numbers lie in the record itself, while doubles, decimals, texts and
 * date-times lie behind its pointer. The numeric kinds all end as a double through one helper, and
 * the three date and time kinds share another. Each failure code is returned before the
 * out-pointer is assigned, so the caller's value is then left as it was.
 */
#include "engine/api/graph_host_value.h"
#include "engine/api/host_records.h"

#include <cstring>

#include "engine/graph/value.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

enum HostType : std::uint16_t {
  kInt16 = 1,
  kInt32 = 2,
  kFloat = 3,
  kDoublePointer = 4,
  kDecimalPointer = 5,
  kTextPointer = 6,
  kUInt16 = 9,
  kUInt32 = 10,
  kDatePointer = 12,
  kTimePointer = 13,
  kDateTimePointer = 14,
};

}  // namespace

runtime::DateTime bgrDateTimeFromHost(const RPDateTime& value) {
  return FromHost(value);
}

RPDateTime bgrDateTimeToHost(const runtime::DateTime& value) {
  return ToHost(value);
}

int bgrValueFromHostValue(const std::shared_ptr<BGRText>& format, BGRHostValue* record,
                          std::unique_ptr<BGRValue>* out) {
  if (record == nullptr) return -2;
  if (out == nullptr) return -3;
  if ((record->flags & BGR_HOST_VALUE_NULL) != 0) return -4;
  void* pointer = record->value.pointer;
  auto number = [&](double value) {
    *out = std::make_unique<BGRNumberValue>(format, value);
    return 0;
  };
  auto moment = [&](int nullCode, int part) {
    if (pointer == nullptr) return nullCode;
    auto* host = static_cast<RPDateTime*>(pointer);
    // The marker is written into the host's own record, so that memory must be writable and stays
    // changed after the call.
    if (part == kDatePointer) host->hour = RP_NO_TIME;
    if (part == kTimePointer) host->year = RP_NO_DATE;
    runtime::DateTime value = bgrDateTimeFromHost(*host);
    *out = std::make_unique<BGRDateTimeValue>(format, &value);
    return 0;
  };
  switch (record->type) {
    case kInt16:
      // Only the low 16 bits count, and the cast then gives them a sign: 0x1FFFF becomes 0xFFFF
      // and ends as -1. The unsigned case below makes 65535 of the same bits.
      return number(static_cast<std::int16_t>(record->value.int32Value & 0xFFFF));
    case kInt32:
      return number(record->value.int32Value);
    case kFloat:
      return number(record->value.floatValue);
    case kUInt16:
      return number(static_cast<std::uint16_t>(record->value.uint32Value & 0xFFFF));
    case kUInt32:
      return number(record->value.uint32Value);
    case kDoublePointer:
      if (pointer == nullptr) return -5;
      return number(*static_cast<const double*>(pointer));
    case kDecimalPointer: {
      if (pointer == nullptr) return -15;
      const auto* bytes = static_cast<const std::uint8_t*>(pointer);
      runtime::Decimal decimal;
      // The pointer must name 16 readable bytes, with the flags at offset 14 and the scale at 15.
      // Copying the magnitude bytewise asks no alignment of the host's pointer.
      std::memcpy(decimal.magnitude.data(), bytes, sizeof decimal.magnitude);
      decimal.flags = bytes[14];
      decimal.scale = bytes[15];
      return number(runtime::shDecToDouble(decimal));
    }
    case kTextPointer:
      if (pointer == nullptr) return -7;
      *out = std::make_unique<BGRStringValue>(format, static_cast<const char16_t*>(pointer));
      return 0;
    case kDatePointer:
      return moment(-9, kDatePointer);
    case kTimePointer:
      return moment(-10, kTimePointer);
    case kDateTimePointer:
      return moment(-11, kDateTimePointer);
    default:
      return -14;
  }
}

}  // namespace rp
