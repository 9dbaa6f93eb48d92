/*
 * Compares two string values by turning each into an optional view and handing both to the runtime
 * comparators, one for linguistic and one for code-unit order.
 */
#include "engine/core/string_value_comparators.h"

#include <optional>

namespace rp {
namespace {

// Null becomes nullopt, which keeps a missing value distinct from an empty text.
std::optional<std::u16string_view> Text(const TextRef& value) {
  return value.IsNull() ? std::nullopt : std::optional(value.View());
}

}  // namespace

runtime::ValueComparison rpCompareStringValue(const TextRef& left, const TextRef& right) {
  return runtime::rpCompareStringLocale(Text(left), Text(right));
}

runtime::ValueComparison rpCompareStringValueBinary(const TextRef& left, const TextRef& right) {
  return runtime::rpCompareStringBinary(Text(left), Text(right));
}

}  // namespace rp
