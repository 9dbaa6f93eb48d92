// The host's data operations of a presentation object: retrieve, update, sort, filter, sharing and the statements.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/database_error_box.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/regroup.h"
#include "engine/data/retrieve_clause_edit.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_clause.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/table_update.h"
#include "engine/data/view_catch_up.h"
#include "platform/window/window_system.h"
#include "runtime/db/db_transaction.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr int kRefused = -5;

bool NestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance);
}

// The presentation object whose rows this one shows, or null.
RPRecordpane* ShareMaster(const RPInstance& instance) {
  if (instance.table == nullptr || instance.table->shareMaster == nullptr || !rpShowsSharedRows(*instance.table)) {
    return nullptr;
  }
  return instance.table->shareMaster->presentation.get();
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  ~FlagScope() { flag_ = false; }

 private:
  bool& flag_;
};

// The stored statement with its argument references written back.
std::u16string WrittenStatement(const RPTableRecord& table) {
  std::u16string out;
  out.reserve(table.retrieveStatement.size());
  std::size_t next = 0;
  for (const char16_t c : table.retrieveStatement) {
    if (c == u'\x01' && next < table.placeholders.size()) {
      out.append(table.placeholders[next++].name);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The classes in which a result column and a table column must agree.
enum class TypeClass { Text, Number, Moment, Bytes };
TypeClass ClassOf(runtime::DbType type) {
  switch (type) {
    case runtime::DbType::Char:
    case runtime::DbType::Timestamp:
      return TypeClass::Text;
    case runtime::DbType::Date:
    case runtime::DbType::Time:
    case runtime::DbType::DateTime:
      return TypeClass::Moment;
    case runtime::DbType::Binary:
      return TypeClass::Bytes;
    default:
      return TypeClass::Number;
  }
}
TypeClass ClassOf(ColumnType type) {
  if (IsTextType(type)) return TypeClass::Text;
  if (IsDateTimeType(type)) return TypeClass::Moment;
  if (IsBlobType(type)) return TypeClass::Bytes;
  return TypeClass::Number;
}

// Stores a new retrieve statement with its argument references resolved as a compile resolves them; false (and
// the old statement kept) when a reference names no argument.
bool StoreStatement(RPTableRecord& table, std::u16string_view statement) {
  std::vector<RPPlaceholder> previous = std::move(table.placeholders);
  std::u16string converted = rpConvertRetrieveText(table, statement);
  if (!rpMatchPlaceholders(table)) {
    table.placeholders = std::move(previous);
    return false;
  }
  table.retrieveStatement = std::move(converted);
  return true;
}

int SelectError(RPTableRecord& table, std::u16string text) {
  table.lastDbErrorCode = runtime::kDbFailed;
  table.lastDbErrorText = std::move(text);
  if (table.instance != nullptr) {
    const std::u16string message = table.lastDbErrorText;
    rpShowDatabaseErrorBox(*table.instance, 0, message);
  }
  return -1;
}

}  // namespace

RPRetrieved RPRecordpane::Retrieve(bool redraw, const RPRetrieveArgValues* values) {
  if (RPRecordpane* master = ShareMaster(instance_)) {
    return master->Retrieve(redraw, values);
  }
  if (retrieveBusy_) {
    return {RPRetrieveOutcome::Running};
  }
  FlagScope busy(retrieveBusy_);
  // A nested child retrieves the rows of the parent row it is installed for and stores them there
  // (rpTableRetrieve).
  // The ink pictures' documents are the rows' items: they go with the rows the retrieve replaces.
  return rpTableRetrieve(instance_, redraw, values);
}

RPUpdateOutcome RPRecordpane::Update(bool accept, bool resetFlags) {
  // The data rows are written, never the criteria rows, and the text being typed is a criterion then.
  const bool queryMode = instance_.state.Has(State::QueryMode);
  const RPQueryModeOff dataRows(instance_);
  const RPUpdateOutcome result = rpTableUpdate(instance_, accept && !queryMode, resetFlags);
  if (instance_.table != nullptr) {
    rpSyncShareClients(rpRowOwner(*instance_.table));
  }
  return result;
}

int RPRecordpane::Sort() {
  // The data rows are sorted; the criteria rows keep their places.
  const RPQueryModeOff dataRows(instance_);
  return rpSortPrimaryAndRedraw(instance_);
}

int RPRecordpane::SetSort(std::u16string_view text) {
  return rpSetSort(instance_, text);
}

int RPRecordpane::SetFilter(std::u16string_view text) {
  return rpSetFilterText(instance_, text);
}

int RPRecordpane::ShareData(RPInstance& target) {
  if (&target == &instance_ || NestedChild(instance_) || instance_.table == nullptr || target.table == nullptr) {
    return kRefused;
  }
  if (RPRecordpane* master = ShareMaster(instance_)) {
    return master->ShareData(target);
  }
  // A nested-report target stands for its child of the parent's current row, installed while the sharing is set
  // up; the child shares for that row.
  const bool nested = NestedChild(target);
  RPNestedReport parentRow(true);
  if (nested) {
    RPInstance* parent = rpNestedParent(target);
    if (parent == nullptr || parent->table == nullptr ||
        parentRow.Attach(*parent, target.nestedLink->nestedNumber - 1, parent->table->currentRow,
                         static_cast<NestedBand>(target.nestedLink->band)) != &target) {
      return kRefused;
    }
  }
  // Sharing is set up on the data rows: query mode stays off on both sides meanwhile.
  const RPQueryModeOff mine(instance_);
  const RPQueryModeOff theirs(target);
  target.table->queryCriteria.reset();
  if (!nested) {
    const int result = rpShareRows(*instance_.table, *target.table);
    if (result >= 0) rpRichTextRelayout(target);
    return result;
  }
  const int result = rpShareRowsWithNestedChild(*instance_.table, target);
  // The parent lays the row out again with the rows its child shows now.
  if (result == 0) rpStoreInstalledNestedChild(target);
  return result;
}

void RPRecordpane::ShareDataOff() {
  if (instance_.table == nullptr) {
    return;
  }
  RPTableRecord& table = *instance_.table;
  // Sharing is dissolved on the data rows: query mode stays off meanwhile.
  const RPQueryModeOff queryModeOff(instance_);
  std::vector<RPInstance*> clients;
  if (table.masterTable != nullptr) {
    clients.push_back(&instance_);
    rpStopSharing(*table.masterTable, table);
  } else if (!table.clientTables.empty()) {
    clients = table.sharingClients;
    rpStopSharing(table, table);
  }
  // A former client shows no rows now: no current cell, its view from the top. Its nested children went with its
  // views of the master's rows.
  for (RPInstance* client : clients) {
    if (client == nullptr || client->table == nullptr) continue;
    client->table->currentRow = -1;
    client->table->currentEntry = kNoCurrentEntry;
    client->state.Set(State::RecomputePending);
    rpRegroupNow(*client);
    rpViewFollowsRows(client, true);
  }
  // The rich-text document shows its first page again.
  if (instance_.presentationStyle == PresentationStyle::RichText && instance_.window &&
      platform::IsWindow(instance_.window)) {
    rpRichTextRelayout(instance_);
    platform::SendMessage(instance_.window, kRichTextSetCurrent, 0, 1);
  }
}

int RPRecordpane::GetSQLSelect(std::u16string& statement) {
  statement.clear();
  if (RPRecordpane* master = ShareMaster(instance_)) {
    return master->GetSQLSelect(statement);
  }
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr || table->sourceKind != SourceKind::Sql) {
    return -1;
  }
  statement = WrittenStatement(*table);
  RPTransaction* transaction = table->hostTransaction;
  if (transaction != nullptr && transaction->db != nullptr && rpIsStructuredSelect(statement)) {
    if (std::optional<std::u16string> sql = transaction->db->KfSelectToSql(statement)) {
      statement = std::move(*sql);
    }
  }
  return 0;
}

int RPRecordpane::SetSQLSelect(std::u16string_view statement) {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr || table->sourceKind != SourceKind::Sql) {
    return -1;
  }
  const auto invalidArguments = [&] {
    return SelectError(
        *table, runtime::MessageText(runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete).value_or(u""));
  };
  if (table->updateTable.empty()) {
    return StoreStatement(*table, statement) ? 1 : invalidArguments();
  }
  if (table->hostTransaction == nullptr || table->hostTransaction->db == nullptr) {
    return SelectError(*table, runtime::MessageText(runtime::string_id::kSelectError).value_or(u""));
  }
  std::unique_ptr<runtime::DbWork> cursor = table->hostTransaction->db->OpenCursor();
  if (!cursor->Prepare(statement) || !cursor->Describe()) {
    return SelectError(*table, u"Select Error: " + cursor->ErrorText());
  }
  const std::vector<runtime::ColumnDescription>& result = cursor->Columns();
  std::vector<const RPColumnDef*> data;
  for (int c = 1; c < table->ColumnCount(); ++c) {
    if (rpIsDataColumn(table->columns[static_cast<std::size_t>(c)]))
      data.push_back(&table->columns[static_cast<std::size_t>(c)]);
  }
  static constexpr std::u16string_view kMismatch = u"Select Error: Column lists do not match.";
  if (result.size() != data.size()) {
    return SelectError(*table, std::u16string(kMismatch));
  }
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (ClassOf(result[i].type) != ClassOf(data[i]->type)) {
      return SelectError(*table, std::u16string(kMismatch));
    }
  }
  // A first result column of another table names the table that updates now go to.
  const std::u16string& from = result.front().table;
  const bool otherTable = !from.empty() && !runtime::shEqualsKeyword(from, table->updateTable);
  if (!StoreStatement(*table, statement)) {
    return invalidArguments();
  }
  if (otherTable) {
    table->updateTable = from;
  }
  return 1;
}

int RPRecordpane::SQLSetSyntax(std::u16string_view sql) {
  if (NestedChild(instance_) || instance_.table == nullptr || instance_.table->statementSlot == nullptr) {
    return kRefused;
  }
  instance_.table->statementSlot->sql = std::u16string(sql);
  return 0;
}

const std::u16string* RPRecordpane::SQLGetSyntax() const {
  if (instance_.table == nullptr || instance_.table->statementSlot == nullptr) return nullptr;
  return &instance_.table->statementSlot->sql;
}

int RPRecordpane::UpdateSQLGetQ() const {
  if (NestedChild(instance_) || instance_.table == nullptr || instance_.table->statementSlot == nullptr) {
    return kRefused;
  }
  return static_cast<int>(instance_.table->statementSlot->buffer);
}

std::int32_t RPRecordpane::UpdateSQLGetRow() const {
  if (NestedChild(instance_) || instance_.table == nullptr || instance_.table->statementSlot == nullptr) {
    return kRefused;
  }
  return instance_.table->statementSlot->row;
}

bool RPRecordpane::HasTabColumns() const {
  return instance_.table != nullptr && !instance_.table->tabOrder.empty();
}

}  // namespace rp
