#include "engine/expr/sort_key_compare.h"

#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "runtime/value/value_comparators.h"

namespace rp {

namespace {

using runtime::ValueComparison;

// The rows of a context seen as one row: row 0 is the given row.
class SingleRow : public RPEvalRows {
 public:
  SingleRow(const RPEvalContext& outer, std::int32_t row) : outer_(outer), row_(row) {}
  std::int32_t RowCount() const override { return rpEvalRowOutOfRange(outer_, row_) ? 0 : 1; }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    return row == 0 && rpEvalReadItem(outer_, column, row_, original, item);
  }
  std::uint16_t RowStatus(std::int32_t row) const override { return row == 0 ? rpEvalRowStatus(outer_, row_) : 0; }
  std::uint16_t ViewFlags(std::int32_t row) const override { return row == 0 ? rpEvalViewFlags(outer_, row_) : 0; }

 private:
  const RPEvalContext& outer_;
  std::int32_t row_;
};

ValueComparison CompareTexts(const TextRef& a, const TextRef& b, bool codePoint) {
  std::optional<std::u16string_view> left, right;
  if (!a.IsNull()) left = a.View();
  if (!b.IsNull()) right = b.View();
  return codePoint ? runtime::rpCompareStringBinary(left, right) : runtime::rpCompareStringLocale(left, right);
}

ValueComparison CompareHolder(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool codePoint) {
  const SingleRow first(context, row1);
  const SingleRow second(context, row2);
  RPEvalContext one = context;
  one.row = 0;
  one.rows = &first;
  RPEvalContext two = one;
  two.rows = &second;
  // The key's expression, so that a null value stays null (and sorts first) rather than taking the constant.
  const RPExprNode* value = key.expression != nullptr ? key.expression.get() : &key;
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

template <class T>
const T* As(const RPEvalItem& item) {
  return std::get_if<T>(&item);
}

ValueComparison CompareColumn(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool codePoint) {
  const RPExprNode* reference = key.expression.get();
  if (reference == nullptr) return {};
  RPEvalItem a, b;
  rpEvalReadItem(context, reference->column, row1, false, a);
  rpEvalReadItem(context, reference->column, row2, false, b);
  switch (key.opcode) {
    case op::kSortKeyNumber:
      return runtime::rpCompareDoubleNullSafe(As<double>(a), As<double>(b));
    case op::kSortKeyString: {
      const TextRef* x = As<TextRef>(a);
      const TextRef* y = As<TextRef>(b);
      return CompareTexts(x != nullptr ? *x : TextRef(), y != nullptr ? *y : TextRef(), codePoint);
    }
    case op::kSortKeyDateTime:
      return runtime::rpCompareDateTimeNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    case op::kSortKeyDate:
      return runtime::rpCompareDateNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    case op::kSortKeyTime:
      return runtime::rpCompareTimeNullSafe(As<runtime::DateTime>(a), As<runtime::DateTime>(b));
    case op::kSortKeyDecimal:
      return runtime::rpCompareDecimalNullSafe(As<runtime::Decimal>(a), As<runtime::Decimal>(b));
    case op::kSortKeyLong:
      return runtime::rpCompareLongNullSafe(As<std::int32_t>(a), As<std::int32_t>(b));
    case op::kSortKeyReal:
      return runtime::rpCompareFloatNullSafe(As<float>(a), As<float>(b));
    case op::kSortKeyULong:
      return runtime::rpCompareULongNullSafe(As<std::uint32_t>(a), As<std::uint32_t>(b));
    default:
      return {};
  }
}

}  // namespace

std::int16_t rpSortKeyCompare(const RPEvalContext& context, const RPAttrValue& key, std::int32_t row1,
                              std::int32_t row2, bool* nullInvolved, bool codePoint) {
  const bool columnKey = key.opcode >= op::kSortKeyNumber && key.opcode <= op::kSortKeyULong;
  const ValueComparison result = columnKey ? CompareColumn(context, key, row1, row2, codePoint)
                                           : CompareHolder(context, key, row1, row2, codePoint);
  if (nullInvolved != nullptr) *nullInvolved = result.nullInvolved;
  return static_cast<std::int16_t>(result.order);
}

}  // namespace rp
