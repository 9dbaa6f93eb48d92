#include "engine/expr/link_arguments.h"

#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"

namespace rp {

using runtime::TokenKind;

namespace {

void ParsePairs(RPAttrReader& outer, bool& error, std::u16string_view arguments, RPHtmlLink& link, bool modify) {
  if (error) return;
  runtime::Tokenizer tokens{std::u16string(arguments)};
  RPAttrReader reader{tokens, outer.expressions, outer.instanceState, modify ? nullptr : outer.lists};
  if (tokens.Accept(TokenKind::EndOfText)) return;
  while (true) {
    auto name = tokens.Next(TokenKind::Word);
    if (!name || !rpSyntaxModifyExpectSymbol(tokens, u"=")) {
      error = true;
      return;
    }
    AttrRef value;
    if (modify) {
      auto text = tokens.Next(TokenKind::QuotedString);
      if (!text) {
        error = true;
        return;
      }
      reader.expressions.currentText = std::move(text->text);
      value = rpCompileExpression(reader.expressions, op::kAnyKind, false);
      if (value == nullptr) error = true;
    } else {
      bool missing = false;
      value = rpSyntaxRegisterReferences(reader.lists, rpSyntaxReadAttrExpr(reader, missing, op::kAnyKind));
      if (missing) {
        error = true;
        return;
      }
    }
    link.pairs.emplace_back(std::move(name->text), std::move(value));
    if (rpSyntaxModifyExpectSymbol(tokens, u"|")) continue;
    if (!tokens.Accept(TokenKind::EndOfText)) error = true;
    return;
  }
}

}  // namespace

void rpSyntaxParseNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link) {
  ParsePairs(reader, error, arguments, link, false);
}

void rpSyntaxModifyNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link) {
  link.pairs.clear();
  ParsePairs(reader, error, arguments, link, true);
}

}  // namespace rp
