// The description of an ODBC statement's result: each column's name, type, size, base table and column, as the
// driver describes them.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"

namespace rp::runtime::db_detail {

// Asks the driver about one column at a time, numbered from 1, so column i fills columns[i - 1].
// It needs a prepared statement, and a statement without a result gives an empty list.
std::vector<ColumnDescription> OdbcStatement::Describe() {
  Need();
  if (resultSet_ > 1 && !executed_) {
    // Only a run tells the columns of a later result set: the execution that follows takes this run's result.
    Execute();
    // Set only after the run: Execute clears this flag and returns at once when it finds it set,
    // so setting it earlier would skip the run itself.
    ranToDescribe_ = true;
  }
  // A reader thread may be using the connection, so it is paused before the handle is asked
  // anything.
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
    Check(SQLDescribeColW(stmt_, i, name, 512, &nameLength, &type, &size, &digits, &nullable), SQL_HANDLE_STMT, stmt_);
    // The driver reports the full length even when it cut the name to 511 characters and a
    // terminator; the cap keeps the copy inside the buffer.
    column.name.assign(reinterpret_cast<const char16_t*>(name), std::min<std::size_t>(nameLength, 511));
    // Unknown nullability counts as nullable.
    column.nullable = nullable != SQL_NO_NULLS;
    switch (type) {
      case SQL_CHAR:
      case SQL_VARCHAR:
      case SQL_WCHAR:
      case SQL_WVARCHAR:
        column.type = DbType::Char;
        // A size that does not fit becomes 0: 255 stays 255, 2147483647 gives 0.
        column.length = size < 0x7FFFFFFF ? static_cast<int>(size) : 0;
        column.textual = true;
        break;
      case SQL_LONGVARCHAR:
      case SQL_WLONGVARCHAR:
        column.type = DbType::Char;
        column.textual = true;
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
        // The largest 64-bit value, 9223372036854775807, has 19 digits.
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
        // A negative scale becomes 0, and one above kDecimalMaxScale is cut to it.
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
    // A column without a base table counts as an expression, also when the driver cannot answer,
    // since TextAttribute then gives an empty text.
    column.expression = column.table.empty();
    SQLLEN autoUnique = SQL_FALSE;
    if (SQL_SUCCEEDED(SQLColAttributeW(stmt_, i, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique))) {
      column.identity = autoUnique == SQL_TRUE;
    }
  }
  return columns;
}

std::u16string OdbcStatement::TextAttribute(SQLUSMALLINT i, SQLUSMALLINT field) {
  SQLWCHAR text[512] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLColAttributeW(stmt_, i, field, text, sizeof text, &length, nullptr))) {
    return {};
  }
  // This call counts in bytes, not characters: a four-letter name reports 8, and 8 / 2 gives 4.
  return std::u16string(reinterpret_cast<const char16_t*>(text), std::min<std::size_t>(length / 2, 511));
}

}  // namespace rp::runtime::db_detail
