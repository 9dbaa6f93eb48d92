#pragma once
// What describing a statement tells about one result column, and the type names that describing uses.

#include <string>
#include <string_view>

#include "runtime/db/db_value.h"

namespace rp::runtime {

struct ColumnDescription {
  std::u16string name;    // the result column's name
  std::u16string table;   // the table it comes from; empty for an expression
  std::u16string column;  // the table column it comes from; empty for an expression
  DbType type = DbType::Char;
  int length = 0;  // declared length of a text; 0 when none was declared
  int scale = 0;   // places of a decimal
  bool nullable = true;
  bool identity = false;    // the database assigns its value on insert
  bool expression = false;  // computed in the select list, not a table column
  // The database keeps the column's numbers as binary floating values (SQLite's REAL and NUMERIC affinities,
  // ODBC's float, real and double types): a decimal read from it may differ from the stored value beyond the
  // places of the column that reads it.
  bool binaryFloat = false;
  // A Long column whose declared type keeps whole numbers of 64 bits (SQLite's INTEGER and INT): its values may
  // lie beyond 32 bits, so a definition made for it holds them as a whole decimal.
  bool wide = false;
  // The database describes the column as character data, whatever type it is fetched as: a date read from it is
  // read as its text, which a driver asked for a date structure may not convert.
  bool textual = false;
};

// A column type as a declaration names it: length and places where the type has them.
struct DeclaredType {
  DbType type = DbType::Char;
  int length = 0;
  int scale = 0;
  bool scaleGiven = false;  // a decimal declared with its places: "numeric(8,2)", not "numeric" or "numeric(8)"
  bool wide = false;        // integer/int: a Long that keeps whole numbers of 64 bits
  bool named = false;       // the declaration begins with one of the type names below
};

// Reads a declared SQL type, case ignored: char/varchar/text(n) -> Char with length n; int/integer (wide),
// smallint, tinyint, int2, int4 -> Long;
// bigint/int8 (64 bits) -> Decimal of 19 digits and scale 0; double/float/real -> Number; decimal/numeric(p,s) ->
// Decimal with scale s; date, time, datetime/timestamp -> Date, Time, DateTime; blob/bytea/binary -> Binary. Anything
// else is text of no length.
DeclaredType ReadDeclaredType(std::u16string_view declared);

// The engine's name of a described type: "char(20)", "long", "number", "decimal(2)", "date", "time", "datetime",
// "timestamp", "real", "ulong", "blob".
std::u16string TypeText(const ColumnDescription& column);

}  // namespace rp::runtime
