/*
 * Runs SQL through a driver connection and keeps the outcome of the latest call as a code, a
 * native code and a text. Nearly every driver call goes through DbWork::Run, which clears the
 * previous outcome and turns a thrown DbFailure into the new one, so callers test the result and
 * must read the error before the next call. DbTransaction adds opening, committing, blobs and
 * batches to that work record. The cursors it opens share its connection but hold their own
 * statement and outcome. A statement is prepared, bound, executed and fetched in that order.
 */
#include "runtime/db/db_transaction.h"

#include <fmt/format.h>

#include "runtime/db/db_driver.h"
#include "runtime/db/joined_text.h"
#include "runtime/db/kfselect.h"
#include "runtime/db/secret_filter.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {

using db_detail::DbFailure;
using db_detail::DriverConnection;
using db_detail::DriverStatement;

DbWork::DbWork(std::shared_ptr<DriverConnection> connection, std::u16string secret)
    : connection_(std::move(connection)), secret_(std::move(secret)) {}

DbWork::~DbWork() = default;

DriverStatement& DbWork::Statement() {
  if (!statement_) {
    statement_ = connection_->NewStatement();
  }
  return *statement_;
}

// The secret is taken out here, so a text stored by this route has passed the filter. The native
// code is the caller's to set.
void DbWork::Fail(std::int32_t code, std::u16string text) {
  code_ = code;
  text_ = RemoveSecrets(text, secret_);
}

// Without a connection `call` is not run at all and the outcome is kDbNotConnected. Exceptions
// other than DbFailure and bad_alloc pass through to the caller.
template <class Call>
bool DbWork::Run(Call&& call) {
  code_ = kDbOk;
  native_ = 0;
  text_.clear();
  if (!connection_) {
    Fail(kDbNotConnected, u"Not connected.");
    return false;
  }
  try {
    call();
  } catch (const DbFailure& failure) {
    native_ = failure.nativeCode;
    Fail(kDbFailed, failure.text);
  } catch (const std::bad_alloc&) {
    Fail(kDbFailed, u"Out of memory.");
  }
  return code_ == kDbOk;
}

bool DbWork::Prepare(std::u16string_view sql) {
  return Run([&] {
    described_ = false;
    columns_.clear();
    bound_.clear();
    Statement().Prepare(sql);
  });
}

bool DbWork::PrepareWithArgs(std::u16string_view sql, std::vector<DbValue> arguments) {
  return Prepare(sql) && Bind(std::move(arguments));
}

bool DbWork::PrepareProcedure(std::u16string_view call, int resultSet) {
  return Run([&] {
    described_ = false;
    columns_.clear();
    bound_.clear();
    Statement().PrepareProcedure(call, resultSet);
  });
}

bool DbWork::CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) {
  return Run([&] {
    described_ = false;
    columns_.clear();
    Statement().CallProcedure(name, arguments);
  });
}

bool DbWork::Bind(std::vector<DbValue> values) {
  return Run([&] {
    // Moved into the record first, so the values the driver is given live on after this call,
    // until the next Bind, Prepare or Close.
    bound_ = std::move(values);
    Statement().Bind(bound_);
  });
}

bool DbWork::Describe() {
  return Run([&] {
    columns_ = Statement().Describe();
    described_ = true;
  });
}

bool DbWork::Execute() {
  // Fetch hands columns_ to the driver, so the columns must be known before rows are read. A
  // statement executed again without a new Prepare keeps its description.
  if (!described_ && !Describe()) {
    return false;
  }
  return Run([&] { Statement().Execute(); });
}

bool DbWork::Fetch(std::vector<DbValue>& row) {
  bool got = false;
  if (!Run([&] { got = Statement().Fetch(columns_, row); })) {
    return false;
  }
  // False has two meanings, told apart by the code: kDbEndOfData after the last row, another code
  // for a failure.
  if (!got) {
    code_ = kDbEndOfData;
  }
  return got;
}

std::int64_t DbWork::RowsAffected() {
  std::int64_t count = 0;
  Run([&] { count = Statement().RowsAffected(); });
  // More than one row is reported as a negative count: 3 rows give -3, while 1 and 0 stay. A
  // failure also gives 0, so the code must be looked at before 0 is taken as no row.
  return count > 1 ? -count : count;
}

bool DbWork::Reset() {
  return Run([&] {
    // Tests statement_ instead of calling Statement(), which would create one just to reset it.
    if (statement_) {
      statement_->Reset();
    }
  });
}

bool DbWork::Close() {
  return Run([&] {
    statement_.reset();
    columns_.clear();
    bound_.clear();
    described_ = false;
  });
}

namespace {

constexpr std::u16string_view kOdbcPrefix = u"odbc:";

std::unique_ptr<DriverConnection> OpenDriver(std::u16string_view target) {
  // "odbc:DSN=a" passes "DSN=a" to the ODBC driver. Any other target is a path: a script run into
  // an in-memory database when it ends in ".sql", else a database file.
  if (target.substr(0, kOdbcPrefix.size()) == kOdbcPrefix) {
    return db_detail::OpenOdbc(target.substr(kOdbcPrefix.size()));
  }
  std::string path = Utf16ToUtf8(target);
  if (shEndsWithKeyword(target, u".sql")) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
      throw DbFailure{0, Utf8ToUtf16(fmt::format("Cannot read the script {}.", path))};
    }
    std::string script;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      script.append(buffer, got);
    }
    std::fclose(file);
    return db_detail::OpenSqliteScript(script);
  }
  return db_detail::OpenSqliteFile(path);
}

}  // namespace

DbTransaction::DbTransaction(std::shared_ptr<DriverConnection> connection, std::u16string secret, bool connected)
    : DbWork(std::move(connection), std::move(secret)), connected_(connected) {}

DbTransaction::~DbTransaction() {
  // With auto-commit on there is nothing pending to undo. The failure is caught because an
  // exception leaving a destructor would end the program.
  if (connected_ && !autoCommit_) {
    try {
      Connection().Rollback();
    } catch (const DbFailure&) {
      // The connection closes next; the database drops what was not committed.
    }
  }
}

// The result is never null: when the driver cannot be opened, the object returned carries the
// failure. Its text has to be read first, since a later call through Run replaces it with "Not
// connected."
std::unique_ptr<DbTransaction> DbTransaction::Open(std::u16string_view target, ConnectOptions options) {
  std::u16string secret = options.secret;
  if (secret.empty()) {
    secret = ConnectionSecret(target);
  }
  std::unique_ptr<DriverConnection> driver;
  DbFailure failure;
  try {
    driver = OpenDriver(target);
  } catch (const DbFailure& caught) {
    failure = caught;
  }
  std::unique_ptr<DbTransaction> transaction(
      new DbTransaction(std::shared_ptr<DriverConnection>(std::move(driver)), secret, false));
  if (!transaction->connection_) {
    transaction->native_ = failure.nativeCode;
    transaction->Fail(kDbNotConnected, failure.text);
    return transaction;
  }
  transaction->connected_ = true;
  transaction->autoCommit_ = options.autoCommit;
  transaction->bindValues_ = options.bindValues;
  if (options.autoCommit) {
    transaction->Run([&] { transaction->Connection().SetAutoCommit(true); });
  }
  return transaction;
}

namespace {

// The value of ConnectString='...' in a parameter text (a doubled quote stands for one); nothing without one.
std::optional<std::u16string> ConnectStringOf(std::u16string_view parameters) {
  constexpr std::u16string_view kKey = u"connectstring";
  for (std::size_t at = 0; at + kKey.size() < parameters.size(); ++at) {
    if (!shStartsWithKeyword(parameters.substr(at), kKey)) {
      continue;
    }
    // Whatever stands between the key and the first quote, such as "=" and blanks, is skipped. A
    // value whose closing quote is absent counts as none.
    std::size_t quote = parameters.find(u'\'', at + kKey.size());
    if (quote == std::u16string_view::npos) {
      return std::nullopt;
    }
    std::u16string value;
    for (std::size_t i = quote + 1; i < parameters.size(); ++i) {
      if (parameters[i] == u'\'') {
        if (i + 1 < parameters.size() && parameters[i + 1] == u'\'') {
          value.push_back(u'\'');
          ++i;
          continue;
        }
        return value;
      }
      value.push_back(parameters[i]);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// A value for a connection string: braced, so that ";" and "=" inside stay part of it.
std::u16string Braced(std::u16string_view value) {
  std::u16string out = u"{";
  for (char16_t c : value) {
    out.push_back(c);
    // A closing brace inside the value is doubled, or it would end the value early: "a}b" becomes
    // "{a}}b}".
    if (c == u'}') {
      out.push_back(c);
    }
  }
  out += u"}";
  return out;
}

}  // namespace

std::unique_ptr<DbTransaction> DbTransaction::Connect(const DbConnectionSettings& settings) {
  ConnectOptions options;
  options.secret = settings.logPassword.empty() ? settings.databasePassword : settings.logPassword;
  if (shUpperKeyword(settings.dbms) != u"ODBC") {
    return Open(settings.database, options);
  }
  std::u16string target = u"odbc:";
  if (std::optional<std::u16string> connect = ConnectStringOf(settings.parameters)) {
    target += *connect;
  } else {
    // The database name serves as the DSN when no server is given, so "Database=" is added only
    // when both are there: server "s" and database "d" give "DSN={s};Database={d};".
    target += Joined({u"DSN=", Braced(settings.server.empty() ? settings.database : settings.server), u";"});
    if (!settings.database.empty() && !settings.server.empty()) {
      target += Joined({u"Database=", Braced(settings.database), u";"});
    }
  }
  // A ConnectString may lack its last ";", and UID would then run into the value before it. A bare
  // "odbc:" needs none.
  if (!target.empty() && target.back() != u';' && target.back() != u':') {
    target += u";";
  }
  if (!settings.logId.empty()) {
    target += Joined({u"UID=", Braced(settings.logId), u";"});
  }
  if (!settings.logPassword.empty()) {
    target += Joined({u"PWD=", Braced(settings.logPassword), u";"});
  }
  return Open(target, options);
}

std::int32_t DbTransaction::Capability(DbCapability question) const {
  return Capability(static_cast<int>(question));
}

std::int32_t DbTransaction::Capability(int code) const {
  // With bindValues_ off these two questions are answered 0, whatever the driver supports.
  bool bindQuestion = code == static_cast<int>(DbCapability::ArgumentBinding) ||
                      code == static_cast<int>(DbCapability::PlaceholderStyle);
  if (!connected_ || (bindQuestion && !bindValues_)) {
    return 0;
  }
  return Connection().Capability(code);
}

// Sends nothing to the database; it clears the last outcome and tells whether there is a
// connection.
bool DbTransaction::Begin() {
  return Run([] {});
}

bool DbTransaction::Commit() {
  return Run([&] { Connection().Commit(); });
}

bool DbTransaction::Rollback() {
  return Run([&] { Connection().Rollback(); });
}

std::unique_ptr<DbWork> DbTransaction::OpenCursor() {
  return std::unique_ptr<DbWork>(new DbWork(connection_, secret_));
}

// Goes straight to the driver's Execute, without the Describe that DbWork::Execute does first, so
// columns_ stays empty.
bool DbTransaction::ExecSql(std::u16string_view sql) {
  return Prepare(sql) && Run([&] { Statement().Execute(); });
}

namespace {

// The condition of a blob clause " FROM table WHERE condition": what follows its first " WHERE ", the whole clause
// when it has none.
std::u16string_view BlobCondition(std::u16string_view clause) {
  // " FROM doc WHERE id = 7" gives "id = 7", and a bare "id = 7" is kept whole. The match is
  // exact, capitals and blanks included.
  constexpr std::u16string_view kWhere = u" WHERE ";
  const auto at = clause.find(kWhere);
  return at == std::u16string_view::npos ? clause : clause.substr(at + kWhere.size());
}

}  // namespace

std::int32_t DbTransaction::SelectBlob(std::u16string_view column, std::u16string_view table,
                                       std::u16string_view clause, std::optional<DbBytes>& bytes) {
  bytes.reset();
  const std::u16string sql = Joined({u"SELECT ", column, u" FROM ", table, u" WHERE ", BlobCondition(clause)});
  // A cursor of its own leaves the statement prepared on the transaction untouched.
  std::unique_ptr<DbWork> cursor = OpenCursor();
  std::vector<DbValue> row;
  if (!cursor->Prepare(sql) || !cursor->Execute() || !cursor->Fetch(row)) {
    const std::int32_t code = cursor->ErrorCode();
    if (code == kDbEndOfData) return kDbNoRow;
    // Copies the cursor's failure into the transaction, where the caller looks for it. Run sets
    // kDbFailed, so the cursor's own code is put back afterwards.
    Run([&] { throw db_detail::DbFailure{cursor->NativeCode(), cursor->ErrorText()}; });
    code_ = code;
    return code;
  }
  cursor->Close();
  Run([&] {
    if (auto* held = row.empty() ? nullptr : std::get_if<DbBytes>(&row.front())) {
      bytes = std::move(*held);
    } else if (auto* text = row.empty() ? nullptr : std::get_if<std::u16string>(&row.front())) {
      // A database that keeps the document in a text column gives it back as the text's UTF-8 bytes.
      const std::string utf8 = Utf16ToUtf8(*text);
      bytes = DbBytes(utf8.begin(), utf8.end());
    } else if (!row.empty() && !std::holds_alternative<std::monostate>(row.front())) {
      throw db_detail::DbFailure{0, u"The column " + std::u16string(column) + u" holds no document."};
    }
  });
  return code_;
}

std::int32_t DbTransaction::UpdateBlob(std::u16string_view column, std::u16string_view table,
                                       std::u16string_view clause, const DbBytes& bytes) {
  const std::u16string sql = Joined({u"UPDATE ", table, u" SET ", column, u" = ? WHERE ", BlobCondition(clause)});
  if (!Prepare(sql) || !Bind({DbValue(bytes)}) || !Execute()) return code_;
  const std::int64_t changed = RowsAffected();
  // Several changed rows come back as a negative count and pass as success; only 0 means that the
  // condition matched nothing.
  if (code_ == kDbOk && changed == 0) {
    Run([&] { throw db_detail::DbFailure{0, u"No row matched: " + sql}; });
    // Set after Run, which stored the text under kDbFailed.
    code_ = kDbNoRow;
  }
  return code_;
}

const SqlDialect& DbTransaction::Dialect() const {
  static const SqlDialect kStandard;
  return connection_ ? Connection().Dialect() : kStandard;
}

std::optional<std::u16string> DbTransaction::Literal(const DbValue& value) {
  // Made outside Run: without a connection the default dialect still gives a text, while the code
  // says kDbNotConnected.
  std::optional<std::u16string> literal = Dialect().Literal(value);
  Run([&] {
    if (!literal) {
      throw DbFailure{0, u"The value cannot be written as a literal of this database."};
    }
  });
  return literal;
}

std::vector<std::u16string> DbTransaction::TableKeys(std::u16string_view table) {
  // Empty for a table without a key and after a failure alike; the code tells which.
  std::vector<std::u16string> keys;
  Run([&] { keys = Connection().PrimaryKey(table); });
  return keys;
}

bool DbTransaction::HasTable(std::u16string_view table) {
  bool found = false;
  Run([&] { found = Connection().HasTable(table); });
  return found;
}

DbValue DbTransaction::IdentityValue(std::u16string_view table, std::u16string_view column) {
  DbValue value;
  Run([&] { value = Connection().IdentityValue(table, column); });
  return value;
}

DecimalStorage DbTransaction::ColumnDecimalStorage(std::u16string_view table, std::u16string_view column) {
  DecimalStorage storage = DecimalStorage::Exact;
  Run([&] { storage = Connection().ColumnDecimalStorage(table, column); });
  return storage;
}

std::optional<std::u16string> DbTransaction::KfSelectToSql(std::u16string_view statement) {
  std::optional<std::u16string> sql;
  Run([&] {
    KfSelectResult result = ConvertKfSelect(statement, Dialect());
    if (!result.error.empty()) {
      throw DbFailure{0, result.error};
    }
    sql = std::move(result.sql);
  });
  return sql;
}

bool DbTransaction::BatchStatement(std::u16string_view sql) {
  // Only stores the text; the database first sees it in ExecuteBatch.
  return Run([&] {
    batchSql_ = sql;
    batchSets_.clear();
    batchCounts_.clear();
  });
}

bool DbTransaction::BatchAddSet(std::vector<DbValue> values) {
  return Run([&] {
    if (batchSql_.empty()) {
      throw DbFailure{0, u"No batch statement was given."};
    }
    batchSets_.push_back(std::move(values));
  });
}

// Prepares the statement once and runs it for each set, stopping at the first failure without
// undoing the earlier sets. If the second of three sets fails to execute, batchCounts_ holds one
// count. The sets are used up either way, while the statement text stays for further ones.
bool DbTransaction::ExecuteBatch() {
  batchCounts_.clear();
  std::vector<std::vector<DbValue>> sets = std::move(batchSets_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  batchSets_.clear();
  if (!Prepare(batchSql_)) {
    return false;
  }
  for (std::vector<DbValue>& set : sets) {
    if (!Bind(std::move(set)) || !Run([&] { Statement().Execute(); })) {
      return false;
    }
    batchCounts_.push_back(RowsAffected());
    // RowsAffected is a driver call too and may fail after the set has run; its 0 is then already
    // in batchCounts_.
    if (!Ok()) {
      return false;
    }
  }
  return true;
}

}  // namespace rp::runtime
