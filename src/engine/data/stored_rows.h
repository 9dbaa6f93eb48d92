#pragma once
// The rows a definition carries with it ("data(" clause): per row one item per column, indexed by column number.
// An item holds the value in the column type's own form; std::monostate is null.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

struct RPColumnDef;

// Texts for types 1 and 6; double for 2; decimal for 10; float for 11; signed 32 bits for 12, unsigned for 13;
// the date-time record for 3, 4 and 5.
using RPStoredItem = std::variant<std::monostate, std::u16string, double, runtime::Decimal, float, std::int32_t,
                                  std::uint32_t, runtime::DateTime>;
using RPStoredRow = std::vector<RPStoredItem>;

// A column that the definition's own rows hold a value for: a column that is not dropped, not computed and not a
// blob. The reader and the writer of the rows share this rule.
bool rpIsDataColumn(const RPColumnDef& column);

}  // namespace rp
