#pragma once
// The SQL retrieve driver (SQL and unbound sources) and the stored-procedure driver over the database layer.
//
// All database calls of one retrieve go to one work record: the cursor opened for retrieve-as-needed when there is
// one, otherwise the transaction. Its error code is tested after every call: 0 success, 1 end of data or a stop
// (which counts as success), anything else a failure reported as "Select Error: %s".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/host_database.h"
#include "engine/data/item_value.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/table_record.h"

namespace rp {

// The database context of a retrieval, shared with the error box and the connect operations.
struct RPDbContext {
  RPInstance* instance = nullptr;
  RPTransaction* transaction = nullptr;  // the host's work record the retrieval runs on
  runtime::DbWork* cursor = nullptr;     // a second work record opened for retrieve-as-needed; null when none
  std::u16string statement;              // the statement that runs

  // The work record in use: the cursor when one is open, else the transaction; null without a connection.
  runtime::DbWork* WorkRecord() const {
    if (cursor != nullptr) {
      return cursor;
    }
    return transaction != nullptr && transaction->db ? transaction->db.get() : nullptr;
  }
};

// Host events of retrieval.
inline constexpr std::uint16_t kEventRetrieveStart = 768;
inline constexpr std::uint16_t kEventRetrieveEnd = 769;
inline constexpr std::uint16_t kEventRowRetrieved = 770;
inline constexpr std::uint16_t kEventDatabaseError = 1536;
inline constexpr std::uint16_t kEventSqlPreview = 2319;
// Their enable bits: the first three and the error in the first mask, the preview in the second.
inline constexpr std::uint32_t kMaskRetrieveStart = 0x1;
inline constexpr std::uint32_t kMaskRowRetrieved = 0x2;
inline constexpr std::uint32_t kMaskRetrieveEnd = 0x4;
inline constexpr std::uint32_t kMaskDatabaseError = 0x20000000;
inline constexpr std::uint32_t kMaskSqlPreview = 0x20000000;  // second mask

class RPRetrieveDbiSql : public RPRetrieveBase {
 public:
  RPRetrieveDbiSql(RPInstance& instance, RPTableRecord& table);
  ~RPRetrieveDbiSql() override;

  // Ends a retrieve left open by retrieve-as-needed; raises retrieve end unless rows are being fetched.
  void CloseCursor(RPInstance& instance) override;
  // Takes the table's host transaction, or connects with the table's own settings; without either the database
  // error is reported and -1 answered.
  int Connect(RPInstance& instance) override;
  // Drops the table's transaction in use; releases an own transaction. 0.
  int Disconnect(RPInstance& instance) override;
  int Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh, bool interactive,
               bool crosstabPass) override;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::Sql; }
  int FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) override;
  // Keeps the error in the table, raises the database-error event with the statement, ends the open result. 0.
  int ReportError(int messageId) override;
  int FetchMore(RPInstance& instance, bool allRows) override;

  const RPDbContext& DbContext() const { return db_; }

  // Builds the statement the retrieve sends: the stored statement expanded with the argument values.
  RPExpandedStatement PrepareStatement(const RPArgValues& values, runtime::DbTransaction& transaction,
                                       std::int32_t bindCapability) const;

 protected:
  RPDbContext db_;

 private:
  // Pairs the described result columns with the table's bound columns by position; false when they do not fit.
  bool BindResultColumns(const std::vector<runtime::ColumnDescription>& result);
  // Closes the retrieve whose fetch ended with `code`: a stopped nested child cancels its relation; the instance
  // lets go of its connection (a nested child only of the one in use).
  void EndOfRetrieve(int code = runtime::kDbFailed);
  bool CursorOpen() const { return Table().flags.Has(TableFlag::Retrieving); }
  void SetCursorOpen(bool on) { Table().flags.Set(TableFlag::Retrieving, on); }
  bool Fetching() const { return Table().flags.Has(TableFlag::RetrievingMore); }
  // Cancel was requested on the table, or for a nested child on its parent's.
  bool CancelRequested() const;
  void ClearCancel() { Table().flags.Clear(TableFlag::CancelRequested); }

  std::unique_ptr<RPTransaction> ownTransaction_;  // made from the table's own connection settings
  std::unique_ptr<runtime::DbWork> cursor_;        // the retrieve-as-needed cursor
  std::vector<int> boundColumns_;                  // table columns that take result columns, in order
  std::vector<runtime::DbValue> fetched_;
  std::u16string fetchError_;  // why the last fetch failed, when the database did not say: a value that does not fit
};

// The stored-procedure driver: every operation is the SQL driver's.
class RPRetrieveDbiSP : public RPRetrieveDbiSql {
 public:
  using RPRetrieveDbiSql::RPRetrieveDbiSql;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::Procedure; }
};

// Converts a fetched value to an item of the column type; nothing when the type cannot hold the value. A decimal
// with `places` of 0 or more is rounded to exactly that many places, as its column holds it.
std::optional<RPItemValue> rpItemFromDbValue(const runtime::DbValue& value, ColumnType type, int places = -1);

// The text of a binary value in a column shown as hexadecimal ("binaryhex"): "0x" and two digits per byte, as the
// column's validation asks for it.
std::u16string rpBinaryHexText(const runtime::DbBytes& bytes);

// The text of a fetched value for a message: a text as it stands (cut after 80 characters), a number in its
// shortest form.
std::u16string rpDbValueText(const runtime::DbValue& value);

// The row count of the first fetch of retrieve-as-needed: all rows (0x7FFFFFFF) when the table must see every row
// at once (sort criteria, aggregates) or has no row height, else one screenful plus one row.
std::int32_t rpRowsForFirstFetch(RPInstance& instance, RPTableRecord& table);

// A stored-procedure statement read: the call without the leading result-set number (at most five digits) and the
// blanks after it, and without an "exec " or "execute " before the name; the result set that is read, 1 without a
// number. Nothing for an empty call or a result set 0.
struct RPProcedureCall {
  std::u16string call;
  int resultSet = 1;
};
std::optional<RPProcedureCall> rpProcedureCall(std::u16string_view statement);

// The statement with the selection criteria that the user gives for the columns marked CRITERIA.DIALOG: the host's
// criteria callback or the control's criteria dialog answers it. Nothing when neither gives an answer: the
// retrieve then retrieves nothing.
std::optional<std::u16string> rpCriteriaDialogStatement(RPInstance& instance, std::u16string_view statement);

// Gives every drop-down child of the instance's columns the transaction of the instance before a retrieve.
void rpShareDropDownConnection(RPInstance& instance, RPTransaction* transaction);

// Retrieve start (768): the host's answer, 0 when the event is not enabled or the instance is a nested child.
std::int32_t rpRaiseRetrieveStart(RPInstance& instance);
// Retrieve end (769) with the Primary and Filter row count; not for a nested child.
void rpRaiseRetrieveEnd(RPInstance& instance, RPTableRecord& table);

}  // namespace rp
