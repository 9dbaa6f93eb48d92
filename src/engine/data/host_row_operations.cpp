// The presentation object's row and buffer operations and its current row and column, behind the host's doors
// (flat exports and control messages). The rows themselves are the table's.

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/core/dependencies.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/scoped_cursor.h"
#include "engine/core/tree_nodes.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/data/own_connection.h"
#include "engine/data/query_mode.h"
#include "engine/data/regroup.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/row_record.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/sort_filter.h"
#include "engine/data/update_driver.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

constexpr int kBadBuffer = -5;
constexpr int kBadRow = -1;
constexpr int kBadColumn = -2;
constexpr int kRefusedHere = -3;
constexpr int kNotInTabOrder = -4;
constexpr int kRowsTakeNoHeight = -5;  // the object lays its rows out at heights of its own making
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
  const RPRowViews& views = primary.Row(index)->header.Views();
  const std::size_t slot = table.viewNumber;
  return slot < views.size() && views[slot] != nullptr && views[slot]->flags.Has(RowViewFlag::Selected);
}

// The tab-order entry of a table column (1 .. count - 1) whose object takes part in the tab order; nothing otherwise.
std::optional<std::uint16_t> TabEntryOf(const RPTableRecord& table, int column) {
  assert(column > 0 && column < table.ColumnCount() && "a data column of the table");
  RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr ||
      object->KindPart<RPColumnPart>().tabSequence == kOutsideTabOrder) {
    return std::nullopt;
  }
  const auto entry = std::find(table.tabOrder.begin(), table.tabOrder.end(), object);
  if (entry == table.tabOrder.end()) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(entry - table.tabOrder.begin());
}

// Records the current cell's column.
void MakeColumnCurrent(RPTableRecord& table, int column, std::uint16_t entry) {
  table.currentEntry = entry;
  table.currentColumn = static_cast<std::int16_t>(column);
}

// Closes the gap of `count` rows from the 0-based `from` (the rows themselves are the caller's).
void CloseGap(RPDataBuffer& rows, std::int32_t from, std::int32_t count) {
  const std::span<RPRowRecord*> slots = rows.Slots();
  const std::int32_t total = rows.RowCount();
  std::move(slots.begin() + from + count, slots.begin() + total, slots.begin() + from);
  std::fill(slots.begin() + total - count, slots.begin() + total, nullptr);
  rows.SetRowCount(total - count);
  rows.RowsReordered();
}

// Puts the rows into the buffer before the 0-based `at` (at most the row count).
void InsertRows(RPDataBuffer& rows, std::int32_t at, const std::vector<RPRowRecord*>& moved) {
  const auto count = static_cast<std::int32_t>(moved.size());
  const std::int32_t total = rows.RowCount();
  // One slot beyond the rows stays free, as the buffer keeps it.
  if (static_cast<std::int64_t>(rows.Capacity()) <= std::int64_t{total} + count) {
    if (rows.Capacity() == 0) rows.AllocRows();
    rows.GrowBy(static_cast<std::uint32_t>(std::max(count, 100) + 1));
  }
  rows.SetRowCount(total + count);
  const std::span<RPRowRecord*> slots = rows.Slots();
  std::move_backward(slots.begin() + at, slots.begin() + total, slots.begin() + total + count);
  std::copy(moved.begin(), moved.end(), slots.begin() + at);
  rows.RowsReordered();
}

// The row record at the table's current row, to find it again after rows moved; null without one.
RPRowRecord* CurrentRecord(const RPTableRecord& table) {
  const RPDataBuffer* primary = table.primary.get();
  return primary != nullptr ? primary->Row(table.currentRow) : nullptr;
}

// After rows moved: the current row follows its record, or keeps its number within the rows left.
void FollowCurrentRow(RPInstance& instance, RPRowRecord* record) {
  RPTableRecord& table = *instance.table;
  RPDataBuffer& primary = *rpRowOwner(table).primary;
  const std::span<RPRowRecord*> slots = primary.Slots().first(static_cast<std::size_t>(primary.RowCount()));
  const auto found = record != nullptr ? std::find(slots.begin(), slots.end(), record) : slots.end();
  if (found != slots.end()) {
    table.currentRow = static_cast<std::int32_t>(found - slots.begin());
  } else {
    table.currentRow = std::min(table.currentRow, primary.RowCount() - 1);
  }
}

// Bookkeeping after the rows of a table changed: the row-change count, the aggregates, the views sharing the rows.
void RowsChanged(RPInstance& instance) {
  ++instance.rowChanges;
  instance.state.Set(State::RecomputePending);
  rpMarkAggregatesDirty(instance);
  rpSyncShareClients(rpRowOwner(*instance.table));
  rpRegroupNow(instance);
}

// Redraws the row indicator of a 0-based row and the objects that show the current row, for that row.
void RedrawCurrentRowMarks(RPInstance& instance, std::int32_t row) {
  if (!instance.window || row < 0) return;
  platform::Rect rect;
  if (instance.presentation != nullptr && instance.presentation->RowWindowRect(rect, row)) {
    platform::InvalidateRect(instance.window, &rect, true);
  }
  const RPDependencyLists& lists = rpDependencies(instance);
  if (!lists.currentRow.empty()) rpRedrawChangedItems(instance, lists.currentRow, row);
}

void MarkDeletedByBuffer(RPRowRecord& row, int buffer) {
  if (buffer == 1) {
    row.header.status.Set(RowStatus::Deleted);
  } else {
    row.header.status.Clear(RowStatus::Deleted);
  }
}

// Whether the column's edit style demands a value (its ".REQUIRED" option is on).
bool DemandsValue(const RPColumnDef& column) {
  const RPObjectRecord* object = column.columnObject;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return false;
  }
  const auto& part = static_cast<const RPColumnPart&>(*object->part);
  for (const ColumnStyleRow& row : rpColumnStyleRows()) {
    if (row.style == part.Style() && row.keyword.ends_with(u".REQUIRED")) {
      return (part.editStyle & row.bit) == row.bit;
    }
  }
  return false;
}

// Whether a required item counts as empty: null, or for edit masks and drop-down lists the null text "null!".
bool IsEmptyItem(const RPDataBuffer& rows, std::int32_t index, const RPColumnDef& column, int number) {
  RPItemValue value;
  if (rows.GetItem(index, number, value) != ItemAccess::Done || IsNullItem(value)) {
    return true;
  }
  const auto& part = static_cast<const RPColumnPart&>(*column.columnObject->part);
  const auto* text = std::get_if<TextRef>(&value);
  const bool listOrMask =
      part.HasStyle(EditStyle::EditMask) || part.HasStyle(EditStyle::Ddlb) || part.HasStyle(EditStyle::Ddrp);
  return listOrMask && text != nullptr && text->View() == u"null!";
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
  // The tree's nodes keep their states around the new row; a nested child's parent row keeps the new row.
  rpTreeFollowRows(instance_);
  const RPNestedChildStore store(instance_);
  const std::int32_t row = rpInsertRowAt(*instance_.table, before, 0);
  if (row <= 0) {
    return 0;
  }
  if (detail_ != nullptr && !IsNestedChild(instance_)) {
    detail_->InvalidateBelowLastRow(instance_);
  }
  return row;
}

int RPRecordpane::DeleteRow(std::int32_t row, int buffer) {
  if (instance_.presentationStyle == PresentationStyle::Crosstab || !instance_.table) {
    return 0;
  }
  RPTableRecord& table = *instance_.table;
  if (buffer == 0 && row == 0 && table.masterTable != nullptr) {
    row = table.currentRow + 1;  // the current row of this view, in the master's rows
  }
  if (buffer == 0) rpTreeFollowRows(instance_);
  const RPNestedChildStore store(instance_);
  return rpDeleteRowAt(table, row, buffer);
}

std::int32_t RPRecordpane::Filter() {
  return rpFilter(instance_);
}

int RPRecordpane::RowsDiscard(std::int32_t first, std::int32_t last, int buffer) {
  RPDataBuffer* rows = BufferOf(instance_, buffer);
  if (rows == nullptr) {
    return kBadBuffer;
  }
  last = std::min(last, rows->RowCount());
  if (first < 1 || first > last) {
    return kBadBuffer;
  }
  // The edit in progress of a row that stays goes into it before the rows below the range move up.
  if (buffer == 0 && (instance_.table->currentRow < first - 1 || instance_.table->currentRow >= last)) {
    rpAcceptPendingEdit(&instance_);
  }
  RPTableRecord& owner = rpRowOwner(*instance_.table);
  if (buffer == 0) rpTreeFollowRows(instance_);
  const RPNestedChildStore store(instance_);
  RPRowRecord* current = buffer == 0 ? CurrentRecord(*instance_.table) : nullptr;
  const std::int32_t currentRow = instance_.table->currentRow;
  const RPRowLayout& layout = rpEnsureRowLayout(owner);
  for (std::int32_t r = first - 1; r < last; ++r) {
    // A blob item's document and container go with the row.
    rpDestroyRow(std::exchange(rows->Slots()[static_cast<std::size_t>(r)], nullptr), layout);
  }
  CloseGap(*rows, first - 1, last - first + 1);
  ++instance_.rowChanges;
  if (buffer != 0) {
    rpSyncShareClients(owner);
    return 0;
  }
  RowsChanged(instance_);
  // The current row stays on its data; one that was discarded gives way to the row after the range.
  if (currentRow >= last) {
    instance_.table->currentRow = currentRow - (last - first + 1);
  } else if (currentRow >= first - 1) {
    instance_.table->currentRow = first - 1;
    current = nullptr;
  }
  FollowCurrentRow(instance_, current);
  rpViewFollowsRows(&instance_, false);
  return 0;
}

int RPRecordpane::RowsMove(std::int32_t first, std::int32_t last, int sourceBuffer, RPInstance* target,
                           std::int32_t before, int targetBuffer, int mode) {
  if (mode == 0) mode = 1;
  if (!instance_.table || sourceBuffer < 0 || sourceBuffer > 2 || targetBuffer < 0 || targetBuffer > 2) {
    return kBadBuffer;
  }
  if (RPInstance* master = instance_.table->shareMaster; master != nullptr && master->presentation) {
    return master->presentation->RowsMove(first, last, sourceBuffer, target, before, targetBuffer, mode);
  }
  RPInstance* into = target != nullptr ? target : &instance_;
  if (into->table && into->table->shareMaster != nullptr) {
    into = into->table->shareMaster;
  }
  // A nested-report child stands for its rows of the parent's current row.
  const RPParentRowChild sourceRows(instance_);
  const RPParentRowChild targetRows(*into);
  if (!into->table || (into != &instance_ && !rpTablesCompatible(*instance_.table, *into->table))) {
    return kBadBuffer;
  }
  RPDataBuffer* from = rpBufferByNumber(*instance_.table, sourceBuffer, true);
  RPDataBuffer* to = rpBufferByNumber(*into->table, targetBuffer, true);
  if (from == nullptr || to == nullptr) {
    return kBadBuffer;
  }
  last = std::min(last, from->RowCount());
  before = std::min(before, to->RowCount() + 1);
  if (first < 1 || last < 1 || before < 1 || first > last) {
    return kBadBuffer;
  }
  // The edits in progress go into their rows before any row moves.
  if (!rpAcceptPendingEdit(&instance_) || (into != &instance_ && !rpAcceptPendingEdit(into))) {
    return kBadBuffer;
  }
  const bool sameBuffer = into == &instance_ && from == to;
  if (sameBuffer && before >= first && before <= last + 1) {
    return 0;  // the rows already stand there
  }
  const std::int32_t count = last - first + 1;
  // The tree's nodes keep their states with the rows that move.
  rpTreeFollowRows(instance_);
  if (into != &instance_) rpTreeFollowRows(*into);
  const RPNestedChildStore sourceStore(instance_);
  const RPNestedChildStore targetStore(*into);
  RPRowRecord* sourceCurrent = CurrentRecord(*instance_.table);
  RPRowRecord* targetCurrent = CurrentRecord(*into->table);
  const std::span<RPRowRecord*> sourceSlots = from->Slots();
  std::vector<RPRowRecord*> rows(sourceSlots.begin() + first - 1, sourceSlots.begin() + last);
  if ((mode & 1) != 0 && into == &instance_) {
    // Within one object the records move.
    CloseGap(*from, first - 1, count);
    if (sameBuffer && before > last) before -= count;
    if ((sourceBuffer == 1) != (targetBuffer == 1)) {
      for (RPRowRecord* row : rows) MarkDeletedByBuffer(*row, targetBuffer);
    }
    InsertRows(*to, before - 1, rows);
  } else {
    // Copies with their items; the originals stay behind.
    std::vector<RPRowRecord*> copies;
    const int columns = instance_.table->ColumnCount();
    for (std::int32_t r = first - 1; r < last; ++r) {
      const std::int32_t made = to->AppendNewRow();
      if (made < 0) return kBadBuffer;
      for (int c = 1; c < columns; ++c) {
        RPItemValue value;
        if (from->GetItem(r, c, value) != ItemAccess::Done) return kBadBuffer;
        if (!IsNullItem(value) && to->PutItem(made, c, std::move(value)) != ItemAccess::Done) return kBadBuffer;
      }
      RPRowRecord* copy = to->Row(made);
      copy->header.status.Set(RowStatus::New);
      copy->header.status.Set(RowStatus::Modified);
      MarkDeletedByBuffer(*copy, targetBuffer);
      copies.push_back(copy);
    }
    CloseGap(*to, to->RowCount() - count, count);
    InsertRows(*to, before - 1, copies);
    if ((mode & 2) == 0) {
      const RPRowLayout& layout = rpEnsureRowLayout(*instance_.table);
      for (RPRowRecord* row : rows) rpDestroyRow(row, layout);
      CloseGap(*from, first - 1, count);
    }
  }
  instance_.table->flags.Set(TableFlag::RowStatesChanged);
  for (RPInstance* changed : {&instance_, into}) {
    RowsChanged(*changed);
    FollowCurrentRow(*changed, changed == &instance_ ? sourceCurrent : targetCurrent);
    if (changed == into) break;
  }
  for (RPInstance* changed : {&instance_, into}) {
    rpViewFollowsRows(changed, false);
    if (changed == into) break;
  }
  return 0;
}

void RPRecordpane::ClearOriginalValues() {
  if (!instance_.table) {
    return;
  }
  const RPNestedChildStore store(instance_);
  rpClearOriginalValues(rpRowOwner(*instance_.table));
}

int RPRecordpane::SetDetailHeight(std::int32_t first, std::int32_t last, std::int32_t height) {
  RPDataBuffer* primary = instance_.table ? instance_.table->primary.get() : nullptr;
  if (primary == nullptr || height < 0 || first < 1 || last < first || first > primary->RowCount()) {
    return -1;
  }
  // A detail band that sizes itself to its objects lays every row out at the height they need.
  if (instance_.detail != nullptr && instance_.detail->heightAutosize) {
    return kRowsTakeNoHeight;
  }
  last = std::min(last, primary->RowCount());
  // From now on the layout gives each row the height it has of its own.
  instance_.state2.Set(State2::VariableRowHeight);
  for (std::int32_t row = first - 1; row < last; ++row) {
    RPRowView& view = primary->View(row, 0);
    view.fixedHeight = height;
    view.flags.Set(RowViewFlag::FixedHeight);
  }
  rpViewFollowsRows(&instance_, false);
  return 0;
}

void RPRecordpane::FindRequired(int buffer, std::int32_t& row, int& column, std::u16string& name, bool modifiedOnly) {
  const std::int32_t startRow = std::max(row, 1);
  const int startColumn = std::max(column, 1);
  row = 0;
  column = 0;
  name.clear();
  if (rpInQueryMode(&instance_)) {
    // In query mode a required column needs criteria that pin it down; the first criteria row is reported.
    const RPQueryRequiredColumn found = rpQueryFindRequired(instance_, startColumn);
    if (found.column > 0) {
      row = found.row;
      column = found.column;
      name = found.name;
    }
    return;
  }
  RPDataBuffer* rows = buffer == 0 || buffer == 2 ? BufferOf(instance_, buffer) : nullptr;
  if (rows == nullptr) {
    return;
  }
  const RPTableRecord& owner = rpRowOwner(*instance_.table);
  const int last = owner.ColumnCount() - 1;
  for (std::int32_t r = startRow; r <= rows->RowCount(); ++r) {
    if (modifiedOnly && !rows->Row(r - 1)->header.status.Has(RowStatus::Modified)) {
      continue;
    }
    const int first = r != startRow ? 1 : startColumn >= last ? last + 1 : startColumn;
    for (int c = first; c <= last; ++c) {
      const RPColumnDef& def = owner.columns[static_cast<std::size_t>(c)];
      if (def.IsDropped() || !DemandsValue(def) || (modifiedOnly && !def.flagsB.Has(ColumnFlagB::Updatable))) {
        continue;
      }
      if (IsEmptyItem(*rows, r - 1, def, c)) {
        row = r;
        column = c;
        name = def.name;
        return;
      }
    }
  }
}

int RPRecordpane::RowBufferOp(std::int32_t row) {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr) {
    return 0;
  }
  // Without a transaction of the host's the table's own connection settings serve, for this reselect only.
  std::unique_ptr<RPTransaction> own;
  if (table->hostTransaction == nullptr) {
    own = rpConnectOwnTransaction(instance_, *table);
    if (instance_.table.get() != table) return kBadRow;  // the host's event replaced the table
  }
  RPTransaction* transaction = own != nullptr ? own.get() : table->hostTransaction;
  if (transaction == nullptr || transaction->db == nullptr) {
    return kBadRow;
  }
  // The host previews the statement (event 2319) and may replace it; its answer does not stop the reselect, but a
  // handler that replaced the table does.
  const auto preview = [this, table, row](std::u16string& sql) {
    if ((instance_.events.secondMask & kMaskSqlPreview) == 0) return true;
    RPStatementSlot slot{sql, BufferId::Primary, row};
    {
      RPStatementSlotScope scope(*table, slot);
      NotifyHost(instance_, HostEvent::SqlPreview, {2, 1, reinterpret_cast<std::intptr_t>(slot.sql.c_str()), 0, row});
    }
    if (instance_.table.get() != table) return false;
    sql = std::move(slot.sql);
    return true;
  };
  std::optional<RPCursor> hourglass;
  if (instance_.window) hourglass.emplace();
  const std::int32_t result = rpReselectRow(rpRowOwner(*table), transaction->Db(), row, nullptr, preview);
  if (result == 1) {
    RowsChanged(instance_);
  }
  return result;
}

int RPRecordpane::ResetRowManager() {
  if (!instance_.table) {
    return kBadRow;
  }
  rpResetRows(*instance_.table);
  instance_.table->currentRow = -1;
  instance_.rowManagerArg = 0;
  ++instance_.rowChanges;
  return 0;
}

void RPRecordpane::SetRowManagerArg(std::int32_t value) {
  instance_.rowManagerArg = value;
}

std::int32_t RPRecordpane::GetCurrentRow() const {
  if (IsNestedChild(instance_) || RowCount() == 0) {
    return 0;
  }
  const RPTableRecord& table = *instance_.table;
  std::int32_t current = table.currentRow;
  // With several rows across the current row is the line's first: the current column's item lies in its slot.
  if (current >= 0 && rpRowsAcross(&instance_) > 1 && table.currentEntry < table.tabOrder.size()) {
    RPObjectRecord* object = table.tabOrder[table.currentEntry];
    if (object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr) {
      current += object->KindPart<RPColumnPart>().rowInDetail;
    }
  }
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

int RPRecordpane::SetCurrentColumn(int column, std::int32_t /*row*/, int /*mode*/) {
  if (!instance_.table || column < 1 || column >= instance_.table->ColumnCount()) {
    return kBadColumn;
  }
  const std::optional<std::uint16_t> entry = TabEntryOf(*instance_.table, column);
  if (!entry) {
    return kBadColumn;
  }
  MakeColumnCurrent(*instance_.table, column, *entry);
  return 0;
}

int RPRecordpane::SetCurrentRowCol(std::int32_t row, int column) {
  if (IsNestedChild(instance_) || instance_.presentationStyle == PresentationStyle::Crosstab) {
    return kRefusedHere;
  }
  if (row < 1 || row > RowCount()) {
    return kBadRow;
  }
  RPTableRecord& table = *instance_.table;
  std::optional<std::uint16_t> entry;
  // The rich-text document takes any column: its window answers for the request, below.
  const bool richText = instance_.presentationStyle == PresentationStyle::RichText;
  // With no column in the tab order only the row moves, whatever the column.
  const bool anyInTabOrder = !table.tabOrder.empty() && table.tabOrderedCount > 0;
  if (richText) {
    if (column >= 1 && column < table.ColumnCount()) entry = TabEntryOf(table, column);
  } else if (column != 0 && anyInTabOrder) {
    if (column < 1 || column >= table.ColumnCount()) {
      return kBadColumn;
    }
    entry = TabEntryOf(table, column);
    if (!entry) {
      return kNotInTabOrder;
    }
  }
  // The old cell's text is accepted before the cell moves, or the editor reloads and the typing is lost. A refused
  // text keeps the cell, and the text in its editor, where they are; the call still answers 0, as a refused row
  // change does.
  if (entry || row - 1 != table.currentRow) {
    if (!rpAcceptPendingEdit(&instance_)) {
      return 0;
    }
    // The item events may have destroyed the control or removed rows.
    if (!IsLiveInstance(&instance_) || !instance_.table || row > RowCount()) {
      return kBadRow;
    }
  }
  if (entry) {
    MakeColumnCurrent(*instance_.table, column, *entry);
  }
  const std::int32_t oldRow = instance_.table->currentRow;
  if (row - 1 != oldRow && FireRowFocusChanging(instance_, row - 1, oldRow)) {
    ChangeCurrentRow(row - 1, oldRow, true);
  }
  // The editor follows the current cell, without events: they ran above.
  if (instance_.table && instance_.table->currentEntry < instance_.table->tabOrder.size()) {
    RefreshEditControl(instance_.table->currentRow, static_cast<std::int16_t>(instance_.table->currentEntry), false,
                       true, -1, false);
  }
  // The rich-text document's window shows the page of the current row; a row it has no page for is a bad request.
  if (richText && instance_.table && instance_.window && platform::IsWindow(instance_.window)) {
    const platform::LResult shown =
        platform::SendMessage(instance_.window, kRichTextSetCurrent, static_cast<platform::WParam>(std::max(column, 0)),
                              instance_.table->currentRow + 1);
    if (shown < 0) return kBadColumn;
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
  RPTableRecord& table = *instance_.table;
  const std::int32_t before = table.currentRow;
  // A child list object shows its current row selected.
  if (instance_.style.Has(InstanceStyle::DragMode) && before != newRow) {
    if (before >= 0 && before < RowCount()) SelectRow(before + 1, false, false);
    if (newRow >= 0 && newRow < RowCount()) SelectRow(newRow + 1, true, false);
  }
  RedrawCurrentRowMarks(instance_, before);
  table.currentRow = newRow;
  if (newRow != before) RedrawCurrentRowMarks(instance_, newRow);
  // The instance is marked as inside the event while it runs: a row change made by its handler does not raise it
  // again.
  if (fire && Enabled(instance_, SecondMaskBit::RowFocusChanged) && !instance_.state2.Has(State2::InRowFocusChanged)) {
    instance_.state2.Set(State2::InRowFocusChanged);
    struct Clear {
      RPInstance& instance;
      ~Clear() { instance.state2.Clear(State2::InRowFocusChanged); }
    } clear{instance_};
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
