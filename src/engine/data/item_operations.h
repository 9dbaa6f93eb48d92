#pragma once
// The typed item operations behind the host's get and set doors. Rows are 1-based, buffers 0 Primary, 1 Deleted,
// 2 Filter. Arguments are checked in the order column, buffer, row, and nothing changes on an error.
//
// Result codes: 0 done; -1 row outside 1 .. row count; -2 column outside 1 .. count - 1, or an unknown computed
// field; -4 the column's type does not fit the operation; -5 no such buffer (or a status out of range); -6 the
// item is null, cannot be given in the asked form, or could not be read back from the swap file.
//
// Ids from 1001 on name computed fields. A table that shares another's rows reads and writes the master's.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/item_value.h"
#include "engine/data/table_record.h"

namespace rp {
namespace runtime {
class DisplayFormat;
}

inline constexpr int kFirstComputedFieldId = 1001;
inline constexpr int kBadColumnType = 65534;

bool rpIsComputedFieldId(int id);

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

// How number texts are written: neutral ("." separates the places, no grouping), or the user's notation with the
// given separators (0: the regional settings' own).
struct RPNotation {
  bool neutral = true;
  char16_t decimal = 0;
  char16_t thousands = 0;
};

// Reads a text as a value of the column type: nothing when it is no valid value of the type (a number out of the
// type's range, a negative number for a ulong, a text longer than a char(n) column takes).
std::optional<RPItemValue> rpTextToItemValue(const RPColumnDef& column, std::u16string_view text,
                                             RPNotation notation = {});

// The value an edit text gives an item of the Primary buffer (0-based row): nothing when the text is refused,
// a null value when it equals the current value (nothing to store), else the new value.
struct RPEditConversion {
  bool accepted = false;
  RPItemValue changed;
};
RPEditConversion rpEditTextToItemValue(RPTableRecord& table, std::int32_t row, int column, std::u16string_view text,
                                       RPNotation notation = {});
// The neutral text of a value (empty for null).
std::u16string rpItemValueToNeutralText(const RPItemValue& value, ColumnType type);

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
int rpSetItemTyped(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer,
                   const RPItemValue& value);
int rpSetItemNull(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer);
// Converts a neutral text by the column's type and stores it; a null text stores null. -4 for blob columns; -5 for
// a text that is no value of the type.
int rpSetItemFromText(RPTableRecord& table, std::int32_t row, int column, const std::u16string* text, int buffer);

}  // namespace rp
