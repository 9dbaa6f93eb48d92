#pragma once
// The database work records: a transaction (one connection) and the cursors opened on it.
//
// Every operation sets the record's error code and text: code 0 success, 1 end of data, any other value a failure
// described by the text. Operations never throw. The text names no password: a connection's secret is removed from
// every message before it is stored.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/db/column_description.h"
#include "runtime/db/db_value.h"
#include "runtime/db/sql_dialect.h"

namespace rp::runtime {

namespace db_detail {
class DriverConnection;
class DriverStatement;
}  // namespace db_detail

inline constexpr std::int32_t kDbOk = 0;
inline constexpr std::int32_t kDbEndOfData = 1;
inline constexpr std::int32_t kDbFailed = -1;
inline constexpr std::int32_t kDbNotConnected = -2;
// A blob statement whose where clause matched no row.
inline constexpr std::int32_t kDbNoRow = 100;

// The numbered questions a caller asks a transaction; answers are 32-bit.
enum class DbCapability : int {
  ExcludeDateTimeFromWhere = 194,  // leave datetime columns out of where clauses
  AdjustDecimalLiterals = 221,     // decimal literals pass through AdjustDecimalLiteral
  ArgumentBinding = 223,           // 0 literals, 1 ":name" placeholders, 2 "?" placeholders
  PlaceholderStyle = 242,          // updates: 0 literals, nonzero "?" placeholders executed as a batch
  ProcedureUpdate = 249,           // updates may call stored procedures
  ResultTypesFromDefinition = 275,
  BlobReader = 277,
  QuoteTimestamp = 289,
  ConvertTimestampName = 290,
  BinaryInWhere = 378,             // binary columns may be compared in a where clause
  TimestampComparedByValue = 382,  // nonzero: "ts = literal"; 0: tsequal()
  BindListsAsOne = 392,
  ExtendedNumerics = 393,
  RewriteStatement = 394,
};

struct ConnectOptions {
  bool autoCommit = false;
  // Off: requests 223 and 242 answer 0, so arguments and update values are written as literals even where the
  // driver could bind them.
  bool bindValues = true;
  std::u16string secret;  // a password given apart from the target; kept out of every message
};

// A Recordpane's own connection settings. DBMS "ODBC" connects with the connection string that the parameters
// give as ConnectString='...' (or, without one, with the server and database as a data source name), adding the
// log id and password; any other DBMS opens the database (a file or a .sql script) with SQLite.
struct DbConnectionSettings {
  std::u16string dbms;
  std::u16string logId;
  std::u16string logPassword;
  std::u16string server;
  std::u16string database;
  std::u16string userId;
  std::u16string databasePassword;
  std::u16string parameters;
};

class DbTransaction;

// A statement holder: the transaction's own, or a cursor opened on it.
class DbWork {
 public:
  DbWork(const DbWork&) = delete;
  DbWork& operator=(const DbWork&) = delete;
  virtual ~DbWork();

  std::int32_t ErrorCode() const { return code_; }
  const std::u16string& ErrorText() const { return text_; }
  // The database's own code of the last failure, 0 when there was none.
  std::int32_t NativeCode() const { return native_; }
  bool Ok() const { return code_ == kDbOk; }

  // Prepares one statement; its "?" placeholders take the bound values.
  bool Prepare(std::u16string_view sql);
  bool PrepareWithArgs(std::u16string_view sql, std::vector<DbValue> arguments);
  // A stored procedure: "name" or "name(arguments)"; the arguments are "?" placeholders or literals. Describe and
  // Fetch read its result set `resultSet` (from 1); for one after the first the procedure runs when it is
  // described or executed, whichever comes first, and a procedure with fewer result sets fails there.
  bool PrepareProcedure(std::u16string_view call, int resultSet = 1);
  bool Bind(std::vector<DbValue> values);
  // Calls a stored procedure for its effect; output arguments receive their values, a null as null.
  bool CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments);
  // The prepared statement's result columns; also kept as Columns().
  bool Describe();
  const std::vector<ColumnDescription>& Columns() const { return columns_; }
  // The types the next fetches read the result columns as, in place of the described ones (a decimal at its
  // column's places, a number as a whole number ...); fewer columns than described leave the rest unread. Kept
  // until the next prepare.
  void SetFetchColumns(std::vector<ColumnDescription> columns) { columns_ = std::move(columns); }
  bool Execute();
  // The next row, one value per described column (Execute describes when Describe was not called). At the end
  // the error code is kDbEndOfData and the row is left as it was.
  bool Fetch(std::vector<DbValue>& row);
  // Rows the last statement changed: 0 or 1 as they are; a count above 1 is given negative, so that an update
  // meant for one row can tell "no row" from "several rows".
  std::int64_t RowsAffected();
  // Ends the open result; the statement stays prepared.
  bool Reset();
  // Ends the result and forgets the statement.
  bool Close();

 protected:
  explicit DbWork(std::shared_ptr<db_detail::DriverConnection> connection, std::u16string secret);
  template <class Call>
  bool Run(Call&& call);
  void Fail(std::int32_t code, std::u16string text);
  db_detail::DriverConnection& Connection() const { return *connection_; }

 private:
  std::shared_ptr<db_detail::DriverConnection> connection_;
  std::unique_ptr<db_detail::DriverStatement> statement_;
  std::vector<ColumnDescription> columns_;
  std::vector<DbValue> bound_;
  std::u16string secret_;
  bool described_ = false;
  std::int32_t code_ = kDbOk;
  std::int32_t native_ = 0;
  std::u16string text_;
  db_detail::DriverStatement& Statement();
  friend class DbTransaction;
};

// One connection and its transaction. Nothing is committed until Commit (unless opened with autoCommit).
class DbTransaction : public DbWork {
 public:
  ~DbTransaction() override;

  // Opens a target as a program names it: "odbc:CONNECTION" (an ODBC connection string), a file ending in ".sql"
  // (a script run into a private in-memory database), or any other name (a database file, created when missing).
  // Never null: a failed open gives a transaction with error code kDbNotConnected and the reason.
  static std::unique_ptr<DbTransaction> Open(std::u16string_view target, ConnectOptions options = {});

  // Connects with own connection settings; the passwords are kept out of every message.
  static std::unique_ptr<DbTransaction> Connect(const DbConnectionSettings& settings);

  bool Connected() const { return connected_; }
  std::int32_t Capability(DbCapability question) const;
  std::int32_t Capability(int code) const;
  // Starts an update; the transaction is already open, so this only clears the error.
  bool Begin();
  bool Commit();
  bool Rollback();
  // A second statement holder on the same connection; results of both may be open at once.
  std::unique_ptr<DbWork> OpenCursor();
  // Prepares and executes a statement without results.
  bool ExecSql(std::u16string_view sql);

  // Literals and names of this connection's dialect.
  const SqlDialect& Dialect() const;
  // A failed literal (a character the dialect cannot hold) sets the error and gives nothing.
  std::optional<std::u16string> Literal(const DbValue& value);
  std::u16string IdentifierForm(std::u16string_view name) const { return Dialect().IdentifierForm(name); }

  std::vector<std::u16string> TableKeys(std::u16string_view table);
  // Whether a table or view of that name exists; false (with the error set) when the database cannot tell.
  bool HasTable(std::u16string_view table);
  // After an insert: the identity column's new value.
  DbValue IdentityValue(std::u16string_view table, std::u16string_view column);
  // How a column of a table (its name and the column's as the database keeps them, the table "owner.name" or
  // "name") keeps a decimal number; Exact when the database cannot tell.
  DecimalStorage ColumnDecimalStorage(std::u16string_view table, std::u16string_view column);
  // A statement in the structured query syntax, written as this connection's SQL.
  std::optional<std::u16string> KfSelectToSql(std::u16string_view statement);

  // The blob statements. `column` and `table` are written as given (the caller quotes them); `clause` is
  // " FROM table WHERE condition" as the caller built it, of which only the condition is used. SelectBlob runs
  // "SELECT column FROM table WHERE condition" on a cursor of its own (an open result of this record stays open)
  // and gives the first row's value: bytes, or nothing for a null; UpdateBlob runs
  // "UPDATE table SET column = ? WHERE condition" with the bytes bound. Both answer kDbOk, kDbNoRow when no row
  // matched (the error text says so), or a failure code with its text.
  std::int32_t SelectBlob(std::u16string_view column, std::u16string_view table, std::u16string_view clause,
                          std::optional<DbBytes>& bytes);
  std::int32_t UpdateBlob(std::u16string_view column, std::u16string_view table, std::u16string_view clause,
                          const DbBytes& bytes);

  // The batched update path: one statement text, then parameter sets added one by one, executed as a whole.
  bool BatchStatement(std::u16string_view sql);
  bool BatchAddSet(std::vector<DbValue> values);
  // Executes every set in order and stops at the first failure, whose code and text it keeps. The row count of
  // each set, as RowsAffected gives it, is in BatchCounts().
  bool ExecuteBatch();
  const std::vector<std::int64_t>& BatchCounts() const { return batchCounts_; }

 private:
  DbTransaction(std::shared_ptr<db_detail::DriverConnection> connection, std::u16string secret, bool connected);
  std::u16string batchSql_;
  std::vector<std::vector<DbValue>> batchSets_;
  std::vector<std::int64_t> batchCounts_;
  bool connected_ = false;
  bool autoCommit_ = false;
  bool bindValues_ = true;
};

}  // namespace rp::runtime
