// The ODBC driver's own scan of the sales rows, the reference for the retrieve over ODBC: the query's columns
// bound the way the engine binds them for a PostgreSQL server speaking UTF-8 (whole numbers as 64-bit integers,
// texts and the decimal as their UTF-8 text, the double as a double, the date as a date structure), blocks of
// 1,024 rows, the rows read in portions of 10,000, and nothing done with a value. Prints the number of rows.
//   odbc_scan CONNECTION QUERY
#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr SQLULEN kBlockRows = 1024;
constexpr SQLLEN kWidth = 112;  // room for the longest text of the sales rows, four bytes a character

struct Column {
  SQLSMALLINT cType;
  std::unique_ptr<unsigned char[]> data;
  std::unique_ptr<SQLLEN[]> indicators;
};

std::basic_string<SQLWCHAR> Wide(std::string_view text) {
  // The connection string and the query are ASCII.
  return {text.begin(), text.end()};
}

void Fail(SQLSMALLINT kind, SQLHANDLE handle, const char* what) {
  SQLCHAR state[6] = {};
  SQLCHAR message[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLGetDiagRec(kind, handle, 1, state, &native, message, sizeof message, &length);
  std::fprintf(stderr, "odbc_scan: %s: %s %s\n", what, state, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: odbc_scan CONNECTION QUERY\n");
    return 2;
  }
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string connection = argv[1];
  if (!connection.empty() && connection.back() != ';') connection += ';';
  connection += "UseDeclareFetch=1;Fetch=10000;";
  std::basic_string<SQLWCHAR> wideConnection = Wide(connection);
  if (!SQL_SUCCEEDED(
          SQLDriverConnectW(dbc, nullptr, wideConnection.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
    Fail(SQL_HANDLE_DBC, dbc, "connect");
    return 1;
  }
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  std::basic_string<SQLWCHAR> query = Wide(argv[2]);
  if (!SQL_SUCCEEDED(SQLExecDirectW(stmt, query.data(), SQL_NTS))) {
    Fail(SQL_HANDLE_STMT, stmt, "query");
    return 1;
  }
  // id, region, customer, product, qty, price, discount, sold
  std::array<Column, 8> columns = {{{SQL_C_SBIGINT, {}, {}},
                                    {SQL_C_CHAR, {}, {}},
                                    {SQL_C_CHAR, {}, {}},
                                    {SQL_C_CHAR, {}, {}},
                                    {SQL_C_SBIGINT, {}, {}},
                                    {SQL_C_CHAR, {}, {}},
                                    {SQL_C_DOUBLE, {}, {}},
                                    {SQL_C_TYPE_DATE, {}, {}}}};
  SQLULEN fetched = 0;
  SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlockRows), 0);
  SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Column& column = columns[i];
    column.data = std::make_unique<unsigned char[]>(kBlockRows * kWidth);
    column.indicators = std::make_unique<SQLLEN[]>(kBlockRows);
    SQLBindCol(stmt, static_cast<SQLUSMALLINT>(i + 1), column.cType, column.data.get(), kWidth,
               column.indicators.get());
  }
  unsigned long long rows = 0;
  SQLRETURN rc;
  while (SQL_SUCCEEDED(rc = SQLFetch(stmt))) rows += fetched;
  if (rc != SQL_NO_DATA) {
    Fail(SQL_HANDLE_STMT, stmt, "fetch");
    return 1;
  }
  std::printf("%llu\n", rows);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}
