#pragma once
// Host value records of the graph exports: a script engine's value, turned into a graph value.

#include <cstdint>
#include <memory>

#include "recordpane/graph.h"
#include "runtime/value/date_time.h"

namespace rp {

class BGRText;
class BGRValue;

// Converts a host value record into a new value made on `format`: a number for types 1-5, 9 and 10, a string for
// 6, a date-time value for 12-14. 0, or -2 no record, -3 no out-pointer, -4 the record is null, -5 a null double
// pointer, -7 a null text pointer, -9, -10, -11 a null date, time or date-time pointer, -14 an unknown type, -15 a
// null decimal pointer. A date record gets "no time" and a time record "no date" in place before use.
// The host's date-time record and the engine's, field by field.
runtime::DateTime bgrDateTimeFromHost(const RPDateTime& value);
RPDateTime bgrDateTimeToHost(const runtime::DateTime& value);

int bgrValueFromHostValue(const std::shared_ptr<BGRText>& format, BGRHostValue* record, std::unique_ptr<BGRValue>* out);

}  // namespace rp
