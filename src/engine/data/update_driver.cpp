/*
 * Turns the changed rows of a table's buffers into DELETE, INSERT and UPDATE statements or
 * procedure calls and runs them in one pass. rpUpdateTable builds an UpdateRun, whose Run prepares
 * names and capabilities, sends the deletes before the writes and then commits or reports. Each
 * row goes through DeleteRow, InsertRow or UpdateRow to a procedure call or to the SQL builders,
 * which share AppendValue and AppendWhere and end in Execute, where the host sees the text before
 * it is run or batched. A failure stops the pass: its reason is kept in failure_ and its row in
 * currentRow_, and Run puts fetched items back. rpReselectRow borrows the same name and value
 * writers to read one row back.
 */
#include "engine/data/update_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_record.h"
#include "engine/data/update_argument_value.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

using runtime::DbBytes;
using runtime::DbCapability;
using runtime::DbTransaction;
using runtime::DbType;
using runtime::DbValue;

constexpr std::u16string_view kNoChangesFormat = u"\r\n\r\nNo changes made to database.\r\n\r\n";
// The failure code for a statement that ran without a database error but did not find its row.
constexpr std::int32_t kRowCountFailure = -3;
// A table-blob or ink-picture document could not be written.
constexpr std::int32_t kBlobWriteFailure = -4;

// The part of a database name after its last "." (outside identifier quotes).
std::u16string_view LastPart(const DbTransaction& db, std::u16string_view name) {
  return db.Dialect().LastNamePart(name);
}

// The dialect may offer no special form of a name; the name is then used as it stands.
std::u16string NameIn(const DbTransaction& db, std::u16string_view name) {
  std::u16string form = db.IdentifierForm(name);
  return form.empty() ? std::u16string(name) : form;
}

// The significant digits of a decimal, leading and trailing zeros left out.
int SignificantDigits(const runtime::Decimal& value) {
  // For 0.00120 the digits are 000120; the first nonzero one stands at 3 and the last at 4, so the
  // value has 2 significant digits. The point is dropped before counting, so 1200.5 has 5 and 1000
  // has 1.
  const std::u16string text = runtime::shDecToText(value);
  std::u16string digits;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') digits.push_back(c);
  }
  const auto first = digits.find_first_not_of(u'0');
  // Zero has no significant digit, so HoldsExactly accepts it for every storage.
  if (first == std::u16string::npos) return 0;
  return static_cast<int>(digits.find_last_not_of(u'0') - first + 1);
}

// Whether a column that keeps decimals as the database does holds the value exactly: a binary floating value
// keeps 15 significant digits; a whole number of 64 bits is exact where the column keeps whole numbers as
// integers.
bool HoldsExactly(runtime::DecimalStorage storage, const runtime::Decimal& value) {
  if (storage == runtime::DecimalStorage::Exact || SignificantDigits(value) <= 15) return true;
  // Past 15 digits only a whole number can still pass, and only where whole numbers are kept as
  // integers: 9007199254740993 has 16 digits and gets on with IntegerOrFloat but not with
  // BinaryFloat.
  if (storage != runtime::DecimalStorage::IntegerOrFloat) return false;
  const std::u16string text = runtime::shDecToText(value);
  // Zeros after the point do not make a fraction: 1234567890123456.00 goes on as a whole number,
  // while 1234567890123456.5 is refused.
  if (text.find(u'.') != std::u16string::npos && text.find_first_not_of(u'0', text.find(u'.') + 1) != text.npos) {
    return false;
  }
  const std::string whole = runtime::Utf16ToUtf8(text.substr(0, text.find(u'.')));
  std::int64_t number = 0;
  // from_chars reports an error for a number beyond 64 bits, and the check of the end demands that
  // the entire text was read. A whole number of 20 digits is therefore refused and not cut.
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), number);
  return error == std::errc() && end == whole.data() + whole.size();
}

// The bytes of a binary column's hexadecimal text, with or without its "0x".
std::optional<DbBytes> HexBytes(std::u16string_view text) {
  if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) text.remove_prefix(2);
  // Two digits make one byte, so an odd count is refused instead of padded. A text of just "0x"
  // gives zero bytes, which is a value and not a failure.
  if (text.size() % 2 != 0) return std::nullopt;
  auto digit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  DbBytes bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For 1F the digits are 1 and 15, which gives 1 * 16 + 15 = 31.
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

}  // namespace

// Turns an item into the value that a statement carries. A null item gives a null DbValue. An
// empty optional means that the item does not match its column's type or cannot be converted; the
// caller must then fail the row, because writing null instead would lose the value.
std::optional<DbValue> rpItemToDbValue(const RPItemValue& value, const RPColumnDef& column) {
  if (IsNullItem(value)) return DbValue{};
  switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Timestamp: {
      const auto* text = std::get_if<TextRef>(&value);
      if (text == nullptr) return std::nullopt;
      if (column.type == ColumnType::Char && column.flagsA.Has(ColumnFlagA::BinaryHex)) {
        auto bytes = HexBytes(text->View());
        if (!bytes) return std::nullopt;
        return DbValue{std::move(*bytes)};
      }
      return DbValue{std::u16string(text->View())};
    }
    case ColumnType::Number:
      if (const auto* d = std::get_if<double>(&value)) return DbValue{*d};
      return std::nullopt;
    case ColumnType::Real:
      if (const auto* f = std::get_if<float>(&value)) return DbValue{runtime::shRealAsDouble(*f)};
      return std::nullopt;
    case ColumnType::Long:
      if (const auto* l = std::get_if<std::int32_t>(&value)) return DbValue{static_cast<std::int64_t>(*l)};
      return std::nullopt;
    case ColumnType::ULong:
      // The target is a signed 64-bit integer, so even the largest unsigned value, 4294967295,
      // stays positive.
      if (const auto* u = std::get_if<std::uint32_t>(&value)) return DbValue{static_cast<std::int64_t>(*u)};
      return std::nullopt;
    case ColumnType::Decimal:
      if (const auto* d = std::get_if<runtime::Decimal>(&value)) return DbValue{*d};
      return std::nullopt;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      if (const auto* d = std::get_if<runtime::DateTime>(&value)) return DbValue{rpFitDateTime(*d, column.type)};
      return std::nullopt;
    case ColumnType::Blob:
    case ColumnType::Blob2:
      if (const auto* b = std::get_if<std::shared_ptr<RPBlobValue>>(&value)) {
        // An empty pointer is refused like an unreadable document; it is not taken for a database
        // null.
        if (*b) {
          // Nothing for a document whose file cannot be read: no statement may write it as empty.
          std::optional<std::vector<std::uint8_t>> bytes = (*b)->Document();
          if (bytes) return DbValue{std::move(*bytes)};
        }
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The way back from the database, for identity values, timestamps, procedure outputs and
// re-selected items. An empty optional means that the value does not fit the column. A null value
// is left to rpItemFromDbValue, also for a blob column.
std::optional<RPItemValue> rpDbValueToItem(const DbValue& value, const RPColumnDef& column) {
  // rpItemToDbValue sends the hexadecimal text of such a column as bytes, so bytes that come back
  // have to become hexadecimal text again.
  if (const auto* bytes = std::get_if<DbBytes>(&value);
      bytes != nullptr && column.type == ColumnType::Char && column.flagsA.Has(ColumnFlagA::BinaryHex)) {
    return RPItemValue{TextRef(rpBinaryHexText(*bytes))};
  }
  if (IsBlobType(column.type) && !runtime::IsNull(value)) {
    const auto* bytes = std::get_if<DbBytes>(&value);
    if (bytes == nullptr) return std::nullopt;
    // The document goes into a new RPBlobValue, so the object that the old item holds is left as
    // it was and can be put back after a failure.
    auto blob = std::make_shared<RPBlobValue>();
    blob->SetDocument(*bytes);
    return RPItemValue{std::move(blob)};
  }
  // The same conversion as the retrieve's, so that a re-selected or fetched value equals a retrieved one.
  return rpItemFromDbValue(value, column.type, column.type == ColumnType::Decimal ? column.decimals : -1);
}

namespace {

// One statement in the making: its text and, when values are bound, its parameters in "?" order.
struct Statement {
  std::u16string sql;
  std::vector<DbValue> parameters;
};

// A set added to the running batch, to tell its row when the batch fails or its row count is wrong.
struct BatchedRow {
  // u'I', u'D' or u'U'; FlushBatch checks the row count of the last two only.
  char16_t kind;
  BufferId buffer;
  std::int32_t row;  // 0-based
};

// An item that the update fetched into a row (identity, timestamp, procedure output), put back on failure.
struct FetchedItem {
  // Points to one of the table's buffers, which must therefore stay in place until the run is
  // over.
  RPDataBuffer* buffer;
  std::int32_t row;
  int column;
  RPItemValue before;
};

// One pass over the table's changes. It keeps references to the table, the connection and the
// hooks, so all three must outlive it. Its failure text and its fetched items are not reset for a
// second pass, so each update needs an object of its own.
class UpdateRun {
 public:
  UpdateRun(RPTableRecord& table, DbTransaction& db, UpdateTransaction kind, const RPUpdateHooks& hooks)
      : table_(table), db_(db), kind_(kind), hooks_(hooks) {}

  // Returns 0, or -1 with all counts set to zero.
  std::int32_t Run(bool keepStatus, RPUpdateCounts& counts);

  // The value writer: the item of the row (its original when asked for and saved) as a literal or a bound
  // parameter. False when the value has no database form; the reason is then in failure_.
  // `places` 0 or more rounds a decimal to that many places; `compared` writes it as a where clause compares it.
  bool AppendValue(Statement& statement, RPDataBuffer& buffer, std::int32_t row, int column, bool original,
                   bool allowPlaceholder = true, int places = -1, bool compared = false);
  // Has to run before UpdateName, TableName or AppendKeyCondition is used. rpReselectRow calls it
  // alone, without the rest of Prepare, so it must not come to depend on what Prepare sets.
  void PrepareNames();
  // Takes the 1-based column number. The name is empty for a computed, blob or dropped column,
  // which the statement builders take as the sign to leave the column out.
  std::u16string_view UpdateName(int column) const { return names_[static_cast<std::size_t>(column)]; }
  const std::u16string& TableName() const { return tableName_; }
  // " WHERE ..." on the key's original values (reselect).
  bool AppendKeyCondition(Statement& statement, RPDataBuffer& buffer, std::int32_t row, bool original,
                          bool allowPlaceholder);
  // Only notes the failure: the caller must still return its failure value, and ReportFailure
  // passes the reason on once the pass has stopped. A later call replaces the earlier reason.
  void Fail(std::u16string text, std::int32_t code = runtime::kDbFailed) {
    failure_ = std::move(text);
    failureCode_ = code;
  }
  const std::u16string& FailureText() const { return failure_; }

 private:
  bool Prepare();
  // Refuses a decimal value of SET or VALUES that the column would keep with fewer digits.
  bool CheckHeldExactly(RPDataBuffer& buffer, std::int32_t row, int column);
  void PrepareDecimalStorage();
  // Columns bound to a table-blob or ink-picture object, whose data the presentation writes after the row.
  int TableBlobColumns() const;
  // With keyChangedOnly it removes rows under their old key and leaves the count of deletions
  // alone, since WriteRows inserts them again and counts them as updates.
  bool DeleteRows(RPDataBuffer& buffer, bool keyChangedOnly, RPUpdateCounts& counts);
  bool WriteRows(RPDataBuffer& buffer, RPUpdateCounts& counts);
  bool DeleteRow(RPDataBuffer& buffer, std::int32_t row);
  bool InsertRow(RPDataBuffer& buffer, std::int32_t row);
  bool UpdateRow(RPDataBuffer& buffer, std::int32_t row);
  // Writes the row's modified table-blob and ink-picture documents after the row itself.
  bool WriteRowBlobs(RPDataBuffer& buffer, std::int32_t row);
  bool SqlDelete(RPDataBuffer& buffer, std::int32_t row);
  bool SqlInsert(RPDataBuffer& buffer, std::int32_t row);
  bool SqlUpdate(RPDataBuffer& buffer, std::int32_t row);
  bool ProcedureRow(const RPUpdateMethod& method, RPDataBuffer& buffer, std::int32_t row, char16_t kind);
  // Appends the where clause; counts the conditions written as IS NULL. False when a value cannot be written.
  bool AppendWhere(Statement& statement, RPDataBuffer& buffer, std::int32_t row, int& nulls);
  // 0 failed, 1 sent (or added to the batch), 2 skipped by the host.
  int Execute(char16_t kind, Statement& statement, RPDataBuffer& buffer, std::int32_t row, bool mayBatch);
  // Runs the collected sets and checks their counts. It must come before anything that relies on
  // the earlier rows being in the database: a statement sent on its own, a procedure call, a
  // document write, and the end of a pass over a buffer.
  bool FlushBatch();
  bool CheckRowCount(std::int64_t count);
  bool FetchIdentity(RPDataBuffer& buffer, std::int32_t row);
  bool RefetchTimestamp(RPDataBuffer& buffer, std::int32_t row);
  void StoreFetched(RPDataBuffer& buffer, std::int32_t row, int column, RPItemValue value);
  // Redraws a fetched item of a Primary row in this view and tells the views that share the rows.
  void RedrawFetched(RPDataBuffer& buffer, std::int32_t row, int column);
  bool DbFailed() {
    Fail(db_.ErrorText().empty() ? std::u16string(u"The database failed.") : db_.ErrorText(), db_.ErrorCode());
    return false;
  }
  // DbFailed in the form that Execute needs, whose code for a failure is 0.
  int DbStep() {
    DbFailed();
    return 0;
  }
  void ReportFailure();
  void ResetStatuses();
  void ForEachBuffer(const std::function<void(RPDataBuffer&)>& visit);

  RPTableRecord& table_;
  DbTransaction& db_;
  UpdateTransaction kind_;
  const RPUpdateHooks& hooks_;
  bool bound_ = false;            // values go as "?" parameters, batched where a statement allows it
  bool excludeDateTime_ = false;  // request 194
  bool timestampByValue_ = true;  // request 382
  // When on, a changed key is written by UPDATE like any other column; when off, the row is
  // deleted under its old key and inserted under the new one.
  bool keyInPlace_ = false;
  std::u16string tableName_;
  // Indexed by column number, as storage_ is; entry 0 stays empty.
  std::vector<std::u16string> names_;
  // How the update table keeps each decimal column; Exact for every other column.
  std::vector<runtime::DecimalStorage> storage_;
  int tableBlobColumns_ = 0;
  // 0 means that there is no such column, which is unambiguous because the columns are visited
  // from 1. The same holds for identityColumn_.
  int timestampColumn_ = 0;
  std::u16string timestampName_;
  int identityColumn_ = 0;
  // The one statement text that all sets in batched_ share; it says nothing while batched_ is
  // empty.
  std::u16string batchSql_;
  std::vector<BatchedRow> batched_;
  // Kept in the order of fetching, because the undo in Run goes through it backwards.
  std::vector<FetchedItem> fetched_;
  // The statement that a failure report quotes. For a statement sent through Execute it is the
  // text as the host's preview left it.
  std::u16string lastSql_;
  BufferId currentBuffer_ = BufferId::Primary;
  std::int32_t currentRow_ = 0;  // 1-based; 0 outside a statement
  std::u16string failure_;
  std::int32_t failureCode_ = 0;
};

void UpdateRun::PrepareNames() {
  // The update table may name its owner: each dotted part is quoted on its own.
  tableName_ = db_.Dialect().QualifiedNameForm(table_.updateTable);
  // At least one entry is made, so entry 0 exists even when the column count is 0.
  names_.assign(static_cast<std::size_t>(std::max(table_.ColumnCount(), 1)), std::u16string());
  timestampColumn_ = 0;
  identityColumn_ = 0;
  for (int c = 1; c < table_.ColumnCount(); ++c) {
    const RPColumnDef& column = table_.columns[static_cast<std::size_t>(c)];
    if (column.IsDropped()) continue;
    const std::u16string_view dbName = column.dbName.empty() ? std::u16string_view(column.name) : column.dbName;
    if (column.type == ColumnType::Timestamp) {
      const auto dot = dbName.find(u'.');
      const bool namesTable =
          dot != std::u16string_view::npos && runtime::shEqualsKeyword(dbName.substr(0, dot), table_.updateTable);
      // The first timestamp column counts unless a later one names the update table. With update
      // table items and the columns orders.ts and items.ts, the second replaces the first, because
      // only its version belongs to the rows being written.
      if (timestampColumn_ == 0 || namesTable) {
        timestampColumn_ = c;
        timestampName_ = NameIn(db_, column.dbName.empty() ? std::u16string_view(u"timestamp") : LastPart(db_, dbName));
      }
    }
    // If several columns carry the identity flag, the last one counts.
    if (column.flagsB.Has(ColumnFlagB::Identity) && !IsBlobType(column.type)) identityColumn_ = c;
    if (column.compute || IsBlobType(column.type)) continue;
    // The qualifier is cut, so items.price becomes price. Computed and blob columns have left the
    // loop by now and keep their empty name.
    names_[static_cast<std::size_t>(c)] = NameIn(db_, LastPart(db_, dbName));
  }
}

bool UpdateRun::Prepare() {
  if (!db_.Connected()) return DbFailed();
  db_.Begin();
  keyInPlace_ = table_.flags.Has(TableFlag::UpdateKeyInPlace);
  excludeDateTime_ = db_.Capability(DbCapability::ExcludeDateTimeFromWhere) != 0;
  // Without placeholders each value is written into the text as a literal, and Execute then
  // batches nothing.
  bound_ = db_.Capability(DbCapability::PlaceholderStyle) != 0;
  timestampByValue_ = db_.Capability(DbCapability::TimestampComparedByValue) != 0;
  // The names come first: PrepareDecimalStorage takes the size of its list from names_ and passes
  // over columns that have no name.
  PrepareNames();
  PrepareDecimalStorage();
  tableBlobColumns_ = TableBlobColumns();
  return true;
}

// Asks the database how each decimal column of the update table keeps its numbers: the table's own columns
// decide, whatever the select made of them, and only they tell an integer column from a floating one.
void UpdateRun::PrepareDecimalStorage() {
  // Exact asks for no digit check and no rounding, so columns that the loop passes over are
  // written and compared as they are.
  storage_.assign(names_.size(), runtime::DecimalStorage::Exact);
  const runtime::SqlDialect& dialect = db_.Dialect();
  // The catalog knows the names as the database keeps them, without quotes.
  const std::u16string_view last = dialect.LastNamePart(table_.updateTable);
  std::u16string plainTable;
  // For dbo.items the last part has 5 of the 9 characters, so the owner is the first 9 - 5 - 1 =
  // 3, and the name asked for becomes dbo.items again with the quotes of its parts removed. A name
  // without an owner skips this step.
  if (last.size() < table_.updateTable.size()) {
    plainTable = dialect.UnquotedName(
        std::u16string_view(table_.updateTable).substr(0, table_.updateTable.size() - last.size() - 1));
    plainTable += u'.';
  }
  plainTable += dialect.UnquotedName(last);
  for (int c = 1; c < table_.ColumnCount(); ++c) {
    const RPColumnDef& def = table_.columns[static_cast<std::size_t>(c)];
    if (def.type != ColumnType::Decimal || names_[static_cast<std::size_t>(c)].empty()) continue;
    const std::u16string_view dbName = def.dbName.empty() ? std::u16string_view(def.name) : def.dbName;
    storage_[static_cast<std::size_t>(c)] =
        db_.ColumnDecimalStorage(plainTable, dialect.UnquotedName(LastPart(db_, dbName)));
  }
  db_.Begin();  // a failed catalog question is no failure of the update
}

int UpdateRun::TableBlobColumns() const {
  int count = 0;
  for (const RPColumnDef& def : table_.columns) {
    if (!IsBlobType(def.type) || def.IsDropped() || def.columnObject == nullptr) continue;
    if (def.columnObject->kind == ObjectKind::TableBlob || def.columnObject->kind == ObjectKind::InkPicture) ++count;
  }
  return count;
}

bool UpdateRun::AppendValue(Statement& statement, RPDataBuffer& buffer, std::int32_t row, int column, bool original,
                            bool allowPlaceholder, int places, bool compared) {
  const RPColumnDef& def = table_.columns[static_cast<std::size_t>(column)];
  RPItemValue item;
  // After a failure in this method the statement may be half written, so callers must drop it.
  if (buffer.GetItemOrOriginal(row, column, original, item) != ItemAccess::Done) {
    Fail(u"The value of column " + def.name + u" cannot be read.");
    return false;
  }
  auto value = rpItemToDbValue(item, def);
  if (!value) {
    Fail(u"The value of column " + def.name + u" cannot be written to the database.");
    return false;
  }
  // Rounding serves comparisons: with 2 places, 3.964 is written as 3.96, to match a column
  // rounded to the same places. SET and VALUES leave `places` at -1 and send the decimal
  // unrounded.
  if (auto* decimal = std::get_if<runtime::Decimal>(&*value); decimal != nullptr && places >= 0) {
    runtime::Decimal rounded;
    runtime::shDecRound(rounded, *decimal, places);
    *decimal = rounded;
  }
  // A real compares with a 4-byte column only as a real of the database; a number compares with a decimal column
  // as a double only where the database is told that it is one.
  const std::u16string_view realType = def.type == ColumnType::Real                 ? db_.Dialect().realType
                                       : def.type == ColumnType::Number && compared ? db_.Dialect().doubleType
                                                                                    : u"";
  // The cast goes around the placeholder or the literal, as in CAST(? AS type). The closing part
  // below hangs on the same test, so the two must change together.
  if (!realType.empty()) statement.sql += u"CAST(";
  if (bound_ && allowPlaceholder) {
    statement.sql += u'?';
    // The value is added together with its "?", which keeps the parameters in placeholder order.
    statement.parameters.push_back(std::move(*value));
  } else {
    auto literal = db_.Literal(*value);
    if (!literal) {
      // The database's own reason is preferred; the general text is for a refusal that came
      // without one.
      Fail(db_.ErrorText().empty() ? u"The value of column " + def.name + u" has no literal." : db_.ErrorText());
      return false;
    }
    statement.sql += *literal;
  }
  if (!realType.empty()) {
    statement.sql += u" AS ";
    statement.sql += realType;
    statement.sql += u')';
  }
  return true;
}

bool UpdateRun::CheckHeldExactly(RPDataBuffer& buffer, std::int32_t row, int column) {
  // Indexes storage_, so PrepareDecimalStorage must have run. The current value is checked and not
  // the original, because only the current one is about to be stored.
  const runtime::DecimalStorage storage = storage_[static_cast<std::size_t>(column)];
  if (storage == runtime::DecimalStorage::Exact) return true;
  RPItemValue item;
  buffer.GetItem(row, column, item);
  const auto* value = std::get_if<runtime::Decimal>(&item);
  if (value == nullptr || value->IsNull() || HoldsExactly(storage, *value)) return true;
  Fail(u"The value " + runtime::shDecToText(*value) + u" of column " +
       table_.columns[static_cast<std::size_t>(column)].name +
       u" cannot be held exactly by the database, which keeps 15 significant digits of it.");
  return false;
}

// False with an empty failure text means that no usable key column was found, and callers then
// supply the message. storage_ is not read here, so the method works after PrepareNames alone.
bool UpdateRun::AppendKeyCondition(Statement& statement, RPDataBuffer& buffer, std::int32_t row, bool original,
                                   bool allowPlaceholder) {
  statement.sql += u" WHERE ";
  bool first = true;
  for (const std::int16_t key : table_.keyColumns) {
    if (key <= 0 || key >= table_.ColumnCount()) continue;
    if (!first) statement.sql += u" AND ";
    first = false;
    statement.sql += UpdateName(key);
    RPItemValue value;
    buffer.GetItemOrOriginal(row, key, original, value);
    // In SQL a comparison with null is never true, so without IS NULL the row of a null key would
    // not be found.
    if (IsNullItem(value)) {
      statement.sql += u" IS NULL";
      continue;
    }
    statement.sql += u" = ";
    if (!AppendValue(statement, buffer, row, key, original, allowPlaceholder, -1, true)) return false;
  }
  return !first;
}

bool UpdateRun::AppendWhere(Statement& statement, RPDataBuffer& buffer, std::int32_t row, int& nulls) {
  statement.sql += u" WHERE ";
  nulls = 0;
  bool first = true;
  // Adds one condition with a blank after it, so that the next one only has to put "AND " in
  // front.
  const auto condition = [&](int column) {
    if (!first) statement.sql += u"AND ";
    first = false;
    const RPColumnDef& def = table_.columns[static_cast<std::size_t>(column)];
    // The database may hold digits beyond the item's places (3.9600000000000004 for 3.96): compared at the
    // item's places on both sides, the row that nobody changed is found. A whole number in a column that keeps
    // whole numbers as integers is compared as it stands: rounding would pass it through a double, which cannot
    // hold every 64-bit integer.
    const runtime::DecimalStorage storage = storage_[static_cast<std::size_t>(column)];
    const bool rounded =
        def.type == ColumnType::Decimal && (storage == runtime::DecimalStorage::BinaryFloat ||
                                            (storage == runtime::DecimalStorage::IntegerOrFloat && def.decimals > 0));
    // A date and time kept as text may stand in another form than the one the value writer gives: compared as
    // moments on both sides.
    const bool moment = IsDateTimeType(def.type) && !db_.Dialect().momentForm.empty();
    RPItemValue value;
    // The original is compared, as that is the value the database should still hold; an item that
    // was not changed gives its current value.
    buffer.GetItemOrOriginal(row, column, true, value);
    if (IsNullItem(value)) {
      statement.sql += UpdateName(column);
      statement.sql += u" IS NULL ";
      // IS NULL makes the statement text differ from that of rows with a value there, so callers
      // use this count to keep such a row out of a batch.
      ++nulls;
      return true;
    }
    if (rounded) {
      statement.sql += db_.Dialect().RoundedColumn(UpdateName(column), def.decimals);
    } else if (moment) {
      statement.sql += db_.Dialect().MomentOf(UpdateName(column));
    } else {
      statement.sql += UpdateName(column);
    }
    statement.sql += u" = ";
    if (moment) {
      // The value gets a statement of its own because the dialect wraps the finished text. Its
      // parameter is then carried over, or the "?" inside the wrapped text would have no value.
      Statement literal;
      if (!AppendValue(literal, buffer, row, column, true, true, -1, true)) return false;
      statement.sql += db_.Dialect().MomentOf(literal.sql);
      std::move(literal.parameters.begin(), literal.parameters.end(), std::back_inserter(statement.parameters));
    } else if (!AppendValue(statement, buffer, row, column, true, true, rounded ? def.decimals : -1, true)) {
      return false;
    }
    statement.sql += u' ';
    return true;
  };
  // With a timestamp column the other columns are not compared, whatever updateWhere says: the key
  // finds the row and the row version tells whether it has changed since it was read.
  if (table_.updateWhere == UpdateWhere::KeyOnly || timestampColumn_ != 0) {
    for (const std::int16_t key : table_.keyColumns) {
      if (key > 0 && key < table_.ColumnCount() && !condition(key)) return false;
    }
    if (timestampColumn_ != 0) {
      RPItemValue value;
      buffer.GetItem(row, timestampColumn_, value);
      // The row version is compared as the text the database gave, never re-read as a date and time.
      std::optional<std::u16string> literal;
      if (const auto* text = std::get_if<TextRef>(&value)) {
        // The version goes into the text as a literal and not as a parameter, so the text differs
        // from row to row. This is why SqlDelete and SqlUpdate do not batch when there is a
        // timestamp column.
        literal = db_.Literal(DbValue{std::u16string(text->View())});
        if (!literal) return DbFailed();
      }
      // tsequal is given NULL for a missing version, while the plain comparison has to turn to IS
      // NULL.
      if (!timestampByValue_) {
        statement.sql +=
            (first ? u"tsequal(" : u" AND tsequal(") + timestampName_ + u", " + (literal ? *literal : u"NULL") + u") ";
      } else if (!literal) {
        statement.sql += (first ? u"" : u" AND ") + timestampName_ + u" IS NULL ";
        ++nulls;
      } else {
        statement.sql += (first ? u"" : u" AND ") + timestampName_ + u" = " + *literal + u' ';
      }
      first = false;
    }
  } else {
    for (int c = 1; c < table_.ColumnCount(); ++c) {
      const RPColumnDef& def = table_.columns[static_cast<std::size_t>(c)];
      const bool key = def.flagsB.Has(ColumnFlagB::Key);
      if (def.compute || def.IsDropped() || IsBlobType(def.type) || names_[static_cast<std::size_t>(c)].empty()) {
        continue;
      }
      // A key column takes part even if it is flagged to stay out, because the row is found by it.
      if (!key && def.flagsB.Has(ColumnFlagB::NotInWhere)) continue;
      if (!key && excludeDateTime_ && def.type == ColumnType::DateTime) continue;
      // Take a row with id 7 whose name changed from A to B while its updatable city stayed X.
      // KeyAndUpdatable compares id 7, name A and city X, so another user's change of the city is
      // noticed. The remaining mode compares id 7 and name A only, as the city has no original.
      const bool wanted =
          key || (table_.updateWhere == UpdateWhere::KeyAndUpdatable ? def.flagsB.Has(ColumnFlagB::Updatable)
                                                                     : buffer.HasOriginal(row, c));
      if (wanted && !condition(c)) return false;
    }
  }
  // Without a condition the statement would not be tied to its row, so it is refused before it is
  // sent.
  if (first) {
    Fail(u"The table has no key to find its rows by.");
    return false;
  }
  return true;
}

bool UpdateRun::CheckRowCount(std::int64_t count) {
  if (count >= 1) return true;
  Fail(std::u16string(count == 0 ? kRowChangedMessage : kKeyNotUniqueMessage), kRowCountFailure);
  return false;
}

int UpdateRun::Execute(char16_t kind, Statement& statement, RPDataBuffer& buffer, std::int32_t row, bool mayBatch) {
  lastSql_ = statement.sql;
  if (hooks_.preview) {
    const int answer = hooks_.preview(kind, statement.sql, buffer.Id(), row + 1);
    // The host may have replaced the text. The parameters are still those made for the first text,
    // so a replacement has to keep the same placeholders in the same order.
    lastSql_ = statement.sql;
    if (answer == 1) {
      Fail(u"The update was stopped.");
      return 0;
    }
    // A skipped statement does not fail the row: the callers go on, but fetch no identity or
    // timestamp for it.
    if (answer != 0) return 2;
  }
  if (bound_ && mayBatch) {
    // A batch has one text. If rows 1 and 2 change the name and row 3 changes the name and the
    // city, row 3 has another SET list, so the first two are run before a new batch starts. The
    // comparison comes after the preview, so it also notices a text that the host changed.
    if (!batched_.empty() && statement.sql != batchSql_ && !FlushBatch()) return 0;
    if (batched_.empty()) {
      if (!db_.BatchStatement(statement.sql)) return DbStep();
      batchSql_ = statement.sql;
    }
    if (!db_.BatchAddSet(std::move(statement.parameters))) return DbStep();
    batched_.push_back({kind, buffer.Id(), row});
    // For a batched row this only means that the set was accepted; its error or wrong row count
    // shows later, in FlushBatch.
    return 1;
  }
  // The waiting sets go first, so that the statements reach the database in the order of the rows.
  if (!FlushBatch()) return 0;
  if (!db_.Prepare(statement.sql)) return DbStep();
  if (!statement.parameters.empty() && !db_.Bind(std::move(statement.parameters))) return DbStep();
  if (!db_.Execute()) return DbStep();
  // An INSERT is not judged by its row count; the success of the execution is enough.
  if (kind == u'D' || kind == u'U') {
    const std::int64_t count = db_.RowsAffected();
    if (!db_.Ok()) return DbStep();
    if (!CheckRowCount(count)) return 0;
  }
  return 1;
}

bool UpdateRun::FlushBatch() {
  if (batched_.empty()) return true;
  // The list is taken over and emptied before anything can fail, so no set is looked at twice. The
  // explicit clear is needed because a moved-from vector has no guaranteed content.
  std::vector<BatchedRow> rows = std::move(batched_);
  batched_.clear();
  // A failing set names its own row; on success the row in hand is still the one being written.
  const BufferId buffer = currentBuffer_;
  const std::int32_t row = currentRow_;
  const bool ran = db_.ExecuteBatch();
  const auto& counts = db_.BatchCounts();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    currentBuffer_ = rows[i].buffer;
    currentRow_ = rows[i].row + 1;
    // The counts cover the sets that ran. With 5 sets and 3 counts, the loop stops at index 3, and
    // the fourth set's row is the one reported.
    if (i >= counts.size()) {
      // The set that failed: its error is the batch's.
      lastSql_ = batchSql_;
      // The database can report success and still give too few counts; it then has no error to
      // quote, so the run gives a reason of its own.
      if (ran)
        Fail(u"The batch ended before its last set.");
      else
        DbFailed();
      return false;
    }
    // The counts are looked at before the batch's own error, so an earlier row that was not found
    // is the one reported even if a later set failed.
    if ((rows[i].kind == u'D' || rows[i].kind == u'U') && !CheckRowCount(counts[i])) {
      lastSql_ = batchSql_;
      return false;
    }
  }
  // Each set has a count and the batch failed nevertheless: the report then names the last set.
  if (!ran) {
    lastSql_ = batchSql_;
    return DbFailed();
  }
  // Only a successful batch gets here. After a failure the two members go on naming the failed
  // set, as ReportFailure passes them to the host.
  currentBuffer_ = buffer;
  currentRow_ = row;
  return true;
}

// The row records are shared with the sharing views, so they read the fetched value at once; the item's cell is
// redrawn here and in every view that shares the rows.
void UpdateRun::StoreFetched(RPDataBuffer& buffer, std::int32_t row, int column, RPItemValue value) {
  RPItemValue before;
  buffer.GetItem(row, column, before);
  // Noted before the item is overwritten, or Run would have nothing to put back after a failure.
  fetched_.push_back({&buffer, row, column, std::move(before)});
  buffer.PutItem(row, column, std::move(value));
  if (RPRowRecord* record = buffer.Row(row)) ++record->header.changeCount;
  RedrawFetched(buffer, row, column);
}

void UpdateRun::RedrawFetched(RPDataBuffer& buffer, std::int32_t row, int column) {
  // Only Primary rows are redrawn and announced to the other views; an item fetched into another
  // buffer is stored without either.
  if (&buffer != table_.primary.get()) return;
  RPInstance* instance = table_.instance;
  RPObjectRecord* object = table_.columns[static_cast<std::size_t>(column)].columnObject;
  if (instance != nullptr && instance->window && object != nullptr) {
    platform::Rect cell;
    RPRecordpane* pane = instance->presentation.get();
    if (pane != nullptr && pane->ItemWindowRect(cell, row, *object, 0)) {
      platform::InvalidateRect(instance->window, &cell, true);
    }
    // A split view can show the item a second time, so the other part is asked for its own
    // rectangle.
    if (instance->view.splitX > 0 && pane != nullptr && pane->ItemWindowRect(cell, row, *object, 1)) {
      platform::InvalidateRect(instance->window, &cell, true);
    }
  }
  rpRowChanged(table_, instance, row, column);
}

// The INSERT leaves the identity column out, so the row takes the value that the database made, also over a
// value that the user gave.
bool UpdateRun::FetchIdentity(RPDataBuffer& buffer, std::int32_t row) {
  const RPColumnDef& identity = table_.columns[static_cast<std::size_t>(identityColumn_)];
  const std::u16string_view dbName = identity.dbName.empty() ? std::u16string_view(identity.name) : identity.dbName;
  // The table as a statement names it, the column as the database keeps it.
  const DbValue value = db_.IdentityValue(tableName_, db_.Dialect().UnquotedName(LastPart(db_, dbName)));
  if (!db_.Ok()) return DbFailed();
  // No identity value was made, which is no failure: the item keeps what it has.
  if (runtime::IsNull(value)) return true;
  auto item = rpDbValueToItem(value, table_.columns[static_cast<std::size_t>(identityColumn_)]);
  if (!item) {
    Fail(u"The identity value does not fit its column.");
    return false;
  }
  StoreFetched(buffer, row, identityColumn_, std::move(*item));
  return true;
}

bool UpdateRun::RefetchTimestamp(RPDataBuffer& buffer, std::int32_t row) {
  Statement statement;
  statement.sql = u"SELECT " + timestampName_ + u" FROM " + tableName_;
  // The current key is used and not the original, because the INSERT or UPDATE has just written it
  // and the old key may be gone. The values are literals, as nothing is bound to the cursor.
  if (!AppendKeyCondition(statement, buffer, row, false, false)) {
    if (failure_.empty()) Fail(u"The table has no key to find its rows by.");
    return false;
  }
  auto cursor = db_.OpenCursor();
  std::vector<DbValue> fetched;
  if (!cursor->Prepare(statement.sql) || !cursor->Execute() || !cursor->Fetch(fetched)) {
    // An empty result means that the row just written is not found under its key, so it is
    // reported as a changed row and not as a database error.
    Fail(cursor->ErrorCode() == runtime::kDbEndOfData ? std::u16string(kRowChangedMessage) : cursor->ErrorText(),
         cursor->ErrorCode() == runtime::kDbEndOfData ? kRowCountFailure : cursor->ErrorCode());
    return false;
  }
  cursor->Close();
  auto item = fetched.empty() ? std::nullopt
                              : rpDbValueToItem(fetched[0], table_.columns[static_cast<std::size_t>(timestampColumn_)]);
  if (!item) {
    Fail(u"The new timestamp does not fit its column.");
    return false;
  }
  // The fetched value replaces the item whatever its length.
  StoreFetched(buffer, row, timestampColumn_, std::move(*item));
  return true;
}

bool UpdateRun::SqlDelete(RPDataBuffer& buffer, std::int32_t row) {
  Statement statement;
  statement.sql = u"DELETE FROM " + tableName_;
  int nulls = 0;
  if (!AppendWhere(statement, buffer, row, nulls)) return false;
  // Sent and skipped are both good here, so the pass goes on after either.
  return Execute(u'D', statement, buffer, row, timestampColumn_ == 0 && nulls == 0) != 0;
}

bool UpdateRun::SqlInsert(RPDataBuffer& buffer, std::int32_t row) {
  Statement statement;
  std::u16string columns;
  // Collected apart because VALUES can only follow the finished column list. Both lists grow in
  // the same turn of the loop, which keeps names and values paired.
  Statement values;
  for (int c = 1; c < table_.ColumnCount(); ++c) {
    const RPColumnDef& def = table_.columns[static_cast<std::size_t>(c)];
    // Left out are values that the database makes itself (timestamp and identity), columns that
    // the update table does not have, and blobs, which do not travel in the row's statement.
    if (!def.flagsB.Has(ColumnFlagB::Updatable) || def.compute || IsBlobType(def.type) ||
        def.type == ColumnType::Timestamp || def.flagsB.Has(ColumnFlagB::Identity) || def.IsDropped() ||
        names_[static_cast<std::size_t>(c)].empty()) {
      continue;
    }
    RPItemValue value;
    buffer.GetItem(row, c, value);
    // With placeholders a null stays in, so that the rows share one text and can be batched. With
    // literals the column is left out, and the database then fills it with its default, if it has
    // one.
    if (!bound_ && IsNullItem(value)) continue;
    if (!columns.empty()) {
      columns += u", ";
      values.sql += u", ";
    }
    columns += UpdateName(c);
    if (!CheckHeldExactly(buffer, row, c) || !AppendValue(values, buffer, row, c, false)) return false;
  }
  if (columns.empty()) return true;
  statement.sql = u"INSERT INTO " + tableName_ + u" ( " + columns + u" ) VALUES ( " + values.sql + u" )";
  statement.parameters = std::move(values.parameters);
  // These values are read back right after their own row was written, so such an INSERT cannot
  // wait in a batch.
  const bool needsResult = identityColumn_ != 0 || timestampColumn_ != 0;
  const int sent = Execute(u'I', statement, buffer, row, !needsResult);
  if (sent == 0) return false;
  if (sent == 2) return true;
  // The identity comes before the timestamp, because it may be the key by which RefetchTimestamp
  // looks for the row.
  if (identityColumn_ != 0 && !FetchIdentity(buffer, row)) return false;
  if (timestampColumn_ != 0) return RefetchTimestamp(buffer, row);
  return true;
}

bool UpdateRun::SqlUpdate(RPDataBuffer& buffer, std::int32_t row) {
  Statement statement;
  statement.sql = u"UPDATE " + tableName_ + u" SET ";
  bool any = false;
  for (int c = 1; c < table_.ColumnCount(); ++c) {
    const RPColumnDef& def = table_.columns[static_cast<std::size_t>(c)];
    // An item has an original once it was changed, so only changed columns get into SET, and rows
    // with different changes get different texts.
    if (!def.flagsB.Has(ColumnFlagB::Updatable) || def.compute || IsBlobType(def.type) ||
        def.type == ColumnType::Timestamp || def.IsDropped() || names_[static_cast<std::size_t>(c)].empty() ||
        !buffer.HasOriginal(row, c)) {
      continue;
    }
    if (any) statement.sql += u", ";
    any = true;
    statement.sql += UpdateName(c);
    statement.sql += u" = ";
    if (!CheckHeldExactly(buffer, row, c) || !AppendValue(statement, buffer, row, c, false)) return false;
  }
  // A modified row may have no change that belongs in SET, for instance when only a document
  // changed. Nothing is sent for it then, and WriteRows still goes on to its documents.
  if (!any) return true;
  int nulls = 0;
  // SET carries the current values and the where clause the original ones: with a key changed in
  // place from 5 to 6 the text reads SET id = 6 WHERE id = 5.
  if (!AppendWhere(statement, buffer, row, nulls)) return false;
  const int sent = Execute(u'U', statement, buffer, row, timestampColumn_ == 0 && nulls == 0);
  if (sent == 0) return false;
  if (sent == 2 || timestampColumn_ == 0) return true;
  return RefetchTimestamp(buffer, row);
}

bool UpdateRun::ProcedureRow(const RPUpdateMethod& method, RPDataBuffer& buffer, std::int32_t row, char16_t kind) {
  // Rows that other statements left in the batch have to reach the database before this call.
  if (!FlushBatch()) return false;
  if (db_.Capability(DbCapability::ProcedureUpdate) == 0) {
    Fail(u"The database cannot call procedures for an update.");
    return false;
  }
  // This text serves the preview and the failure report; the call itself is made from
  // method.procedure and the argument list.
  std::u16string sql = u"execute " + method.procedure + u' ';
  lastSql_ = sql;
  if (hooks_.preview) {
    // 1 stops and 2 skips the call; any other answer lets it go ahead.
    const int answer = hooks_.preview(kind, sql, buffer.Id(), row + 1);
    if (answer == 1) {
      Fail(u"The update was stopped.");
      return false;
    }
    if (answer == 2) return true;
  }
  std::vector<runtime::DbArgument> arguments;
  arguments.reserve(method.arguments.size());
  for (const RPUpdateArg& argument : method.arguments) {
    runtime::DbArgument out;
    // Any direction other than In asks the database for a value back.
    out.output = argument.direction != UpdateArgDirection::In;
    switch (argument.kind) {
      case UpdateArgKind::Column: {
        if (argument.column <= 0 || argument.column >= table_.ColumnCount()) {
          Fail(u"The procedure argument " + argument.parameter + u" names no column.");
          return false;
        }
        const RPColumnDef& def = table_.columns[static_cast<std::size_t>(argument.column)];
        RPItemValue item;
        buffer.GetItemOrOriginal(row, argument.column, argument.version == UpdateArgVersion::Original, item);
        auto value = rpItemToDbValue(item, def);
        if (!value) {
          Fail(u"The value of column " + def.name + u" cannot be written to the database.");
          return false;
        }
        out.value = std::move(*value);
        // A null value does not show its type, so the column's type is passed beside it.
        out.type = static_cast<DbType>(def.type == ColumnType::Char       ? DbType::Char
                                       : def.type == ColumnType::Number   ? DbType::Number
                                       : def.type == ColumnType::Decimal  ? DbType::Decimal
                                       : def.type == ColumnType::Date     ? DbType::Date
                                       : def.type == ColumnType::Time     ? DbType::Time
                                       : def.type == ColumnType::DateTime ? DbType::DateTime
                                       : def.type == ColumnType::Real     ? DbType::Real
                                       : def.type == ColumnType::Long     ? DbType::Long
                                       : def.type == ColumnType::ULong    ? DbType::ULong
                                       : IsBlobType(def.type)             ? DbType::Binary
                                                                          : DbType::Char);
        break;
      }
      case UpdateArgKind::Compute:
      case UpdateArgKind::Expression: {
        auto value = rpEvaluateUpdateArgument(argument, table_, buffer, row);
        // Empty means that nothing could be evaluated. A null result is a value and is passed on
        // as null.
        if (!value) {
          Fail(u"The procedure argument " + argument.parameter + u" cannot be evaluated.");
          return false;
        }
        out.value = std::move(*value);
        break;
      }
      default:
        // An argument of any other kind is passed as a null number.
        out.value = DbValue{};
        out.type = DbType::Number;
        break;
    }
    arguments.push_back(std::move(out));
  }
  if (!db_.CallProcedure(method.procedure, arguments)) return DbFailed();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The arguments were added in the order of the method's list, so the same index names the same
    // argument in both. Only column arguments have an item to take an output.
    const RPUpdateArg& argument = method.arguments[i];
    if (argument.kind != UpdateArgKind::Column || argument.direction == UpdateArgDirection::In) continue;
    auto item = rpDbValueToItem(arguments[i].value, table_.columns[static_cast<std::size_t>(argument.column)]);
    if (!item) {
      Fail(u"The output argument " + argument.parameter + u" does not fit its column.");
      return false;
    }
    StoreFetched(buffer, row, argument.column, std::move(*item));  // a null output stores null
  }
  const std::int64_t count = db_.RowsAffected();
  if (!db_.Ok()) return DbFailed();
  // A call that hands back output arguments does so as a result row, and a database then reports no change
  // count for it (0): such a procedure tells a missed row by failing. Several rows are always a failure.
  const bool outputs = std::any_of(method.arguments.begin(), method.arguments.end(), [](const RPUpdateArg& a) {
    return a.kind == UpdateArgKind::Column && a.direction != UpdateArgDirection::In;
  });
  if (outputs && count == 0) return true;
  return CheckRowCount(count);
}

bool UpdateRun::DeleteRow(RPDataBuffer& buffer, std::int32_t row) {
  const bool procedures = runtime::shEqualsKeyword(table_.updateTable, u"Stored Procedure");
  // A method of another type is passed over and the row is deleted by SQL, as long as the update
  // table names a table.
  if (table_.deleteMethod && table_.deleteMethod->type == UpdateMethodType::Procedure) {
    return ProcedureRow(*table_.deleteMethod, buffer, row, u'D');
  }
  // The update table then holds this fixed text where a table name would stand, so there is
  // nothing to build a DELETE on and the missing procedure has to be reported.
  if (procedures) {
    Fail(u"No DELETE criterion has been specified for Recordpane");
    return false;
  }
  return SqlDelete(buffer, row);
}

bool UpdateRun::InsertRow(RPDataBuffer& buffer, std::int32_t row) {
  if (table_.insertMethod && table_.insertMethod->type == UpdateMethodType::Procedure) {
    return ProcedureRow(*table_.insertMethod, buffer, row, u'I');
  }
  if (runtime::shEqualsKeyword(table_.updateTable, u"Stored Procedure")) {
    Fail(u"No INSERT criterion has been specified for Recordpane");
    return false;
  }
  return SqlInsert(buffer, row);
}

bool UpdateRun::UpdateRow(RPDataBuffer& buffer, std::int32_t row) {
  if (table_.updateMethod && table_.updateMethod->type == UpdateMethodType::Procedure) {
    return ProcedureRow(*table_.updateMethod, buffer, row, u'U');
  }
  if (runtime::shEqualsKeyword(table_.updateTable, u"Stored Procedure")) {
    Fail(u"No UPDATE criterion has been specified for Recordpane");
    return false;
  }
  return SqlUpdate(buffer, row);
}

bool UpdateRun::DeleteRows(RPDataBuffer& buffer, bool keyChangedOnly, RPUpdateCounts& counts) {
  currentBuffer_ = buffer.Id();
  for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
    RPRowRecord* record = buffer.Row(r);
    // A new row is not in the database yet, so there is nothing to delete, not even when its key
    // was changed.
    if (record == nullptr || record->header.status.Has(RowStatus::New)) continue;
    if (keyChangedOnly && !record->header.status.Has(RowStatus::KeyChanged)) continue;
    currentRow_ = r + 1;
    lastSql_.clear();  // a failure report names this row's statement or none
    if (!DeleteRow(buffer, r)) return false;
    // Counted once the row is sent or batched, before the batch has run; Run sets all counts to
    // zero if anything fails later.
    if (!keyChangedOnly) ++counts.deleted;
    // Marks the row as handled in this pass. The mark is set before a batched statement has run,
    // so Run has to take it off again after a failure.
    record->header.status.Set(RowStatus::Written);
  }
  // Runs the last batch, so that these deletes are done before any later pass starts to insert.
  return FlushBatch();
}

bool UpdateRun::WriteRows(RPDataBuffer& buffer, RPUpdateCounts& counts) {
  currentBuffer_ = buffer.Id();
  for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
    RPRowRecord* record = buffer.Row(r);
    if (record == nullptr || !record->header.status.Has(RowStatus::Modified)) continue;
    currentRow_ = r + 1;
    lastSql_.clear();  // a failure report names this row's statement or none
    const bool isNew = record->header.status.Has(RowStatus::New);
    if (isNew) {
      if (!InsertRow(buffer, r)) return false;
      ++counts.inserted;
    } else if (record->header.status.Has(RowStatus::KeyChanged) && !keyInPlace_) {
      // DeleteRows has already removed this row under its old key, so it comes back as an INSERT
      // of its updatable columns, yet it counts as one update.
      if (!InsertRow(buffer, r)) return false;
      ++counts.updated;
    } else {
      if (!UpdateRow(buffer, r)) return false;
      ++counts.updated;
    }
    // The documents of table-blob and ink-picture columns follow their row, which must exist first. Plain blob
    // columns are never in SET or INSERT.
    if (tableBlobColumns_ > 0 && !WriteRowBlobs(buffer, r)) return false;
    record->header.status.Set(RowStatus::Written);
  }
  return FlushBatch();
}

bool UpdateRun::WriteRowBlobs(RPDataBuffer& buffer, std::int32_t row) {
  if (!rpRowBlobsModified(table_, buffer, row)) return true;
  // The row itself may still be waiting in the batch, and a document can only be written to a row
  // that is there.
  if (!FlushBatch()) return false;
  std::u16string statement;
  std::u16string error;
  // Here 0 is the failure and any other result a success.
  if (rpUpdateRowBlobs(table_, db_, buffer, row, statement, error) != 0) return true;
  lastSql_ = std::move(statement);
  Fail(std::move(error), kBlobWriteFailure);
  return false;
}

void UpdateRun::ForEachBuffer(const std::function<void(RPDataBuffer&)>& visit) {
  if (table_.primary) visit(*table_.primary);
  if (table_.deleted) visit(*table_.deleted);
  if (table_.filter) visit(*table_.filter);
}

void UpdateRun::ResetStatuses() {
  // The rows may belong to another table record that shares them with this one, so the originals
  // are cleared at their owner.
  rpClearOriginalValues(rpRowOwner(table_));
  if (tableBlobColumns_ == 0) return;
  // The documents written are the stored ones now.
  ForEachBuffer([&](RPDataBuffer& buffer) {
    for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
      for (int c = 1; c < table_.ColumnCount(); ++c) {
        if (!rpIsStatementBlobColumn(table_.columns[static_cast<std::size_t>(c)])) continue;
        RPItemValue item;
        if (buffer.GetItem(r, c, item) != ItemAccess::Done) continue;
        if (auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&item); held != nullptr && *held) {
          (*held)->modified = false;
        }
      }
    }
  });
}

void UpdateRun::ReportFailure() {
  // The message has three parts: the reason, the line that nothing was changed, and the statement.
  // The statement part is empty when the failure came before one was built.
  std::u16string message = failure_;
  message += kNoChangesFormat;
  message += lastSql_;
  table_.lastDbErrorCode = failureCode_;
  table_.lastDbErrorText = message;
  // An own transaction is rolled back before the hook is called, so it does not stay open while
  // the host deals with the error. A host transaction is only reset, as ending it is left to the
  // host.
  if (kind_ == UpdateTransaction::Own) {
    db_.Rollback();
  } else {
    db_.Reset();
  }
  if (hooks_.failure) hooks_.failure(failureCode_, message, lastSql_, currentBuffer_, currentRow_);
  // The table holds the error only while the failure hook runs, so a handler has to read it there.
  table_.lastDbErrorCode = 0;
  table_.lastDbErrorText.clear();
}

std::int32_t UpdateRun::Run(bool keepStatus, RPUpdateCounts& counts) {
  counts = {};
  bool ok = Prepare();
  // All deletes come before all writes, so that keys are free when they are needed again. If two
  // rows swap the keys 1 and 2, both old rows are deleted first and both inserts then succeed; row
  // by row, the first insert would meet a key still in use.
  if (ok && table_.deleted && table_.deleted->RowCount() > 0) ok = DeleteRows(*table_.deleted, false, counts);
  if (ok && !keyInPlace_ && table_.primary && table_.primary->RowCount() > 0) {
    ok = DeleteRows(*table_.primary, true, counts);
  }
  if (ok && !keyInPlace_ && table_.filter && table_.filter->RowCount() > 0) {
    ok = DeleteRows(*table_.filter, true, counts);
  }
  if (ok && table_.primary && table_.primary->RowCount() > 0) ok = WriteRows(*table_.primary, counts);
  if (ok && table_.filter && table_.filter->RowCount() > 0) ok = WriteRows(*table_.filter, counts);
  // The commit belongs to the update: if it fails, the rows are treated as after a failed
  // statement. With a host transaction nothing is committed here.
  if (ok && kind_ == UpdateTransaction::Own && !db_.Commit()) ok = DbFailed();
  std::int32_t result = 0;
  if (ok) {
    // With keepStatus the rows stay marked as modified, so a second update would send them again.
    if (!keepStatus) ResetStatuses();
  } else {
    // Rows still waiting in the batch are forgotten; their statements are not run any more.
    batched_.clear();
    ReportFailure();
    // Put back what the update fetched into rows, latest first, so the rows are as they were.
    for (auto it = fetched_.rbegin(); it != fetched_.rend(); ++it) {
      // Going backwards matters when one item was fetched twice. If 5 became 8 and then 9, the
      // notes hold 5 and 8, and the undo stores 8 first and 5 last.
      it->buffer->PutItem(it->row, it->column, std::move(it->before));
      RedrawFetched(*it->buffer, it->row, it->column);
    }
    ForEachBuffer([](RPDataBuffer& buffer) {
      for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
        if (RPRowRecord* record = buffer.Row(r)) record->header.status.Clear(RowStatus::Written);
      }
    });
    counts = {};
    result = -1;
  }
  currentRow_ = 0;
  currentBuffer_ = BufferId::Primary;
  // Called after a failure too, then with three zeros.
  if (hooks_.end) hooks_.end(counts.inserted, counts.updated, counts.deleted);
  return result;
}

}  // namespace

std::int32_t rpUpdateTable(RPTableRecord& table, runtime::DbTransaction& db, UpdateTransaction kind, bool keepStatus,
                           const RPUpdateHooks& hooks, RPUpdateCounts* counts) {
  RPUpdateCounts local;
  // Callers that need no counts pass none, and the run fills a local one instead.
  RPUpdateCounts& out = counts ? *counts : local;
  out = {};
  if (table.updateTable.empty() && !table.deleteMethod && !table.insertMethod && !table.updateMethod) {
    // Refused before any row is looked at, so the report carries no statement, and row 0 says that
    // no row is to blame.
    if (hooks.failure) hooks.failure(runtime::kDbFailed, kNotUpdatableMessage, u"", BufferId::Primary, 0);
    return -1;
  }
  rpMakeBuffers(table);
  UpdateRun run(table, db, kind, hooks);
  return run.Run(keepStatus, out);
}

// Reads one Primary row, given by its 1-based number, back from the update table. Returns 1, or -1
// with the reason in `why` if the caller gave one. A failure leaves the row as it was, because
// nothing is stored before all values have been fetched and converted.
std::int32_t rpReselectRow(RPTableRecord& table, runtime::DbTransaction& db, std::int32_t row, std::u16string* why,
                           const std::function<bool(std::u16string& sql)>& preview) {
  const auto failed = [&](std::u16string text) {
    if (why) *why = std::move(text);
    return -1;
  };
  if (table.sourceKind != SourceKind::Sql || table.updateTable.empty() || !table.primary || row < 1 ||
      row > table.primary->RowCount()) {
    return failed(u"The row cannot be re-selected.");
  }
  if (!db.Connected()) return failed(db.ErrorText());
  RPUpdateHooks hooks;
  // Serves only as a writer of names and values; Run is not called on it. It refers to the empty
  // hooks above, so they have to be declared first. Without Prepare, bound_ stays off and storage_
  // stays empty, so nothing that reads storage_ may be used here.
  UpdateRun names(table, db, UpdateTransaction::Host, hooks);
  names.PrepareNames();
  std::vector<int> selected;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(c)];
    if (def.IsDropped()) continue;
    if (def.type == ColumnType::Timestamp ||
        (def.flagsB.Has(ColumnFlagB::Updatable) && !def.compute && !IsBlobType(def.type))) {
      if (!names.UpdateName(c).empty() || def.type == ColumnType::Timestamp) selected.push_back(c);
    }
  }
  if (selected.empty()) return failed(u"The row has no column to re-select.");
  Statement statement;
  statement.sql = u"SELECT ";
  for (std::size_t i = 0; i < selected.size(); ++i) {
    if (i > 0) statement.sql += u", ";
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(selected[i])];
    statement.sql += NameIn(db, LastPart(db, def.dbName.empty() ? def.name : def.dbName));
  }
  statement.sql += u" FROM " + names.TableName();
  // Key values through the update's value writer, as literals of the connection's dialect.
  if (!names.AppendKeyCondition(statement, *table.primary, row - 1, true, false)) {
    return failed(names.FailureText().empty() ? u"The table has no key to find its rows by." : names.FailureText());
  }
  // The preview may change the text before it is run, or abandon the reselect by returning false.
  if (preview && !preview(statement.sql)) return failed(u"The reselect was abandoned.");
  auto cursor = db.OpenCursor();
  std::vector<DbValue> fetched;
  if (!cursor->Prepare(statement.sql) || !cursor->Execute() || !cursor->Fetch(fetched)) {
    return failed(std::u16string(kSelectErrorPrefix) + (cursor->ErrorCode() == runtime::kDbEndOfData
                                                            ? std::u16string(kRowChangedReselectMessage)
                                                            : cursor->ErrorText()));
  }
  cursor->Close();
  // Checked before the loop, which pairs each value with its column by position.
  if (fetched.size() != selected.size()) return failed(std::u16string(kReselectColumnsMessage));
  std::vector<RPItemValue> items;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    auto item = rpDbValueToItem(fetched[i], table.columns[static_cast<std::size_t>(selected[i])]);
    // Values converted so far are only in the local list, so giving up here changes no item.
    if (!item) return failed(std::u16string(kReselectColumnsMessage));
    items.push_back(std::move(*item));
  }
  RPDataBuffer& primary = *table.primary;
  for (std::size_t i = 0; i < selected.size(); ++i) primary.PutItem(row - 1, selected[i], std::move(items[i]));
  // The items are the database's own values now, so the originals kept for comparing no longer
  // apply.
  primary.FreeOriginals(row - 1);
  if (RPRowRecord* record = primary.Row(row - 1)) {
    // The row matches the database again; a new row stays new.
    record->header.status.Clear(RowStatus::Modified);
    record->header.status.Clear(RowStatus::KeyChanged);
    ++record->header.changeCount;
  }
  return 1;
}

}  // namespace rp
