#include "engine/expr/evaluation_fault.h"

#include "engine/core/instance.h"

namespace rp {

void rpKeepUncompiledValue(RPInstance& instance, const RPAttrValue& holder, std::u16string reason) {
  instance.uncompiledValues[&holder] = std::move(reason);
}

void rpNoteUnevaluable(RPInstance* instance, const RPExprNode& node) {
  if (instance == nullptr || !node.flags.Has(ExprNodeFlag::LiteralPlaceholder) || !instance->evaluationFault.empty())
    return;
  const auto* holder = dynamic_cast<const RPAttrValue*>(&node);
  if (holder == nullptr) return;
  const auto found = instance->uncompiledValues.find(holder);
  if (found == instance->uncompiledValues.end()) return;
  instance->evaluationFault = u"The expression \"" + holder->source + u"\" cannot be evaluated: " + found->second;
}

const std::u16string& rpEvaluationFault(const RPInstance& instance) {
  return instance.evaluationFault;
}

}  // namespace rp
