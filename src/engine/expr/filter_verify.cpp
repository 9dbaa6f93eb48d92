#include "engine/expr/filter_verify.h"

#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::size_t kLongestErrorText = 256;

bool Refuse(RPExprError& error, int id) {
  if (!error.IsSet() || error.text.empty()) {
    error.id = id;
    error.text = runtime::MessageText(id).value_or(std::u16string());
  }
  if (error.text.size() > kLongestErrorText) error.text.resize(kLongestErrorText);
  error.position = 0;
  return false;
}

}  // namespace

bool rpVerifyFilterExpression(RPExprContext& context, RPExprError& error) {
  error = {};
  // Compiled for its own kind first, so that a valid expression of another kind is told apart from one that does
  // not compile: the root must then be a true/false holder.
  const AttrRef compiled = rpCompileExpression(context, op::kAnyKind, false, &error);
  if (!compiled) return Refuse(error, runtime::string_id::kExpressionIsNotValid8);
  error = {};
  if (compiled->opcode != op::kHolderBoolean) {
    return Refuse(error, runtime::string_id::kExpressionDoesNotEvaluateToTrueFalse);
  }
  if (rpExprHasAggregate(compiled.get()) || rpExprHasAggregate(compiled->expression.get())) {
    return Refuse(error, runtime::string_id::kExpressionCannotContainAnAggregateFunction);
  }
  return true;
}

}  // namespace rp
