// The ODBC driver, for database servers and stored procedures. Text travels as UTF-16 (SQLWCHAR is 16 bits with
// unixODBC), result texts from a server that sends UTF-8 as their bytes, values are bound by type, and long values
// are read in pieces so that nothing is cut. Results come a block of rows at a time into columns bound by type: one
// driver call per block instead of one per item.
#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/db/db_driver.h"
#include "runtime/db/joined_text.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime::db_detail {
namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

SQLWCHAR* Wide(std::u16string& text) {
  return reinterpret_cast<SQLWCHAR*>(text.data());
}

std::u16string Diagnostics(SQLSMALLINT kind, SQLHANDLE handle, std::int32_t& native) {
  std::u16string text;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER code = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(kind, handle, record, state, &code, message, 1024, &length);
    if (!SQL_SUCCEEDED(rc)) {
      break;
    }
    if (record == 1) {
      native = code;
    }
    if (!text.empty()) {
      text += u"\n";
    }
    text.append(reinterpret_cast<const char16_t*>(state), 5);
    text += u" ";
    text.append(reinterpret_cast<const char16_t*>(message), std::min<std::size_t>(length, 1023));
  }
  return text.empty() ? u"ODBC call failed." : text;
}

void Check(SQLRETURN rc, SQLSMALLINT kind, SQLHANDLE handle) {
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    std::int32_t native = 0;
    std::u16string text = Diagnostics(kind, handle, native);
    throw DbFailure{native, text};
  }
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + 32);
    }
  }
  return text;
}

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
    if (Lower(name) == key) {
      return value;
    }
    ++at;
  }
  return std::nullopt;
}

class OdbcStatement;

// The statements of one connection that may read ahead on a thread of their own. The connection's handles are used
// by one thread at a time: before any other call on the connection, every reader is paused.
struct ReadAheads {
  std::vector<OdbcStatement*> statements;
  void PauseAll();
  void ReadAllToEnd();
};

class OdbcStatement final : public DriverStatement {
  friend struct ReadAheads;

 public:
  OdbcStatement(SQLHDBC dbc, bool textHoldsNul, std::shared_ptr<ReadAheads> readers = nullptr, bool textsAsUtf8 = false,
                bool inCursors = false)
      : textHoldsNul_(textHoldsNul),
        readsBlocks_(readers != nullptr),
        textsAsUtf8_(textsAsUtf8),
        inCursors_(inCursors),
        readers_(std::move(readers)) {
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
    if (readers_) {
      readers_->statements.push_back(this);
    }
  }
  ~OdbcStatement() override {
    EndResult();
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    if (readers_) {
      std::erase(readers_->statements, this);
    }
  }

  void Prepare(std::u16string_view sql) override {
    PauseReaders();
    EndResult();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    Unbind();
    std::u16string text(sql);
    if (inCursors_ && text.find(u"--") != std::u16string::npos && !text.ends_with(u'\n')) {
      // The driver writes a query into a cursor's declaration, which a closing line comment would swallow.
      text += u'\n';
    }
    prepared_ = false;
    executed_ = false;
    open_ = false;
    resultSet_ = 1;
    ranToDescribe_ = false;
    Check(SQLPrepareW(stmt_, Wide(text), static_cast<SQLINTEGER>(text.size())), SQL_HANDLE_STMT, stmt_);
    prepared_ = true;
  }

  void PrepareProcedure(std::u16string_view call, int resultSet) override {
    Prepare(Joined({u"{call ", call, u"}"}));
    resultSet_ = std::max(resultSet, 1);
  }

  void Bind(const std::vector<DbValue>& values) override {
    Need();
    PauseReaders();
    EndResult();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    ranToDescribe_ = false;
    params_.assign(values.size(), Param{});
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto* text = std::get_if<std::u16string>(&values[i]);
      if (!textHoldsNul_ && text && text->find(u'\0') != std::u16string::npos) {
        // The driver would end the text there; refusing it keeps the value from being cut.
        throw DbFailure{0, u"The text holds a NUL character, which this database cannot store."};
      }
      Param& p = params_[i];
      std::visit(Binder{p}, values[i]);
      Check(SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType, p.size,
                             p.digits, p.data(), p.bufferLength(), &p.indicator),
            SQL_HANDLE_STMT, stmt_);
    }
  }

  void CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) override {
    std::u16string call = Joined({u"{call ", name, u"("});
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      call += i == 0 ? u"?" : u", ?";
    }
    call += u")}";
    Prepare(call);
    params_.assign(arguments.size(), Param{});
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      Param& p = params_[i];
      const DbArgument& argument = arguments[i];
      std::visit(Binder{p}, argument.value);
      SQLSMALLINT direction = SQL_PARAM_INPUT;
      if (argument.output) {
        direction = SQL_PARAM_INPUT_OUTPUT;
        PrepareOutput(p, argument);
      }
      Check(SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), direction, p.cType, p.sqlType, p.size, p.digits,
                             p.data(), p.bufferLength(), &p.indicator),
            SQL_HANDLE_STMT, stmt_);
    }
    Execute();
    Reset();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      if (arguments[i].output) {
        arguments[i].value = OutputValue(params_[i], arguments[i].type);
      }
    }
  }

  std::vector<ColumnDescription> Describe() override {
    Need();
    if (resultSet_ > 1 && !executed_) {
      // Only a run tells the columns of a later result set: the execution that follows takes this run's result.
      Execute();
      ranToDescribe_ = true;
    }
    PauseReaders();
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(stmt_, &count), SQL_HANDLE_STMT, stmt_);
    std::vector<ColumnDescription> columns(static_cast<std::size_t>(count));
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
      ColumnDescription& column = columns[i - 1];
      SQLWCHAR name[512] = {};
      SQLSMALLINT nameLength = 0;
      SQLSMALLINT type = 0;
      SQLULEN size = 0;
      SQLSMALLINT digits = 0;
      SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
      Check(SQLDescribeColW(stmt_, i, name, 512, &nameLength, &type, &size, &digits, &nullable), SQL_HANDLE_STMT,
            stmt_);
      column.name.assign(reinterpret_cast<const char16_t*>(name), std::min<std::size_t>(nameLength, 511));
      column.nullable = nullable != SQL_NO_NULLS;
      switch (type) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
          column.type = DbType::Char;
          column.length = size < 0x7FFFFFFF ? static_cast<int>(size) : 0;
          break;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
          column.type = DbType::Char;
          break;
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_TINYINT:
        case SQL_BIT:
          column.type = DbType::Long;
          break;
        case SQL_BIGINT:
          // 64 bits: a decimal of scale 0 holds every value, where a long holds 32.
          column.type = DbType::Decimal;
          column.length = 19;
          column.scale = 0;
          break;
        case SQL_REAL:
          column.type = DbType::Real;
          column.binaryFloat = true;
          break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
          column.type = DbType::Number;
          column.binaryFloat = true;
          break;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
          column.type = DbType::Decimal;
          column.length = static_cast<int>(size);
          column.scale = std::clamp<int>(digits, 0, kDecimalMaxScale);
          break;
        case SQL_TYPE_DATE:
          column.type = DbType::Date;
          break;
        case SQL_TYPE_TIME:
          column.type = DbType::Time;
          break;
        case SQL_TYPE_TIMESTAMP:
          column.type = DbType::DateTime;
          break;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
          column.type = DbType::Binary;
          break;
        default:
          column.type = DbType::Char;
          break;
      }
      column.table = TextAttribute(i, SQL_DESC_BASE_TABLE_NAME);
      column.column = TextAttribute(i, SQL_DESC_BASE_COLUMN_NAME);
      column.expression = column.table.empty();
      SQLLEN autoUnique = SQL_FALSE;
      if (SQL_SUCCEEDED(SQLColAttributeW(stmt_, i, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique))) {
        column.identity = autoUnique == SQL_TRUE;
      }
    }
    return columns;
  }

  void Execute() override {
    Need();
    if (std::exchange(ranToDescribe_, false)) {
      return;
    }
    PauseReaders();
    EndResult();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLRETURN rc = SQLExecute(stmt_);
    Check(rc, SQL_HANDLE_STMT, stmt_);
    for (int set = 1; set < resultSet_; ++set) {
      rc = SQLMoreResults(stmt_);
      if (rc == SQL_NO_DATA) {
        SQLFreeStmt(stmt_, SQL_CLOSE);
        throw DbFailure{0, Utf8ToUtf16(fmt::format("The procedure gives no result set {}.", resultSet_))};
      }
      Check(rc, SQL_HANDLE_STMT, stmt_);
    }
    changes_ = 0;
    SQLLEN count = 0;
    if (rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(stmt_, &count)) && count > 0) {
      changes_ = count;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt_, &columns);
    open_ = columns > 0;
    executed_ = true;
    if (open_) {
      changes_ = 0;  // the row count of a query is no change
    }
  }

  bool Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) override {
    Need();
    if (!executed_) {
      throw DbFailure{0, u"The statement was not executed."};
    }
    if (!open_) {
      return false;
    }
    if (!readsBlocks_) {
      PauseReaders();
      SQLRETURN rc = SQLFetch(stmt_);
      if (rc == SQL_NO_DATA) {
        open_ = false;
        return false;
      }
      Check(rc, SQL_HANDLE_STMT, stmt_);
      row.resize(columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        row[i] = Read(static_cast<SQLUSMALLINT>(i + 1), columns[i]);
      }
      return true;
    }
    while (taken_ >= block_.rows) {
      if (block_.failure) {
        // The rows before the failure were given; the next call asks the driver again, as a row-by-row read would.
        std::exception_ptr failure = block_.failure;
        EndResult();
        std::rethrow_exception(failure);
      }
      if (block_.last) {
        EndResult();
        open_ = false;
        return false;
      }
      GiveBack(std::move(block_.bound));
      block_ = NextBlock(columns);
      taken_ = 0;
      readAt_ = 0;
    }
    const std::size_t width = block_.columns;
    row.resize(width);
    for (std::size_t i = 0; i < width; ++i) {
      TakeValue(taken_, i, columns[i], row[i]);
    }
    ++taken_;
    return true;
  }

  std::int64_t RowsAffected() override { return changes_; }

  void Reset() override {
    PauseReaders();
    EndResult();
    SQLFreeStmt(stmt_, SQL_CLOSE);
    open_ = false;
    executed_ = false;
    ranToDescribe_ = false;
  }

  // Runs a query that gives one value, for the connection's own questions.
  DbValue QueryValue(std::u16string_view sql, const std::vector<DbValue>& values, DbType type) {
    Prepare(sql);
    Bind(values);
    Execute();
    std::vector<ColumnDescription> columns(1);
    columns[0].type = type;
    std::vector<DbValue> row;
    if (!Fetch(columns, row)) {
      return std::monostate{};
    }
    Reset();
    return row[0];
  }

  SQLHSTMT Handle() const { return stmt_; }

 private:
  struct Param {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLLEN indicator = 0;
    std::u16string text;
    std::string bytes;
    std::int64_t integer = 0;
    double number = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    SQL_DATE_STRUCT date{};
    SQL_TIME_STRUCT time{};

    SQLPOINTER data() {
      switch (cType) {
        case SQL_C_WCHAR:
          return text.data();
        case SQL_C_CHAR:
        case SQL_C_BINARY:
          return bytes.data();
        case SQL_C_SBIGINT:
          return &integer;
        case SQL_C_DOUBLE:
          return &number;
        case SQL_C_TYPE_TIMESTAMP:
          return &timestamp;
        case SQL_C_TYPE_DATE:
          return &date;
        case SQL_C_TYPE_TIME:
          return &time;
        default:
          return nullptr;
      }
    }
    SQLLEN bufferLength() const {
      switch (cType) {
        case SQL_C_WCHAR:
          return static_cast<SQLLEN>(text.size() * 2);
        case SQL_C_CHAR:
        case SQL_C_BINARY:
          return static_cast<SQLLEN>(bytes.size());
        default:
          return 0;
      }
    }
  };

  struct Binder {
    Param& p;
    void operator()(std::monostate) const {
      p.indicator = SQL_NULL_DATA;
      p.size = 1;
    }
    void operator()(const std::u16string& text) const {
      p.cType = SQL_C_WCHAR;
      p.sqlType = text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      p.text = text;
      p.size = std::max<SQLULEN>(text.size(), 1);
      p.indicator = static_cast<SQLLEN>(text.size() * 2);
    }
    void operator()(std::int64_t number) const {
      p.cType = SQL_C_SBIGINT;
      p.sqlType = SQL_BIGINT;
      p.integer = number;
    }
    void operator()(double number) const {
      p.cType = SQL_C_DOUBLE;
      p.sqlType = SQL_DOUBLE;
      p.number = number;
    }
    void operator()(const Decimal& number) const {
      if (number.IsNull()) {
        return (*this)(std::monostate{});
      }
      p.cType = SQL_C_CHAR;
      p.sqlType = SQL_DECIMAL;
      p.bytes = Utf16ToUtf8(shDecToText(number));
      p.size = p.bytes.size();
      p.digits = static_cast<SQLSMALLINT>(number.Scale());
      p.indicator = static_cast<SQLLEN>(p.bytes.size());
    }
    void operator()(const DateTime& when) const {
      if (when.IsNull()) {
        return (*this)(std::monostate{});
      }
      if (!when.HasTime()) {
        p.cType = SQL_C_TYPE_DATE;
        p.sqlType = SQL_TYPE_DATE;
        p.date = {static_cast<SQLSMALLINT>(when.year + 1900), static_cast<SQLUSMALLINT>(when.month + 1), when.day};
        p.size = 10;
      } else if (!when.HasDate() && when.microseconds != 0) {
        // ODBC's time structure has no fraction: such a time goes as its text, which the driver converts.
        p.cType = SQL_C_CHAR;
        p.sqlType = SQL_TYPE_TIME;
        p.bytes = fmt::format("{:02}:{:02}:{:02}.{:06}", when.hour, when.minute, when.second, when.microseconds);
        p.size = p.bytes.size();
        p.digits = 6;
        p.indicator = static_cast<SQLLEN>(p.bytes.size());
      } else if (!when.HasDate()) {
        p.cType = SQL_C_TYPE_TIME;
        p.sqlType = SQL_TYPE_TIME;
        p.time = {when.hour, when.minute, when.second};
        p.size = 8;
      } else {
        p.cType = SQL_C_TYPE_TIMESTAMP;
        p.sqlType = SQL_TYPE_TIMESTAMP;
        p.timestamp = {static_cast<SQLSMALLINT>(when.year + 1900),
                       static_cast<SQLUSMALLINT>(when.month + 1),
                       when.day,
                       when.hour,
                       when.minute,
                       when.second,
                       when.microseconds * 1000};
        p.size = 26;
        p.digits = 6;
      }
    }
    void operator()(const DbBytes& bytes) const {
      p.cType = SQL_C_BINARY;
      p.sqlType = bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
      p.bytes.assign(bytes.begin(), bytes.end());
      p.size = std::max<SQLULEN>(bytes.size(), 1);
      p.indicator = static_cast<SQLLEN>(bytes.size());
    }
  };

  // Gives an output argument a buffer of its type; text gets room for a long value.
  static void PrepareOutput(Param& p, const DbArgument& argument) {
    bool wasNull = p.indicator == SQL_NULL_DATA;
    switch (argument.type) {
      case DbType::Long:
        if (p.cType != SQL_C_SBIGINT) {
          Binder{p}(std::int64_t{0});
        }
        break;
      case DbType::Number:
        if (p.cType != SQL_C_DOUBLE) {
          Binder{p}(0.0);
        }
        break;
      default:
        if (p.cType != SQL_C_WCHAR) {
          Binder{p}(std::u16string());
        }
        break;
    }
    if (p.cType == SQL_C_WCHAR) {
      std::size_t used = p.text.size();
      p.text.resize(std::max<std::size_t>(used, kOutputTextRoom) + 1, u'\0');
      p.size = p.text.size() - 1;
    }
    if (wasNull) {
      p.indicator = SQL_NULL_DATA;
    }
  }

  // The value the procedure gave: null when the null indicator says so, never leftover bytes.
  static DbValue OutputValue(const Param& p, DbType type) {
    if (p.indicator == SQL_NULL_DATA) {
      return std::monostate{};
    }
    switch (p.cType) {
      case SQL_C_SBIGINT:
        return p.integer;
      case SQL_C_DOUBLE:
        return p.number;
      case SQL_C_WCHAR: {
        std::size_t units =
            p.indicator == SQL_NO_TOTAL ? p.text.size() - 1 : std::min<std::size_t>(p.indicator / 2, p.text.size() - 1);
        std::u16string text = p.text.substr(0, units);
        if (type == DbType::Decimal) {
          Decimal value;
          if (shDecFromText(value, text) == 0) {
            return value;
          }
        }
        return text;
      }
      default:
        return std::monostate{};
    }
  }

  static constexpr std::size_t kOutputTextRoom = 32767;

  std::u16string TextAttribute(SQLUSMALLINT i, SQLUSMALLINT field) {
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt_, i, field, text, sizeof text, &length, nullptr))) {
      return {};
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text), std::min<std::size_t>(length / 2, 511));
  }

  // Reads a long value in pieces: text without its terminators, bytes as they are. Nothing when null.
  template <class Unit>
  std::optional<std::basic_string<Unit>> ReadPieces(SQLUSMALLINT i, SQLSMALLINT cType) {
    std::basic_string<Unit> out;
    Unit buffer[4096];
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(stmt_, i, cType, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) {
        break;
      }
      Check(rc, SQL_HANDLE_STMT, stmt_);
      if (indicator == SQL_NULL_DATA) {
        return std::nullopt;
      }
      std::size_t room = sizeof buffer / sizeof(Unit) - (cType == SQL_C_BINARY ? 0 : 1);
      std::size_t got = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(Unit) > room
                            ? room
                            : static_cast<std::size_t>(indicator) / sizeof(Unit);
      out.append(buffer, got);
      if (rc == SQL_SUCCESS) {
        break;
      }
    }
    return out;
  }

  template <class T>
  std::optional<T> ReadFixed(SQLUSMALLINT i, SQLSMALLINT cType) {
    T value{};
    SQLLEN indicator = 0;
    Check(SQLGetData(stmt_, i, cType, &value, sizeof value, &indicator), SQL_HANDLE_STMT, stmt_);
    if (indicator == SQL_NULL_DATA) {
      return std::nullopt;
    }
    return value;
  }

  static DbValue FromDate(const SQL_DATE_STRUCT& date) {
    DateTime value;
    shDateTimeBuild(value, date.year, date.month, date.day, kNoTime, 0, 0, 0);
    return value;
  }

  static DbValue FromTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
    DateTime value;
    shDateTimeBuild(value, stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second,
                    stamp.fraction / 1000);
    return value;
  }

  // A decimal or a time read as its text; the text itself when it is neither. ODBC's time structure has no
  // fraction: the text ("13:05:07.5") keeps it.
  static DbValue FromText(std::string_view text, const ColumnDescription& column) {
    char16_t units[kNumberTextRoom];
    std::u16string_view wide;
    std::u16string converted;
    if (text.size() <= std::size(units) &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      std::copy(text.begin(), text.end(), units);
      wide = std::u16string_view(units, text.size());
    } else {
      converted = Utf8ToUtf16(text);
      wide = converted;
    }
    if (column.type == DbType::Decimal) {
      Decimal value;
      if (shDecFromTextWithScale(value, wide, column.scale) != 0) {
        return std::u16string(wide);
      }
      return value;
    }
    DateTime value;
    if (shParseDateTime(value, wide, DateTimeKind::Time) != 0) {
      return std::u16string(wide);
    }
    return value;
  }

  // Eight bytes at a time: the texts of a long result are read twice, once here on the reader thread.
  static bool IsAscii(std::string_view bytes) {
    std::size_t at = 0;
    std::uint64_t high = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      high |= word;
    }
    for (; at < bytes.size(); ++at) {
      high |= static_cast<unsigned char>(bytes[at]);
    }
    return (high & 0x8080808080808080u) == 0;
  }
  static bool IsUtf8(std::string_view bytes) { return IsAscii(bytes) || IsValidUtf8(bytes); }

  // A text the driver gave as UTF-8, in UTF-16, into the slot (whose text buffer is reused); false when its bytes
  // are no UTF-8 (a driver that gave them in another encoding), so that the value is read again as UTF-16.
  static bool DecodeText(std::string_view bytes, DbValue& slot) {
    const bool ascii = IsAscii(bytes);
    if (!ascii && !IsValidUtf8(bytes)) {
      return false;
    }
    std::u16string* text = std::get_if<std::u16string>(&slot);
    if (text == nullptr) {
      text = &slot.emplace<std::u16string>();
    }
    if (ascii) {
      text->assign(bytes.begin(), bytes.end());
    } else {
      text->clear();
      AppendUtf8ToUtf16(bytes, *text);
    }
    return true;
  }

  // A text of UTF-16 units into the slot, whose text buffer is reused.
  static void PutText(std::u16string_view units, DbValue& slot) {
    if (std::u16string* text = std::get_if<std::u16string>(&slot)) {
      text->assign(units);
    } else {
      slot.emplace<std::u16string>(units);
    }
  }

  DbValue Read(SQLUSMALLINT i, const ColumnDescription& column) {
    switch (column.type) {
      case DbType::Long:
      case DbType::ULong:
        if (auto v = ReadFixed<std::int64_t>(i, SQL_C_SBIGINT)) {
          return *v;
        }
        return std::monostate{};
      case DbType::Number:
      case DbType::Real:
        if (auto v = ReadFixed<double>(i, SQL_C_DOUBLE)) {
          return *v;
        }
        return std::monostate{};
      case DbType::Decimal:
      case DbType::Time:
        if (auto text = ReadPieces<char>(i, SQL_C_CHAR)) {
          return FromText(*text, column);
        }
        return std::monostate{};
      case DbType::Date:
        if (auto v = ReadFixed<SQL_DATE_STRUCT>(i, SQL_C_TYPE_DATE)) {
          return FromDate(*v);
        }
        return std::monostate{};
      case DbType::DateTime:
      case DbType::Timestamp:
        if (auto v = ReadFixed<SQL_TIMESTAMP_STRUCT>(i, SQL_C_TYPE_TIMESTAMP)) {
          return FromTimestamp(*v);
        }
        return std::monostate{};
      case DbType::Binary:
        if (auto bytes = ReadPieces<char>(i, SQL_C_BINARY)) {
          return DbBytes(bytes->begin(), bytes->end());
        }
        return std::monostate{};
      case DbType::Char:
        break;
    }
    if (auto text = ReadPieces<char16_t>(i, SQL_C_WCHAR)) {
      return std::move(*text);
    }
    return std::monostate{};
  }

  // How a result column is bound for block reads: its C type and the bytes each row takes. Binary values and texts
  // of no known length stay unbound and are read in pieces, row by row.
  struct BoundColumn {
    SQLSMALLINT cType = 0;  // 0: not bound
    SQLLEN width = 0;

    bool operator==(const BoundColumn& other) const = default;
  };

  // How a column is bound: fixed types as themselves, decimals and times as their text (which keeps every digit and
  // the fraction of a second), texts of a declared length with room for that many characters in UTF-16, or in UTF-8
  // where the driver gives texts as UTF-8 and the engine decodes them.
  BoundColumn Binding(const ColumnDescription& column) const {
    BoundColumn bound;
    switch (column.type) {
      case DbType::Long:
      case DbType::ULong:
        return {SQL_C_SBIGINT, sizeof(std::int64_t)};
      case DbType::Number:
      case DbType::Real:
        return {SQL_C_DOUBLE, sizeof(double)};
      case DbType::Date:
        return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
      case DbType::DateTime:
      case DbType::Timestamp:
        return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
      case DbType::Decimal:
        return {SQL_C_CHAR, kNumberTextRoom};
      case DbType::Time:
        return {SQL_C_CHAR, kNumberTextRoom};
      case DbType::Char:
        if (column.length > 0 && column.length <= kBoundTextLength && textsAsUtf8_) {
          // A character may take four bytes; one more for the terminator.
          return {SQL_C_CHAR, static_cast<SQLLEN>(4 * column.length + 1)};
        }
        if (column.length > 0 && column.length <= kBoundTextLength) {
          // A character may take two UTF-16 units; one more for the terminator.
          return {SQL_C_WCHAR, static_cast<SQLLEN>((2 * column.length + 1) * sizeof(char16_t))};
        }
        return bound;
      case DbType::Binary:
        return bound;
    }
    return bound;
  }

  // A column of a block: the buffer and indicators of its rows as the driver filled them; nothing when the column
  // is not bound.
  struct BlockColumn {
    SQLSMALLINT cType = 0;
    SQLLEN width = 0;
    std::unique_ptr<unsigned char[]> data;
    std::unique_ptr<SQLLEN[]> indicators;
  };

  // The buffers into which the driver reads a block, with room for `rows` rows. Each block is read into buffers of
  // its own, which go with it to Fetch and come back for a later block once its rows are taken: the driver's work
  // on one block and the caller's on another never share memory, and nothing is copied between them.
  struct BlockBuffers {
    std::vector<BlockColumn> columns;
    SQLULEN rows = 0;
  };

  // Reads the next block of rows into `buffers`, bound for it; false after the last row. The first block is small,
  // so that a query of a few rows takes little memory; later ones grow up to a bounded size.
  bool FetchBlock(const std::vector<ColumnDescription>& columns, BlockBuffers& buffers) {
    if (!blockReady_) {
      std::vector<BoundColumn> layout;
      layout.reserve(columns.size());
      for (const ColumnDescription& column : columns) {
        layout.push_back(Binding(column));
      }
      if (layout != bound_) {
        SQLFreeStmt(stmt_, SQL_UNBIND);
        bound_ = std::move(layout);
      }
      if (!rowStatus_) {
        rowStatus_ = std::make_unique_for_overwrite<SQLUSMALLINT[]>(kMaxBlockRows);
      }
      Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.get(), 0), SQL_HANDLE_STMT, stmt_);
      Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), SQL_HANDLE_STMT, stmt_);
      blockRows_ = kFirstBlockRows;
      blockReady_ = true;
    } else if (fetched_ == blockRows_ && blockRows_ < MaxBlockRows()) {
      blockRows_ = std::min(blockRows_ * kBlockGrowth, MaxBlockRows());
    }
    MakeRoom(buffers, blockRows_);
    for (std::size_t i = 0; i < bound_.size(); ++i) {
      BlockColumn& column = buffers.columns[i];
      if (column.cType != 0) {
        Check(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), column.cType, column.data.get(), column.width,
                         column.indicators.get()),
              SQL_HANDLE_STMT, stmt_);
      }
    }
    Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0), SQL_HANDLE_STMT,
          stmt_);
    next_ = 0;
    fetched_ = 0;
    SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) {
      return false;
    }
    Check(rc, SQL_HANDLE_STMT, stmt_);
    if (rc == SQL_SUCCESS_WITH_INFO) {
      // A row the driver could not convert fails when it is reached; the rows before it are still good.
      for (SQLULEN r = 0; r < fetched_; ++r) {
        if (rowStatus_[r] == SQL_ROW_ERROR) {
          rowFailure_.text = Diagnostics(SQL_HANDLE_STMT, stmt_, rowFailure_.nativeCode);
          break;
        }
      }
    }
    return fetched_ > 0;
  }

  SQLULEN MaxBlockRows() const {
    SQLLEN width = sizeof(SQLUSMALLINT);
    for (const BoundColumn& column : bound_) {
      width += column.width + static_cast<SQLLEN>(sizeof(SQLLEN));
    }
    return std::clamp<SQLULEN>(kBlockBytes / static_cast<SQLULEN>(width), kFirstBlockRows, kMaxBlockRows);
  }

  // Gives the buffers room for `rows` rows of every column as the columns are bound now.
  void MakeRoom(BlockBuffers& buffers, SQLULEN rows) const {
    bool fits = buffers.rows >= rows && buffers.columns.size() == bound_.size();
    for (std::size_t i = 0; fits && i < bound_.size(); ++i) {
      fits = buffers.columns[i].cType == bound_[i].cType && buffers.columns[i].width == bound_[i].width;
    }
    if (fits) {
      return;
    }
    buffers.columns.clear();
    buffers.columns.resize(bound_.size());
    for (std::size_t i = 0; i < bound_.size(); ++i) {
      BlockColumn& column = buffers.columns[i];
      column.cType = bound_[i].cType;
      column.width = bound_[i].width;
      if (column.cType == 0) {
        continue;
      }
      column.data = std::make_unique_for_overwrite<unsigned char[]>(rows * static_cast<SQLULEN>(column.width));
      column.indicators = std::make_unique_for_overwrite<SQLLEN[]>(rows);
    }
    buffers.rows = rows;
  }

  // Buffers for the next block: ones that an earlier block gave back, or none yet.
  BlockBuffers SpareBuffers() {
    std::lock_guard lock(readerMutex_);
    if (spare_.empty()) {
      return {};
    }
    BlockBuffers buffers = std::move(spare_.back());
    spare_.pop_back();
    return buffers;
  }

  // Takes back the buffers of a block whose rows were taken.
  void GiveBack(BlockBuffers&& buffers) {
    if (buffers.rows == 0) {
      return;
    }
    std::lock_guard lock(readerMutex_);
    if (spare_.size() < kSpareBuffers) {
      spare_.push_back(std::move(buffers));
    }
  }

  // A block of rows and how it ends: the last one says there are no more rows; a failure comes after the rows that
  // were read before it. The values are made by the caller of Fetch from the bound buffers (so that the reader
  // thread does no more than the driver's work); the values that had to be read from the driver, because their
  // column is not bound or they are longer than its room, come ready, in the order of their rows and columns.
  struct Block {
    BlockBuffers bound;
    std::vector<std::pair<std::size_t, DbValue>> read;  // the item's place (row * columns + column) and its value
    std::size_t columns = 0;
    std::size_t rows = 0;
    bool last = false;
    std::exception_ptr failure;
  };

  // Whether an item of a bound column holds its value: not when it is longer than its room, or a text whose bytes
  // are no UTF-8; such a value is read from the driver.
  static bool HoldsValue(SQLSMALLINT cType, SQLLEN width, const unsigned char* data, SQLLEN indicator,
                         const ColumnDescription& column) {
    if (indicator == SQL_NULL_DATA) {
      return true;
    }
    switch (cType) {
      case SQL_C_SBIGINT:
      case SQL_C_DOUBLE:
      case SQL_C_TYPE_DATE:
      case SQL_C_TYPE_TIMESTAMP:
        return true;
      case SQL_C_CHAR:
        return indicator != SQL_NO_TOTAL && indicator < width &&
               (column.type != DbType::Char ||
                IsUtf8(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(indicator))));
      case SQL_C_WCHAR:
        return indicator != SQL_NO_TOTAL && indicator < width - static_cast<SQLLEN>(sizeof(char16_t));
      default:
        return false;
    }
  }

  // Puts the value of an item of a bound column that holds it (HoldsValue) into the slot, reusing the slot's text
  // buffer; null when it does not hold it.
  static void PutValue(SQLSMALLINT cType, SQLLEN width, const unsigned char* data, SQLLEN indicator,
                       const ColumnDescription& column, DbValue& slot) {
    const bool cut = indicator == SQL_NO_TOTAL ||
                     indicator >= width - (cType == SQL_C_WCHAR ? static_cast<SQLLEN>(sizeof(char16_t)) : 0);
    if (indicator == SQL_NULL_DATA || ((cType == SQL_C_CHAR || cType == SQL_C_WCHAR) && cut)) {
      slot = std::monostate{};
      return;
    }
    switch (cType) {
      case SQL_C_SBIGINT: {
        std::int64_t value;
        std::memcpy(&value, data, sizeof value);
        slot = value;
        return;
      }
      case SQL_C_DOUBLE: {
        double value;
        std::memcpy(&value, data, sizeof value);
        slot = value;
        return;
      }
      case SQL_C_TYPE_DATE: {
        SQL_DATE_STRUCT date;
        std::memcpy(&date, data, sizeof date);
        slot = FromDate(date);
        return;
      }
      case SQL_C_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT stamp;
        std::memcpy(&stamp, data, sizeof stamp);
        slot = FromTimestamp(stamp);
        return;
      }
      case SQL_C_CHAR: {
        std::string_view text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(indicator));
        if (column.type != DbType::Char) {
          slot = FromText(text, column);
        } else if (!DecodeText(text, slot)) {
          slot = std::monostate{};
        }
        return;
      }
      case SQL_C_WCHAR:
        PutText(std::u16string_view(reinterpret_cast<const char16_t*>(data),
                                    static_cast<std::size_t>(indicator) / sizeof(char16_t)),
                slot);
        return;
      default:
        slot = std::monostate{};
        return;
    }
  }

  // Reads the next block of rows from the driver: the bound buffers are handed over with the block, and the values
  // that are not in them are read whole, with the cursor on their row.
  Block ReadBlock(const std::vector<ColumnDescription>& columns) {
    Block block;
    block.columns = columns.size();
    try {
      block.bound = SpareBuffers();
      if (!FetchBlock(columns, block.bound)) {
        block.last = true;
        ended_ = true;
        return block;
      }
      const std::vector<BlockColumn>& bound = block.bound.columns;
      for (SQLULEN at = 0; at < fetched_; ++at) {
        if (rowStatus_[at] == SQL_ROW_ERROR) {
          block.failure = std::make_exception_ptr(rowFailure_);
          break;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
          const BlockColumn& column = bound[i];
          if (column.cType != 0 &&
              HoldsValue(column.cType, column.width, column.data.get() + at * static_cast<SQLULEN>(column.width),
                         column.indicators[at], columns[i])) {
            continue;
          }
          if (fetched_ > 1 || blockRows_ > 1) {
            Check(SQLSetPos(stmt_, static_cast<SQLSETPOSIROW>(at + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
                  SQL_HANDLE_STMT, stmt_);
          }
          block.read.emplace_back(at * columns.size() + i, Read(static_cast<SQLUSMALLINT>(i + 1), columns[i]));
        }
        ++block.rows;
      }
    } catch (...) {
      block.failure = std::current_exception();
    }
    ended_ = ended_ || block.failure != nullptr;
    return block;
  }

  // Puts the value of column `i` of row `row` of the current block into the slot.
  void TakeValue(std::size_t row, std::size_t i, const ColumnDescription& column, DbValue& slot) {
    const std::size_t place = row * block_.columns + i;
    if (readAt_ < block_.read.size() && block_.read[readAt_].first == place) {
      slot = std::move(block_.read[readAt_++].second);
      return;
    }
    const BlockColumn& bound = block_.bound.columns[i];
    if (bound.cType == 0) {
      slot = std::monostate{};
      return;
    }
    PutValue(bound.cType, bound.width, bound.data.get() + row * static_cast<SQLULEN>(bound.width),
             bound.indicators[row], column, slot);
  }

  // The next block for Fetch. A long result is read ahead by a reader thread, a few blocks at most, so that the
  // driver's work on the next rows overlaps the caller's work on these; a short one is read here.
  Block NextBlock(const std::vector<ColumnDescription>& columns) {
    if (!reader_.joinable()) {
      if (!ahead_.empty()) {
        Block block = std::move(ahead_.front());
        ahead_.pop_front();
        return block;
      }
      PauseReaders();
      if (readerDone_ || blocksRead_ < kBlocksBeforeReader) {
        if (blocksRead_ == 0) {
          readerColumns_ = columns;
        }
        ++blocksRead_;
        return ReadBlock(columns);
      }
      readerColumns_ = columns;
      stopReader_ = false;
      try {
        reader_ = std::thread([this] { ReadAhead(); });
      } catch (const std::system_error&) {
        readerDone_ = true;  // no thread to be had: the rest is read here
        return ReadBlock(columns);
      }
    }
    std::unique_lock lock(readerMutex_);
    readerChanged_.wait(lock, [this] { return !ahead_.empty(); });
    Block block = std::move(ahead_.front());
    ahead_.pop_front();
    readerChanged_.notify_all();
    return block;
  }

  // The reader thread: the only user of the statement handle while it runs. It stops after the last block, a
  // failure, or when asked to.
  void ReadAhead() {
    for (;;) {
      Block block = ReadBlock(readerColumns_);
      bool done = block.last || block.failure;
      std::unique_lock lock(readerMutex_);
      ahead_.push_back(std::move(block));
      readerChanged_.notify_all();
      if (done) {
        readerDone_ = true;
        return;
      }
      readerChanged_.wait(lock, [this] { return stopReader_ || ahead_.size() < kBlocksAhead; });
      if (stopReader_) {
        return;
      }
    }
  }

  // Stops the reader thread; the blocks it read stay for Fetch, which starts it again when they are used up.
  void PauseReading() {
    if (reader_.joinable()) {
      {
        std::lock_guard lock(readerMutex_);
        stopReader_ = true;
      }
      readerChanged_.notify_all();
      reader_.join();
    }
  }

  // Reads the rest of a result whose blocks have begun, for a connection whose transaction is about to end and, with
  // it, the server's cursor from which the driver fetches the result in portions. The blocks wait for Fetch.
  void ReadToEnd() {
    PauseReading();
    if (!open_ || !blockReady_) {
      return;
    }
    while (!ended_) {
      ahead_.push_back(ReadBlock(readerColumns_));
    }
    readerDone_ = true;
  }

  void PauseReaders() {
    if (readers_) {
      readers_->PauseAll();
    }
  }

  // Ends the reads of a result: the reader stops and what it read ahead is dropped.
  void EndResult() {
    PauseReading();
    ahead_.clear();
    block_ = {};
    taken_ = 0;
    readAt_ = 0;
    blocksRead_ = 0;
    readerDone_ = false;
    EndBlock();
  }

  // Ends the block reads of a result; the layout of the bindings stays for the next execution of the same statement.
  // The columns stay bound to the buffers of the last block read, which may be gone: every fetch binds them first.
  void EndBlock() {
    blockReady_ = false;
    ended_ = false;
    next_ = 0;
    fetched_ = 0;
    rowFailure_ = {};
  }

  // Drops the bindings, for a statement whose result may have other columns.
  void Unbind() {
    EndBlock();
    if (!bound_.empty()) {
      SQLFreeStmt(stmt_, SQL_UNBIND);
      bound_.clear();
    }
    std::lock_guard lock(readerMutex_);
    spare_.clear();
  }

  static constexpr SQLLEN kNumberTextRoom = 48;
  static constexpr int kBlocksBeforeReader = 2;
  // Blocks read ahead: enough that the reader, which does the driver's work and is the slower of the two, seldom
  // waits for the caller to take a block while the caller stores rows or grows its arrays.
  static constexpr std::size_t kBlocksAhead = 8;
  static constexpr std::size_t kSpareBuffers = kBlocksAhead + 2;
  static constexpr int kBoundTextLength = 2000;
  static constexpr SQLULEN kFirstBlockRows = 16;
  static constexpr SQLULEN kBlockGrowth = 8;
  static constexpr SQLULEN kMaxBlockRows = 1024;
  static constexpr SQLULEN kBlockBytes = 1 << 20;

  void Need() const {
    if (!prepared_) {
      throw DbFailure{0, u"No statement is prepared."};
    }
  }

  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  bool textHoldsNul_ = false;
  bool readsBlocks_ = false;
  bool textsAsUtf8_ = false;
  bool inCursors_ = false;
  std::shared_ptr<ReadAheads> readers_;
  std::vector<BoundColumn> bound_;
  std::unique_ptr<SQLUSMALLINT[]> rowStatus_;
  SQLULEN blockRows_ = 0;
  SQLULEN fetched_ = 0;
  SQLULEN next_ = 0;
  bool blockReady_ = false;
  bool ended_ = false;  // the last block or a failure was read
  DbFailure rowFailure_;
  Block block_;
  std::size_t taken_ = 0;
  std::size_t readAt_ = 0;  // the next of the block's values read from the driver
  int blocksRead_ = 0;
  std::thread reader_;
  std::mutex readerMutex_;
  std::condition_variable readerChanged_;
  std::deque<Block> ahead_;
  std::vector<BlockBuffers> spare_;  // buffers given back, for later blocks
  std::vector<ColumnDescription> readerColumns_;
  bool stopReader_ = false;
  bool readerDone_ = false;
  std::vector<Param> params_;
  bool prepared_ = false;
  bool open_ = false;
  bool executed_ = false;
  int resultSet_ = 1;           // the result set of a procedure that is read, from 1
  bool ranToDescribe_ = false;  // the procedure ran to describe a later result set; its execution is done
  std::int64_t changes_ = 0;
};

void ReadAheads::PauseAll() {
  for (OdbcStatement* statement : statements) {
    statement->PauseReading();
  }
}

void ReadAheads::ReadAllToEnd() {
  PauseAll();
  for (OdbcStatement* statement : statements) {
    statement->ReadToEnd();
  }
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
    std::u16string driver = Lower(AttributeValue(connectionString, u"driver").value_or(u""));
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
    std::u16string server = Lower(server_);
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
    procedures_ = Lower(InfoText(SQL_PROCEDURES)) == u"y";
    if (postgres_) {
      // The server sends texts in the client encoding. In UTF-8 they are read as their bytes and decoded here, which
      // costs less than the driver's own conversion to UTF-16.
      try {
        OdbcStatement statement(dbc_, false);
        DbValue encoding = statement.QueryValue(u"show client_encoding", {}, DbType::Char);
        const auto* name = std::get_if<std::u16string>(&encoding);
        utf8Client_ = name != nullptr && (Lower(*name) == u"utf8" || Lower(*name) == u"utf-8");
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
