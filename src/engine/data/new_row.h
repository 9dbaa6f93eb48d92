#pragma once
// New rows: rows that did not come from the database, made with the initial value of every column that is not
// computed and marked new. The insert path serves users and hosts; the append path importers and fillers.

#include <cstdint>

#include "engine/data/item_value.h"
#include "engine/data/table_record.h"

namespace rp {

// The value a new row's item gets from the column's initial text: the keywords "null", "spaces", "empty" and
// "today" (or their labels, in any case), else the text converted by the column's type; null when it cannot be.
RPItemValue rpInitialItemValue(const RPColumnDef& column);

// Makes a new row with initial values at the end of buffer 0, 1 or 2 (none in query mode). Its 0-based index, or
// -1 for another number or a missing buffer.
std::int32_t rpNewRowInitialValues(RPTableRecord& table, int buffer);
// Makes the row and moves it before the 1-based row `before`; 0 or a row past the end appends. The 0-based index,
// or -1 for a negative position or no such buffer. In a positioned buffer the rows after it move `height` down.
std::int32_t rpInsertNewRow(RPTableRecord& table, std::int32_t before, int buffer, std::int32_t height);
// Inserts a new row as a user or host does: the 1-based number of the new row, or -1. The current row moves down
// with its data.
std::int32_t rpInsertRowAt(RPTableRecord& table, std::int32_t before, int buffer);
// The append path: one new row at the end of buffer 1 or 2, or of the Primary buffer for any other number.
std::int32_t rpAppendNewRow(RPTableRecord& table, int buffer);

}  // namespace rp
