// Calls of the host script's global functions from expressions: the arguments are evaluated by their kinds and
// handed over as typed values, the function is found by name and argument types and run, and its result is read
// by the evaluator of the call's kind. Without a script context every call is null.

#include <vector>

#include "engine/core/instance.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "runtime/script/global_function_registry.h"
#include "runtime/script/script_context.h"

namespace rp {

namespace {

using runtime::ScriptType;
using runtime::ScriptValue;

ScriptValue ArgumentValue(const RPExprNode* argument, const RPEvalContext& context) {
  switch (rpEvalKindOf(context, argument)) {
    case ValueKind::String: {
      const TextRef text = rpEvalString(argument, context);
      return text.IsNull() ? ScriptValue::Null(ScriptType::String) : ScriptValue::Text(std::u16string(text.View()));
    }
    case ValueKind::Number: {
      const double value = rpEvalNumber(argument, context);
      return value == kNullNumber ? ScriptValue::Null(ScriptType::Double) : ScriptValue::Number(value);
    }
    case ValueKind::Boolean:
      return ScriptValue::Boolean(rpEvalBool(argument, context));
    case ValueKind::Time: {
      const runtime::DateTime value = rpEvalDateTime(argument, context);
      return value.HasTime() ? ScriptValue::OfDateTime(ScriptType::Time, value) : ScriptValue::Null(ScriptType::Time);
    }
    case ValueKind::DateTime: {
      // A date without a time part is handed over as the date it is.
      const runtime::DateTime value = rpEvalDateTime(argument, context);
      return value.HasDate() ? ScriptValue::OfDateTime(ScriptType::DateTime, value)
                             : ScriptValue::Null(ScriptType::DateTime);
    }
    case ValueKind::Decimal: {
      const runtime::Decimal value = rpEvalDecimal(argument, context);
      return value.IsNull() ? ScriptValue::Null(ScriptType::Decimal) : ScriptValue::OfDecimal(value);
    }
    default:
      return ScriptValue::Null(ScriptType::String);
  }
}

// Runs the call; nothing without a script context, when the function is not found, or when it answers nothing.
std::optional<ScriptValue> rpCallScriptFunction(const RPExprNode& node, const RPEvalContext& context) {
  if (context.instance == nullptr || context.instance->script == nullptr) return std::nullopt;
  std::vector<ScriptType> types;
  std::vector<ScriptValue> values;
  types.reserve(node.children.size());
  values.reserve(node.children.size());
  for (const auto& child : node.children) {
    values.push_back(ArgumentValue(child.get(), context));
    types.push_back(values.back().type);
  }
  const auto& functions = context.instance->script->GlobalFunctions();
  const auto found = functions.Find(node.text, types);
  if (found.status != runtime::GlobalFunctionRegistry::FindStatus::Found || found.handle == nullptr)
    return std::nullopt;
  std::optional<ScriptValue> result = runtime::GlobalFunctionRegistry::Invoke(found.handle, values);
  if (result && result->null) return std::nullopt;
  return result;
}

}  // namespace

TextRef rpEvalScriptCallString(const RPExprNode& node, const RPEvalContext& context) {
  const auto result = rpCallScriptFunction(node, context);
  if (!result) return nullptr;
  if (result->type == ScriptType::Character) {
    const auto unit = result->WholeValue();
    if (!unit) return nullptr;
    const auto c = static_cast<char16_t>(*unit & 0xFFFF);
    return TextRef(std::u16string_view(&c, 1));
  }
  if (result->type != ScriptType::String) return nullptr;
  const std::u16string* text = result->TextValue();
  return text != nullptr ? TextRef(*text) : nullptr;
}

runtime::DateTime rpEvalScriptCallDateTime(const RPExprNode& node, const RPEvalContext& context) {
  const auto result = rpCallScriptFunction(node, context);
  const runtime::DateTime* value = result ? result->DateTimeValue() : nullptr;
  if (value == nullptr) return runtime::DateTime::Null();
  runtime::DateTime out = *value;
  if (node.opcode == op::kUserTime) out.year = runtime::kNoDate;
  return out;
}

std::int16_t rpEvalScriptCallBool(const RPExprNode& node, const RPEvalContext& context) {
  const auto result = rpCallScriptFunction(node, context);
  if (!result) return 0;
  const auto data = result->WholeValue();
  return data ? static_cast<std::int16_t>(*data & 0xFFFF) : 0;
}

double rpEvalScriptCallNumber(const RPExprNode& node, const RPEvalContext& context) {
  const auto result = rpCallScriptFunction(node, context);
  if (!result) return kNullNumber;
  return result->ToDouble().value_or(kNullNumber);
}

runtime::Decimal rpEvalScriptCallDecimal(const RPExprNode& node, const RPEvalContext& context) {
  const auto result = rpCallScriptFunction(node, context);
  if (!result) return runtime::Decimal::Null();
  return result->ToDecimal().value_or(runtime::Decimal::Null());
}

}  // namespace rp
