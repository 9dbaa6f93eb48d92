// The presentation object's row and buffer operations and its current row and column, behind the host's doors
// (flat exports and control messages). The rows themselves are the table's.

#include <algorithm>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/new_row.h"
#include "engine/data/row_removal.h"
#include "engine/data/sort_filter.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

constexpr int kBadBuffer = -5;
constexpr int kBadRow = -1;
constexpr int kBadColumn = -2;
constexpr int kRefusedHere = -3;
constexpr int kNotInTabOrder = -4;
constexpr std::int16_t kOutsideTabOrder = 32766;
constexpr std::uint16_t kNoEntry = 65535;

bool IsNestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance);
}

// The buffer of a code at the host's doors, in the table that owns the rows; null for a bad code or no table.
RPDataBuffer* BufferOf(RPInstance& instance, int buffer) {
  if (!instance.table || buffer < 0 || buffer > 2) {
    return nullptr;
  }
  return rpBufferByNumber(rpRowOwner(*instance.table), buffer);
}

int CountOf(RPInstance& instance, int buffer) {
  const RPDataBuffer* rows = BufferOf(instance, buffer);
  return rows != nullptr ? rows->RowCount() : 0;
}

int CountModified(const RPDataBuffer* rows) {
  int count = 0;
  for (std::int32_t r = 0; rows != nullptr && r < rows->RowCount(); ++r) {
    if (rows->Row(r)->header.status.Has(RowStatus::Modified)) {
      ++count;
    }
  }
  return count;
}

// Whether the Primary row at the 0-based index is selected in the table's own view.
bool Selected(const RPTableRecord& table, const RPDataBuffer& primary, std::int32_t index) {
  const auto& views = primary.Row(index)->header.views;
  const std::size_t slot = table.viewNumber;
  return slot < views.size() && views[slot] != nullptr && views[slot]->flags.Has(RowViewFlag::Selected);
}

// The column object of a table column when it takes part in the tab order; null otherwise.
RPObjectRecord* TabOrderedObject(const RPTableRecord& table, int column) {
  RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return nullptr;
  }
  return object->KindPart<RPColumnPart>().tabSequence == kOutsideTabOrder ? nullptr : object;
}

}  // namespace

int RPRecordpane::RowCount() const {
  return CountOf(instance_, 0);
}

int RPRecordpane::FilteredCount() const {
  return CountOf(instance_, 2);
}

int RPRecordpane::DeletedCount() const {
  return CountOf(instance_, 1);
}

int RPRecordpane::ModifiedCount() const {
  return CountModified(BufferOf(instance_, 0)) + CountModified(BufferOf(instance_, 2));
}

std::int32_t RPRecordpane::GetRowId(std::int32_t row, int buffer) const {
  if (!instance_.table || buffer < 0 || buffer > 2) {
    return kBadBuffer;
  }
  const RPDataBuffer* rows = BufferOf(instance_, buffer);
  if (rows == nullptr || row < 1 || row > rows->RowCount()) {
    return kBadRow;
  }
  return static_cast<std::int32_t>(rows->Row(row - 1)->header.id);
}

std::int32_t RPRecordpane::GetRowFromRowId(std::int64_t id, int buffer) const {
  if (!instance_.table || buffer < 0 || buffer > 2) {
    return kBadBuffer;
  }
  if (id < 1 || id > rpRowOwner(*instance_.table).nextRowId) {
    return kBadRow;
  }
  const RPDataBuffer* rows = BufferOf(instance_, buffer);
  const std::int32_t count = rows != nullptr ? rows->RowCount() : 0;
  const auto matches = [&](std::int32_t r) { return rows->Row(r)->header.id == static_cast<std::uint32_t>(id); };
  // Ids grow with the rows' making: a small id is more likely near the top.
  if (id <= rpRowOwner(*instance_.table).nextRowId / 2) {
    for (std::int32_t r = 0; r < count; ++r) {
      if (matches(r)) return r + 1;
    }
  } else {
    for (std::int32_t r = count - 1; r >= 0; --r) {
      if (matches(r)) return r + 1;
    }
  }
  return 0;
}

int RPRecordpane::IsRowSelected(std::int32_t row) const {
  if (IsNestedChild(instance_)) {
    return 0;
  }
  const RPDataBuffer* primary = BufferOf(instance_, 0);
  if (primary == nullptr || row < 1 || row > primary->RowCount()) {
    return kBadRow;
  }
  return Selected(*instance_.table, *primary, row - 1) ? 1 : 0;
}

std::int32_t RPRecordpane::GetSelectedRow(std::int32_t start) const {
  const RPDataBuffer* primary = BufferOf(instance_, 0);
  if (IsNestedChild(instance_) || primary == nullptr) {
    return 0;
  }
  for (std::int32_t r = std::max(start, 1) - 1; r < primary->RowCount(); ++r) {
    if (Selected(*instance_.table, *primary, r)) {
      return r + 1;
    }
  }
  return 0;
}

std::int32_t RPRecordpane::InsertRow(std::int32_t before, int /*level*/, int /*flags*/) {
  if (instance_.presentationStyle == PresentationStyle::Crosstab || !instance_.table) {
    return 0;
  }
  // TODO: the tree style keeps its node states around the new row, and the layout runs for a first row, once the
  // tree and the layout exist.
  const std::int32_t row = rpInsertRowAt(*instance_.table, before, 0);
  return row > 0 ? row : 0;
}

int RPRecordpane::DeleteRow(std::int32_t row, int buffer) {
  if (instance_.presentationStyle == PresentationStyle::Crosstab || !instance_.table) {
    return 0;
  }
  RPTableRecord& table = *instance_.table;
  if (buffer == 0 && row == 0 && table.masterTable != nullptr) {
    row = table.currentRow + 1;  // the current row of this view, in the master's rows
  }
  return rpDeleteRowAt(table, row, buffer);
}

std::int32_t RPRecordpane::Filter() {
  return rpFilter(instance_);
}

int RPRecordpane::ResetRowManager() {
  if (!instance_.table) {
    return kBadRow;
  }
  rpResetRows(*instance_.table);
  instance_.table->currentRow = -1;
  ++instance_.rowChanges;
  return 0;
}

std::int32_t RPRecordpane::GetCurrentRow() const {
  if (IsNestedChild(instance_) || RowCount() == 0) {
    return 0;
  }
  // TODO: with several rows across, the row of the current column's item once rows across are laid out.
  const std::int32_t current = instance_.table->currentRow;
  return current >= 0 && current < RowCount() ? current + 1 : 0;
}

int RPRecordpane::GetCurrentCol(int /*flag*/) const {
  if (IsNestedChild(instance_) || RowCount() == 0) {
    return 0;
  }
  const RPTableRecord& table = *instance_.table;
  // The column object's own id and the column number are one number here: column objects carry no id apart from
  // the column they show.
  return table.currentEntry == kNoEntry ? 0 : table.currentColumn;
}

int RPRecordpane::SetCurrentRowCol(std::int32_t row, int column) {
  if (IsNestedChild(instance_) || instance_.presentationStyle == PresentationStyle::Crosstab) {
    return kRefusedHere;
  }
  if (row < 1 || row > RowCount()) {
    return kBadRow;
  }
  RPTableRecord& table = *instance_.table;
  if (column != 0) {
    if (column < 1 || column >= table.ColumnCount()) {
      return kBadColumn;
    }
    RPObjectRecord* object = TabOrderedObject(table, column);
    const auto entry = std::find(table.tabOrder.begin(), table.tabOrder.end(), object);
    if (object == nullptr || entry == table.tabOrder.end()) {
      return kNotInTabOrder;
    }
    // TODO: the in-place editor moves to the new cell (and the query criteria are reset) once it exists; until then
    // the current cell is only recorded.
    table.currentEntry = static_cast<std::uint16_t>(entry - table.tabOrder.begin());
    table.currentColumn = static_cast<std::int16_t>(column);
  }
  const std::int32_t oldRow = table.currentRow;
  if (row - 1 != oldRow && FireRowFocusChanging(instance_, row - 1, oldRow) != 0) {
    ChangeCurrentRow(row - 1, oldRow, true);
  }
  return 0;
}

void RPRecordpane::ChangeCurrentRow(std::int32_t newRow, std::int32_t /*oldRow*/, bool fire) {
  if (IsNestedChild(instance_) && !instance_.events.noParentNotification) {
    return;
  }
  if (!instance_.table) {
    return;
  }
  // TODO: a child list object moves its selection, and the row indicator and the objects that depend on the
  // current row are repainted, once the paint service exists.
  instance_.table->currentRow = newRow;
  if (fire && Enabled(instance_, SecondMaskBit::RowFocusChanged) && !rowFocusChangedRunning_) {
    rowFocusChangedRunning_ = true;
    struct Clear {
      bool& flag;
      ~Clear() { flag = false; }
    } clear{rowFocusChangedRunning_};
    NotifyHost(instance_, HostEvent::RowFocusChanged, {RowCount() == 0 ? 0 : std::intptr_t{newRow} + 1});
  }
}

int RPRecordpane::GetColumnType(int column) const {
  if (!instance_.table || rpIsComputedFieldId(column)) {
    return 0;
  }
  const int type = rpItemType(*instance_.table, column);
  return type == kBadColumnType || type < 0 ? 0 : type;
}

}  // namespace rp
