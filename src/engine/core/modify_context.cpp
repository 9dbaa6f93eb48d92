/*
 * Compiles a modify item's value from the request's tokens, and queues records for new editors.
 */
#include "engine/core/modify_context.h"

#include <algorithm>
#include <utility>

#include "engine/core/instance.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/expr_context.h"

namespace rp {

AttrRef rpModifyReadAttribute(RPSyntaxInput& input, std::int16_t kind, UnitKind unitKind) {
  if (input.instance == nullptr || !input.instance->exprContext || input.tokenizer == nullptr) {
    return nullptr;
  }
  RPAttrReader reader{*input.tokenizer, *input.instance->exprContext, input.instance->state, nullptr};
  bool error = false;
  AttrRef value = rpSyntaxModifyReadValue(reader, error, kind);
  if (error || !value) {
    return nullptr;
  }
  value->unitKind = unitKind;
  return value;
}

}  // namespace rp

namespace rp {

void RPModifyContext::QueueEditorUpdate(RPObjectRecord* record) {
  // While redirected, records belong to the definition copy, but the queue is checked against the
  // crosstab's own presentation.
  if (record == nullptr || crosstabOwner != nullptr) {
    return;
  }
  // A linear search instead of a set keeps the order of first queuing, in which the editors are
  // made.
  if (std::find(pendingEditors.begin(), pendingEditors.end(), record) == pendingEditors.end()) {
    pendingEditors.push_back(record);
  }
}

}  // namespace rp
