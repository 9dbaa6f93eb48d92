// The parameters of an ODBC statement: each value bound by its type, in a buffer that lives as long as the binding.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

namespace rp::runtime::db_detail {

// A bound parameter: its C and SQL types, and the buffer of its value (the field its C type names).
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

}  // namespace rp::runtime::db_detail
