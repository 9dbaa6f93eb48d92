// The table operations of the presentation object behind the exported functions.

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/host_database.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/table.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr int kBadArgument = -5;
constexpr int kBadRow = -1;
constexpr int kNoCurrentItem = -3;
constexpr int kNoText = -6;
constexpr int kBadColumn = -2;
constexpr int kNoCodeTable = -4;
constexpr int kEntryOutOfRange = -15;
constexpr int kNoTransaction = -3;
constexpr int kTransactionError = -7;
constexpr int kDoesNotCompile = -7;
constexpr std::int16_t kReportRequest = 34;  // the request code of a rule compiled for the host

// Copies at most `length` characters; a shorter text gets a terminator.
int CopyOut(std::u16string_view text, char16_t* buffer, int length) {
  if (buffer == nullptr || length < 0) {
    return kBadArgument;
  }
  const std::size_t room = static_cast<std::size_t>(length);
  const std::size_t count = std::min(text.size(), room);
  std::copy_n(text.data(), count, buffer);
  if (count < room) {
    buffer[count] = u'\0';
  }
  return 0;
}

int Length(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, INT32_MAX));
}

std::u16string* SettingOf(RPTableRecord* table, ConnectionSetting setting) {
  if (table == nullptr || (table->sourceKind != SourceKind::Sql && table->sourceKind != SourceKind::Procedure)) {
    return nullptr;
  }
  RPConnectionSettings& c = table->connection;
  switch (setting) {
    case ConnectionSetting::Dbms:
      return &c.dbms;
    case ConnectionSetting::LogId:
      return &c.logId;
    case ConnectionSetting::LogPassword:
      return &c.logPassword;
    case ConnectionSetting::Server:
      return &c.server;
    case ConnectionSetting::Database:
      return &c.database;
    case ConnectionSetting::UserId:
      return &c.userId;
    case ConnectionSetting::DatabasePassword:
      return &c.databasePassword;
    case ConnectionSetting::DbParameter:
      return &c.dbParameter;
  }
  return nullptr;
}

RPColumnDef* ColumnOf(RPInstance& instance, int column) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || column < 1 || column >= table->ColumnCount()) {
    return nullptr;
  }
  return &table->columns[static_cast<std::size_t>(column)];
}

// The column's code table as the host's doors see it: one that the values text gives is built first; null when
// the column has none.
const RPCodeTable* KnownCodeTable(RPInstance& instance, int column, const RPColumnDef& def) {
  return def.values.empty() ? def.codeTable.get() : rpColumnCodeTable(instance, column);
}

// The code-table entry as "display<TAB>value", or a code.
int CodeTableText(RPInstance& instance, int column, int entry, std::u16string& text) {
  if (instance.presentationStyle == PresentationStyle::RichText) return kBadArgument;
  const RPColumnDef* def = ColumnOf(instance, column);
  if (def == nullptr) return kBadColumn;
  const RPCodeTable* codes = KnownCodeTable(instance, column, *def);
  if (codes == nullptr || codes->entries.empty()) return kNoCodeTable;
  const auto& entries = codes->entries;
  if (entry < 1 || static_cast<std::size_t>(entry) > entries.size()) return kEntryOutOfRange;
  const RPCodeTableEntry& e = entries[static_cast<std::size_t>(entry) - 1];
  if (e.display.empty() && !e.hasValue) {
    text.clear();
    return 0;
  }
  text = e.display;
  text += u'\t';
  text += e.hasValue ? e.value : e.display;
  return 0;
}

// The column part of the column object bound to a column, or null.
const RPColumnPart* ColumnPartOf(const RPColumnDef& def) {
  if (def.columnObject == nullptr || def.columnObject->kind != ObjectKind::Column) return nullptr;
  return dynamic_cast<const RPColumnPart*>(def.columnObject->part.get());
}

bool IsNestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance);
}

std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

// The current item's refusals shared by the current row, column and text: a nested child, no rows, no objects in
// tab order.
bool HasCurrentRowState(const RPInstance& instance) {
  return !IsNestedChild(instance) && PrimaryRows(instance) > 0 && !instance.table->tabOrder.empty();
}

// The object at the current entry, or null without one.
const RPObjectRecord* CurrentObject(const RPTableRecord& table) {
  if (table.currentEntry == 65535 || table.currentEntry >= table.tabOrder.size()) return nullptr;
  return table.tabOrder[table.currentEntry];
}

}  // namespace

int RPRecordpane::GetConnectionSetting(ConnectionSetting setting, char16_t* buffer, int length) const {
  const std::u16string* value = SettingOf(instance_.table.get(), setting);
  return value == nullptr ? kBadArgument : CopyOut(*value, buffer, length);
}

int RPRecordpane::GetConnectionSettingLength(ConnectionSetting setting) const {
  const std::u16string* value = SettingOf(instance_.table.get(), setting);
  return value == nullptr ? kBadArgument : Length(value->size());
}

int RPRecordpane::SetConnectionSetting(ConnectionSetting setting, std::u16string_view text) {
  std::u16string* value = SettingOf(instance_.table.get(), setting);
  if (value == nullptr) return kBadArgument;
  value->assign(text);
  return 0;
}

int RPRecordpane::GetDBError(char16_t* buffer, int length) const {
  if (!instance_.table) return kBadArgument;
  const int copied = CopyOut(instance_.table->lastDbErrorText, buffer, length);
  return copied != 0 ? copied : instance_.table->lastDbErrorCode;
}

int RPRecordpane::GetDBErrorLength() const {
  return instance_.table ? Length(instance_.table->lastDbErrorText.size()) : 0;
}

int RPRecordpane::DBCancel() {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr) return kNoTransaction;
  if (table->flags.Has(TableFlag::Retrieving) && Table() != nullptr && Table()->Driver() != nullptr) {
    Table()->Driver()->CloseCursor(instance_);
  }
  if (table->activeTransaction == nullptr) return kNoTransaction;
  // The database layer runs each statement to its end on the host's thread: the running fetch sees the request
  // between two rows (after the host's event) and ends there, and a nested child's fetch sees its parent's.
  table->flags.Set(TableFlag::CancelRequested);
  const RPTransaction& transaction = *table->activeTransaction;
  return transaction.db != nullptr && transaction.db->ErrorCode() != 0 ? kTransactionError : 1;
}

void RPRecordpane::ResetTrans() {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr) return;
  if (table->flags.Has(TableFlag::Retrieving) || table->flags.Has(TableFlag::RetrievingMore)) {
    DBCancel();
  }
  table->hostTransaction = nullptr;
  table->activeTransaction = nullptr;
}

int RPRecordpane::GetColumnNumber(const char16_t* name) {
  if (name == nullptr) return kBadArgument;
  const RPExprContext& context = instance_.exprContext ? *instance_.exprContext : rpBuildExprContext(instance_);
  std::u16string_view text(name);
  text = text.substr(0, 391);
  text = text.substr(0, text.find(u'\t'));
  const std::u16string lower = runtime::shLowerExprName(text);
  if (const int column = context.FindColumn(lower); column != 0) {
    return column;
  }
  if (instance_.exprObjectNames != nullptr) {
    if (const int column = instance_.exprObjectNames->ColumnOfObject(lower); column != 0) {
      return column;
    }
  }
  RPObjectRecord* record = LookupRecord(lower);
  if (record == nullptr || record->kind != ObjectKind::Compute) return 0;
  const auto* part = dynamic_cast<const RPComputePart*>(record->part.get());
  if (part == nullptr || part->sequence < 1001) return 0;
  const auto slot = static_cast<std::size_t>(part->sequence - 1001);
  if (instance_.computedFields.size() <= slot) instance_.computedFields.resize(slot + 1, nullptr);
  instance_.computedFields[slot] = record;
  return part->sequence;
}

int RPRecordpane::Find(const char16_t* expression, int start, int end) {
  RPTableRecord* table = instance_.table.get();
  if (expression == nullptr || table == nullptr) return kBadArgument;
  const std::u16string_view text(expression);
  if (!table->findExpression || table->findExpression->source != text) {
    AttrRef compiled = rpCompileExprReport(instance_, text, kReportRequest, false);
    if (!compiled) return kBadArgument;
    table->findExpression = std::move(compiled);
  }
  const std::int32_t count = PrimaryRows(instance_);
  if (count == 0 || (start > count && end > count)) return 0;
  const std::int32_t from = std::clamp(start, 1, count) - 1;
  const std::int32_t to = std::clamp(end, 1, count) - 1;
  const std::int32_t step = from <= to ? 1 : -1;
  RPEvalContext context = rpEvalContextFor(instance_);
  const RPExprNode* node =
      table->findExpression->expression ? table->findExpression->expression.get() : table->findExpression.get();
  for (std::int32_t row = from;; row += step) {
    context.row = row;
    if (rpEvalBool(node, context) == 1) return row + 1;
    if (row == to) return 0;
  }
}

int RPRecordpane::GetColumnValidation(int column, char16_t* buffer, int length) const {
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  return CopyOut(def->validation ? std::u16string_view(def->validation->source) : std::u16string_view(), buffer,
                 length);
}

int RPRecordpane::GetColumnValidationLength(int column) const {
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  return def->validation ? Length(def->validation->source.size()) : 0;
}

int RPRecordpane::SetColumnValidation(int column, std::u16string_view rule) {
  if (instance_.state2.Has(State2::NestedChildInstance)) return kBadArgument;
  RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr || instance_.presentationStyle == PresentationStyle::Crosstab) return kBadColumn;
  if (rule.empty()) {
    def->validation.reset();
    return 0;
  }
  AttrRef compiled = rpCompileExprReport(instance_, rule, kReportRequest, false);
  if (!compiled) return kDoesNotCompile;
  def->validation = std::move(compiled);
  return 0;
}

int RPRecordpane::GetColumnValue(int column, char16_t* buffer, int length, int entry) const {
  std::u16string text;
  if (const int code = CodeTableText(instance_, column, entry, text); code != 0) return code;
  return CopyOut(text, buffer, length);
}

int RPRecordpane::GetColumnValueLength(int column, int entry) const {
  std::u16string text;
  if (const int code = CodeTableText(instance_, column, entry, text); code != 0) return code;
  return Length(text.size());
}

int RPRecordpane::HasCodeTable(int column, int& result) const {
  if (instance_.presentationStyle == PresentationStyle::RichText) return kBadArgument;
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  const RPCodeTable* codes = KnownCodeTable(instance_, column, *def);
  result = codes != nullptr && !codes->entries.empty() ? 1 : 0;
  return 0;
}

int RPRecordpane::FindGroupChange(int row, int level) const {
  const std::int32_t count = PrimaryRows(instance_);
  const int outermost = std::max(level, 1) - 1;
  for (std::int32_t r = std::max(row, 1) - 1; r < count; ++r) {
    const RPGroupBreak* record = rpGroupBreakOf(instance_, r);
    if (record != nullptr && record->firstGroup != kNoGroup && record->firstGroup <= outermost) return r + 1;
  }
  return 0;
}

int RPRecordpane::GetColumnFormat(int column, char16_t* buffer, int length) const {
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  const RPColumnPart* part = ColumnPartOf(*def);
  if (part == nullptr) return kNoCodeTable;
  if (buffer == nullptr || length <= 0) return kBadArgument;
  return CopyOut(part->format ? std::u16string_view(part->format->source) : std::u16string_view(), buffer, length);
}

int RPRecordpane::GetColumnFormatLength(int column) const {
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  const RPColumnPart* part = ColumnPartOf(*def);
  if (part == nullptr) return kNoCodeTable;
  return part->format ? Length(part->format->source.size()) : 0;
}

int RPRecordpane::GetColumnEditStyleCode(int column) const {
  const RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) return kBadColumn;
  const RPColumnPart* part = ColumnPartOf(*def);
  if (part == nullptr) return kNoCodeTable;
  return static_cast<int>(part->editStyle & 0xFFFF);
}

int RPRecordpane::GetCurrentRowCol(int& row, int& column) const {
  if (!HasCurrentRowState(instance_)) return kNoCurrentItem;
  const RPTableRecord& table = *instance_.table;
  const RPObjectRecord* current = CurrentObject(table);
  const auto* part = current != nullptr ? dynamic_cast<const RPColumnPart*>(current->part.get()) : nullptr;
  if (part == nullptr) {
    row = table.currentRow + 1;
    column = 0;
    return 0;
  }
  row = table.currentRow + part->rowInDetail + 1;
  column = part->column;
  return 0;
}

namespace {

// The editor that holds the current item's text: in the rich-text presentation the field editor of its window.
platform::Hwnd CurrentEditor(const RPInstance& instance) {
  if (instance.presentationStyle == PresentationStyle::RichText) {
    return instance.richText ? instance.richText->fieldEditor : platform::Hwnd();
  }
  return instance.edit.currentEditor;
}

}  // namespace

int RPRecordpane::GetCurrentText(char16_t* buffer, int length) const {
  if (!HasCurrentRowState(instance_) || CurrentObject(*instance_.table) == nullptr) return kNoCurrentItem;
  if (platform::IsWindow(CurrentEditor(instance_))) {
    return CopyOut(platform::GetWindowText(CurrentEditor(instance_)), buffer, length);
  }
  if (!instance_.hasPendingEditText) return kNoText;
  return CopyOut(instance_.pendingEditText, buffer, length);
}

int RPRecordpane::GetCurrentTextLength() const {
  if (!HasCurrentRowState(instance_) || CurrentObject(*instance_.table) == nullptr) return kNoCurrentItem;
  if (platform::IsWindow(CurrentEditor(instance_))) {
    return Length(platform::GetWindowText(CurrentEditor(instance_)).size());
  }
  if (!instance_.hasPendingEditText) return kNoText;
  return Length(instance_.pendingEditText.size());
}

int RPRecordpane::SetCurrentText(std::u16string_view text) {
  if (IsNestedChild(instance_) || instance_.presentationStyle == PresentationStyle::Crosstab) return kNoCurrentItem;
  if (!HasCurrentRowState(instance_) || CurrentObject(*instance_.table) == nullptr) return kNoCurrentItem;
  if (instance_.presentationStyle == PresentationStyle::RichText) {
    // The document's window types into its field editor when one is open; the text waits for the accept.
    if (platform::IsWindow(CurrentEditor(instance_))) platform::SetWindowText(CurrentEditor(instance_), text);
    instance_.pendingEditText.assign(text);
    instance_.hasPendingEditText = true;
    instance_.state.Set(State::EditTextModified);
    return 0;
  }
  // The text goes into the in-place editor as if typed; an editor without window keeps it in its record.
  SetEditText(std::u16string(text));
  instance_.pendingEditText.assign(text);
  instance_.hasPendingEditText = !platform::IsWindow(instance_.edit.currentEditor);
  instance_.state.Set(State::EditTextModified);
  return 0;
}

int RPRecordpane::GetNextModifiedRow(int start, int buffer) const {
  if (instance_.table == nullptr || start < 0 || rpInQueryMode(&instance_)) return kBadArgument;
  const RPDataBuffer* rows = rpBufferByNumber(*instance_.table, buffer);
  if (rows == nullptr) return buffer >= 0 && buffer <= 2 ? 0 : kBadArgument;
  for (std::int32_t r = start; r < rows->RowCount(); ++r) {
    if (rows->Row(r)->header.status.Has(RowStatus::Modified)) return r + 1;
  }
  return 0;
}

int RPRecordpane::GroupCalc() {
  if (instance_.presentationStyle == PresentationStyle::RichText) return kBadArgument;
  if (instance_.groups.empty()) return 0;
  rpRecomputeAggregatesDeferred(instance_);
  rpRecomputeAggregatesNow(instance_);
  rpRegroupNow(instance_);
  rpViewFollowsRows(&instance_, true);
  return 0;
}

int RPRecordpane::SelectRow(int row, bool select, bool redraw) {
  if (instance_.presentationStyle == PresentationStyle::RichText || IsNestedChild(instance_)) return kBadArgument;
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr || table->primary == nullptr) return row > 0 ? kBadRow : 0;
  RPDataBuffer& primary = *table->primary;
  const std::int32_t count = primary.RowCount();
  if (row < 0 || row > count) return kBadRow;
  if (select) table->flags.Set(TableFlag::RowSelected);
  const std::int32_t first = row == 0 ? 0 : row - 1;
  const std::int32_t end = row == 0 ? count : row;
  for (std::int32_t r = first; r < end; ++r) {
    RPRowView& view = primary.View(r, table->viewNumber);
    if (view.flags.Has(RowViewFlag::Selected) == select) continue;
    select ? view.flags.Set(RowViewFlag::Selected) : view.flags.Clear(RowViewFlag::Selected);
    if (platform::Rect rect; instance_.window && RowWindowRect(rect, r)) {
      platform::InvalidateRect(instance_.window, &rect, true);
    }
  }
  if (table->flags.Has(TableFlag::SelectionAggregates)) {
    rpRecomputeSelectionAggregates(instance_);
    // Every object may show a selection aggregate.
    InvalidateAllAttributes();
    if (instance_.window) platform::InvalidateRect(instance_.window, nullptr, true);
  }
  if (redraw && !instance_.state2.Has(State2::InRowFocusChanged) && instance_.window) {
    platform::UpdateWindow(instance_.window);
  }
  return 0;
}

void RPRecordpane::SetEventFlags(std::uint32_t first, std::uint32_t second) {
  instance_.events.firstMask = first;
  instance_.events.secondMask = second;
}

}  // namespace rp
