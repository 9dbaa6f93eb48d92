/*
 * Splits one criterion text into a token list: an optional and/or, an operator and a value. Read
 * looks at the first word to choose between ReadAfterWord and ReadOperatorAndValue, and these end
 * in one of the value readers, all drawing on the same lexer. An error only clears valid_, which
 * is never set again, and Read hands out the tokens only when it is still set. A text without an
 * operator gets an equals sign marked as implied.
 */
#include "engine/data/criterion_parser.h"

#include <algorithm>
#include <array>

#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using runtime::Token;
using runtime::Tokenizer;
using runtime::TokenKind;

std::u16string_view Trimmed(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

class CriterionReader {
 public:
  CriterionReader(std::u16string_view text, const RPCriterionContext& context)
      : lexer_(std::u16string(text)), context_(context) {}

  RPParsedCriterion Read() {
    // A text that opens with an operator, sign, number or quote yields no word here and goes to
    // ReadOperatorAndValue.
    std::optional<Token> word = lexer_.Next(TokenKind::Word);
    if (word && (runtime::shEqualsKeyword(word->text, u"and") || runtime::shEqualsKeyword(word->text, u"or"))) {
      // A leading and/or needs an earlier criterion to join to. With one, "or like a%" gives the
      // tokens or, like and a%.
      if (context_.earlierCriterion) {
        Add(CriterionTokenKind::Logic, word->text);
      } else {
        valid_ = false;
      }
      word = lexer_.Next(TokenKind::Word);
    }
    if (word) {
      ReadAfterWord(*word);
    } else {
      ReadOperatorAndValue();
    }
    RPParsedCriterion result;
    result.valid = valid_ && !tokens_.empty();
    if (result.valid) result.tokens = std::move(tokens_);
    return result;
  }

 private:
  void Add(CriterionTokenKind kind, std::u16string text, bool implied = false) {
    tokens_.push_back({kind, std::move(text), implied});
  }
  void ImpliedEquals() { Add(CriterionTokenKind::Operator, u"=", true); }

  void ReadAfterWord(const Token& word) {
    if (runtime::shEqualsKeyword(word.text, u"like")) {
      Add(CriterionTokenKind::Operator, u"like");
      ReadTypedValue();
    } else if (runtime::shEqualsKeyword(word.text, u"not")) {
      // The word after "not" decides. If it is not "like" it goes back to the lexer, so that
      // Rest() still includes it: "not sold" becomes an implied equals with the value "not sold".
      if (std::optional<Token> next = lexer_.Next(TokenKind::Word);
          next && runtime::shEqualsKeyword(next->text, u"like")) {
        Add(CriterionTokenKind::Operator, u"not like");
        ReadTypedValue();
        return;
      } else if (next) {
        lexer_.Unget(*next);
      }
      ImpliedEquals();
      ReadRestValue(u"not ", lexer_.Rest());
    } else if (runtime::shEqualsKeyword(word.text, u"in")) {
      // "in" as the first word is always the operator, so a plain text such as "in stock" is
      // refused for its missing parenthesis.
      Add(CriterionTokenKind::Operator, u"in");
      ReadInList();
    } else {
      // The word was already taken from the lexer, so the value is cut from the full text at the
      // word's offset: "New York" stays whole, and a leading and/or stays out.
      ImpliedEquals();
      ReadRestValue(u"", lexer_.Text().substr(word.offset));
    }
  }

  void ReadOperatorAndValue() {
    static constexpr std::array<std::u16string_view, 6> kOperators = {u"<", u"<=", u"<>", u"=", u">", u">="};
    if (std::optional<Token> symbol = lexer_.Next(TokenKind::Punctuation)) {
      // These three symbols begin a value, not an operator, so the symbol is put back for
      // ReadTypedValue: -5 in a numeric column becomes an implied equals with the value -5.
      if (symbol->text == u"-" || symbol->text == u"+" || symbol->text == u":") {
        lexer_.Unget(*symbol);
        ImpliedEquals();
      } else if (std::find(kOperators.begin(), kOperators.end(), symbol->text) != kOperators.end()) {
        Add(CriterionTokenKind::Operator, symbol->text);
      } else {
        valid_ = false;
        return;
      }
    } else {
      ImpliedEquals();
    }
    ReadTypedValue();
  }

  // A number: an optional sign and one of the three number forms.
  std::optional<std::u16string> ReadNumber() {
    std::u16string sign;
    if (std::optional<Token> symbol = lexer_.Next(TokenKind::Punctuation)) {
      if (symbol->text != u"-" && symbol->text != u"+") {
        lexer_.Unget(*symbol);
        return std::nullopt;
      }
      sign = symbol->text;
    }
    for (TokenKind kind : {TokenKind::WholeNumber, TokenKind::Number, TokenKind::DecimalNumber}) {
      if (std::optional<Token> number = lexer_.Next(kind)) return sign + number->text;
    }
    // A sign read before this point is not put back; the callers treat an empty answer as an error
    // and stop.
    return std::nullopt;
  }

  void ReadTypedValue() {
    // Taken before any token of the value is read, so an unquoted text can be used whole, inner
    // blanks included.
    const std::u16string_view rest = Trimmed(lexer_.Rest());
    // For ":dept" the parent is asked for "dept", while the token keeps the colon. Without
    // parentHasColumn a colon has no special meaning: a numeric column then refuses the text and
    // any other takes it literally.
    if (!rest.empty() && rest.front() == u':' && context_.parentHasColumn) {
      // A reference to an item of the parent report, in any column; it must name one of the parent's columns.
      if (!context_.parentHasColumn(rest.substr(1))) {
        valid_ = false;
        return;
      }
      Add(CriterionTokenKind::Value, std::u16string(rest));
      return;
    }
    if (context_.numeric) {
      std::optional<std::u16string> number = ReadNumber();
      if (!number || !lexer_.Accept(TokenKind::EndOfText)) {
        valid_ = false;
        return;
      }
      Add(CriterionTokenKind::Value, std::move(*number));
      return;
    }
    if (std::optional<Token> quoted = lexer_.Next(TokenKind::QuotedString)) {
      // Text after the closing quote makes the criterion invalid; it does not fall back to the
      // unquoted reading.
      if (!lexer_.Accept(TokenKind::EndOfText)) {
        valid_ = false;
        return;
      }
      Add(CriterionTokenKind::Value, std::move(quoted->text));
      return;
    }
    if (rest.empty()) {
      valid_ = false;
      return;
    }
    Add(CriterionTokenKind::Value, std::u16string(rest));
  }

  void ReadRestValue(std::u16string_view prefix, std::u16string_view rest) {
    rest = Trimmed(rest);
    // The callers come here with plain words, which a numeric column cannot take as a value.
    if (context_.numeric || (rest.empty() && prefix.empty())) {
      valid_ = false;
      return;
    }
    Add(CriterionTokenKind::Value, std::u16string(prefix) + std::u16string(rest));
  }

  // The whole list becomes a single value token, rebuilt without the blanks between items: for a
  // numeric column "in (1, 2)" gives "(1,2)". Items of other columns may be bare words or quoted
  // strings, and both pass through quoteString.
  void ReadInList() {
    if (!lexer_.Accept(TokenKind::OpenParen)) {
      valid_ = false;
      return;
    }
    std::u16string list = u"(";
    for (;;) {
      std::optional<std::u16string> item;
      if (context_.numeric) {
        item = ReadNumber();
      } else {
        std::optional<Token> text = lexer_.Next(TokenKind::Word);
        if (!text) text = lexer_.Next(TokenKind::QuotedString);
        if (text) item = context_.quoteString(text->text);
      }
      // An item is required after the parenthesis and after each comma, so "()" and "(1,)" are
      // refused.
      if (!item) {
        valid_ = false;
        return;
      }
      list += *item;
      if (lexer_.Accept(TokenKind::CloseParen)) break;
      std::optional<Token> comma = lexer_.Next(TokenKind::Punctuation);
      if (!comma || comma->text != u",") {
        valid_ = false;
        return;
      }
      list += u',';
    }
    if (!lexer_.Accept(TokenKind::EndOfText)) {
      valid_ = false;
      return;
    }
    Add(CriterionTokenKind::Value, list + u")");
  }

  Tokenizer lexer_;
  const RPCriterionContext& context_;
  RPCriterionTokenList tokens_;
  bool valid_ = true;
};

}  // namespace

RPParsedCriterion rpParseCriterion(std::u16string_view text, const RPCriterionContext& context) {
  return CriterionReader(text, context).Read();
}

}  // namespace rp
