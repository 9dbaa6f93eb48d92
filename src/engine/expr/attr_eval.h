#pragma once
// The front-ends through which the engine reads attribute values (RPAttrValue) for the instance's current row:
// evaluate the holder's expression; when it gives no value, take the holder's constant; keep the result as the
// holder's last value; and, when the holder has no expression, clear its evaluate flag so that callers can skip
// evaluating it again. Every front-end accepts a null holder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/text_ref.h"
#include "engine/data/column_type.h"
#include "engine/expr/expr_node.h"
#include "runtime/format/display_format.h"
#include "runtime/value/date_time.h"

namespace rp {

struct RPInstance;

// Where a whole-number value goes: pixels of the screen, or thousandths of an inch for the markup generators.
enum class UnitTarget { Pixels, ThousandthsInch };

// Converts a length in the definition's units along one axis (unit kind 1 horizontal, 2 vertical). The units
// layer installs it; without one a value passes unconverted. Answers the converter it replaces.
using RPUnitConverter =
    std::function<std::int32_t(const RPInstance&, std::int32_t value, UnitKind axis, UnitTarget target)>;
RPUnitConverter rpSetUnitConverter(RPUnitConverter converter);

// Holder 36: the 32-bit value, converted by its unit kind; kept as the holder's last value. 0 for a null holder.
std::int32_t rpEvalNumAttr(RPInstance& instance, RPAttrValue* holder);
std::int32_t rpEvalNumAttrThousandths(RPInstance& instance, RPAttrValue* holder);
// The holder's constant converted by its unit kind, without evaluating.
std::int32_t rpAttrUnits(const RPInstance& instance, const RPAttrValue& holder);
// Holder 35: the double; 0.0 for a null holder.
double rpEvalDoubleAttr(RPInstance& instance, RPAttrValue* holder);
// Holders 39 to 41: the record, the constant when the value has no date; a null record for a null holder.
runtime::DateTime rpEvalDateTimeAttr(RPInstance& instance, RPAttrValue* holder);
// Holders 37, 38 and 43: the text, the constant text when there is no value; null when there is neither.
TextRef rpEvalStrAttr(RPInstance& instance, RPAttrValue* holder);

// Holder 38: the display format prepared for `type` from the evaluated text or the constant text; null when it
// does not prepare. Formats that follow the regional settings ("[currency]", "[shortdate]", "[longdate]") keep
// the evaluate flag set, so they are prepared again at each use.
std::shared_ptr<const runtime::DisplayFormat> rpEvalFormatAttr(RPInstance& instance, RPAttrValue* holder,
                                                               ColumnType type);

// The same without changing the holder: the format of the evaluated or constant text, prepared for `type`.
std::shared_ptr<const runtime::DisplayFormat> rpEvalFormatAttrTemp(RPInstance& instance, const RPAttrValue* holder,
                                                                   ColumnType type);

// A value holder's value formatted with a display format holder (38, may be null: the default display of the
// value's kind), for the current row limited to the last row. `colour`, when given, receives the format's answer
// (the colour it gives the value, or -1 when the format serves another kind). Texts are formatted whole, however
// long.
std::u16string rpEvalToDisplayText(RPInstance& instance, RPAttrValue* formatHolder, const RPAttrValue* valueHolder,
                                   int* colour = nullptr);

// Any holder's value as text, for the current row limited to the last row: booleans "true" and "false", numbers,
// dates, times and decimals with the instance's default formats (a time's fraction of a second appended after the
// time separator), texts as they are; an empty text for no value and for the other holders.
std::u16string rpEvalToText(RPInstance& instance, const RPAttrValue* holder);

}  // namespace rp
