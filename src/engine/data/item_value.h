#pragma once
// RPItemValue: the value of one item as readers and writers of items exchange it. The column's type says which
// alternative a value holds; a date, a time and a date-time are all a date-time record, a text and a timestamp a
// TextRef. Null (std::monostate) is "no value"; an empty text is a value.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/text_ref.h"
#include "engine/data/column_type.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::platform::embed {
class RPContainer;
}

namespace rp {

// A blob item (column types 7 and 8). It stays in memory under both storage modes; the blob services keep the
// row index up to date through the buffer that holds the row.
struct RPBlobValue {
  std::vector<std::uint8_t> bytes;
  std::int32_t rowIndex = -1;  // 0-based index of the row in its buffer
  // A document of a table-blob or ink-picture column changed since it was read: the update writes it.
  bool modified = false;
  // An ink picture's background image, read with the ink from its background column; empty when none.
  std::vector<std::uint8_t> background;
  // The document's container while the item is shown; whoever changes the bytes lets it go.
  std::shared_ptr<platform::embed::RPContainer> container;
};

using RPItemValue = std::variant<std::monostate, TextRef, double, runtime::DateTime, runtime::Decimal, float,
                                 std::int32_t, std::uint32_t, std::shared_ptr<RPBlobValue>>;

inline bool IsNullItem(const RPItemValue& value) {
  return std::holds_alternative<std::monostate>(value);
}

// Whether the value holds the alternative that the column type asks for (null fits every type).
bool ItemFitsType(const RPItemValue& value, ColumnType type);

// Whether two values of one column are equal: texts by their units, records and decimals field by field.
bool SameItemValue(const RPItemValue& a, const RPItemValue& b);

// The number types: number, decimal, real, long and ulong.
constexpr bool IsNumericType(ColumnType t) {
  return t == ColumnType::Number || t == ColumnType::Decimal || t == ColumnType::Real || t == ColumnType::Long ||
         t == ColumnType::ULong;
}

// A double truncated toward zero to 64 bits, of which the low 32 are kept (so a ulong up to 4294967295 keeps its
// value); nothing for a value outside 64 bits.
std::optional<std::uint32_t> rpTruncatedLowWord(double value);

// A date-time record as a column of the type holds it: a date has a null time, a time a null date, and a
// date-time without a time part is at midnight.
runtime::DateTime rpFitDateTime(runtime::DateTime value, ColumnType to);

}  // namespace rp
