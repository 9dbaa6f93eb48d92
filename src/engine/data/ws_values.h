#pragma once
// Values between the table and a web-service method: a retrieval argument, an item or an expression's value on its
// way into a parameter, and a result value on its way into an item.
//
// A value goes into a parameter as the parameter's own type or not at all: a number into an integer parameter is
// truncated toward zero and must then lie in the range of the parameter's type (300 is no Byte); a
// number, a decimal or a date-time into a text parameter is its neutral text; a date-time goes as ISO 8601 with
// microseconds ("2006-03-04T05:06:07.123456"; midnight for a value without time, 1900-01-01 for one without
// date). A pairing that has no such conversion fails the set; nothing is sent then.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data/item_value.h"
#include "runtime/db/db_value.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/ws/ws_engine.h"
#include "runtime/ws/ws_value.h"

namespace rp {

struct RPColumnDef;

// A value to be passed: null, text, number, whole number, decimal or date-time.
using RPWSInput =
    std::variant<std::monostate, std::u16string, double, std::int64_t, runtime::Decimal, runtime::DateTime>;

// An item, or a value of the database layer (a retrieval argument), as a value to pass; nothing for a blob.
std::optional<RPWSInput> rpWSInputFromItem(const RPItemValue& value);
std::optional<RPWSInput> rpWSInputFromDbValue(const runtime::DbValue& value);

// The value as an element of a parameter of type `code`; nothing when it has no exact form there. A text stays a
// text whatever the type: the engine reads it as the parameter's type.
std::optional<runtime::ws::WSVariant> rpWSVariantFor(runtime::ws::WSTypeCode code, const RPWSInput& value);

// Sets parameter `index` of type `code` to the (not null) value through the setter of the type, a text through
// the string setter. The engine's answer (0 success); kWSNoConversion, with nothing sent, when the value has no
// form in the type.
inline constexpr int kWSNoConversion = -100;
int rpWSSetParameter(runtime::ws::IWSEngine& engine, int index, runtime::ws::WSTypeCode code, const RPWSInput& value);

// The ISO 8601 text of a date-time as a parameter takes it.
std::u16string rpWSDateTimeText(const runtime::DateTime& value);
// The neutral text of a value, for messages and text parameters; empty for null.
std::u16string rpWSInputText(const RPWSInput& value);

// A result value as an item of the column; null when the value is null or does not fit the column's type:
//   Boolean into long (1 or 0); SByte and Byte into long and ulong (an SByte into ulong as its 32 bits, as an
//   Int32 goes); Int16 into long; UInt16 and UInt32 into ulong; Int32 into long, and into ulong as its 32 bits;
//   Int64 and UInt64 into decimal; Single into real; Double into number; Duration into number (seconds);
//   Decimal, DateTime and Text into char (the text), decimal (the number it reads as) and the date and time
//   types (rpWSParseDateTime).
RPItemValue rpWSItemFromVariant(const runtime::ws::WSVariant& value, const RPColumnDef& column);

}  // namespace rp
