// rpEvalDecimal: decimal columns, literals and arithmetic, DEC of a text, and the decimal forms of references, IF,
// CASE and script calls. Any node of number kind is evaluated as a number and converted with shDecFromDouble, so
// numbers mixed into decimal IN, BETWEEN and CASE compare by value.

#include <string>

#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

using runtime::Decimal;

Decimal FromNumber(double value) {
  Decimal result = Decimal::Null();
  // The null number is an ordinary finite double, so it has to be caught before the conversion,
  // which would take it for a real value.
  if (value != kNullNumber) runtime::shDecFromDouble(result, value);
  return result;
}

// Tells a missing text from an unusable one: null stays null, but a text that is not a number,
// such as "abc", gives zero.
Decimal FromText(const RPExprNode* node, const RPEvalContext& context) {
  const TextRef text = rpEvalString(node, context);
  if (text.IsNull()) return Decimal::Null();
  Decimal result;
  runtime::shDecSetZero(result, 0);
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  if (!runtime::shIsNumberText(text.View(), regional.decimalSeparator, regional.thousandSeparator)) return result;
  // With these separators the text is already in the form that the conversion is given below, so
  // no copy is needed.
  if (regional.decimalSeparator == u'.' && regional.thousandSeparator == u',') {
    runtime::shDecFromText(result, text.View());
    return result;
  }
  std::u16string canonical(text.View());
  for (char16_t& c : canonical) {
    // Both separators are exchanged in one pass. With a decimal comma, "1.234,5" becomes
    // "1,234.5"; two passes, comma first, would also change the new decimal point and give
    // "1,234,5".
    if (c == regional.decimalSeparator)
      c = u'.';
    else if (c == regional.thousandSeparator)
      c = u',';
  }
  runtime::shDecFromText(result, canonical);
  return result;
}

// Evaluates both operands even when the first is null, and runs the operation only when neither
// is. The result starts as null, so one null operand makes the whole expression null. Special
// cases such as a zero divisor are left to the operation.
template <class Operation>
Decimal Binary(const RPExprNode& node, const RPEvalContext& context, Operation operation) {
  const Decimal a = rpEvalDecimal(rpEvalChild(node, 0), context);
  const Decimal b = rpEvalDecimal(rpEvalChild(node, 1), context);
  Decimal result = Decimal::Null();
  if (!a.IsNull() && !b.IsNull()) operation(result, a, b);
  return result;
}

template <class Operation>
Decimal Unary(const RPExprNode& node, const RPEvalContext& context, Operation operation) {
  const Decimal a = rpEvalDecimal(rpEvalChild(node, 0), context);
  Decimal result = Decimal::Null();
  if (!a.IsNull()) operation(result, a);
  return result;
}

// The index comes from `rowOffset`, as for date-time arguments. Only type 10 is accepted: a number
// argument is not converted here and gives null.
Decimal RetrieveArgDecimal(const RPExprNode& node, const RPEvalContext& context) {
  const RPArgumentValue* argument = rpEvalArgument(context, node.rowOffset);
  if (argument == nullptr || argument->isList || argument->values.empty() || argument->type != 10)
    return Decimal::Null();
  const auto* value = std::get_if<Decimal>(&argument->values.front());
  return value != nullptr ? *value : Decimal::Null();
}

}  // namespace

// Works in two stages: the opcodes with a decimal form of their own are handled first, then
// whatever is left is converted according to its kind. The second stage hands the node to the
// number or string evaluator and not back to this function, so it cannot loop on the same node.
Decimal rpEvalDecimal(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return Decimal::Null();
  if (node->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *node);
  switch (node->opcode) {
    case op::kLiteralDecimal:
      return node->decimal;
    case op::kColumnDecimal: {
      RPEvalItem item;
      if (!rpEvalColumnItem(context, *node, item)) return Decimal::Null();
      if (const auto* value = std::get_if<Decimal>(&item)) return *value;
      return Decimal::Null();
    }
    case op::kHolderDecimal: {
      const auto& holder = static_cast<const RPAttrValue&>(*node);
      // A holder without an expression still has a value here, its decimal constant.
      return holder.expression != nullptr ? rpEvalDecimal(holder.expression.get(), context) : holder.constantDecimal;
    }
    case op::kDec:
      return FromText(rpEvalChild(*node, 0), context);
    case op::kNegateDecimal:
      return Unary(*node, context, runtime::shDecNegate);
    case op::kAbsDecimal:
      return Unary(*node, context, runtime::shDecAbs);
    case op::kMultiplyDecimal:
      return Binary(*node, context, runtime::shDecMul);
    case op::kAddDecimal:
      return Binary(*node, context, runtime::shDecAdd);
    case op::kSubtractDecimal:
      return Binary(*node, context, runtime::shDecSub);
    case op::kDivideDecimal:
      return Binary(*node, context, runtime::shDecDiv);
    case op::kModDecimal:
      return Binary(*node, context, runtime::shDecMod);
    case op::kAggregateRef:
    case op::kAggregateRefDecimal:
    case op::kCumSumDecimalRef: {
      const RPAggregateCell* cell = rpEvalAggregateCell(context, *node);
      if (cell == nullptr) return Decimal::Null();
      // The cell has a separate field for each kind. For an aggregate of number kind the decimal
      // field is not the one to read, so the number is taken and converted.
      if (rpEvalKindOf(context, node) == ValueKind::Number) return FromNumber(cell->number);
      return cell->decimal;
    }
    case op::kComputeDecimal: {
      // The depth is counted in the context, so a chain of fields that passes through several
      // evaluators shares one limit.
      RPComputeNesting nesting(context);
      if (!nesting.Allowed()) return Decimal::Null();
      return rpEvalDecimal(rpEvalNamedCompute(context, *node), context);
    }
    case op::kArgumentDecimal:
      return RetrieveArgDecimal(*node, context);
    case op::kUserDecimal:
      return rpEvalScriptCallDecimal(*node, context);
    case op::kIfDecimal:
    case op::kCaseDecimal:
      // The chosen branch need not be decimal itself: a number branch goes through the conversion
      // by kind at the end of this function.
      return rpEvalDecimal(rpEvalChosenBranch(*node, context), context);
    case op::kCrosstabMaxDec:
    case op::kCrosstabMinDec:
    case op::kCrosstabSumDec:
    case op::kCrosstabAvgDec:
    case op::kCrosstabSumDecLong:
    case op::kCrosstabAvgDecLong:
    case op::kCrosstabMinDecLong:
    case op::kCrosstabMaxDecLong:
      return rpEvalCrosstabDecimal(*node, context);
    default:
      break;
  }
  // The kind of an aggregate reference is that of its aggregate. A number node worth 5 becomes
  // decimal 5, and a text goes through the same rules as DEC, including zero for a text that is
  // not a number.
  switch (rpEvalKindOf(context, node)) {
    case ValueKind::Number:
      return FromNumber(rpEvalNumber(node, context));
    case ValueKind::String:
      return FromText(node, context);
    // Date-times, truth values and nodes without a kind have no decimal form.
    default:
      return Decimal::Null();
  }
}

}  // namespace rp
