#pragma once
// Tables built from the columns a database statement describes, and the bindings of a fetch. The database type
// codes are those of the host's database interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/column_type.h"
#include "engine/data/table_record.h"
#include "runtime/db/column_description.h"

namespace rp {

// One column as the database interface describes it.
struct RPDescribedColumn {
  std::u16string name;
  std::int32_t length = 0;
  std::int16_t dbType = 0;
  std::int16_t scale = 0;
  bool isBlob = false;
};

// The described columns of a database result as a table is made from them; a text of no declared length is kept
// whole.
std::vector<RPDescribedColumn> rpDescribedColumns(const std::vector<runtime::ColumnDescription>& columns);

// The column type a described column gets: a string type wins over the blob flag; unknown types are blobs.
ColumnType rpColumnTypeFromDbType(std::int16_t dbType, bool isBlob);

// How one column is bound for a fetch.
struct RPColumnBinding {
  std::int16_t column = 0;
  std::int16_t bindType = 0;  // database type code of the buffer
  std::int32_t bytes = 0;     // buffer size; a string column's length
  std::uint8_t scale = 0;     // decimals
};

// Bindings for the columns first .. end - 1, without computed, blob and dropped columns; nothing when a column of a
// type that cannot be bound is met, a blob of the second kind (type 8) among them.
std::optional<std::vector<RPColumnBinding>> rpColumnBindings(const RPTableRecord& table, int first, int end);

// A new table with one column per described column, taking the transactions and retrieval settings of `current`
// (may be null). Column names are `sourceNames` when there is one per column, else made from the described names
// by rpGenTableName with `nameMode`, a clash among made names getting "_1", "_2", ... in order.
std::unique_ptr<RPTableRecord> rpTableFromDescription(const RPTableRecord* current, RPInstance* instance,
                                                      std::span<const RPDescribedColumn> described,
                                                      std::int16_t nameMode = 0,
                                                      const std::vector<std::u16string>* sourceNames = nullptr);

}  // namespace rp
