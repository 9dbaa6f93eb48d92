#pragma once
// Computed fields by their compute id: 1001 plus the field's place in the order the computed fields were made.
// Every function answers -2 (or null) for an id that names no computed field, or one without an expression.

#include <cstdint>
#include <string>

#include "engine/data/item_value.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The compute object of the id, or null.
RPObjectRecord* rpComputeObject(RPInstance& instance, int id);
// The field's value for the table's current row (the first row when none is current), typed as rpComputeType says (null
// when the value is null): 0 or -2.
int rpComputeValue(RPInstance& instance, int id, RPItemValue& value);
// The field's display text for a row (0-based): 0; -2; -1 for a row outside the Primary buffer; -6 for a null
// value, which has no text.
int rpComputeText(RPInstance& instance, int id, std::int32_t row, std::u16string& text);
// Drops the id of a compute object that is being destroyed.
void rpForgetComputedField(RPInstance& instance, const RPObjectRecord* record);
// The type code of the field's result: 1 string, 2 double, 3 date-time, 4 date, 5 time, 10 decimal; -2.
int rpComputeType(RPInstance& instance, int id);

}  // namespace rp
