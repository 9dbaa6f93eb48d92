#include "engine/data/drop_down_child_index.h"

#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/table_record.h"

namespace rp {

std::int32_t RPDropDownChildIndex::Find(RPInstance& child, int column, std::u16string_view text) {
  RPTableRecord* table = child.table.get();
  if (table == nullptr || table->primary == nullptr || column < 1 || column >= table->ColumnCount()) {
    return -1;
  }
  const RPDataBuffer& primary = *table->primary;
  const Stamp now{.buffer = &primary,
                  .rows = primary.RowArrayId(),
                  .changes = primary.Changes(),
                  .rowChanges = child.rowChanges,
                  .retrievals = child.retrievals,
                  .count = primary.RowCount(),
                  .column = column};
  if (!(now == stamp_)) {
    Build(*table, column);
    stamp_ = now;
  }
  const auto found = rows_.find(std::u16string(text));
  return found != rows_.end() ? found->second : -1;
}

void RPDropDownChildIndex::Build(RPTableRecord& table, int column) {
  rows_.clear();
  const std::int32_t count = table.primary->RowCount();
  rows_.reserve(static_cast<std::size_t>(count));
  std::u16string text;
  for (std::int32_t row = 0; row < count; ++row) {
    text.clear();
    // A null item (or one that cannot be read) stands under the empty text.
    if (tblGetItemText(table, 0, row + 1, column, text, false) < 0) {
      text.clear();
    }
    rows_.try_emplace(text, row);
  }
}

int rpTableColumnByName(const RPTableRecord& table, std::u16string_view name) {
  if (name.empty()) {
    return 0;
  }
  for (int column = 1; column < table.ColumnCount(); ++column) {
    if (rpCompareKeyword(table.columns[static_cast<std::size_t>(column)].name, name) == 0) {
      return column;
    }
  }
  return 0;
}

RPInstance* rpDropDownChildOf(RPInstance& /*parent*/, const RPColumnPart& /*part*/) {
  // TODO: the child is the one the column's editor record holds once the in-place editor loads drop-down children.
  return nullptr;
}

}  // namespace rp
