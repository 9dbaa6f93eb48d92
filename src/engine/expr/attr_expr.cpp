#include "engine/expr/attr_expr.h"

#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

bool IsTypedKind(std::int16_t kind) {
  return kind != op::kAnyKind && kind != op::kHolderNumber;
}

void NoteDynamic(RPAttrReader& reader, const AttrRef& holder) {
  if (holder != nullptr && holder->expression != nullptr) reader.instanceState.Set(State::DynamicAttributes);
}

bool SharesWith(const RPAttrValue& registered, const RPAttrValue& holder) {
  if (registered.opcode != holder.opcode) return false;
  switch (holder.opcode) {
    case op::kHolderWhole:
      return registered.unitKind == holder.unitKind;
    case op::kHolderString2:
      return registered.shareKey == holder.shareKey;
    default:  // 37, 43
      return registered.constantText.IsNull() == holder.constantText.IsNull();
  }
}

}  // namespace

AttrRef rpSyntaxReadAttrExpr(RPAttrReader& reader, bool& error, std::int16_t kind) {
  auto text = reader.tokens.Next(TokenKind::QuotedString);
  if (!text) {
    error = true;
    return nullptr;
  }
  reader.expressions.currentText = std::move(text->text);
  const bool typed = IsTypedKind(kind);
  AttrRef holder = rpCompileExpression(reader.expressions, kind, typed);
  if (holder == nullptr) return rpSyntaxNewConstantNode(reader, kind);
  if (typed) NoteDynamic(reader, holder);
  return holder;
}

AttrRef rpSyntaxNewConstantNode(RPAttrReader& reader, std::int16_t kind) {
  AttrRef holder = rpExprNewConstant(reader.expressions, kind);
  holder->flags.Set(ExprNodeFlag::LiteralPlaceholder);
  if (reader.lists != nullptr) reader.lists->literals.push_back({holder, kind, rpAttrRetryTyped(kind)});
  return holder;
}

AttrRef rpSyntaxRegisterReferences(RPAttrCompileLists* lists, AttrRef holder) {
  if (holder == nullptr || lists == nullptr || holder->flags.Has(ExprNodeFlag::LiteralPlaceholder)) return holder;
  const int kind = holder->opcode;
  const bool shareable =
      kind == op::kHolderWhole || kind == op::kHolderString || kind == op::kHolderString2 || kind == op::kHolderName;
  if (shareable) {
    const auto [from, to] = lists->references.equal_range(holder->source);
    for (auto it = from; it != to; ++it) {
      if (SharesWith(*it->second, *holder)) {
        it->second->shared = true;
        return it->second;
      }
    }
  }
  lists->references.emplace(holder->source, holder);
  return holder;
}

AttrRef rpSyntaxModifyReadValue(RPAttrReader& reader, bool& error, std::int16_t kind, RPExprError* why) {
  runtime::Tokenizer& tokens = reader.tokens;
  std::optional<std::u16string> value;
  if (kind == op::kHolderWhole || kind == op::kHolderNumber) {
    auto number = [&]() -> std::optional<runtime::Token> {
      if (auto whole = tokens.Next(TokenKind::WholeNumber)) return whole;
      if (kind == op::kHolderWhole) return std::nullopt;
      if (auto real = tokens.Next(TokenKind::Number)) return real;
      return tokens.Next(TokenKind::DecimalNumber);
    };
    if (rpSyntaxModifyExpectSymbol(tokens, u"-")) {
      auto digits = number();
      if (!digits) {
        error = true;
        return nullptr;
      }
      value = u"-" + digits->text;
    } else if (auto digits = number()) {
      value = std::move(digits->text);
    }
  }
  if (!value) {
    if (auto text = tokens.Next(TokenKind::QuotedString)) value = std::move(text->text);
  }
  if (!value) {
    auto word = tokens.Next(TokenKind::Word);
    const bool yes =
        word && (runtime::shEqualsExprName(word->text, u"true") || runtime::shEqualsExprName(word->text, u"yes"));
    const bool no =
        word && (runtime::shEqualsExprName(word->text, u"false") || runtime::shEqualsExprName(word->text, u"no"));
    if (kind == op::kHolderBoolean && (yes || no)) {
      value = word->text;
    } else if ((kind == op::kHolderNumber || kind == op::kHolderWhole) && (yes || no)) {
      value = yes ? u"1" : u"0";
    } else if (kind == op::kHolderString && word &&
               (runtime::shEqualsExprName(word->text, u"yes") || runtime::shEqualsExprName(word->text, u"no"))) {
      value = word->text;
    } else {
      error = true;
      return nullptr;
    }
  }
  reader.expressions.currentText = std::move(*value);
  AttrRef holder = rpCompileExpression(reader.expressions, kind, kind != op::kAnyKind, why);
  if (holder == nullptr) {
    error = true;
    return nullptr;
  }
  if (kind != op::kAnyKind) NoteDynamic(reader, holder);
  return holder;
}

bool rpSyntaxModifyExpectSymbol(runtime::Tokenizer& tokens, std::u16string_view symbol) {
  auto token = tokens.Next(TokenKind::Punctuation);
  if (!token) return false;
  if (token->text == symbol) return true;
  tokens.Unget(*token);
  return false;
}

void rpAttrExprOverwrite(RPAttrValue& placeholder, RPAttrValue& compiled) {
  RPAttrValue& to = placeholder;
  RPAttrValue& from = compiled;
  const bool keepUnits = to.opcode == op::kHolderWhole && from.opcode == op::kHolderWhole;
  to.opcode = from.opcode;
  to.flags = from.flags;
  to.children = std::move(from.children);
  rpExprCopyValues(to, from);
  to.text = std::move(from.text);
  to.literal = std::move(from.literal);
  to.distinct = std::move(from.distinct);
  to.source = std::move(from.source);
  to.expression = std::move(from.expression);
  to.evaluate = from.evaluate;
  to.shared = from.shared;
  if (!keepUnits) to.unitKind = from.unitKind;
  to.shareKey = from.shareKey;
  to.constantLong = from.constantLong;
  to.lastLong = from.lastLong;
  to.constantNumber = from.constantNumber;
  to.lastNumber = from.lastNumber;
  to.constantText = std::move(from.constantText);
  to.lastText = std::move(from.lastText);
  to.constantDateTime = from.constantDateTime;
  to.lastDateTime = from.lastDateTime;
  to.constantDecimal = from.constantDecimal;
  to.lastDecimal = from.lastDecimal;
}

bool rpAttrRetryTyped(std::int16_t kind) {
  return kind != op::kAnyKind && kind != op::kHolderNumber && kind != op::kHolderBoolean;
}

void rpAttrExprFree(AttrRef& holder) {
  holder.reset();
}

void rpAttrExprRecompile(RPExprContext& context, AttrRef& holder, bool typed) {
  if (holder == nullptr) return;
  context.currentText = holder->source;
  AttrRef compiled = rpCompileExpression(context, typed ? holder->opcode : op::kAnyKind, typed);
  if (compiled != nullptr && holder->opcode == op::kHolderWhole) compiled->unitKind = holder->unitKind;
  holder = std::move(compiled);
}

}  // namespace rp
