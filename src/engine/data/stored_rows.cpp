#include "engine/data/stored_rows.h"

#include <algorithm>

#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"

namespace rp {

bool rpIsDataColumn(const RPColumnDef& column) {
  return !column.IsDropped() && !column.compute && !IsBlobType(column.type);
}

std::int32_t rpLoadStoredRows(RPTableRecord& table) {
  RPDataBuffer* primary = table.primary.get();
  if (primary == nullptr) {
    return -1;
  }
  std::int32_t loaded = 0;
  for (const RPStoredRow& row : table.storedRows) {
    const std::int32_t index = primary->AppendNewRow();
    if (index < 0) {
      return -1;
    }
    const int columns = std::min<int>(table.ColumnCount(), static_cast<int>(row.size()));
    for (int column = 1; column < columns; ++column) {
      const RPItemValue& item = row[static_cast<std::size_t>(column)];
      if (IsNullItem(item)) continue;
      if (primary->PutItem(index, column, item) != ItemAccess::Done) {
        return -1;
      }
    }
    ++loaded;
  }
  return loaded;
}

}  // namespace rp
