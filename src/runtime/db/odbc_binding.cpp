// The binding of an ODBC statement's parameters: input values by their type, and the output arguments of a
// procedure call with buffers of their type, read back after the call.
#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "runtime/db/joined_text.h"
#include "runtime/db/odbc_binding.h"
#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime::db_detail {
namespace {

constexpr std::size_t kOutputTextRoom = 32767;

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
void PrepareOutput(Param& p, const DbArgument& argument) {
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
DbValue OutputValue(const Param& p, DbType type) {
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

}  // namespace

void OdbcStatement::Bind(const std::vector<DbValue>& values) {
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

void OdbcStatement::CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) {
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

}  // namespace rp::runtime::db_detail
