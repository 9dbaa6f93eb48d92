#pragma once
// The row records of a change blob (docs/change-blob.md): per row with a nonzero status its status, ids, change
// count and the item records of its columns, written from a buffer and read back whole before anything is applied.

#include <cstdint>
#include <vector>

#include "engine/data/item_value.h"
#include "engine/data/row.h"
#include "runtime/blob/byte_stream.h"
#include "runtime/blob/data_blob.h"

namespace rp {

struct RPTableRecord;

// What a column contributes to a row record: nothing (timestamps, blob columns shown by no table blob or ink
// picture, type codes without an encoding), a value with its original, or a blob item.
enum class RPChangeItemKind : std::uint8_t { None, Value, Blob };
// Per column 0 .. count - 1 of the table whose rows own the items (column 0 is None).
std::vector<RPChangeItemKind> rpChangeItemKinds(const RPTableRecord& table);

// The original-value marker of an item record.
enum class RPChangeOriginal : std::uint8_t { Value = 2, Null = 3, None = 4 };

struct RPChangedItem {
  RPItemValue value;  // null for presence 1
  RPChangeOriginal original = RPChangeOriginal::None;
  RPItemValue originalValue;  // with RPChangeOriginal::Value
};

// One row record as it travels. `items` has one entry per column (column 0 and columns without an item record
// stay empty); a written record (status RowStatus::Written) has none.
struct RPChangedRow {
  std::uint16_t status = 0;
  std::uint32_t rowId = 0;
  std::uint32_t keyId = 0;
  std::uint32_t changeCount = 0;
  std::vector<RPChangedItem> items;

  bool Written() const { return (status & static_cast<std::uint16_t>(RowStatus::Written)) != 0; }
};

// Appends the row records of the rows of buffer `section` (0 Primary, 1 Deleted, 2 Filter) whose status is not 0,
// in buffer order; each row's exchanged id becomes its row id first. Answers the number of records written, or -1
// when an item cannot be read back (the stream then holds a partial section).
std::int32_t rpWriteChangedRows(RPTableRecord& table, int section, runtime::ByteStream& stream);

// Reads `count` row records with the item kinds given. Every length, count, marker and text terminator is checked
// against the bytes left; false as soon as one does not fit (the records read so far are then of no use).
bool rpReadChangedRows(const std::vector<RPChangeItemKind>& kinds, const std::vector<ColumnType>& types,
                       std::uint32_t count, runtime::DataBlobIterator& reader, std::vector<RPChangedRow>& rows);

}  // namespace rp
