/*
 * Orders two rows by one sort key. `rpSortKeyCompare` sends column keys to `CompareColumn`, which
 * reads the stored items and hands them to `rpCompareColumnItems`, and all other keys to
 * `CompareHolder`, which evaluates the key's expression once for each row. Both paths end in the
 * runtime's comparators and return a `ValueComparison`, whose order and null mark are then split
 * between the return value and the `nullInvolved` output.
 */
#include "engine/expr/sort_key_compare.h"

#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "runtime/value/value_comparators.h"

namespace rp {

namespace {

using runtime::ValueComparison;

// A null text becomes an empty optional rather than an empty view, so the comparators can tell
// null from a text of length 0.
ValueComparison CompareTexts(const TextRef& a, const TextRef& b, bool codePoint) {
  std::optional<std::u16string_view> left, right;
  if (!a.IsNull()) left = a.View();
  if (!b.IsNull()) right = b.View();
  return codePoint ? runtime::rpCompareStringBinary(left, right) : runtime::rpCompareStringLocale(left, right);
}

ValueComparison CompareHolder(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool codePoint) {
  // The contexts below keep pointers to these two locals, so they must live until both evaluations
  // are done.
  const RPEvalOneRow first(context, row1);
  const RPEvalOneRow second(context, row2);
  RPEvalContext one = context;
  // Each one-row source shows its row as the only one, so the row to evaluate is 0 whatever `row1`
  // and `row2` are.
  one.row = 0;
  one.rows = &first;
  // Copied after the row was set, so the two contexts differ only in their row source.
  RPEvalContext two = one;
  two.rows = &second;
  // The key's expression, so that a null value stays null (and sorts first) rather than taking the constant.
  const RPExprNode* value = key.expression != nullptr ? key.expression.get() : &key;
  // The kind of the key, not of its expression, picks the evaluator, so both rows yield values of
  // the same type.
  switch (key.opcode) {
    case op::kHolderBoolean:
      return runtime::rpCompareLongNullMark(rpEvalBool(value, one), rpEvalBool(value, two));
    case op::kHolderNumber:
      return runtime::rpCompareDouble(rpEvalNumber(value, one), rpEvalNumber(value, two));
    case op::kHolderString:
    case op::kHolderString2:
      return CompareTexts(rpEvalString(value, one), rpEvalString(value, two), codePoint);
    case op::kHolderDate:
      return runtime::rpCompareDate(rpEvalDateTime(value, one), rpEvalDateTime(value, two));
    case op::kHolderTime:
      return runtime::rpCompareTime(rpEvalDateTime(value, one), rpEvalDateTime(value, two));
    case op::kHolderDateTime:
      return runtime::rpCompareDateTime(rpEvalDateTime(value, one), rpEvalDateTime(value, two));
    case op::kHolderDecimal: {
      const runtime::Decimal a = rpEvalDecimal(value, one);
      const runtime::Decimal b = rpEvalDecimal(value, two);
      return runtime::rpCompareDecimalValue(a, b);
    }
    default:  // 36 never orders rows
      return {};
  }
}

// Gives null when the item holds another alternative than T; the null-safe comparators take that
// as a null value.
template <class T>
const T* As(const RPEvalItem& item) {
  return std::get_if<T>(&item);
}

// The column type whose items a column sort key compares; Row for an opcode that is no column key.
ColumnType ColumnKeyType(std::int16_t opcode) {
  switch (opcode) {
    case op::kSortKeyNumber:
      return ColumnType::Number;
    case op::kSortKeyString:
      return ColumnType::Char;
    case op::kSortKeyDateTime:
      return ColumnType::DateTime;
    case op::kSortKeyDate:
      return ColumnType::Date;
    case op::kSortKeyTime:
      return ColumnType::Time;
    case op::kSortKeyDecimal:
      return ColumnType::Decimal;
    case op::kSortKeyLong:
      return ColumnType::Long;
    case op::kSortKeyReal:
      return ColumnType::Real;
    case op::kSortKeyULong:
      return ColumnType::ULong;
    default:
      // `rpCompareColumnItems` has no case for Row, so such a key leaves the rows equal.
      return ColumnType::Row;
  }
}

ValueComparison CompareColumn(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool codePoint) {
  // Only the column number of the expression is used; its opcode is not tested, so a column key
  // must carry a column reference.
  const RPExprNode* reference = key.expression.get();
  if (reference == nullptr) return {};
  RPEvalItem a, b;
  // Reads the current values, not the original ones, and bypasses the expression evaluator.
  rpEvalReadItem(context, reference->column, row1, false, a);
  rpEvalReadItem(context, reference->column, row2, false, b);
  return rpCompareColumnItems(ColumnKeyType(key.opcode), a, b, codePoint);
}

}  // namespace

ValueComparison rpCompareColumnItems(ColumnType type, const RPEvalItem& a, const RPEvalItem& b, bool codePoint) {
  switch (type) {
    case ColumnType::Number:
      return runtime::rpCompareDoubleNullSafe(As<double>(a), As<double>(b));
    case ColumnType::Char:
    case ColumnType::Timestamp: {
      const TextRef* x = As<TextRef>(a);
      const TextRef* y = As<TextRef>(b);
      // An item without a text is compared as a null text.
      return CompareTexts(x != nullptr ? *x : TextRef(), y != nullptr ? *y : TextRef(), codePoint);
    }
    case ColumnType::DateTime:
      return runtime::rpCompareDateTimeNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    // Date, time and date-time items share one C++ type, so `type` alone decides which parts are
    // compared.
    case ColumnType::Date:
      return runtime::rpCompareDateNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    case ColumnType::Time:
      return runtime::rpCompareTimeNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    case ColumnType::Decimal:
      return runtime::rpCompareDecimalNullSafe(As<runtime::Decimal>(a), As<runtime::Decimal>(b));
    case ColumnType::Long:
      return runtime::rpCompareLongNullSafe(As<std::int32_t>(a), As<std::int32_t>(b));
    case ColumnType::Real:
      return runtime::rpCompareFloatNullSafe(As<float>(a), As<float>(b));
    case ColumnType::ULong:
      return runtime::rpCompareULongNullSafe(As<std::uint32_t>(a), As<std::uint32_t>(b));
    default:
      return {};
  }
}

std::int16_t rpSortKeyCompare(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool* nullInvolved, bool codePoint) {
  // Only makes a note of the key; the comparison still goes ahead and returns a result.
  if (key.flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, key);
  // Relies on the column key opcodes being contiguous, 219 to 227. A column key added outside this
  // range would be evaluated as a holder, and one added inside it also needs a case in
  // `ColumnKeyType`.
  const bool columnKey = key.opcode >= op::kSortKeyNumber && key.opcode <= op::kSortKeyULong;
  const ValueComparison result = columnKey ? CompareColumn(context, key, row1, row2, codePoint)
                                           : CompareHolder(context, key, row1, row2, codePoint);
  // Written on every call, true or false, so the caller need not reset it between keys.
  if (nullInvolved != nullptr) *nullInvolved = result.nullInvolved;
  return static_cast<std::int16_t>(result.order);
}

}  // namespace rp
