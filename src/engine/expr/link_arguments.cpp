#include "engine/expr/link_arguments.h"

#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"

namespace rp {

using runtime::TokenKind;

namespace {

// Reads the value of one pair from `tokens` into `value`: false when there is none, which ends the list in error. A
// value that is read but is in error itself sets `error` and is kept.
using ValueReader = std::function<bool(runtime::Tokenizer& tokens, AttrRef& value, bool& error)>;

void ParsePairs(bool& error, std::u16string_view arguments, RPHtmlLink& link, const ValueReader& readValue) {
  if (error) return;
  runtime::Tokenizer tokens{std::u16string(arguments)};
  if (tokens.Accept(TokenKind::EndOfText)) return;
  while (true) {
    auto name = tokens.Next(TokenKind::Word);
    if (!name || !rpSyntaxModifyExpectSymbol(tokens, u"=")) {
      error = true;
      return;
    }
    AttrRef value;
    if (!readValue(tokens, value, error)) {
      error = true;
      return;
    }
    link.pairs.emplace_back(std::move(name->text), std::move(value));
    if (rpSyntaxModifyExpectSymbol(tokens, u"|")) continue;
    if (!tokens.Accept(TokenKind::EndOfText)) error = true;
    return;
  }
}

}  // namespace

void rpSyntaxParseNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link) {
  ParsePairs(error, arguments, link, [&](runtime::Tokenizer& tokens, AttrRef& value, bool&) {
    RPAttrReader inner{tokens, reader.expressions, reader.instanceState, reader.lists};
    bool missing = false;
    value = rpSyntaxRegisterReferences(inner.lists, rpSyntaxReadAttrExpr(inner, missing, op::kAnyKind));
    return !missing;
  });
}

void rpSyntaxModifyNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link) {
  link.pairs.clear();
  ParsePairs(error, arguments, link, [&](runtime::Tokenizer& tokens, AttrRef& value, bool& failed) {
    auto text = tokens.Next(TokenKind::QuotedString);
    if (!text) return false;
    reader.expressions.currentText = std::move(text->text);
    value = rpCompileExpression(reader.expressions, op::kAnyKind, false);
    if (value == nullptr) failed = true;  // kept as null
    return true;
  });
}

void rpSyntaxKeepNameValueList(bool& error, std::u16string_view arguments, RPHtmlLink& link,
                               const std::function<AttrRef(std::u16string text)>& keep) {
  ParsePairs(error, arguments, link, [&](runtime::Tokenizer& tokens, AttrRef& value, bool&) {
    auto text = tokens.Next(TokenKind::QuotedString);
    if (!text) return false;
    value = keep(std::move(text->text));
    return true;
  });
}

}  // namespace rp
