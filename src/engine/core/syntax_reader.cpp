#include "engine/core/syntax_reader.h"

#include <array>

#include "engine/core/compile_context.h"
#include "engine/core/keyword_table.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

constexpr auto kYesNo = rpKeywordTable({
    {u"FALSE", 0, true},
    {u"NO", 0, true},
    {u"TRUE", 1, true},
    {u"YES", 1, true},
});

bool ExpectSymbol(RPSyntaxInput& input, std::u16string_view symbol) {
  auto token = input.tokenizer->Next(TokenKind::Punctuation);
  if (!token) {
    return false;
  }
  if (token->text == symbol) {
    return true;
  }
  input.tokenizer->Unget(*token);
  return false;
}

bool LookUpYesNo(std::u16string_view text, bool& error) {
  const std::int16_t code = rpKeywordLookup(text, kYesNo);
  if (code < 0) {
    error = true;
    return false;
  }
  return code == 1;
}

}  // namespace

std::int32_t rpSyntaxWholeNumber(std::u16string_view digits) {
  std::uint64_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') {
      break;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool rpSyntaxReadLong(RPSyntaxInput& input, std::int32_t& out) {
  runtime::Tokenizer& lexer = *input.tokenizer;
  const bool parenthesis = lexer.Accept(TokenKind::OpenParen);
  bool negative = false;
  if (auto sign = lexer.Next(TokenKind::Punctuation)) {
    negative = sign->text == u"-";
  }
  auto number = lexer.Next(TokenKind::WholeNumber);
  if (!number) {
    return false;
  }
  const std::uint32_t magnitude = static_cast<std::uint32_t>(rpSyntaxWholeNumber(number->text));
  out = static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
  if (parenthesis) {
    lexer.Accept(TokenKind::CloseParen);
  }
  return true;
}

std::optional<std::u16string> rpSyntaxReadString(RPSyntaxInput& input) {
  if (auto token = input.tokenizer->Next(TokenKind::QuotedString)) {
    return std::move(token->text);
  }
  return std::nullopt;
}

std::optional<std::u16string> rpSyntaxReadWord(RPSyntaxInput& input) {
  if (auto token = input.tokenizer->Next(TokenKind::Word)) {
    return std::move(token->text);
  }
  return std::nullopt;
}

bool rpSyntaxReadBool(RPSyntaxInput& input, bool& error) {
  auto word = input.tokenizer->Next(TokenKind::Word);
  if (!word) {
    error = true;
    return false;
  }
  return LookUpYesNo(word->text, error);
}

std::u16string rpSyntaxReadWordLower(RPSyntaxInput& input, bool& error) {
  auto word = input.tokenizer->Next(TokenKind::Word);
  if (!word) {
    error = true;
    return {};
  }
  error = false;
  for (char16_t& c : word->text) {
    c = runtime::shFoldKeywordChar(c);
  }
  return std::move(word->text);
}

bool rpSyntaxExpectEquals(RPSyntaxInput& input) {
  return ExpectSymbol(input, u"=");
}
bool rpSyntaxExpectComma(RPSyntaxInput& input) {
  return ExpectSymbol(input, u",");
}
bool rpSyntaxSkipEquals(RPSyntaxInput& input) {
  return ExpectSymbol(input, u"=");
}

bool rpSyntaxModifyReadLong(RPSyntaxInput& input, std::int32_t& out) {
  auto number = input.tokenizer->Next(TokenKind::WholeNumber);
  if (!number) {
    return false;
  }
  out = rpSyntaxWholeNumber(number->text);
  return true;
}

std::optional<std::u16string> rpSyntaxModifyReadString(RPSyntaxInput& input) {
  return rpSyntaxReadString(input);
}

bool rpSyntaxReadQuotedLong(RPSyntaxInput& input, std::int32_t& out) {
  auto token = input.tokenizer->Next(TokenKind::QuotedString);
  if (!token) {
    return false;
  }
  std::u16string_view text = token->text;
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') {
      return false;
    }
  }
  const std::uint32_t magnitude = static_cast<std::uint32_t>(rpSyntaxWholeNumber(text));
  out = static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
  return true;
}

bool rpSyntaxReadBoolWord(RPSyntaxInput& input, bool& error) {
  auto token = input.tokenizer->Next(TokenKind::Word);
  if (!token) {
    token = input.tokenizer->Next(TokenKind::QuotedString);
  }
  if (!token) {
    error = true;
    return false;
  }
  return LookUpYesNo(token->text, error);
}

void rpSyntaxReportErrorAt(RPCompileContext& context, std::int32_t line, std::int32_t column,
                           std::u16string_view detail) {
  if (!context.errorText.empty()) {
    return;
  }
  context.errorText =
      runtime::MessageText(runtime::string_id::kLineColumnIncorrectSyntax, {line, column}).value_or(std::u16string()) +
      u" " + std::u16string(detail);
}

void rpSyntaxReportError(RPCompileContext& context) {
  if (!context.errorText.empty()) {
    return;
  }
  const auto line = static_cast<std::int32_t>(context.tokenizer->Line());
  const auto column = static_cast<std::int32_t>(context.tokenizer->Column());
  context.errorText =
      runtime::MessageText(runtime::string_id::kLineColumnIncorrectSyntax, {line, column}).value_or(std::u16string());
}

}  // namespace rp
