#pragma once
// The kind-directed tokenizer of the object syntax (shLexCreate, shLexNext, shLexAccept, shLexUnget, shLexLine,
// shLexColumn, shLexDestroy). The lexical language is written down in docs/object-syntax-tokens.md.
//
// The caller asks for a token of one kind; the tokenizer answers with the lexeme that stands next only when the
// lexeme is of that kind, and otherwise consumes nothing. Every lexeme has exactly one kind, so asking for
// several kinds in turn never splits a lexeme differently: "1.5" is a Number and never a WholeNumber followed
// by a Dot, and "2020-01-31" is a Date and never 2020 minus 1 minus 31. White space between lexemes is skipped.
// A lexeme that has no kind (an unterminated string, a control character, a lone surrogate outside a string)
// matches no request, EndOfText included, so a parser stops there and reports the line and column.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/syntax/token.h"

namespace rp::runtime {

class Tokenizer {
 public:
  // shLexCreate: a tokenizer over its own copy of the text.
  explicit Tokenizer(std::u16string text);

  // shLexNext: the next token when it is of the kind; otherwise nothing, and the position stays.
  std::optional<Token> Next(TokenKind kind);
  // shLexAccept: true when the next token is of the kind; it is then consumed.
  bool Accept(TokenKind kind);
  // shLexUnget: hands a taken token back, so that scanning resumes at its first character and the next
  // request (of any kind) reads it again. Tokens taken after it are read again too.
  void Unget(const Token& token);

  // shLexLine and shLexColumn: the 1-based line and column of the current position, for error texts. Lines end
  // at LF, at CR LF and at a lone CR; a column counts UTF-16 units.
  int Line() const;
  int Column() const;

  // The current position: the offset of the character at which scanning stands, just ahead of the next token.
  std::size_t Position() const { return position_; }
  // The character at the current position; 0 at the end of the text.
  char16_t CurrentChar() const;
  // The text from the current position on.
  std::u16string_view Rest() const;
  // The whole text the tokenizer reads.
  std::u16string_view Text() const { return text_; }

 private:
  struct Lexeme {
    int kind = -1;  // a TokenKind, or -1 for a lexeme that has no kind
    std::size_t end = 0;
    std::u16string text;
  };

  Lexeme& Peek();
  Lexeme Scan(std::size_t at) const;
  std::size_t SkipSpace(std::size_t at) const;

  // Where the line count last stood: Line and Column move it to the current position, so that a compile asking at
  // every object costs the distance the position moved, not the text before it.
  struct LineMark {
    std::size_t at = 0;
    int line = 1;
    std::size_t lineStart = 0;  // the offset after the last line end before `at`
  };
  const LineMark& MarkAtPosition() const;

  std::u16string text_;
  std::size_t position_ = 0;
  std::optional<Lexeme> peeked_;  // the lexeme at position_, once scanned
  mutable LineMark mark_;
};

}  // namespace rp::runtime
