#pragma once
// Deleting rows and emptying the buffers. A deleted row that came from the database goes to the Deleted buffer of
// an updatable table, where the update finds it; a deleted new row, or any row of a table that cannot be updated,
// is freed at once.

#include <cstdint>

#include "engine/data/table_record.h"

namespace rp {

// A table that can send changes back: it names an update table, or one of its update methods is not plain SQL.
bool rpTableIsUpdatable(const RPTableRecord& table);

// Removes the 1-based row from buffer 0 or 2 as a deletion. 0, or -5 for buffer 1, any other number, a missing
// buffer or a row outside 1 .. row count.
int rpRemoveRow(RPTableRecord& table, std::int32_t row, int buffer);

// Deletes a row of a buffer: 1-based, 0 for the current row. For the Primary buffer the row is marked deleted
// first (aggregates then skip it), the current row follows its data and the clients are brought up to date; the
// answer is 1, or -1 for an empty buffer or a row out of range. Other buffers answer as rpRemoveRow.
int rpDeleteRowAt(RPTableRecord& table, std::int32_t row, int buffer);

// Frees every row of the three buffers and empties them; row ids start from 1 again and the swap file is cut.
// Sharing clients stay clients, now of an empty table.
void rpResetRows(RPTableRecord& table);

// Row count of buffer 0, 1 or 2 (0 for any other number or a missing buffer), and its overwrite for operations
// that moved row records themselves.
std::int32_t rpBufferRowCount(RPTableRecord& table, int buffer);
void rpSetBufferRowCount(RPTableRecord& table, int buffer, std::int32_t count);

}  // namespace rp
