/*
 * Scans UTF-16 text on demand: Scan classifies the lexeme at an offset, Peek keeps that result,
 * and Next hands it out only when its kind is the one asked for. The kept lexeme belongs to one
 * position, so whatever moves position_ also drops peeked_. The small helpers pass offsets along,
 * with npos for no match, so that a form such as a date is a chain of steps. Line and column are
 * worked out only when asked for, from a mark that follows the position.
 */
#include "runtime/syntax/tokenizer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

#include "runtime/text/code_point.h"

namespace rp::runtime {
namespace {

constexpr int kNoKind = -1;
// Digits after "~" in a quoted string that make one character code.
constexpr int kMaxCodeDigits = 3;
// A double keeps every decimal number of up to this many significant digits.
constexpr int kDoubleDigits = 15;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSpace(char32_t c) {
  if (c < 0x80) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
  }
  return !IsSurrogate(c) && u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool IsLetter(char32_t c) {
  if (c < 0x80) {
    return IsAsciiLetter(static_cast<char16_t>(c)) || c == u'_';
  }
  return !IsSurrogate(c) && u_isUAlphabetic(static_cast<UChar32>(c));
}

// Digits and "$" continue a word but cannot start one. The range test comes before the cast, which
// keeps only the low 16 bits: U+E0030 would otherwise pass for the digit 0.
bool IsWordContinue(char32_t c) {
  return IsLetter(c) || (c < 0x80 && (IsDigit(static_cast<char16_t>(c)) || c == u'$'));
}

bool DigitAt(std::u16string_view text, std::size_t at) {
  return at < text.size() && IsDigit(text[at]);
}

// The end of a run of `min` to `max` digits at `at`, or npos.
std::size_t Digits(std::u16string_view text, std::size_t at, std::size_t min, std::size_t max) {
  std::size_t end = at;
  // With npos as max the run has no upper limit. A longer run is cut at max, not refused; the
  // caller's next step meets the digit left over.
  while (end - at < max && DigitAt(text, end)) {
    ++end;
  }
  return end - at >= min ? end : std::u16string_view::npos;
}

// Gives the offset after `c`. An npos passed in comes out again, so calls nest without a check
// between them.
std::size_t Expect(std::u16string_view text, std::size_t at, char16_t c) {
  return at != std::u16string_view::npos && at < text.size() && text[at] == c ? at + 1 : std::u16string_view::npos;
}

std::size_t Then(std::u16string_view text, std::size_t at, std::size_t min, std::size_t max) {
  return at == std::u16string_view::npos ? at : Digits(text, at, min, max);
}

// A literal must not run straight into a name or more digits.
bool EndsCleanly(std::u16string_view text, std::size_t at) {
  return at == text.size() || !IsWordContinue(CodePointAt(text, at).value);
}

// "yyyy-mm-dd": the end of the form at `at`, or npos. The values are checked by the caller's date parser.
std::size_t DateForm(std::u16string_view text, std::size_t at) {
  std::size_t p = Digits(text, at, 4, 4);
  p = Then(text, Expect(text, p, u'-'), 2, 2);
  return Then(text, Expect(text, p, u'-'), 2, 2);
}

// "h:mm", "h:mm:ss" and "h:mm:ss" with a fraction after "." or ":"; the hour has one or two digits.
std::size_t TimeForm(std::u16string_view text, std::size_t at) {
  std::size_t p = Then(text, Expect(text, Digits(text, at, 1, 2), u':'), 2, 2);
  if (p == std::u16string_view::npos) {
    return p;
  }
  const std::size_t seconds = Then(text, Expect(text, p, u':'), 2, 2);
  // Seconds need two digits. In "08:05:9" the form therefore ends after "08:05".
  if (seconds == std::u16string_view::npos) {
    return p;
  }
  p = seconds;
  // The separator belongs to the time only when a digit follows; otherwise it is left for the next
  // lexeme.
  if (p < text.size() && (text[p] == u'.' || text[p] == u':') && DigitAt(text, p + 1)) {
    p = Digits(text, p + 1, 1, std::u16string_view::npos);
  }
  return p;
}

// Counts digits from the first nonzero one, across the dot: "0.00123" has 3, "1.50" has 3. More
// than 15 make a DecimalNumber even without a fraction, but a lexeme with an exponent is a Number
// however many digits it has.
int NumberKind(std::u16string_view lexeme, bool has_fraction, bool has_exponent) {
  if (!has_exponent) {
    int significant = 0;
    bool leading = true;
    for (const char16_t c : lexeme) {
      if (!IsDigit(c)) {
        continue;
      }
      if (leading && c == u'0') {
        continue;
      }
      leading = false;
      ++significant;
    }
    if (significant > kDoubleDigits) {
      return static_cast<int>(TokenKind::DecimalNumber);
    }
  }
  return static_cast<int>(has_fraction || has_exponent ? TokenKind::Number : TokenKind::WholeNumber);
}

// Whether the character at `i` ends a line: LF, and a CR that no LF follows (CR LF ends one line, at its LF).
bool EndsLine(std::u16string_view text, std::size_t i) {
  return text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'));
}

}  // namespace

Tokenizer::Tokenizer(std::u16string text) : text_(std::move(text)) {
  position_ = SkipSpace(0);
}

std::optional<Token> Tokenizer::Next(TokenKind kind) {
  // The rest is cut from the text without scanning, so this request succeeds even where the next
  // lexeme has no kind. At the end of the text it fails instead of giving an empty token.
  if (kind == TokenKind::RestOfText) {
    if (position_ == text_.size()) {
      return std::nullopt;
    }
    Token token{kind, text_.substr(position_), position_};
    position_ = text_.size();
    peeked_.reset();
    return token;
  }
  Lexeme& lexeme = Peek();
  // On a mismatch peeked_ stays, so a parser that tries several kinds in turn scans the lexeme
  // once.
  if (lexeme.kind != static_cast<int>(kind)) {
    return std::nullopt;
  }
  // `lexeme` refers into peeked_: its text may be moved out because it is dropped below, and its
  // end must be read before the reset.
  Token token{kind, std::move(lexeme.text), position_};
  position_ = SkipSpace(lexeme.end);
  peeked_.reset();
  return token;
}

bool Tokenizer::Accept(TokenKind kind) {
  return Next(kind).has_value();
}

void Tokenizer::Unget(const Token& token) {
  // The clamp keeps the position inside the text, as Rest needs for its substr.
  position_ = std::min(token.offset, text_.size());
  peeked_.reset();
}

const Tokenizer::LineMark& Tokenizer::MarkAtPosition() const {
  LineMark& mark = mark_;
  const std::u16string_view text = text_;
  if (position_ >= mark.at) {
    for (std::size_t i = mark.at; i < position_; ++i) {
      if (EndsLine(text, i)) ++mark.line;
      // Both halves of a CR LF move the start, but only the LF counts a line: after "a\r\n" the
      // line is 2 and the start is 3.
      if (text[i] == u'\n' || text[i] == u'\r') mark.lineStart = i + 1;
    }
  } else {
    // Going back takes off the same line ends that going forward added.
    for (std::size_t i = position_; i < mark.at; ++i) {
      if (EndsLine(text, i)) --mark.line;
    }
    // The start found before stays right while no line end lies between it and the position.
    if (mark.lineStart > position_) {
      std::size_t start = position_;
      while (start > 0 && text[start - 1] != u'\n' && text[start - 1] != u'\r') --start;
      mark.lineStart = start;
    }
  }
  mark.at = position_;
  return mark;
}

int Tokenizer::Line() const {
  return MarkAtPosition().line;
}

int Tokenizer::Column() const {
  // In "ab\ncde" the "e" is at offset 5 and its line starts at 3, which gives column 3.
  return static_cast<int>(position_ - MarkAtPosition().lineStart) + 1;
}

char16_t Tokenizer::CurrentChar() const {
  return position_ < text_.size() ? text_[position_] : u'\0';
}

std::u16string_view Tokenizer::Rest() const {
  return std::u16string_view(text_).substr(position_);
}

Tokenizer::Lexeme& Tokenizer::Peek() {
  if (!peeked_) {
    peeked_ = Scan(position_);
  }
  return *peeked_;
}

std::size_t Tokenizer::SkipSpace(std::size_t at) const {
  while (at < text_.size()) {
    const CodePoint c = CodePointAt(text_, at);
    if (!IsSpace(c.value)) {
      break;
    }
    at += c.units;
  }
  return at;
}

// The order of the cases decides the kind, so the longer forms are tried before those that would
// match their beginning. Nothing in the tokenizer changes here.
Tokenizer::Lexeme Tokenizer::Scan(std::size_t at) const {
  const std::u16string_view text = text_;
  const auto make = [&](TokenKind kind, std::size_t end) {
    return Lexeme{static_cast<int>(kind), end, std::u16string(text.substr(at, end - at))};
  };
  if (at >= text.size()) {
    return Lexeme{static_cast<int>(TokenKind::EndOfText), at, {}};
  }
  const char16_t c = text[at];

  if (c == u'"' || c == u'\'') {
    std::u16string value;
    std::size_t i = at + 1;
    while (i < text.size()) {
      const char16_t d = text[i];
      // Only the quote that opened the string closes it; the other one is plain text, and so is a
      // line break.
      if (d == c) {
        return Lexeme{static_cast<int>(TokenKind::QuotedString), i + 1, std::move(value)};
      }
      if (d != u'~') {
        value.push_back(d);
        ++i;
        continue;
      }
      if (i + 1 >= text.size()) {
        break;
      }
      const char16_t e = text[i + 1];
      if (IsDigit(e)) {
        // At most three digits are taken: "~0651" gives character 65 and then a plain "1". The
        // largest code is 999, which fits a char16_t.
        const std::size_t end = Digits(text, i + 1, 1, kMaxCodeDigits);
        char16_t code = 0;
        for (std::size_t k = i + 1; k < end; ++k) {
          code = static_cast<char16_t>(code * 10 + (text[k] - u'0'));
        }
        value.push_back(code);
        i = end;
        continue;
      }
      // Any character but t, n and r stands for itself after "~", which is how an escaped quote
      // gets past the test for the closing one.
      value.push_back(e == u't' ? u'\t' : e == u'n' ? u'\n' : e == u'r' ? u'\r' : e);
      i += 2;
    }
    return Lexeme{kNoKind, text.size(), {}};  // no closing quote
  }
  if (c == u'(') {
    return make(TokenKind::OpenParen, at + 1);
  }
  if (c == u')') {
    return make(TokenKind::CloseParen, at + 1);
  }
  // Without a digit after it, "#" falls through to Punctuation.
  if (c == u'#' && DigitAt(text, at + 1)) {
    const std::size_t end = Digits(text, at + 1, 1, std::u16string_view::npos);
    return Lexeme{static_cast<int>(TokenKind::ColumnNumber), end, std::u16string(text.substr(at + 1, end - at - 1))};
  }
  if (IsDigit(c)) {
    // Dates and times go before numbers, or "2020-01-31" would begin with the WholeNumber 2020.
    const std::size_t date = DateForm(text, at);
    if (date != std::u16string_view::npos) {
      if (date < text.size() && (text[date] == u' ' || text[date] == u'T')) {
        const std::size_t time = TimeForm(text, date + 1);
        if (time != std::u16string_view::npos && EndsCleanly(text, time)) {
          return make(TokenKind::DateTime, time);
        }
      }
      // No time followed, so the date may stand alone: "2020-01-31 5" gives the Date and leaves
      // the 5. "2020-01-311" is no date and goes on to the number case.
      if (EndsCleanly(text, date)) {
        return make(TokenKind::Date, date);
      }
    }
    const std::size_t time = TimeForm(text, at);
    if (time != std::u16string_view::npos && EndsCleanly(text, time)) {
      return make(TokenKind::Time, time);
    }
  }
  if (IsDigit(c) || (c == u'.' && DigitAt(text, at + 1))) {
    std::size_t end = at;
    while (DigitAt(text, end)) {
      ++end;
    }
    bool fraction = false;
    bool exponent = false;
    if (end < text.size() && text[end] == u'.' && DigitAt(text, end + 1)) {
      fraction = true;
      end = Digits(text, end + 1, 1, std::u16string_view::npos);
    }
    if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
      std::size_t digits = end + 1;
      if (digits < text.size() && (text[digits] == u'+' || text[digits] == u'-')) {
        ++digits;
      }
      // An "e" without digits is not taken: "2em" gives 2 and then the word "em".
      if (DigitAt(text, digits)) {
        exponent = true;
        end = Digits(text, digits, 1, std::u16string_view::npos);
      }
    }
    return Lexeme{NumberKind(text.substr(at, end - at), fraction, exponent), end,
                  std::u16string(text.substr(at, end - at))};
  }
  if (c == u'.') {
    return make(TokenKind::Dot, at + 1);
  }

  const CodePoint first = CodePointAt(text, at);
  if (IsLetter(first.value)) {
    std::size_t end = at + first.units;
    while (end < text.size()) {
      const CodePoint next = CodePointAt(text, end);
      if (IsWordContinue(next.value)) {
        end += next.units;
      } else if (next.value == u'.' && end + 1 < text.size() && IsWordContinue(CodePointAt(text, end + 1).value)) {
        // Steps over the dot alone; the next round takes the character after it. In "a. b" the dot
        // stays behind and becomes a Dot.
        ++end;
      } else {
        break;
      }
    }
    return make(TokenKind::Word, end);
  }
  if (at + 1 < text.size()) {
    const char16_t d = text[at + 1];
    if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=') || (c == u'[' && d == u'-')) {
      return make(TokenKind::Punctuation, at + 2);
    }
  }
  // White space was skipped before scanning, so a tab or line break does not normally arrive here,
  // while a NUL does.
  if (IsSurrogate(first.value) || u_charType(static_cast<UChar32>(first.value)) == U_CONTROL_CHAR) {
    return Lexeme{kNoKind, at + first.units, {}};
  }
  // Takes the whole code point, so a symbol outside the basic plane keeps both its surrogates.
  return make(TokenKind::Punctuation, at + first.units);
}

}  // namespace rp::runtime
