/*
 * Runs the drop-down children of columns: each is a whole instance, owned by the column's edit
 * record, whose rows form the list. A child is loaded from its definition, given a window or set
 * up window-less, filled over a transaction, and then searched to turn data values into display
 * text and back. While the list is in use, typing, stepping and picking move the child's current
 * row and carry its text to the parent's editor. Rows are counted from 1 here, but `currentRow`
 * from 0. Many calls raise events that can end an instance, so liveness is checked again after
 * them.
 */
#include "engine/control/drop_down_service.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/keyword_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/drop_down_search.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_value.h"
#include "engine/data/row.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/hit_test.h"
#include "engine/paint/objects/column_painter.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace eo = edit_options;
using platform::Hwnd;

// Destroying the window can already end the instance, so the child is looked up again before it is
// destroyed itself. A child that ended earlier is left alone.
void RPDropDownChildRelease::operator()(RPInstance* child) const noexcept {
  if (child == nullptr || !IsLiveInstance(child)) return;
  const Hwnd window = child->window;
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
  if (IsLiveInstance(child)) rpDestroyInstance(*child);
}

namespace {

constexpr std::uint32_t kChildWindowBits = 0x12;  // the drop-down child style and live thumb tracking
// Bounds the walk up the parents, so that a chain closing on itself still ends.
constexpr int kDepthLimit = 64;                   // drop-down parents above a child, at most

// Null for a null object, another kind of object or a column without its part, so callers need one
// test only.
RPColumnPart* PartOf(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

const RPColumnDdrpRecord* DdrpOf(RPObjectRecord& column) {
  const RPColumnPart* part = PartOf(&column);
  return part != nullptr ? part->styleRecord.ddrp.get() : nullptr;
}

// Points into the instance's own records, not to a copy. A negative index on the column means that
// no record has been made for it yet.
RPEditRecord* RecordOf(RPInstance& instance, RPObjectRecord& column) {
  const RPColumnPart* part = PartOf(&column);
  if (part == nullptr || part->editRecord < 0 ||
      static_cast<std::size_t>(part->editRecord) >= instance.editRecords.size())
    return nullptr;
  return &instance.editRecords[static_cast<std::size_t>(part->editRecord)];
}

// Answers a child only when it is live and has a table with a primary buffer. Callers rely on this
// and read `child->table->primary` without a test of their own.
RPInstance* ChildOf(RPInstance& instance, RPObjectRecord& column) {
  RPEditRecord* record = RecordOf(instance, column);
  RPInstance* child = record != nullptr ? record->dropDownChild.get() : nullptr;
  return child != nullptr && IsLiveInstance(child) && child->table && child->table->primary ? child : nullptr;
}

// The child's column named by the sub-record for `which` (0 data, 1 display); 0 when there is none.
int ChildColumn(RPInstance& child, const RPColumnDdrpRecord& ddrp, int which) {
  const std::optional<std::u16string>& name = which == 0 ? ddrp.dataColumn : ddrp.displayColumn;
  return name ? rpTableColumnByName(*child.table, *name) : 0;
}

// The text of a child item (row from 1); nothing for a null item or one that cannot be read.
std::optional<std::u16string> ChildText(RPInstance& child, std::int32_t row, int column) {
  std::u16string text;
  if (column < 1 || tblGetItemText(*child.table, 0, row, column, text, false) < 0) return std::nullopt;
  return text;
}

// Whether `name` is the instance's own drop-down name or that of a drop-down parent above it.
bool IsOwnDropDownName(const RPInstance& instance, std::u16string_view name) {
  const RPInstance* at = &instance;
  for (int depth = 0; at != nullptr && depth < kDepthLimit; ++depth, at = at->dropDownParent) {
    if (!at->dropDownName.empty() && runtime::shCompareKeyword(at->dropDownName, name) == 0) return true;
  }
  return false;
}

// Filtered-out rows count too: a child whose filter hides every row has been filled and is not
// retrieved again.
bool HasRows(const RPInstance& child) {
  const RPTableRecord& table = *child.table;
  return (table.primary && table.primary->RowCount() > 0) || (table.filter && table.filter->RowCount() > 0);
}

// Called for each column object. A column that already has a record is passed over, so running the
// walk twice makes no second record.
int MakeDropDownRecord(RPRecordpane& presentation, RPGob& gob, void* /*argument*/) {
  RPObjectRecord* object = gob.Record();
  RPColumnPart* part = PartOf(object);
  if (part != nullptr && part->editRecord < 0 && (part->editStyle & eo::kStyleMask) == eo::kDdrp) {
    presentation.CreateEditControl(*object, false);
  }
  return 0;
}

}  // namespace

RPInstance& RPDropDownService::Instance() const {
  return owner_.Instance();
}

// Does nothing when the record already has a child, so repeated calls are harmless. Every early
// return before the child is stored leaves the record without one, and a later call may try again.
void RPDropDownService::LoadChild(RPObjectRecord& column, RPEditRecord& record) {
  RPInstance& parent = Instance();
  const RPColumnDdrpRecord* ddrp = DdrpOf(column);
  if (ddrp == nullptr || !ddrp->name || ddrp->name->empty() || record.dropDownChild) return;
  // Without this a definition that names itself would load children without end. If "b" was loaded
  // under "a", a column in "b" naming either "a" or "b" gets no child.
  if (IsOwnDropDownName(parent, *ddrp->name)) return;
  // The report file the object came from is asked first, then the object libraries.
  std::unique_ptr<RPInstance> loaded = owner_.LoadDropDownDefinition(*ddrp->name);
  if (loaded == nullptr) return;
  // The name and the parent link are what the check above walks when the child's own columns load
  // their children, so both are set before the instance is adopted.
  loaded->dropDownName = *ddrp->name;
  loaded->dropDownParent = &parent;
  RPInstance* child = ResolveInstance(AdoptInstance(std::move(loaded)));
  if (child == nullptr) return;
  // From here the record owns the child, and resetting the pointer destroys it.
  record.dropDownChild.reset(child);
  record.percentWidth = static_cast<std::int16_t>(ddrp->percentWidth);
  const RPEditorWindowStyle style = rpEditorWindowStyle(record.flags, column.flags.Has(ObjectFlag::RightToLeft), 0);
  // A parent without a window has nothing to put a child window in. The child is set up
  // window-less, and the record gets no companion.
  if (!parent.window) {
    child->style.AssignBits(style.companionStyle | kChildWindowBits |
                            static_cast<std::uint32_t>(InstanceStyle::Windowless));
    rpSetUpWindowless(*child);
    return;
  }
  const Hwnd window =
      platform::CreateWindowEx(style.companionExStyle, kControlClass, u"", style.companionStyle | kChildWindowBits, 0,
                               0, 0, 0, parent.window, 0, reinterpret_cast<platform::LParam>(child));
  if (!window) {
    // The reset destroys the adopted child, so that no child stays behind without the window it
    // was meant to have.
    record.dropDownChild.reset();
    return;
  }
  // The child's events go to the control window that the property names.
  platform::SetProp(window, EngineState().propertyAtom, static_cast<std::intptr_t>(parent.window.ToParam()));
  record.companion = window;
}

// Fills the auto-retrieve children of one column, or of all columns when `column` is null. Without
// a transaction or a table, or in query mode, nothing is retrieved.
void RPDropDownService::ShareDropDownConnection(RPObjectRecord* column, RPTransaction* transaction) {
  RPInstance& parent = Instance();
  if (transaction == nullptr || parent.state.Has(State::QueryMode) || !parent.table) return;
  if (column == nullptr) {
    // Every drop-down child column gets its record, and with it its child, before the children retrieve.
    owner_.ForEachGobOfKind(&MakeDropDownRecord, nullptr, static_cast<int>(ObjectKind::Column));
  }
  // The children are collected before the first retrieve, because its events could change the edit
  // records while they were being walked.
  std::vector<RPInstance*> children;
  const auto consider = [&](RPEditRecord& record) {
    if (eo::Style(record.flags) != eo::kDdrp || (record.flags & eo::kDdrpAutoRetrieve) == 0) return;
    RPInstance* child = record.dropDownChild.get();
    // A child that already holds rows is left out, so its data is not replaced.
    if (child != nullptr && IsLiveInstance(child) && child->table && child->presentation && !HasRows(*child)) {
      children.push_back(child);
    }
  };
  if (column != nullptr) {
    if (RPEditRecord* record = RecordOf(parent, *column)) consider(*record);
  } else {
    for (RPEditRecord& record : parent.editRecords) consider(record);
  }
  for (RPInstance* child : children) {
    // A retrieve raises events: the child is checked again before each use.
    InstanceEntry entry(child);
    // An earlier child's retrieve may have ended this one, so the pointer is tested before
    // anything is read through it.
    if (!entry.Live() || !child->table || !child->presentation) continue;
    RPTableRecord& table = *child->table;
    // A child whose retrieve fails has told its host (the database error event) and shows no rows.
    if (table.hostTransaction != nullptr) {
      (void)child->presentation->Retrieve(true, nullptr);
    } else {
      // The child borrows the transaction for this one retrieve. `ResetTrans` follows only in this
      // branch, so a child that came with a transaction of its own is not reset.
      table.hostTransaction = transaction;
      (void)child->presentation->Retrieve(true, nullptr);
      if (entry.Live() && child->presentation) child->presentation->ResetTrans();
    }
  }
}

namespace {

// Whether the two tables hold the same columns, so that rows can go from one to the other.
bool SameColumns(const RPTableRecord& a, const RPTableRecord& b) {
  // Position, type, size and name must all agree; the same columns in another order do not count
  // as the same. Entry 0 is not compared: with a count of 4, columns 1 to 3 are.
  if (a.ColumnCount() != b.ColumnCount()) return false;
  for (int c = 1; c < a.ColumnCount(); ++c) {
    const RPColumnDef& x = a.columns[static_cast<std::size_t>(c)];
    const RPColumnDef& y = b.columns[static_cast<std::size_t>(c)];
    if (x.type != y.type || x.size != y.size || x.name != y.name) return false;
  }
  return true;
}

// Buffer 0 is the primary, 1 the deleted and any other number the filter buffer. A buffer that
// does not exist counts as empty.
std::int32_t RowsOf(const RPTableRecord& table, int buffer) {
  const RPDataBuffer* rows = buffer == 0   ? table.primary.get()
                             : buffer == 1 ? static_cast<const RPDataBuffer*>(table.deleted.get())
                                           : static_cast<const RPDataBuffer*>(table.filter.get());
  return rows != nullptr ? rows->RowCount() : 0;
}

}  // namespace

// Hands the state of a replaced child to its successor: the transaction, then the shared data or
// the filter and rows, then the named computed fields. `live` is asked again between the steps
// because each of them may end either instance or take away its table.
void RPDropDownService::CarryOverChild(RPInstance& old, RPInstance& fresh) {
  InstanceEntry oldEntry(&old);
  InstanceEntry freshEntry(&fresh);
  auto live = [&] {
    return oldEntry.Live() && freshEntry.Live() && old.presentation && fresh.presentation && old.table && fresh.table;
  };
  if (!live()) return;
  if (old.table->hostTransaction != nullptr) fresh.table->hostTransaction = old.table->hostTransaction;
  // A child that shares another instance's data is joined to the same master; its rows are not
  // moved and its filter is not set here.
  if (old.table->shareMaster != nullptr) {
    if (IsLiveInstance(old.table->shareMaster) && old.table->shareMaster->presentation)
      old.table->shareMaster->presentation->ShareData(fresh);
  } else {
    // The filter is applied before the old rows arrive. They then go buffer to buffer, so rows the
    // old child had filtered out land in the new filter buffer directly.
    if (old.table->filter && old.table->filter->filter && !old.table->filter->filter->source.empty() &&
        fresh.presentation->SetFilter(old.table->filter->filter->source) == 0 && live()) {
      fresh.presentation->Filter();
    }
    if (live() && SameColumns(*old.table, *fresh.table)) {
      // Each buffer goes into its counterpart, in the order primary, filter, deleted. One that
      // already has rows in the new child is left as it is, so nothing is doubled.
      for (const int buffer : {0, 2, 1}) {
        if (!live()) return;
        const std::int32_t rows = RowsOf(*old.table, buffer);
        if (rows > 0 && RowsOf(*fresh.table, buffer) == 0)
          old.presentation->RowsMove(1, rows, buffer, &fresh, 1, buffer, 1);
      }
      // Runs after the last move, so that it covers all the rows that were carried over.
      if (live()) fresh.presentation->ClearOriginalValues();
    }
  }
  if (!live()) return;
  // The computed fields the old child had named, under their numbers in the new one.
  for (RPObjectRecord* field : old.computedFields) {
    if (field != nullptr && !field->name.empty()) fresh.presentation->GetColumnNumber(field->name.c_str());
  }
}

// Answers the child row, from 1, whose data (`which` 0) or display column holds the value, or 0
// for none. A computed field is searched by expression, a data column through the index when there
// is one, and anything else by a scan.
std::int32_t RPDropDownService::FindRowByValue(RPObjectRecord& column, std::u16string_view value, int which) {
  RPInstance* child = ChildOf(Instance(), column);
  const RPColumnDdrpRecord* ddrp = DdrpOf(column);
  if (child == nullptr || ddrp == nullptr || child->presentation == nullptr) return 0;
  const std::optional<std::u16string>& name = which == 0 ? ddrp->dataColumn : ddrp->displayColumn;
  if (!name || name->empty()) return 0;
  RPTableRecord& table = *child->table;
  // A column of the child's table, else one of its computed fields.
  int childColumn = rpTableColumnByName(table, *name);
  if (childColumn < 1) childColumn = child->presentation->GetColumnNumber(name->c_str());
  if (childColumn < 1) return 0;
  const int typeCode = rpItemType(table, childColumn);
  if (typeCode < 1 || typeCode > 13) return 0;
  // The value is first turned into the key for the column's type. A value that gives no key cannot
  // match, so the answer is 0.
  const std::optional<std::u16string> found = rpDropDownKey(table, childColumn, typeCode, value);
  if (!found) return 0;
  const std::u16string& key = *found;
  if (childColumn >= kFirstComputedFieldId) {
    // A computed field has no items to index: the child's find evaluates it row by row.
    const std::u16string expression = rpDropDownValueExpression(*name, static_cast<ColumnType>(typeCode), key);
    // Find can answer a negative number for a failure; callers see that as 0, the same as no
    // match.
    const int row = child->presentation->Find(expression.c_str(), 0, 0x7FFFFFFF);
    return row > 0 ? row : 0;
  }
  // The index serves data lookups only. It counts rows from 0, so its answer 4 becomes row 5, and
  // a negative answer becomes 0.
  if (which == 0 && ddrp->childIndex) {
    const std::int32_t row = ddrp->childIndex->Find(*child, childColumn, key);
    return row >= 0 ? row + 1 : 0;
  }
  const std::int32_t rows = table.primary->RowCount();
  for (std::int32_t row = 1; row <= rows; ++row) {
    // A null or unreadable item compares as empty text, so an empty key finds the first such row.
    // Among duplicates the lowest row wins.
    if (ChildText(*child, row, childColumn).value_or(u"") == key) return row;
  }
  return 0;
}

// An empty answer has two meanings that `isNull` tells apart: true for a null data item, false for
// a missing child, a row out of range or an item that cannot be read.
std::optional<std::u16string> RPDropDownService::GetDropDownItem(RPObjectRecord& column, std::int32_t row,
                                                                 bool& isNull) {
  isNull = false;
  RPInstance* child = ChildOf(Instance(), column);
  const RPColumnDdrpRecord* ddrp = DdrpOf(column);
  if (child == nullptr || ddrp == nullptr || row < 1 || row > child->table->primary->RowCount()) return std::nullopt;
  const int dataColumn = ChildColumn(*child, *ddrp, 0);
  if (dataColumn < 1) return std::nullopt;
  std::u16string text;
  const int result = tblGetItemText(*child->table, 0, row, dataColumn, text, false);
  if (result < 0) {
    isNull = result == -6;  // a null item
    return std::nullopt;
  }
  return text;
}

// Text that matches no display value comes back unchanged. If row 3 shows "Paris" with data "75",
// "Paris" gives "75" while "Pari" stays "Pari". Only a matching row whose data item is null gives
// an empty answer.
std::optional<std::u16string> RPDropDownService::DropDownDisplayToData(RPObjectRecord& column,
                                                                       const std::u16string& text) {
  if (ChildOf(Instance(), column) == nullptr) return text;
  const std::int32_t row = FindRowByValue(column, text, 1);
  if (row < 1) return text;
  bool isNull = false;
  std::optional<std::u16string> data = GetDropDownItem(column, row, isNull);
  if (!data && isNull) return std::nullopt;
  return data ? data : text;
}

// Answers the child only when `child` is the window of the current column's drop-down. A result
// also proves that the table exists and that `currentEntry` is in range, and callers index
// `tabOrder` on the strength of that.
RPInstance* RPDropDownService::CurrentChild(Hwnd child) const {
  RPInstance& instance = Instance();
  if (!instance.table || instance.table->currentEntry >= instance.table->tabOrder.size()) return nullptr;
  RPObjectRecord* column = instance.table->tabOrder[instance.table->currentEntry];
  RPEditRecord* record = column != nullptr ? RecordOf(instance, *column) : nullptr;
  if (record == nullptr || eo::Style(record->flags) != eo::kDdrp) return nullptr;
  RPInstance* found = ChildOf(instance, *column);
  if (found == nullptr || found->window != child) return nullptr;
  return found;
}

namespace {

// The display column of the current column's child and whether it holds text; 0 when it cannot be searched.
int SearchColumn(RPInstance& parent, RPInstance& child, bool& stringColumn) {
  // Call this only after `CurrentChild` has answered a child, since the entry is used here without
  // a range check.
  RPObjectRecord* column = parent.table->tabOrder[parent.table->currentEntry];
  const RPColumnDdrpRecord* ddrp = DdrpOf(*column);
  const int display = ddrp != nullptr ? ChildColumn(child, *ddrp, 1) : 0;
  if (display < 1) return 0;
  const ColumnType type = child.table->columns[static_cast<std::size_t>(display)].type;
  stringColumn = IsTextType(type);
  return stringColumn || IsNumericType(type) || IsDateTimeType(type) ? display : 0;
}

// The child row (from 1) from `start` to `end` for which the expression holds; 0 none.
std::int32_t FindIn(RPInstance& child, const std::u16string& expression, std::int32_t start, std::int32_t end) {
  // An empty range is no error: the second half of a wrapped search can run from 1 to 0.
  if (!child.presentation || start > end) return 0;
  const int found = child.presentation->Find(expression.c_str(), start, end);
  return found > 0 ? found : 0;
}

// Makes child row `row` (from 1) the only selected one, current and in view.
void ShowChildRow(RPInstance& child, std::int32_t row) {
  // Selecting and changing rows can raise events, so the child is tested again before its table
  // and before its window is used.
  InstanceEntry entry(&child);
  if (!child.presentation) return;
  child.presentation->SelectRow(0, false, false);
  child.presentation->SelectRow(row, true, true);
  if (!entry.Live() || !child.table) return;
  // Row 5 is `currentRow` 4. When it is current already, no row change is made.
  if (child.table->currentRow != row - 1) child.presentation->ChangeCurrentRow(row - 1, child.table->currentRow, false);
  if (entry.Live() && child.window) RPScrollService(child).ScrollToRow(row);
}

}  // namespace

// Answers the text to show for a data value and moves the child to its row. A value without a row
// is shown as it is, with the selection cleared and the list back at its top.
std::u16string RPDropDownService::ShowDataValue(RPObjectRecord& column, const std::u16string& text) {
  RPInstance& parent = Instance();
  parent.state.Clear(State::DropDownOpenedByKey);
  RPInstance* child = ChildOf(parent, column);
  const RPColumnDdrpRecord* ddrp = DdrpOf(column);
  if (child == nullptr || ddrp == nullptr) return text;
  const std::int32_t row = FindRowByValue(column, text, 0);
  InstanceEntry entry(child);
  if (row < 1) {
    if (child->presentation) child->presentation->SelectRow(0, false, true);
    if (entry.Live() && child->window && child->table->primary->RowCount() > 0) RPScrollService(*child).ScrollToRow(1);
    return text;
  }
  // Read before the child is moved, because showing the row may end the child.
  const std::u16string shown = ChildText(*child, row, ChildColumn(*child, *ddrp, 1)).value_or(u"");
  ShowChildRow(*child, row);
  return shown;
}

// Moves to the next child row that matches the typed characters and puts its display text in the
// editor. Answers 1 when a row was found and shown, otherwise 0.
int RPDropDownService::DropDownTypeAhead(Hwnd window, std::u16string_view typed) {
  RPInstance& parent = Instance();
  RPInstance* child = CurrentChild(window);
  if (child == nullptr || typed.empty()) return 0;
  const std::int32_t rows = child->table->primary->RowCount();
  bool stringColumn = true;
  const int display = rows > 0 ? SearchColumn(parent, *child, stringColumn) : 0;
  if (display < 1) return 0;
  const std::u16string expression =
      rpDropDownTypeAheadExpression(child->table->columns[static_cast<std::size_t>(display)].name, stringColumn, typed);
  // With no current row (-1) this is 0, which counts as not selected; the search then starts at
  // row 1.
  std::int32_t start = child->table->currentRow + 1;
  const bool selected =
      start >= 1 && start <= rows && child->table->primary->View(start - 1, 0).flags.Has(RowViewFlag::Selected);
  // Searching on from the next row lets a repeated key step through the matches. With 10 rows and
  // `currentRow` 3 selected, `start` goes from 4 to 5, so rows 5 to 10 are searched and then 1 to
  // 4. From the last row `start` becomes 11 and falls back to 1.
  if (typed.size() > 1 || selected) ++start;
  if (start > rows || start < 1) start = 1;
  std::int32_t found = FindIn(*child, expression, start, rows);
  if (found == 0) found = FindIn(*child, expression, 1, start - 1);
  if (found == 0) return 0;
  ShowChildRow(*child, found);
  if (!IsLiveInstance(child) || !IsLiveInstance(&parent)) return 0;
  if (platform::IsWindow(parent.edit.currentEditor)) {
    // The flag is held for this one call and marks the new text as set by the engine.
    ScopedFlag setting(parent.state, State::SettingEditText);
    platform::SetWindowText(parent.edit.currentEditor, ChildText(*child, found, display).value_or(u""));
  }
  return 1;
}

// Always searches from the first row and moves nothing, unlike the type-ahead; the caller decides
// what to do with the row.
std::int32_t RPDropDownService::DropDownFindPrefixRow(Hwnd window, std::u16string_view text) {
  RPInstance& parent = Instance();
  RPInstance* child = CurrentChild(window);
  if (child == nullptr) return 0;
  const std::int32_t rows = child->table->primary->RowCount();
  bool stringColumn = true;
  const int display = rows > 0 ? SearchColumn(parent, *child, stringColumn) : 0;
  if (display < 1) return 0;
  // The typed text stays a pattern ("." any character), escaped so that it cannot leave its literal.
  const std::u16string expression =
      rpDropDownPrefixExpression(child->table->columns[static_cast<std::size_t>(display)].name, stringColumn, text);
  return FindIn(*child, expression, 1, rows);
}

// Follows the user's typing in the list without touching the editor's text, which would overwrite
// what is being typed. The child's own window is passed to `CurrentChild` so that its checks on
// the column's style apply here too.
void RPDropDownService::OnEditorTextChanged() {
  RPInstance& parent = Instance();
  RPObjectRecord* column = parent.table && parent.table->currentEntry < parent.table->tabOrder.size()
                               ? parent.table->tabOrder[parent.table->currentEntry]
                               : nullptr;
  RPInstance* found = column != nullptr ? ChildOf(parent, *column) : nullptr;
  RPInstance* child = found != nullptr ? CurrentChild(found->window) : nullptr;
  if (child == nullptr || !platform::IsWindow(parent.edit.currentEditor)) return;
  const std::u16string typed = platform::GetWindowText(parent.edit.currentEditor);
  // Empty text is not searched for. It gives 0, which clears the selection below.
  const std::int32_t row = typed.empty() ? 0 : DropDownFindPrefixRow(child->window, typed);
  InstanceEntry entry(child);
  if (row > 0) {
    ShowChildRow(*child, row);
  } else if (child->presentation) {
    child->presentation->SelectRow(0, false, true);
  }
}

// Takes the child's current row as the choice: its display text goes to the editor at once, its
// data value to the cell afterwards.
void RPDropDownService::OnChildPicked(Hwnd window) {
  RPInstance& parent = Instance();
  RPInstance* child = CurrentChild(window);
  if (child == nullptr) return;
  const std::int32_t row = child->table->currentRow + 1;
  // A child without a current row gives row 0 and nothing is picked.
  if (row < 1 || row > child->table->primary->RowCount()) return;
  RPObjectRecord* column = parent.table->tabOrder[parent.table->currentEntry];
  const RPColumnDdrpRecord* ddrp = DdrpOf(*column);
  const std::u16string shown = ChildText(*child, row, ChildColumn(*child, *ddrp, 1)).value_or(u"");
  if (platform::IsWindow(parent.edit.currentEditor)) {
    ScopedFlag setting(parent.state, State::SettingEditText);
    platform::SetWindowText(parent.edit.currentEditor, shown);
  } else if (RPEditRecord* record = RecordOf(parent, *column)) {
    // With no editor window to hold the text, the record keeps it.
    record->pendingText = shown;
  }
  parent.state.Set(State::EditTextModified);
  parent.hasPendingEditText = false;
  // The cell takes the row's data value once the child's own message has ended.
  if (parent.window) {
    // The row travels with the message, so the accept uses the row picked now even if the child's
    // current row changes before the message is handled.
    platform::PostMessage(parent.window, RPM_ACCEPTTEXT, static_cast<platform::WParam>(row), 0);
  } else if (owner_.Table() != nullptr) {
    // As with the posted message, nothing waits for the answer: a refused value stays in the editor, and the
    // item error report has told the user.
    static_cast<void>(owner_.Table()->AcceptText(std::nullopt, row));
  }
}

// Moves the selection one row and answers the new row, or 0 when it did not move. A current row
// that is not selected is selected first without stepping, and a child with no current row starts
// at row 1.
std::int32_t RPDropDownService::StepChildSelection(Hwnd window, bool down) {
  RPInstance* child = CurrentChild(window);
  if (child == nullptr || !child->presentation) return 0;
  const std::int32_t rows = child->table->primary->RowCount();
  const std::int32_t current = child->table->currentRow + 1;
  std::int32_t target = std::max(current, 1);
  if (current >= 1 && child->presentation->IsRowSelected(current) == 1) {
    // With 5 rows, up from a selected row 1 gives 0 and stops here, while up from row 5 takes the
    // last branch and gives 4.
    if (target < rows) {
      target += down ? 1 : -1;
      if (target < 1) return 0;
    } else if (down) {
      // More rows are fetched at the last one, but this step still answers 0; the next step down
      // can enter them.
      if (child->table->flags.Has(TableFlag::RetrieveAsNeeded)) rpRetrieveFetchMore(*child, false);
      return 0;
    } else {
      target -= 1;
    }
  }
  // Also covers an empty child, where target 1 is above 0 rows, and a step up from the only row.
  if (target < 1 || target > rows) return 0;
  ShowChildRow(*child, target);
  return IsLiveInstance(child) ? target : 0;
}

// Ends a mouse choice in the child window: the row changes first, then the host is told, and the
// window is hidden last. Each step runs only while the child is still live.
void rpDropDownChildReleased(RPInstance& child, int x, int y) {
  if (!child.style.Has(InstanceStyle::DropDownChild) || !child.table || !child.presentation) return;
  InstanceEntry entry(&child);
  // The row under the release becomes the child's current row.
  const std::int32_t row = rpRowFromPoint(child, x, y);
  const std::int32_t current = child.table->currentRow;
  // Rows count from 0 here. If the changing event refuses, the old row stays current, but the list
  // is still closed below.
  if (row >= 0 && row < child.table->primary->RowCount() && row != current &&
      FireRowFocusChanging(child, row, current) && entry.Live() && child.presentation) {
    child.presentation->ChangeCurrentRow(row, current, true);
  }
  if (!entry.Live()) return;
  NotifyHost(child, HostEvent::ScrollEnded);
  if (entry.Live() && platform::IsWindow(child.window)) platform::ShowWindow(child.window, platform::SW_HIDE);
}

// ---- the presentation object's forwarders ----

void RPRecordpane::ShareDropDownConnection(RPObjectRecord* column, RPTransaction* transaction) {
  // The service is built for this one call, as in the forwarders below. What must last between
  // calls belongs in the edit records or the instance, not in the service.
  RPDropDownService(*this).ShareDropDownConnection(column, transaction);
}

// Drops the null flag, so a null item and a missing one look the same to callers.
std::optional<std::u16string> RPRecordpane::GetDropDownItem(RPObjectRecord& column, std::int32_t row) {
  bool isNull = false;
  return RPDropDownService(*this).GetDropDownItem(column, row, isNull);
}

std::optional<std::u16string> RPRecordpane::DropDownDisplayToData(RPObjectRecord& column, const std::u16string& text) {
  return RPDropDownService(*this).DropDownDisplayToData(column, text);
}

// Uses the column painter's own text function and does not search the child here. An object that
// is not a column gives empty text.
std::u16string RPRecordpane::LookupDisplayText(std::int32_t row, RPObjectRecord& column) {
  RPColumnPart* part = PartOf(&column);
  return part != nullptr ? rpColumnDisplayText(instance_, *part, row).text : std::u16string();
}

std::int32_t RPRecordpane::DropDownFindDataRow(RPObjectRecord& column, std::u16string_view value, int which) {
  return RPDropDownService(*this).FindRowByValue(column, value, which);
}

}  // namespace rp
