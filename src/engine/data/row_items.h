#pragma once
// Table operations on the items of single rows: a tracked set with a given original, the copy of a row's items,
// the search for a row by its id, and the small texts and parses that the table's doors hand on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/data_buffer.h"

namespace rp {

struct RPInstance;

// Sets an item of buffer `buffer` (0 Primary, 1 Deleted, 2 Filter) and records the change: the key-changed mark
// for a key column, the row's originals made at its first change, `original` (when given) or the present value
// kept as the column's original, the modified mark and the change count. A row that is new keeps no originals.
// Outside query mode a table that shares another's rows sets the share master's. BadPosition without that buffer.
ItemAccess rpSetItemTracked(RPTableRecord& table, int buffer, std::int32_t row, int column, RPItemValue value,
                            const RPItemValue* original = nullptr);

// Copies every item of the source row into the destination row (blob items become null) and counts one change of
// the destination row. Only values are copied: the row headers are the caller's.
ItemAccess rpCopyRowItems(RPDataBuffer& destination, std::int32_t destinationRow, const RPDataBuffer& source,
                          std::int32_t sourceRow);

// Where a row id stands: its 0-based row and its buffer (0 Primary, 1 Deleted, 2 Filter); row -1 when none.
struct RPRowLocation {
  std::int32_t row = -1;
  std::uint16_t buffer = 65535;
};
// Searches the Primary, Deleted and Filter buffers in that order; with `onlyBuffer` only that buffer, whose number
// is then given whatever the answer.
RPRowLocation rpFindRowById(RPTableRecord& table, std::uint32_t id, std::optional<int> onlyBuffer);

// A procedure statement that begins with digits carries its number there: up to five digits, the blanks after
// them, then the statement. Any other text is statement number 1 as a whole.
struct RPProcedureStatement {
  std::int32_t number = 1;
  std::u16string_view statement;
};
RPProcedureStatement rpSplitProcedureStatement(std::u16string_view text);

// The message that the bands are higher than the page, while that is so; nothing otherwise or without an instance.
std::optional<std::u16string> rpGetExceedPageMessage(const RPInstance* instance);

}  // namespace rp
