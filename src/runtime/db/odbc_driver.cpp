// The ODBC driver, for database servers and stored procedures: the connection, its capabilities, transactions and
// catalog questions. Its statements are OdbcStatement (odbc_statement.h).
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <utility>

#include "runtime/db/db_driver.h"
#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime::db_detail {
namespace {

// A table name "owner.name" as the catalog functions take it: the owner (empty when none) and the name.
std::pair<std::u16string, std::u16string> SplitTableName(std::u16string_view table) {
  std::u16string name(table);
  std::u16string schema;
  if (std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos) {
    schema = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  return {schema, name};
}

// The value of the attribute `key` (in lower case) of a connection string, without its braces; nothing when the
// string does not set it.
std::optional<std::u16string> AttributeValue(std::u16string_view connection, std::u16string_view key) {
  std::size_t at = 0;
  while (at < connection.size()) {
    std::size_t equals = connection.find(u'=', at);
    if (equals == std::u16string_view::npos) {
      break;
    }
    std::u16string name(connection.substr(at, equals - at));
    std::erase(name, u' ');
    std::u16string value;
    at = equals + 1;
    if (at < connection.size() && connection[at] == u'{') {
      // A braced value ends at the first lone closing brace; "}}" stands for one.
      for (++at; at < connection.size(); ++at) {
        if (connection[at] == u'}') {
          if (at + 1 < connection.size() && connection[at + 1] == u'}') {
            value += u'}';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        value += connection[at];
      }
      at = std::min(connection.find(u';', at), connection.size());
    } else {
      std::size_t end = std::min(connection.find(u';', at), connection.size());
      value = connection.substr(at, end - at);
      at = end;
    }
    if (shLowerKeyword(name) == key) {
      return value;
    }
    ++at;
  }
  return std::nullopt;
}

class OdbcConnection final : public DriverConnection {
 public:
  explicit OdbcConnection(std::u16string_view connectionString) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
      throw DbFailure{0, u"The ODBC driver manager cannot be used."};
    }
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_);
    // PostgreSQL's driver keeps a whole result in memory unless it fetches it from a server cursor in portions,
    // which takes half the memory and lets the caller store one portion while the next is fetched. Unless the
    // connection string says otherwise, the engine asks for portions when the string names that driver; a string
    // that reaches it through a data source is taken as it stands (one login, with the data source's own options).
    std::optional<std::u16string> portions = AttributeValue(connectionString, u"usedeclarefetch");
    std::u16string driver = shLowerKeyword(AttributeValue(connectionString, u"driver").value_or(u""));
    bool named = driver.find(u"psqlodbc") != std::u16string::npos || driver.find(u"postgres") != std::u16string::npos;
    const bool added = !portions && named;
    if (!Connect(added ? WithPortions(connectionString) : std::u16string(connectionString))) {
      std::int32_t native = 0;
      std::u16string message = Diagnostics(SQL_HANDLE_DBC, dbc_, native);
      Release();
      throw DbFailure{native, message};
    }
    portions_ = added || (portions && portions->starts_with(u"1"));
    Check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, dbc_);
    server_ = InfoText(SQL_DBMS_NAME);
    std::u16string server = shLowerKeyword(server_);
    if (server.find(u"postgres") != std::u16string::npos) {
      dialect_ = {StringEscaping::EscapeString, BinaryForm::HexDecode, u'"', u"", u"'Infinity'::float8"};
      postgres_ = true;
    } else if (server.find(u"mysql") != std::u16string::npos || server.find(u"mariadb") != std::u16string::npos) {
      dialect_ = {StringEscaping::BackslashQuote, BinaryForm::HexLiteral, u'`', u"char(0)", u""};
    } else {
      dialect_ = {StringEscaping::DoubledQuote, BinaryForm::HexLiteral, u'"', u"", u""};
    }
    if (postgres_) {
      // ROUND takes no double precision argument there.
      dialect_.roundForm = u"ROUND(CAST({} AS NUMERIC), {places})";
      dialect_.doubleType = u"DOUBLE PRECISION";
    }
    if (dialect_.identifierQuote == u'"') {
      dialect_.realType = u"REAL";
    }
    SQLUSMALLINT folding = SQL_IC_MIXED;
    if (SQL_SUCCEEDED(SQLGetInfoW(dbc_, SQL_IDENTIFIER_CASE, &folding, sizeof folding, nullptr))) {
      dialect_.unquotedCase = folding == SQL_IC_LOWER   ? IdentifierCase::Lower
                              : folding == SQL_IC_UPPER ? IdentifierCase::Upper
                                                        : IdentifierCase::Insensitive;
    }
    SQLUSMALLINT exists = SQL_FALSE;
    SQLGetFunctions(dbc_, SQL_API_SQLBINDPARAMETER, &exists);
    binds_ = exists == SQL_TRUE;
    // Block reads need a value of any column, bound or not, of any row of the block.
    SQLUINTEGER getData = 0;
    constexpr SQLUINTEGER kBlockReads = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BLOCK | SQL_GD_BOUND;
    readsBlocks_ = SQL_SUCCEEDED(SQLGetInfoW(dbc_, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)) &&
                   (getData & kBlockReads) == kBlockReads;
    procedures_ = shLowerKeyword(InfoText(SQL_PROCEDURES)) == u"y";
    if (postgres_) {
      // The server sends texts in the client encoding. In UTF-8 they are read as their bytes and decoded here, which
      // costs less than the driver's own conversion to UTF-16.
      try {
        OdbcStatement statement(dbc_, false);
        DbValue encoding = statement.QueryValue(u"show client_encoding", {}, DbType::Char);
        const auto* name = std::get_if<std::u16string>(&encoding);
        utf8Client_ = name != nullptr && (shLowerKeyword(*name) == u"utf8" || shLowerKeyword(*name) == u"utf-8");
      } catch (const DbFailure&) {
        utf8Client_ = false;  // texts come as UTF-16, as from any other server
      }
      SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    }
  }
  ~OdbcConnection() override { Release(); }

  std::unique_ptr<DriverStatement> NewStatement() override {
    readers_->PauseAll();
    return std::make_unique<OdbcStatement>(dbc_, !dialect_.nulCharacter.empty(), readsBlocks_ ? readers_ : nullptr,
                                           utf8Client_, portions_);
  }
  const SqlDialect& Dialect() const override { return dialect_; }

  std::int32_t Capability(int code) const override {
    switch (code) {
      case 223:
        return binds_ ? 2 : 0;
      case 242:
        return binds_ ? 1 : 0;
      case 249:
        return procedures_ ? 1 : 0;
      case 275:
      case 378:  // binary columns compare in where clauses
        return 1;
      case 382:
        return 1;
      default:
        return 0;
    }
  }

  void SetAutoCommit(bool on) override {
    readers_->PauseAll();
    SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    Check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0), SQL_HANDLE_DBC, dbc_);
  }
  void Commit() override {
    readers_->PauseAll();
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_HANDLE_DBC, dbc_);
  }
  void Rollback() override {
    if (portions_) {
      // A rollback closes the server's cursors: what is left of an open result is read first, so that it comes
      // whole as it would from a result held by the driver.
      readers_->ReadAllToEnd();
    }
    readers_->PauseAll();
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK), SQL_HANDLE_DBC, dbc_);
  }

  std::vector<std::u16string> PrimaryKey(std::u16string_view table) override {
    readers_->PauseAll();
    OdbcStatement statement(dbc_, false);
    auto [schema, name] = SplitTableName(table);
    Check(SQLPrimaryKeysW(statement.Handle(), nullptr, 0, schema.empty() ? nullptr : Wide(schema),
                          static_cast<SQLSMALLINT>(schema.size()), Wide(name), static_cast<SQLSMALLINT>(name.size())),
          SQL_HANDLE_STMT, statement.Handle());
    std::vector<std::pair<int, std::u16string>> keys;
    while (SQL_SUCCEEDED(SQLFetch(statement.Handle()))) {
      SQLWCHAR column[256] = {};
      SQLLEN length = 0;
      SQLSMALLINT sequence = 0;
      SQLGetData(statement.Handle(), 4, SQL_C_WCHAR, column, sizeof column, &length);
      SQLGetData(statement.Handle(), 5, SQL_C_SSHORT, &sequence, 0, nullptr);
      keys.emplace_back(sequence, std::u16string(reinterpret_cast<const char16_t*>(column)));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::u16string> names;
    for (auto& key : keys) {
      names.push_back(std::move(key.second));
    }
    return names;
  }

  bool HasTable(std::u16string_view table) override {
    readers_->PauseAll();
    OdbcStatement statement(dbc_, false);
    auto [schema, name] = SplitTableName(table);
    Check(SQLTablesW(statement.Handle(), nullptr, 0, schema.empty() ? nullptr : Wide(schema),
                     static_cast<SQLSMALLINT>(schema.size()), Wide(name), static_cast<SQLSMALLINT>(name.size()),
                     nullptr, 0),
          SQL_HANDLE_STMT, statement.Handle());
    return SQL_SUCCEEDED(SQLFetch(statement.Handle()));
  }

  DbValue IdentityValue(std::u16string_view table, std::u16string_view column) override {
    readers_->PauseAll();
    OdbcStatement statement(dbc_, false);
    if (postgres_) {
      return statement.QueryValue(u"select currval(pg_get_serial_sequence(?, ?))",
                                  {std::u16string(table), std::u16string(column)}, DbType::Long);
    }
    return statement.QueryValue(u"select @@identity", {}, DbType::Long);
  }

  // The column's type as the catalog tells it: the float, real and double types are binary floating values.
  DecimalStorage ColumnDecimalStorage(std::u16string_view table, std::u16string_view column) override {
    readers_->PauseAll();
    OdbcStatement statement(dbc_, false);
    auto [schema, name] = SplitTableName(table);
    std::u16string field(column);
    Check(SQLColumnsW(statement.Handle(), nullptr, 0, schema.empty() ? nullptr : Wide(schema),
                      static_cast<SQLSMALLINT>(schema.size()), Wide(name), static_cast<SQLSMALLINT>(name.size()),
                      Wide(field), static_cast<SQLSMALLINT>(field.size())),
          SQL_HANDLE_STMT, statement.Handle());
    if (!SQL_SUCCEEDED(SQLFetch(statement.Handle()))) {
      return DecimalStorage::Exact;
    }
    SQLSMALLINT type = 0;
    SQLLEN length = 0;
    SQLGetData(statement.Handle(), 5, SQL_C_SSHORT, &type, 0, &length);
    return type == SQL_FLOAT || type == SQL_REAL || type == SQL_DOUBLE ? DecimalStorage::BinaryFloat
                                                                       : DecimalStorage::Exact;
  }

  std::u16string ServerName() const override { return server_; }

 private:
  static std::u16string WithPortions(std::u16string_view connectionString) {
    std::u16string text(connectionString);
    if (!text.empty() && text.back() != u';') {
      text += u';';
    }
    // Portions of 10,000 rows: fewer round trips gain little more, and take more memory.
    return text + u"UseDeclareFetch=1;Fetch=10000;";
  }

  bool Connect(std::u16string text) {
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    connected_ = SQL_SUCCEEDED(SQLDriverConnectW(dbc_, nullptr, Wide(text), static_cast<SQLSMALLINT>(text.size()), out,
                                                 1024, &outLength, SQL_DRIVER_NOPROMPT));
    return connected_;
  }

  std::u16string InfoText(SQLUSMALLINT what) {
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc_, what, text, sizeof text, &length))) {
      return {};
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text), std::min<std::size_t>(length / 2, 255));
  }

  void Release() {
    readers_->PauseAll();
    if (dbc_ != SQL_NULL_HDBC) {
      if (connected_) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
      }
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      dbc_ = SQL_NULL_HDBC;
    }
    if (env_ != SQL_NULL_HENV) {
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      env_ = SQL_NULL_HENV;
    }
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool postgres_ = false;
  bool binds_ = false;
  bool procedures_ = false;
  bool readsBlocks_ = false;
  bool utf8Client_ = false;
  bool portions_ = false;  // the driver fetches results from a server cursor
  std::shared_ptr<ReadAheads> readers_ = std::make_shared<ReadAheads>();
  std::u16string server_;
  SqlDialect dialect_;
};

}  // namespace

std::unique_ptr<DriverConnection> OpenOdbc(std::u16string_view connectionString) {
  return std::make_unique<OdbcConnection>(connectionString);
}

}  // namespace rp::runtime::db_detail
