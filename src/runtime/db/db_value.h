#pragma once
// The values that travel between a program and a database: one type code per column and one value per item.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// The type of a result column or a bound value, numbered with the engine's database type codes. A date is a
// DateTime without time, a time one without date.
enum class DbType : int {
  Char = 1,     // text, declared length in `length`
  Number = 3,   // double
  Decimal = 4,  // exact decimal, places in `scale`
  Date = 7,
  Time = 8,
  DateTime = 9,
  Binary = 15,     // bytes
  Timestamp = 18,  // a row version kept by the database
  ULong = 20,      // unsigned whole numbers
  Real = 21,       // single-precision floating point, held as a double
  Long = 22,       // whole numbers (64-bit on the wire; the engine keeps 32 bits)
};

using DbBytes = std::vector<std::uint8_t>;

// One item: null (monostate), text, whole number, double, decimal, date/time or bytes.
using DbValue = std::variant<std::monostate, std::u16string, std::int64_t, double, Decimal, DateTime, DbBytes>;

// An argument of a stored procedure; an output argument receives the procedure's value (null included).
struct DbArgument {
  DbValue value;
  bool output = false;
  DbType type = DbType::Char;  // the type an output value is read as
};

inline bool IsNull(const DbValue& value) {
  return std::holds_alternative<std::monostate>(value);
}

}  // namespace rp::runtime
