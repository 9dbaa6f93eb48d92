/*
 * Keeps attribute texts that cannot be compiled yet as placeholder holders and compiles them once
 * an expression context exists. A kept holder is shared between the attribute that uses it and the
 * literals list of the compile context; a successful compile overwrites the holder in place, so
 * both see the value. Texts can be compiled one slot at a time or all together in repeated passes,
 * and those that still fail get their failure text recorded.
 */
#include "engine/core/kept_text.h"

#include <algorithm>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/syntax_reader.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_parser.h"
#include "engine/expr/link_arguments.h"

namespace rp {

namespace {

// The constant text is taken before `text` is moved into `source`; the other order would read a
// moved-from string. Later compiles start from `source`.
AttrRef Placeholder(std::u16string text, std::int16_t kind) {
  auto holder = std::make_shared<RPAttrValue>(kind);
  holder->flags.Set(ExprNodeFlag::LiteralPlaceholder);
  holder->constantText = TextRef(text);
  holder->source = std::move(text);
  return holder;
}

AttrRef Keep(RPCompileContext& context, std::u16string text, std::int16_t kind, bool typed) {
  AttrRef holder = Placeholder(std::move(text), kind);
  context.attrLists.literals.push_back({holder, kind, typed});
  return holder;
}

// The compiled value of a placeholder's text, or null when it does not compile (or there is nothing to compile
// against yet). A typed value that is an expression marks the instance as holding attribute expressions.
AttrRef CompileText(RPCompileContext& context, const std::u16string& text, std::int16_t kind, bool typed) {
  // The text is handed over through the context's `currentText`, which is cleared again whether or
  // not the compile succeeds.
  RPExprContext* expressions = context.exprContext;
  if (expressions == nullptr) {
    return nullptr;
  }
  expressions->currentText = text;
  AttrRef compiled = rpCompileExpression(*expressions, kind, typed);
  expressions->currentText.reset();
  if (compiled != nullptr && typed && compiled->expression != nullptr) {
    context.instance->state.Set(State::DynamicAttributes);
  }
  return compiled;
}

}  // namespace

AttrRef rpSyntaxKeepText(RPCompileContext& context, std::u16string text, std::int16_t kind) {
  return Keep(context, std::move(text), kind, rpAttrRetryTyped(kind));
}

// Kept as untyped, so compiling it later through CompileText does not set DynamicAttributes, even
// when it proves to be an expression.
AttrRef rpSyntaxKeepExpression(RPCompileContext& context, std::u16string text, std::int16_t kind) {
  return Keep(context, std::move(text), kind, false);
}

// Not entered in the literals list, so the retry passes do not visit it; it compiles when its slot
// is given to rpSyntaxCompileKeptText.
AttrRef rpSyntaxKeepSortText(RPCompileContext& /*context*/, std::u16string text) {
  return Placeholder(std::move(text), attr_kind::kString);
}

AttrRef rpSyntaxReadAttrExpr(RPCompileContext& context, std::int16_t kind) {
  if (context.exprContext == nullptr) {
    auto text = rpSyntaxReadString(context);
    return text ? rpSyntaxKeepText(context, std::move(*text), kind) : nullptr;
  }
  // With a context the value is read and compiled directly. A value reported as missing gives
  // null, whatever holder came back.
  RPAttrReader reader{*context.tokenizer, *context.exprContext, context.instance->state, &context.attrLists};
  bool missing = false;
  AttrRef holder = rpSyntaxReadAttrExpr(reader, missing, kind);
  context.exprContext->currentText.reset();
  return missing ? nullptr : holder;
}

AttrRef rpSyntaxRegisterReferences(RPCompileContext& context, AttrRef holder) {
  return rpSyntaxRegisterReferences(&context.attrLists, std::move(holder));
}

void rpSyntaxCompileKeptText(RPCompileContext& context, AttrRef& slot, std::int16_t kind) {
  if (!slot || !slot->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
    return;
  }
  auto& literals = context.attrLists.literals;
  const auto entry =
      std::find_if(literals.begin(), literals.end(), [&](const auto& literal) { return literal.holder == slot; });
  // A listed text keeps the choice made when it was kept; an unlisted one, such as a sort text,
  // follows the rule of its kind.
  const bool typed = entry != literals.end() ? entry->typed : rpAttrRetryTyped(kind);
  AttrRef compiled = CompileText(context, slot->source, kind, typed);
  if (compiled == nullptr) {
    // A failed text is listed once for the retry passes, and the slot stays a placeholder.
    if (entry == literals.end()) {
      literals.push_back({slot, kind, typed});
    }
    return;
  }
  if (entry != literals.end()) {
    literals.erase(entry);
  }
  rpAttrExprOverwrite(*slot, *compiled);
  slot = rpSyntaxRegisterReferences(context, slot);
}

std::size_t rpSyntaxRetryLiterals(RPCompileContext& context) {
  auto& literals = context.attrLists.literals;
  std::size_t resolved = 0;
  // One success may let an earlier text compile, so passes repeat until one resolves nothing. With
  // A and B listed and A compiling only after B, pass one resolves B, pass two A, and the result
  // is 2. Each further pass needs a removal, so the loop ends.
  for (bool progress = true; progress && !literals.empty();) {
    progress = false;
    for (auto it = literals.begin(); it != literals.end();) {
      AttrRef compiled = CompileText(context, it->holder->source, it->kind, it->typed);
      if (compiled == nullptr) {
        ++it;
        continue;
      }
      rpAttrExprOverwrite(*it->holder, *compiled);
      it = literals.erase(it);
      progress = true;
      ++resolved;
    }
  }
  // What is left never compiles: each keeps the reason of its compile, for the first evaluation that meets it. An
  // empty text is no expression: its value is the constant of its kind.
  if (context.exprContext != nullptr) {
    for (const RPAttrCompileLists::Literal& left : literals) {
      if (left.holder->source.find_first_not_of(u" \t\r\n") == std::u16string::npos) continue;
      RPExprContext& expressions = *context.exprContext;
      expressions.currentText = left.holder->source;
      RPExprError failure;
      // Compiled once more because CompileText does not hand back the failure. The entry stays in
      // the list.
      const AttrRef compiled = rpCompileExpression(expressions, left.kind, left.typed, &failure);
      expressions.currentText.reset();
      if (compiled == nullptr && failure.IsSet()) {
        rpKeepUncompiledValue(*context.instance, *left.holder, rpExprFailureText(left.holder->source, failure));
      }
    }
  }
  return resolved;
}

void rpSyntaxReadNameValueList(RPCompileContext& context, bool& error, std::u16string_view arguments,
                               RPHtmlLink& link) {
  if (context.exprContext != nullptr) {
    RPAttrReader reader{*context.tokenizer, *context.exprContext, context.instance->state, &context.attrLists};
    rpSyntaxParseNameValueList(reader, error, arguments, link);
    return;
  }
  // Read before the table clause: the values wait as kept texts, which the finishing pass compiles.
  rpSyntaxKeepNameValueList(error, arguments, link, [&](std::u16string value) {
    return rpSyntaxRegisterReferences(context, rpSyntaxKeepText(context, std::move(value), attr_kind::kAny));
  });
}

}  // namespace rp
