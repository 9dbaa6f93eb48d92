/*
 * Evaluates an update argument against exactly one row, the one being written, and turns the
 * result into a database value. rpEvaluateUpdateArgument wraps the row in a WrittenRow, puts it
 * into an evaluation context together with the table, picks the expression and hands both to
 * EvaluateOnRow. The evaluator then reads the items through WrittenRow as row 0, wherever the row
 * stands in its buffer.
 */
#include "engine/data/update_argument_value.h"

#include <memory>
#include <type_traits>
#include <variant>

#include "engine/data/data_buffer.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"

namespace rp {
namespace {

using runtime::DbValue;

// The rows of one buffer seen as one row: row 0 is the row being written, whichever buffer holds it.
class WrittenRow : public RPEvalRows {
 public:
  WrittenRow(const RPDataBuffer& buffer, std::int32_t row) : buffer_(buffer), row_(row) {}
  std::int32_t RowCount() const override { return buffer_.Row(row_) != nullptr ? 1 : 0; }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    RPItemValue value;
    // If row_ is 6, the evaluator asks for row 0 and gets the buffer's row 6; any other row number
    // is refused.
    if (row != 0 || buffer_.GetItemOrOriginal(row_, column, original, value) != ItemAccess::Done) return false;
    return std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          // A blob is not passed to the evaluator, so such an item reads as unavailable.
          if constexpr (std::is_same_v<T, std::shared_ptr<RPBlobValue>>) {
            return false;
          } else {
            item = v;
            return true;
          }
        },
        value);
  }
  std::uint16_t RowStatus(std::int32_t row) const override {
    const RPRowRecord* record = row == 0 ? buffer_.Row(row_) : nullptr;
    return record != nullptr ? record->header.status.Bits() : 0;
  }
  std::uint16_t ViewFlags(std::int32_t) const override { return 0; }

 private:
  const RPDataBuffer& buffer_;
  std::int32_t row_;
};

// The value of an expression evaluated on the row being written; nothing when the expression has no kind that the
// database takes.
std::optional<DbValue> EvaluateOnRow(const RPExprNode& node, const RPEvalContext& context) {
  // An empty optional means that there is no usable kind, whereas DbValue{} is a null value that
  // does get written.
  switch (rpEvalKindOf(context, &node)) {
    case ValueKind::String: {
      const TextRef text = rpEvalString(&node, context);
      return text.IsNull() ? DbValue{} : DbValue{std::u16string(text.View())};
    }
    case ValueKind::Number: {
      const double number = rpEvalNumber(&node, context);
      // kNullNumber stands for null among the numbers, so it must not reach the database as a
      // figure.
      return number == kNullNumber ? DbValue{} : DbValue{number};
    }
    case ValueKind::Boolean:
      return DbValue{static_cast<std::int64_t>(rpEvalBool(&node, context))};
    case ValueKind::Time:
    case ValueKind::DateTime: {
      const runtime::DateTime value = rpEvalDateTime(&node, context);
      return value.IsNull() ? DbValue{} : DbValue{value};
    }
    case ValueKind::Decimal: {
      const runtime::Decimal value = rpEvalDecimal(&node, context);
      return value.IsNull() ? DbValue{} : DbValue{value};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<DbValue> rpEvaluateUpdateArgument(const RPUpdateArg& argument, RPTableRecord& table,
                                                const RPDataBuffer& buffer, std::int32_t row) {
  const WrittenRow one(buffer, row);
  RPEvalContext context;
  context.instance = table.instance;
  context.table = &table;
  context.rows = &one;
  const RPExprNode* node = nullptr;
  RPExprNode reference;
  if (argument.kind == UpdateArgKind::Expression) {
    if (argument.expression) {
      // An expression node can wrap another one; the inner node is then the one to evaluate.
      node = argument.expression->expression ? argument.expression->expression.get() : argument.expression.get();
    }
  } else {
    // The lookup takes a node, so the name travels in a temporary one, declared outside the branch
    // so that it outlives the evaluation below.
    reference.text = argument.name;
    node = rpEvalNamedCompute(context, reference);
  }
  return node != nullptr ? EvaluateOnRow(*node, context) : std::nullopt;
}

}  // namespace rp
