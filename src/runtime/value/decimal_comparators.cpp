// The decimal comparators, apart from the others: they stand on the decimal arithmetic (runtime/value/decimal.h).

#include "runtime/value/value_comparators.h"

namespace rp::runtime {
namespace {

int Clamp(int order) {
  return (order > 0) - (order < 0);
}

}  // namespace

ValueComparison rpCompareDecimalNullSafe(const Decimal* left, const Decimal* right) {
  if (left == nullptr || right == nullptr) {
    return {left == right ? 0 : (left == nullptr ? -1 : 1), true};
  }
  if (left->IsNull() || right->IsNull()) {
    return {left->IsNull() == right->IsNull() ? 0 : (left->IsNull() ? -1 : 1), false};
  }
  return {Clamp(shDecCompare(*left, *right)), false};
}

ValueComparison rpCompareDecimalValue(const Decimal& left, const Decimal& right) {
  if (left.IsNull() || right.IsNull()) {
    return {left.IsNull() == right.IsNull() ? 0 : (left.IsNull() ? -1 : 1), true};
  }
  return {Clamp(shDecCompare(left, right)), false};
}

}  // namespace rp::runtime
