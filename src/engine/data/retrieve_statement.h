#pragma once
// The retrieval arguments of a table and the statement a retrieve sends: each reference to an argument in the
// stored statement becomes a bind placeholder with its value in the bind list, or a literal written by the
// connection's dialect.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/table_record.h"
#include "runtime/db/db_transaction.h"

namespace rp {

// One retrieval argument as a caller passes it: its type, and one value (a list argument: the elements). A null
// value or element is std::monostate. Texts are std::u16string, numbers double, dates and times runtime::DateTime,
// decimals runtime::Decimal.
struct RPArgValue {
  ArgumentType type = ArgumentType::String;
  bool isList = false;
  std::vector<runtime::DbValue> elements;  // exactly one for a single value
};
// The values a caller passes for the table's arguments, in definition order.
struct RPRetrieveArgValues {
  std::vector<RPArgValue> values;
  bool empty() const { return values.empty(); }
  std::size_t size() const { return values.size(); }
};
using RPArgValues = std::vector<RPArgValue>;

// The checked copy of a caller's values: as many as the table defines, a decimal for a number argument made a
// number. On refusal the copy is empty and `message` holds "Expecting %d retrieval arguments but got %d." or
// "Retrieve argument %d does not match expected type.".
struct RPArgCheck {
  bool accepted = false;
  RPArgValues values;
  std::u16string message;
};
RPArgCheck rpCheckRetrieveArgs(const RPTableRecord& table, const RPArgValues& values);

// A single value given as text, read as the definition's type: strings as they stand, numbers and decimals with
// "." as the decimal point, dates and times in their ISO forms. Nothing when the text does not read as the type.
std::optional<RPArgValue> rpArgValueFromText(std::u16string_view text, const RPRetrieveArg& definition);

// The statement to run and the values of its "?" placeholders.
struct RPExpandedStatement {
  std::u16string sql;
  std::vector<runtime::DbValue> binds;
  bool bound = false;      // the statement has a bind list
  bool procedure = false;  // a stored-procedure call ("exec ", "execute ", "use proc ")
  std::u16string error;    // empty on success
};

// Expands the stored statement (references marked by U+0001, resolved through table.placeholders) with the
// values. `bindCapability` is the layer's answer to request 223: 0 literals, 1 ":name", 2 "?", other "@ParmN".
// Plain SQL keeps its line breaks; a structured statement is converted by the layer.
RPExpandedStatement rpExpandStatement(const RPTableRecord& table, std::u16string_view statement,
                                      const RPArgValues& values, runtime::DbTransaction& work,
                                      std::int32_t bindCapability);

// Whether the statement is a stored-procedure call: after leading digits and blanks, "exec ", "execute " or
// "use proc " (case ignored).
bool rpIsProcedureCall(std::u16string_view statement);

// The stretches of a statement that are select lists: from the start or a SELECT keyword to the character before
// the next FROM keyword (outside quotes and comments). Pairs of first and last positions.
std::vector<std::pair<std::size_t, std::size_t>> rpFindSelectListRanges(std::u16string_view statement);

}  // namespace rp
