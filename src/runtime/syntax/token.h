#pragma once
// The tokens of the object syntax, the expression language and the small option languages that share its lexer.

#include <cstddef>
#include <string>

namespace rp::runtime {

// What a caller asks the tokenizer for. The numbers are part of the interface: callers pass them as they stand.
enum class TokenKind : int {
  Word = 0,           // a name or keyword; a dotted name such as "header.1.height" is one word
  Punctuation = 1,    // a symbol: one character, or one of "<=", ">=", "<>", "[-"
  WholeNumber = 3,    // unsigned decimal digits: "12"
  Number = 4,         // a number with a fraction or an exponent: "1.5", ".5", "2e10"
  DecimalNumber = 5,  // a number with more significant digits than a double keeps: "12345678901234567.25"
  QuotedString = 6,   // the text between the quotes, with the "~" escapes undone
  Dot = 7,            // a "." that belongs to no number or word: after "]" or a column number
  OpenParen = 9,      // "("
  CloseParen = 10,    // ")"
  EndOfText = 12,     // nothing but white space is left
  RestOfText = 13,    // everything that is left, as one token
  ColumnNumber = 15,  // "#" and digits; the token's text is the digits
  Date = 16,          // "2020-01-31"
  Time = 17,          // "08:05", "08:05:09", "08:05:09:000120", "08:05:09.000120"
  DateTime = 18,      // a date, a blank or "T", and a time: "2020-01-31 08:05:09:000120"
};

// A token taken from a tokenizer. `offset` is where its lexeme begins in the tokenizer's text (the opening
// quote of a string, the "#" of a column number); handing the token back to the tokenizer resumes there.
struct Token {
  TokenKind kind = TokenKind::EndOfText;
  std::u16string text;
  std::size_t offset = 0;
};

}  // namespace rp::runtime
