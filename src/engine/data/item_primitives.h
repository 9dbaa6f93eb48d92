#pragma once
// The typed item primitives of a table: read, store and mark single items of the three buffers. Rows are 1-based,
// buffers 0 Primary, 1 Deleted, 2 Filter. Arguments are checked in the order column, buffer, row, and nothing
// changes on an error. A table that shares another's rows reads and writes the master's.
//
// Result codes: 0 done; -1 row outside 1 .. row count; -2 column outside 1 .. count - 1; -4 the column's type does
// not fit the operation; -5 no such buffer (or a status out of range); -6 the item is null, cannot be given in the
// asked form, or could not be read back from the swap file.

#include <cstdint>
#include <string>

#include "engine/data/item_value.h"
#include "engine/data/table_record.h"

namespace rp {

inline constexpr int kBadColumnType = 65534;

// The item (or its saved original) as it is stored, with the column's type.
int tblGetItemValue(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, RPItemValue& value,
                    ColumnType& type);
// Typed reads of an item (or of its saved original).
int tblGetItemNumber(RPTableRecord& table, int buffer, std::int32_t row, int column, double& value, bool original);
int tblGetItemDecimal(RPTableRecord& table, int buffer, std::int32_t row, int column, runtime::Decimal& value,
                      bool original);
int tblGetItemDateTime(RPTableRecord& table, int buffer, std::int32_t row, int column, runtime::DateTime& value,
                       bool original);
// The item in neutral text: char and timestamp as they stand; numbers shortest round trip; dates
// "yyyy-mm-dd hh:mm:ss:ffffff" (date or time part alone for a date or time column).
int tblGetItemText(RPTableRecord& table, int buffer, std::int32_t row, int column, std::u16string& text, bool original);
int tblColumnType(const RPTableRecord& table, int column);
// Characters of a text item (0 for null), or the value's size; -2 for other types, -5 for a bad buffer or row.
int tblGetItemLength(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original);
int tblIsItemNull(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, bool& isNull);
int tblIsItemModified(RPTableRecord& table, int buffer, std::int32_t row, int column);
// 0 not modified, 1 data modified, 2 new, 3 new and modified; negative codes as above.
int tblGetRowStatus(RPTableRecord& table, int buffer, std::int32_t row);
int tblSetItemStatus(RPTableRecord& table, int buffer, std::int32_t row, int column, int status);
int tblSetRowStatus(RPTableRecord& table, int buffer, std::int32_t row, int status);

// Stores a value given as one of the type codes 1 string, 2 double, 3/4/5 date-time, 10 decimal, 11 real, 12 long,
// 13 ulong, converted into the column's type; null stores null. Type codes 6 to 9: -4.
int tblSetItem(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode, const RPItemValue& value);
// Stores a value as the item's original, converted as tblSetItem converts it, when the row keeps originals; a row
// that keeps none is left as it is. Nothing else of the row changes.
int tblSetOriginalItem(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode,
                       const RPItemValue& value);
// Stores a value that is already of the column's type and fitted to it, as rpTextToItemValue reads a text (a
// decimal with the column's places, a date without its time), or null: as tblSetItem, without converting it again.
// A value of another type: -4.
int tblSetFittedItem(RPTableRecord& table, int buffer, std::int32_t row, int column, RPItemValue value);

}  // namespace rp
