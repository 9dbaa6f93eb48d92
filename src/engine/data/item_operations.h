#pragma once
// The host's item operations: the doors behind the exported get and set functions. Ids below 1001 are table
// columns and go to the item primitives (item_primitives.h, whose result codes they answer); ids from 1001 on name
// computed fields, in the order in which they were first named (-2 for one that does not exist).

#include <cstdint>
#include <string>

#include "engine/data/item_primitives.h"

namespace rp {
namespace runtime {
class DisplayFormat;
}

inline constexpr int kFirstComputedFieldId = 1001;

bool rpIsComputedFieldId(int id);
// After an item of a Primary row (0-based) was stored: the item and the objects that show the column are redrawn
// (what they show is recomputed when it is next read: the store marked it), the in-place editor of that cell takes
// the new value, and the views that share the rows follow.
void rpShowStoredItem(RPTableRecord& table, std::int32_t row, int column);

// The host's operations.
int rpItemStatus(RPTableRecord& table, std::int32_t row, int column, int buffer);
int rpSetItemStatusImpl(RPTableRecord& table, std::int32_t row, int column, int buffer, int status);
int rpItemType(const RPTableRecord& table, int id);
int rpItemIsNull(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, bool& isNull);
int rpItemLength(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original);
int rpItemString(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, std::u16string& text);
// The item as displayed: its value through `columnFormat` (the column's display format; null for none) or the
// instance's default format of the type, as long as the format makes it. -6 with an empty text for null.
int rpGetItemDataEx(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original,
                    const runtime::DisplayFormat* columnFormat, std::u16string& text);
// The typed value of a column's item (types 2 double, 3 to 5 date-time, 10 decimal) or of a computed field. -4
// for another type or a value that is not of that kind, -6 when it is null; the codes of the primitives.
int rpGetItemValue(RPTableRecord& table, std::int32_t row, int id, int type, int buffer, bool original,
                   RPItemValue& value);
int rpSetItemTyped(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer,
                   const RPItemValue& value);
int rpSetItemNull(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer);
// Converts a neutral text by the column's type and stores it; a null text stores null. -4 for blob columns; -5 for
// a text that is no value of the type.
int rpSetItemFromText(RPTableRecord& table, std::int32_t row, int column, const std::u16string* text, int buffer);

}  // namespace rp
