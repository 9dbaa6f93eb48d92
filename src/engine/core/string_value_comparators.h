#pragma once
// The comparators of string values (TextRef): a null TextRef is a missing value and sorts first; the order is
// linguistic, or by code units for sorts and comparisons marked as code-unit order (runtime/text/text_order.h).

#include "engine/core/text_ref.h"
#include "runtime/value/value_comparators.h"

namespace rp {

runtime::ValueComparison rpCompareStringValue(const TextRef& left, const TextRef& right);
runtime::ValueComparison rpCompareStringValueBinary(const TextRef& left, const TextRef& right);

}  // namespace rp
