#include "engine/data/stored_rows.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/storage_mode.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"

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

namespace {

// Appends the stored rows, sorted and filtered as the table says.
bool LoadSortAndFilter(RPInstance& instance, RPTableRecord& table) {
  if (rpLoadStoredRows(table) < 0) {
    return false;
  }
  rpSortPrimary(instance);
  if (table.filter != nullptr && table.filter->filter) {
    rpReapplyFilterSortGroup(instance, false, false);
  }
  rpMarkAggregatesDirty(instance);
  // The graphs built from the rows they replaced are stale.
  rpDestroyGraphs(instance);
  return true;
}

}  // namespace

std::int32_t rpBringUpRows(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) {
    return 0;
  }
  rpMakeBuffers(*table);
  rpSwapFileOpen(*table);
  if (!table->storedRows.empty()) {
    const bool loaded = LoadSortAndFilter(instance, *table);
    table->definitionRows = std::move(table->storedRows);
    table->storedRows.clear();
    if (!loaded) {
      return -1;
    }
  }
  return table->primary->RowCount();
}

std::int32_t rpReloadDefinitionRows(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->definitionRows.empty()) {
    return 0;
  }
  rpMakeBuffers(*table);
  std::swap(table->storedRows, table->definitionRows);
  const bool loaded = LoadSortAndFilter(instance, *table);
  std::swap(table->storedRows, table->definitionRows);
  return loaded ? table->primary->RowCount() : -1;
}

}  // namespace rp
