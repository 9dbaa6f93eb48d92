#include "engine/core/modify_context.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/text_ref.h"

namespace rp {

using runtime::TokenKind;

AttrRef rpSyntaxModifyReadValue(RPSyntaxInput& input, std::int16_t kind, UnitKind unitKind) {
  runtime::Tokenizer& lexer = *input.tokenizer;
  std::u16string text;
  if (auto quoted = lexer.Next(TokenKind::QuotedString)) {
    text = std::move(quoted->text);
  } else if (auto number = lexer.Next(TokenKind::WholeNumber)) {
    text = std::move(number->text);
  } else if (auto sign = lexer.Next(TokenKind::Punctuation)) {
    auto digits = sign->text == u"-" ? lexer.Next(TokenKind::WholeNumber) : std::nullopt;
    if (!digits) {
      lexer.Unget(*sign);
      return nullptr;
    }
    text = u"-" + digits->text;
  } else if (auto word = lexer.Next(TokenKind::Word)) {
    text = std::move(word->text);
  } else {
    return nullptr;
  }
  auto holder = std::make_shared<RPAttrValue>(kind);
  // TODO: compile the text for the kind once the expression compiler exists; until then it stays a placeholder
  // that keeps its source, as a text that does not compile does.
  holder->flags.Set(ExprNodeFlag::LiteralPlaceholder);
  holder->constantText = TextRef(text);
  holder->source = std::move(text);
  holder->unitKind = unitKind;
  return holder;
}

}  // namespace rp

namespace rp {

void RPModifyContext::QueueEditorUpdate(RPObjectRecord* record) {
  if (record == nullptr || crosstabOwner != nullptr) {
    return;
  }
  if (std::find(pendingEditors.begin(), pendingEditors.end(), record) == pendingEditors.end()) {
    pendingEditors.push_back(record);
  }
}

}  // namespace rp
