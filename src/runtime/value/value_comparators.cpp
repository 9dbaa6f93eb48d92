#include "runtime/value/value_comparators.h"

#include <cmath>

#include "runtime/text/text_order.h"

namespace rp::runtime {
namespace {

// The common null rule for two operands of which at least one is null.
ValueComparison NullOrder(bool leftNull, bool rightNull) {
  return {leftNull == rightNull ? 0 : (leftNull ? -1 : 1), true};
}

template <class T>
int Order(const T& left, const T& right) {
  return left < right ? -1 : (right < left ? 1 : 0);
}

// Less gives -1, equal 0, anything else 1; NaN, which would answer 1 both ways, sorts after every number.
int DoubleOrder(double left, double right) {
  const bool leftNaN = std::isnan(left);
  const bool rightNaN = std::isnan(right);
  if (leftNaN || rightNaN) {
    return leftNaN == rightNaN ? 0 : (leftNaN ? 1 : -1);
  }
  return left < right ? -1 : (left == right ? 0 : 1);
}

template <class T, class Compare>
ValueComparison NullSafe(const T* left, const T* right, Compare compare) {
  if (left == nullptr || right == nullptr) {
    return NullOrder(left == nullptr, right == nullptr);
  }
  return compare(*left, *right);
}

template <class T, class Compare>
ValueComparison NullSafeText(const std::optional<T>& left, const std::optional<T>& right, Compare compare) {
  if (!left || !right) {
    return NullOrder(!left, !right);
  }
  return {compare(*left, *right), false};
}

}  // namespace

ValueComparison rpCompareDate(const DateTime& left, const DateTime& right) {
  if (!left.HasDate() || !right.HasDate()) {
    return NullOrder(!left.HasDate(), !right.HasDate());
  }
  int order = Order(left.year, right.year);
  if (order == 0) {
    order = Order(left.month, right.month);
  }
  if (order == 0) {
    order = Order(left.day, right.day);
  }
  return {order, false};
}

ValueComparison rpCompareTime(const DateTime& left, const DateTime& right) {
  if (!left.HasTime() || !right.HasTime()) {
    return NullOrder(!left.HasTime(), !right.HasTime());
  }
  int order = Order(left.hour, right.hour);
  if (order == 0) {
    order = Order(left.minute, right.minute);
  }
  if (order == 0) {
    order = Order(left.second, right.second);
  }
  if (order == 0) {
    order = Order(static_cast<std::int32_t>(left.microseconds), static_cast<std::int32_t>(right.microseconds));
  }
  return {order, false};
}

ValueComparison rpCompareDateTime(const DateTime& left, const DateTime& right) {
  const ValueComparison date = rpCompareDate(left, right);
  if (date.order != 0) {
    return date;
  }
  const ValueComparison time = rpCompareTime(left, right);
  return {time.order, date.nullInvolved || time.nullInvolved};
}

ValueComparison rpCompareDateNullSafe(const DateTime* left, const DateTime* right) {
  return NullSafe(left, right, rpCompareDate);
}

ValueComparison rpCompareTimeNullSafe(const DateTime* left, const DateTime* right) {
  return NullSafe(left, right, rpCompareTime);
}

ValueComparison rpCompareDateTimeNullSafe(const DateTime* left, const DateTime* right) {
  return NullSafe(left, right, rpCompareDateTime);
}

ValueComparison rpCompareDouble(double left, double right) {
  if (left == kNullDouble || right == kNullDouble) {
    return NullOrder(left == kNullDouble, right == kNullDouble);
  }
  return {DoubleOrder(left, right), false};
}

ValueComparison rpCompareDoubleNullSafe(const double* left, const double* right) {
  return NullSafe(left, right, [](double a, double b) { return ValueComparison{DoubleOrder(a, b), false}; });
}

ValueComparison rpCompareFloatNullSafe(const float* left, const float* right) {
  return NullSafe(left, right, [](float a, float b) { return ValueComparison{DoubleOrder(a, b), false}; });
}

ValueComparison rpCompareLongNullSafe(const std::int32_t* left, const std::int32_t* right) {
  return NullSafe(left, right, [](std::int32_t a, std::int32_t b) { return ValueComparison{Order(a, b), false}; });
}

ValueComparison rpCompareULongNullSafe(const std::uint32_t* left, const std::uint32_t* right) {
  return NullSafe(left, right, [](std::uint32_t a, std::uint32_t b) { return ValueComparison{Order(a, b), false}; });
}

ValueComparison rpCompareLongNullMark(std::int32_t left, std::int32_t right) {
  if (left == -1 || right == -1) {
    return NullOrder(left == -1, right == -1);
  }
  return {Order(left, right), false};
}

ValueComparison rpCompareStringLocale(std::optional<std::u16string_view> left,
                                      std::optional<std::u16string_view> right) {
  return NullSafeText(left, right, CompareLinguistic);
}

ValueComparison rpCompareStringBinary(std::optional<std::u16string_view> left,
                                      std::optional<std::u16string_view> right) {
  return NullSafeText(left, right, CompareBinary);
}

}  // namespace rp::runtime
