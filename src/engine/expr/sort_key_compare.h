#pragma once
// Comparing two rows on one sort key. A key is a value holder over an expression, evaluated for each row as if it
// were the buffer's only row, or a column sort key (219 to 227), whose stored items are compared directly. Nulls
// sort first: both null 0, only the first -1, only the second 1; the caller that negates a descending key leaves
// a result in which a null took part as it is, so nulls come first in both directions.

#include <cstdint>

#include "engine/data/column_type.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/expr_node.h"
#include "runtime/value/value_comparators.h"

namespace rp {

// -1, 0 or 1. `nullInvolved`, when given, is set when a null took part in the result. `codePoint` compares texts
// by code units (directions 2 and 3), else in linguistic order. Rows are 0-based indexes into the context's rows.
std::int16_t rpSortKeyCompare(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool* nullInvolved, bool codePoint);

// Two items of a column of `type`, null-safe (two nulls are equal, a null sorts first); texts (char and
// timestamp) by code units with `codePoint`, else linguistically. Blob and other types compare equal.
runtime::ValueComparison rpCompareColumnItems(ColumnType type, const RPEvalItem& a, const RPEvalItem& b,
                                              bool codePoint);

}  // namespace rp
