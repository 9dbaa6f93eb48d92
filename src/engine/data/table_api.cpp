// The table operations of the presentation object behind the exported functions.

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/table.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/text_case.h"

namespace rp {
namespace {

constexpr int kBadArgument = -5;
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

// The code-table entry as "display<TAB>value", or a code.
int CodeTableText(RPInstance& instance, int column, int entry, std::u16string& text) {
  if (instance.presentationStyle == PresentationStyle::RichText) return kBadArgument;
  const RPColumnDef* def = ColumnOf(instance, column);
  if (def == nullptr) return kBadColumn;
  if (!def->codeTable || def->codeTable->entries.empty()) return kNoCodeTable;
  const auto& entries = def->codeTable->entries;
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
  table->flags.Set(TableFlag::CancelRequested);
  // TODO: the statement on the active transaction is cancelled through the database layer (and the retrieval
  // status object marked) once it exists; until then the cancel cannot be confirmed.
  return kTransactionError;
}

int RPRecordpane::ResetTrans() {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr) return 0;
  if (table->flags.Has(TableFlag::Retrieving) || table->flags.Has(TableFlag::RetrievingMore)) {
    DBCancel();
  }
  table->hostTransaction = nullptr;
  table->activeTransaction = nullptr;
  return 0;
}

int RPRecordpane::GetColumnNumber(const char16_t* name) {
  if (name == nullptr) return kBadArgument;
  const RPExprContext& context = instance_.exprContext ? *instance_.exprContext : rpBuildExprContext(instance_);
  std::u16string_view text(name);
  text = text.substr(0, 391);
  text = text.substr(0, text.find(u'\t'));
  const std::u16string lower = rpLowerText(text);
  if (const int column = context.FindColumn(lower); column != 0) {
    return column;
  }
  if (instance_.exprObjectNames != nullptr) {
    if (const int column = instance_.exprObjectNames->ColumnOfObject(lower); column != 0) {
      return column;
    }
  }
  // TODO: a compute object answers its computed-field id (1001 on) once compute objects exist.
  return 0;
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
  const std::int32_t count = table->primary != nullptr ? table->primary->RowCount() : 0;
  if (count == 0 || (start > count && end > count)) return 0;
  const auto clamp = [&](int row) { return std::clamp<std::int32_t>(row - 1, 0, count - 1); };
  const std::int32_t last = clamp(end);
  const std::int32_t step = clamp(start) <= last ? 1 : -1;
  RPEvalContext context;
  context.instance = &instance_;
  context.table = table;
  for (context.row = clamp(start);; context.row += step) {
    if (rpEvalBool(table->findExpression.get(), context) == 1) return context.row + 1;
    if (context.row == last) return 0;
  }
}

int RPRecordpane::GroupCalc() {
  if (instance_.presentationStyle == PresentationStyle::RichText) return kBadArgument;
  if (instance_.groups.empty()) return 0;
  rpMarkAggregatesDirty(instance_);
  rpRecomputeAggregatesNow(instance_);
  // TODO: regroup now, lay out, recompute the rows on screen, update the scroll bars, refresh the editor and scroll
  // to the top once regrouping, the layout and the scroll service are in the engine.
  return 0;
}

int RPRecordpane::SetCurrentText(std::u16string_view text) {
  constexpr int kNoCurrentItem = -3;
  RPTableRecord* table = instance_.table.get();
  if (instance_.state2.Has(State2::NestedChildInstance) || instance_.presentationStyle == PresentationStyle::Crosstab)
    return kNoCurrentItem;
  // TODO: the rich-text style passes the text to its window once the rich-text presentation exists.
  if (table == nullptr || table->primary == nullptr || table->primary->RowCount() == 0 ||
      table->currentEntry == 65535 || table->tabOrder.empty())
    return kNoCurrentItem;
  // TODO: the text goes into the in-place editor once it exists; until then it is held as the pending edit text.
  instance_.pendingEditText.assign(text);
  instance_.hasPendingEditText = true;
  instance_.state.Set(State::EditTextModified);
  return 0;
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
  result = def->codeTable && !def->codeTable->entries.empty() ? 1 : 0;
  return 0;
}

}  // namespace rp
