#pragma once
// The comparators shared by sorting, grouping, aggregate ordering, repeating-value suppression and the expression
// engine. Each compares two values of one type and answers the order (-1 left first, 0 equal, 1 left last) and
// whether a null or missing value took part; callers apply their own null ordering with that flag.
//
// The common null rule: two nulls are equal, and a null sorts before every present value. A missing operand (a null
// pointer, or no text) counts as null. Sorting by an order that the comparators answer is always a strict weak
// order: a double NaN sorts after every number and equals another NaN.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

struct ValueComparison {
  int order = 0;              // -1, 0 or 1
  bool nullInvolved = false;  // a null or missing value took part
  friend bool operator==(const ValueComparison&, const ValueComparison&) = default;
};

// The largest finite double, the null mark of a double passed by value.
inline constexpr double kNullDouble = 1.7976931348623157e308;

// Dates by year (signed), month and day; a record without date is null.
ValueComparison rpCompareDate(const DateTime& left, const DateTime& right);
// Times by hour, minute, second, then microseconds; a record without time (hour above 254) is null.
ValueComparison rpCompareTime(const DateTime& left, const DateTime& right);
// The dates, and for equal dates the times; the flag tells whether either part held a null.
ValueComparison rpCompareDateTime(const DateTime& left, const DateTime& right);
ValueComparison rpCompareDateNullSafe(const DateTime* left, const DateTime* right);
ValueComparison rpCompareTimeNullSafe(const DateTime* left, const DateTime* right);
ValueComparison rpCompareDateTimeNullSafe(const DateTime* left, const DateTime* right);

// Missing decimals follow the common rule; a null decimal sorts first too, but the flag stays clear.
ValueComparison rpCompareDecimalNullSafe(const Decimal* left, const Decimal* right);
// Null decimals follow the common rule, flag set.
ValueComparison rpCompareDecimalValue(const Decimal& left, const Decimal& right);

// kNullDouble is null here; in the null-safe forms it is an ordinary value and only a missing operand is null.
ValueComparison rpCompareDouble(double left, double right);
ValueComparison rpCompareDoubleNullSafe(const double* left, const double* right);
ValueComparison rpCompareFloatNullSafe(const float* left, const float* right);
ValueComparison rpCompareLongNullSafe(const std::int32_t* left, const std::int32_t* right);
ValueComparison rpCompareULongNullSafe(const std::uint32_t* left, const std::uint32_t* right);
// The value -1 is null.
ValueComparison rpCompareLongNullMark(std::int32_t left, std::int32_t right);

// Texts in linguistic order (runtime/text/text_order.h) or by code units, for sorts and comparisons marked as
// code-unit order; no text is a missing value. The engine compares its string values through engine/core.
ValueComparison rpCompareStringLocale(std::optional<std::u16string_view> left,
                                      std::optional<std::u16string_view> right);
ValueComparison rpCompareStringBinary(std::optional<std::u16string_view> left,
                                      std::optional<std::u16string_view> right);

}  // namespace rp::runtime
