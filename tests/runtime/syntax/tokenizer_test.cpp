/*
 * Checks how text is split into lexemes by a tokenizer that is asked for one kind at a time and
 * moves only when that kind matches. Most of the splitting tests are tables of text and expected
 * lexemes run through LexAll, which tries the listed kinds at each position, hands every match
 * back with Unget and then takes the one that fitted. Others drive Next, Accept and Unget directly
 * to check positions, lines and columns, or run long texts to expose repeated scanning. Random
 * texts with a fixed seed look for input that stalls the tokenizer or fits two kinds. The last
 * tests pair the escaper with quoted strings and expect the text back unchanged.
 */
#include "runtime/syntax/tokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/syntax/syntax_escape.h"

namespace rp::runtime {
namespace {

using K = TokenKind;

// RestOfText is left out on purpose of the check in LexAll: it takes whatever remains, so it would
// match beside a lexeme's own kind. A new kind that stands for a single lexeme has to be added
// here, or LexAll reports that lexeme as invalid.
constexpr TokenKind kAllKinds[] = {K::Word,         K::Punctuation, K::WholeNumber, K::Number,     K::DecimalNumber,
                                   K::QuotedString, K::Dot,         K::OpenParen,   K::CloseParen, K::EndOfText,
                                   K::ColumnNumber, K::Date,        K::Time,        K::DateTime};

// A token without its position, so a table can state just kind and text. The defaulted comparison
// is what lets whole vectors be compared.
struct Lexed {
  TokenKind kind;
  std::u16string text;
  bool operator==(const Lexed&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails. The kind is printed as a
// number, which also covers the -1 used for an invalid lexeme.
void PrintTo(const Lexed& lexed, std::ostream* out) {
  *out << "{" << static_cast<int>(lexed.kind) << ", " << ::testing::PrintToString(lexed.text) << "}";
}

// Reads the whole text by asking for every kind in turn, as a parser that tries alternatives does. Checks that
// each lexeme answers to exactly one kind. A lexeme that answers to none ends the list with kind -1.
std::vector<Lexed> LexAll(std::u16string text) {
  Tokenizer lexer(std::move(text));
  std::vector<Lexed> out;
  // Bounds the number of lexemes, so a tokenizer that stands still ends in a failure and not in an
  // endless loop. Texts passed in have to stay below 1000 lexemes.
  for (int guard = 0; guard < 1000; ++guard) {
    std::vector<Token> matches;
    for (const TokenKind kind : kAllKinds) {
      if (auto token = lexer.Next(kind)) {
        matches.push_back(*token);
        // Handing the token back returns to the same place, so the next kind is tried on the same
        // lexeme.
        lexer.Unget(*token);
      }
    }
    if (matches.size() != 1) {
      // Reached with no match or with several. No match passes this check and is reported to the
      // caller through kind -1; two or more fail the test here.
      EXPECT_EQ(matches.size(), 0u) << "a lexeme answered to several kinds";
      out.push_back({static_cast<TokenKind>(-1), {}});
      return out;
    }
    if (matches[0].kind == K::EndOfText) return out;
    out.push_back({matches[0].kind, matches[0].text});
    // The matches above were all handed back, so this call is the one that moves past the lexeme.
    lexer.Next(matches[0].kind);
  }
  ADD_FAILURE() << "the tokenizer does not move on";
  return out;
}

const Lexed kInvalid{static_cast<TokenKind>(-1), {}};

struct LexCase {
  std::u16string text;
  std::vector<Lexed> tokens;
};

void ExpectLexes(const std::vector<LexCase>& cases) {
  for (const LexCase& c : cases) {
    EXPECT_EQ(LexAll(c.text), c.tokens) << ::testing::PrintToString(c.text);
  }
}

// Dots between name parts belong to the word, even before a digit, as in header.1.height; a dot
// before a blank or a parenthesis, or after a bracket, stands alone. "[-" is one lexeme when
// nothing separates the two characters, while "[ -" gives two. A "#" directly before digits makes
// a column number whose text leaves the "#" out.
TEST(Tokenizer, WordsNumbersAndPunctuation) {
  // Without an exponent, more than 15 significant digits turn a number into DecimalNumber:
  // 123456789012345 is whole, one digit more is decimal. Leading zeros do not count, so nineteen
  // digits ending in 1 stay whole, and an exponent gives Number even with 17 digits. An unfinished
  // number falls apart: "5." is 5 and a dot, "1e" is 1 and a word.
  ExpectLexes({
      {u"release 10;", {{K::Word, u"release"}, {K::WholeNumber, u"10"}, {K::Punctuation, u";"}}},
      {u"header.1.height=12", {{K::Word, u"header.1.height"}, {K::Punctuation, u"="}, {K::WholeNumber, u"12"}}},
      {u"x[-1] <= 1.5",
       {{K::Word, u"x"},
        {K::Punctuation, u"[-"},
        {K::WholeNumber, u"1"},
        {K::Punctuation, u"]"},
        {K::Punctuation, u"<="},
        {K::Number, u"1.5"}}},
      {u"a<>b>=c<d>e",
       {{K::Word, u"a"},
        {K::Punctuation, u"<>"},
        {K::Word, u"b"},
        {K::Punctuation, u">="},
        {K::Word, u"c"},
        {K::Punctuation, u"<"},
        {K::Word, u"d"},
        {K::Punctuation, u">"},
        {K::Word, u"e"}}},
      {u"[ -1]", {{K::Punctuation, u"["}, {K::Punctuation, u"-"}, {K::WholeNumber, u"1"}, {K::Punctuation, u"]"}}},
      {u"#3.original", {{K::ColumnNumber, u"3"}, {K::Dot, u"."}, {K::Word, u"original"}}},
      {u"col[2].x",
       {{K::Word, u"col"},
        {K::Punctuation, u"["},
        {K::WholeNumber, u"2"},
        {K::Punctuation, u"]"},
        {K::Dot, u"."},
        {K::Word, u"x"}}},
      {u"name!", {{K::Word, u"name"}, {K::Punctuation, u"!"}}},
      {u"a. b a.(",
       {{K::Word, u"a"}, {K::Dot, u"."}, {K::Word, u"b"}, {K::Word, u"a"}, {K::Dot, u"."}, {K::OpenParen, u"("}}},
      {u"f(a,b)",
       {{K::Word, u"f"},
        {K::OpenParen, u"("},
        {K::Word, u"a"},
        {K::Punctuation, u","},
        {K::Word, u"b"},
        {K::CloseParen, u")"}}},
      {u"_x$1 # #a", {{K::Word, u"_x$1"}, {K::Punctuation, u"#"}, {K::Punctuation, u"#"}, {K::Word, u"a"}}},
      {u"1e5 2.5E-3 .5 5. 1e",
       {{K::Number, u"1e5"},
        {K::Number, u"2.5E-3"},
        {K::Number, u".5"},
        {K::WholeNumber, u"5"},
        {K::Dot, u"."},
        {K::WholeNumber, u"1"},
        {K::Word, u"e"}}},
      {u"123456789012345 1234567890123456 0000000000000000001 12345678901234567.25 1.2345678901234567e3",
       {{K::WholeNumber, u"123456789012345"},
        {K::DecimalNumber, u"1234567890123456"},
        {K::WholeNumber, u"0000000000000000001"},
        {K::DecimalNumber, u"12345678901234567.25"},
        {K::Number, u"1.2345678901234567e3"}}},
      {u"gr\u00f6\u00dfe \u65e5\u4ed8 \u20ac",
       {{K::Word, u"gr\u00f6\u00dfe"}, {K::Word, u"\u65e5\u4ed8"}, {K::Punctuation, u"\u20ac"}}},
      {u"  \t\r\n ", {}},
      {u"", {}},
  });
}

// Date and time join into one lexeme across a single blank or a T. With two blanks they stay
// separate, and "2020-01-31 12" is a date and a whole number, since 12 alone is no time.
TEST(Tokenizer, DateAndTimeLiterals) {
  // The digit pattern decides, not the calendar: 2020-13-45 is a Date. 2020-1-31 lacks a month
  // digit and 2020-01-31x runs on into a letter, so both split into numbers and dashes. An hour
  // may have one digit, as in 8:05, but 123:45 is no time.
  ExpectLexes({
      {u"2020-01-31 08:05:09:000120", {{K::DateTime, u"2020-01-31 08:05:09:000120"}}},
      {u"2020-01-31T08:05:09.5,", {{K::DateTime, u"2020-01-31T08:05:09.5"}, {K::Punctuation, u","}}},
      {u"2020-01-31 08:05", {{K::DateTime, u"2020-01-31 08:05"}}},
      {u"2020-01-31", {{K::Date, u"2020-01-31"}}},
      {u"2020-01-31  08:05", {{K::Date, u"2020-01-31"}, {K::Time, u"08:05"}}},
      {u"2020-01-31 12", {{K::Date, u"2020-01-31"}, {K::WholeNumber, u"12"}}},
      {u"08:05:09:000120 8:05 23:59:59", {{K::Time, u"08:05:09:000120"}, {K::Time, u"8:05"}, {K::Time, u"23:59:59"}}},
      {u"(2020-13-45)", {{K::OpenParen, u"("}, {K::Date, u"2020-13-45"}, {K::CloseParen, u")"}}},
      {u"1-5,8",
       {{K::WholeNumber, u"1"},
        {K::Punctuation, u"-"},
        {K::WholeNumber, u"5"},
        {K::Punctuation, u","},
        {K::WholeNumber, u"8"}}},
      {u"2020-1-31",
       {{K::WholeNumber, u"2020"},
        {K::Punctuation, u"-"},
        {K::WholeNumber, u"1"},
        {K::Punctuation, u"-"},
        {K::WholeNumber, u"31"}}},
      {u"2020-01-31x",
       {{K::WholeNumber, u"2020"},
        {K::Punctuation, u"-"},
        {K::WholeNumber, u"01"},
        {K::Punctuation, u"-"},
        {K::WholeNumber, u"31"},
        {K::Word, u"x"}}},
      {u"123:45", {{K::WholeNumber, u"123"}, {K::Punctuation, u":"}, {K::WholeNumber, u"45"}}},
  });
}

// A tilde followed by three digits is a decimal character code, and no more than three are taken:
// ~0659 is character 65 and then 9, ~99999 is U+03E7 and then 99. ~t, ~n and ~r give control
// characters, and before other characters the tilde just drops out, so ~q is q. A backslash has no
// special meaning.
TEST(Tokenizer, QuotedStrings) {
  // Inside quotes, line breaks, zero characters and unpaired surrogates pass through unchanged.
  // The other kind of quote needs no tilde there.
  ExpectLexes({
      {u"\"a~\"b\" 'it~'s'", {{K::QuotedString, u"a\"b"}, {K::QuotedString, u"it's"}}},
      {u"\"it's\" 'say \"hi\"'", {{K::QuotedString, u"it's"}, {K::QuotedString, u"say \"hi\""}}},
      {u"\"~~~\\\\\"", {{K::QuotedString, u"~\\\\"}}},
      {u"\"~t~n~r~q\"", {{K::QuotedString, u"\t\n\rq"}}},
      {u"\"~065~242~0659\"", {{K::QuotedString, u"A\u00f2A9"}}},
      {u"\"~99999\" \"~000\"", {{K::QuotedString, std::u16string(u"\u03e799")}, {K::QuotedString, {u'\0'}}}},
      {u"\"raw\ttab\r\nand line\"", {{K::QuotedString, u"raw\ttab\r\nand line"}}},
      {u"\"\" ''", {{K::QuotedString, u""}, {K::QuotedString, u""}}},
      {std::u16string(u"\"a\0b\"", 5), {{K::QuotedString, std::u16string(u"a\0b", 3)}}},
      {u"\"\xd800\xdc00\"", {{K::QuotedString, u"\xd800\xdc00"}}},
      {u"\"lone \xdc00 \xd800\"", {{K::QuotedString, u"lone \xdc00 \xd800"}}},
  });
}

// A lexeme that fits no kind ends the list, so what follows it is not read: the b after a zero
// character never appears. That zero must not pass for the end of the text, and its literal is
// built with an explicit length to keep it. Surrogates that are fine inside quotes are refused
// outside them.
TEST(Tokenizer, HostileInputMatchesNoKind) {
  ExpectLexes({
      {u"a \"unterminated", {{K::Word, u"a"}, kInvalid}},
      {u"'ends in a tilde~", {kInvalid}},
      {u"\"ends in a tilde~\"", {kInvalid}},  // the tilde escapes the closing quote
      {std::u16string(u"a\0b", 3), {{K::Word, u"a"}, kInvalid}},
      {u"a \xd800 b", {{K::Word, u"a"}, kInvalid}},
      {u"\xdc00", {kInvalid}},
      {u"x\x01", {{K::Word, u"x"}, kInvalid}},
  });
}

TEST(Tokenizer, AsksForOneKindAndMovesOnlyWhenItMatches) {
  Tokenizer lexer(u"width = -12 )");
  // A sign is not part of a number: "-12" is the punctuation "-" and then 12. Asking for
  // WholeNumber at the minus therefore fails and leaves the position alone, so the minus can still
  // be taken afterwards.
  EXPECT_FALSE(lexer.Next(K::WholeNumber));
  EXPECT_FALSE(lexer.Accept(K::OpenParen));
  auto word = lexer.Next(K::Word);
  ASSERT_TRUE(word);
  EXPECT_EQ(word->text, u"width");
  EXPECT_TRUE(lexer.Accept(K::Punctuation));
  auto minus = lexer.Next(K::Punctuation);
  ASSERT_TRUE(minus);
  EXPECT_EQ(minus->text, u"-");
  lexer.Unget(*minus);
  EXPECT_FALSE(lexer.Next(K::WholeNumber));
  EXPECT_EQ(lexer.Next(K::Punctuation)->text, u"-");
  EXPECT_EQ(lexer.Next(K::WholeNumber)->text, u"12");
  EXPECT_FALSE(lexer.Accept(K::EndOfText));
  EXPECT_TRUE(lexer.Accept(K::CloseParen));
  EXPECT_TRUE(lexer.Accept(K::EndOfText));
  EXPECT_TRUE(lexer.Accept(K::EndOfText));  // the end stays the end
  // RestOfText does not match an empty rest, although EndOfText keeps matching there.
  EXPECT_FALSE(lexer.Next(K::RestOfText));
}

TEST(Tokenizer, UngetOfAnEarlierTokenRereadsEverythingAfterIt) {
  Tokenizer lexer(u"a b c");
  const Token a = *lexer.Next(K::Word);
  lexer.Next(K::Word);
  // Goes back to where a began, past the b that was read in between. Both are then read again in
  // order.
  lexer.Unget(a);
  EXPECT_EQ(lexer.Next(K::Word)->text, u"a");
  EXPECT_EQ(lexer.Next(K::Word)->text, u"b");
}

TEST(Tokenizer, RestOfTextAndCurrentPosition) {
  Tokenizer lexer(u"  like   Smith and 'x'  ");
  EXPECT_EQ(lexer.CurrentChar(), u'l');
  EXPECT_EQ(lexer.Next(K::Word)->text, u"like");
  // The position already stands on the next token: 2 blanks, 4 letters and 3 blanks make 9.
  // CurrentChar and Rest start from the same place, while blanks at the end of the text stay part
  // of the rest.
  EXPECT_EQ(lexer.Position(), 9u);
  EXPECT_EQ(lexer.Rest(), u"Smith and 'x'  ");
  const Token rest = *lexer.Next(K::RestOfText);
  EXPECT_EQ(rest.text, u"Smith and 'x'  ");
  EXPECT_TRUE(lexer.Accept(K::EndOfText));
  EXPECT_EQ(lexer.CurrentChar(), u'\0');
  lexer.Unget(rest);
  EXPECT_EQ(lexer.Next(K::Word)->text, u"Smith");

  Tokenizer all(u"* .color=255");
  EXPECT_EQ(all.Next(K::Punctuation)->text, u"*");
  EXPECT_EQ(all.CurrentChar(), u'.');
  EXPECT_EQ(all.Rest(), u".color=255");
}

TEST(Tokenizer, LineAndColumnOfTheNextToken) {
  Tokenizer lexer(u"one\n  two\r\n\tthree\rfour \"a\nb\" five");
  const struct {
    int line, column;
    std::u16string text;
  } expected[] = {{1, 1, u"one"}, {2, 3, u"two"}, {3, 2, u"three"}, {4, 1, u"four"}};
  for (const auto& e : expected) {
    EXPECT_EQ(lexer.Line(), e.line);
    EXPECT_EQ(lexer.Column(), e.column);
    EXPECT_EQ(lexer.Next(K::Word)->text, e.text);
  }
  EXPECT_EQ(lexer.Next(K::QuotedString)->text, u"a\nb");
  EXPECT_EQ(lexer.Line(), 5);  // the line break inside the string counts
  EXPECT_EQ(lexer.Column(), 4);
}

TEST(Tokenizer, ErrorPositionStandsAtTheBadLexeme) {
  Tokenizer lexer(u"table(\n  x=\"open");
  lexer.Next(K::Word);
  lexer.Accept(K::OpenParen);
  lexer.Next(K::Word);
  lexer.Accept(K::Punctuation);
  EXPECT_FALSE(lexer.Next(K::QuotedString));
  EXPECT_FALSE(lexer.Accept(K::EndOfText));
  EXPECT_EQ(lexer.Line(), 2);
  EXPECT_EQ(lexer.Column(), 5);
}

TEST(Tokenizer, LongInputIsReadInLinearTime) {
  std::u16string text;
  for (int i = 0; i < 200000; ++i) text += u"name.part=\"v~\"x\" 12 ";
  Tokenizer lexer(std::move(text));
  int count = 0;
  // Each round takes four lexemes out of 20 characters, 4,000,000 characters in all. The inner
  // results need no check: if one of them failed to match, the next round would not start at a
  // word and the count would fall short.
  while (lexer.Next(K::Word)) {
    lexer.Accept(K::Punctuation);
    lexer.Next(K::QuotedString);
    lexer.Next(K::WholeNumber);
    ++count;
  }
  EXPECT_EQ(count, 200000);
  EXPECT_TRUE(lexer.Accept(K::EndOfText));
}

// A compile asks for the line and column at every object: each answer costs the distance moved since the last,
// forward or back, so asking at every token of a long text stays linear.
TEST(Tokenizer, LineAndColumnAtEveryTokenOfALongText) {
  constexpr int kLines = 200000;
  std::u16string text;
  // Even lines end in a pair, odd lines in a lone carriage return. The next line then starts with
  // a blank, so that carriage return cannot merge with a line feed.
  for (int i = 0; i < kLines; ++i) text += i % 2 == 0 ? u"  name=1\r\n" : u"\tname=2\r";
  Tokenizer lexer(std::move(text));
  for (int i = 0; i < kLines; ++i) {
    // ASSERT stops at the first wrong answer; otherwise one slip could be reported for each of the
    // lines after it.
    ASSERT_EQ(lexer.Line(), i + 1);
    ASSERT_EQ(lexer.Column(), i % 2 == 0 ? 3 : 2);
    const std::optional<Token> word = lexer.Next(K::Word);
    ASSERT_TRUE(word);
    // The word is behind, so this is the column of "=": 3 + 4 = 7 on even lines, 2 + 4 = 6 on odd
    // ones.
    ASSERT_EQ(lexer.Column(), i % 2 == 0 ? 7 : 6);
    lexer.Accept(K::Punctuation);
    const std::optional<Token> number = lexer.Next(K::WholeNumber);
    ASSERT_TRUE(number);
    // Handed back, the word stands where it stood; taken again, the position is the next line's.
    if (i % 1000 == 0) {
      // The last column asked for was that of "=", so the next two answers lie behind it and test
      // the way back. The three lexemes are then read again so that the loop goes on at the next
      // line.
      lexer.Unget(*word);
      ASSERT_EQ(lexer.Line(), i + 1);
      ASSERT_EQ(lexer.Column(), i % 2 == 0 ? 3 : 2);
      lexer.Next(K::Word);
      lexer.Accept(K::Punctuation);
      lexer.Next(K::WholeNumber);
    }
  }
  EXPECT_TRUE(lexer.Accept(K::EndOfText));
  // The last line ends in a carriage return, so the end of the text stands on an empty line after
  // it.
  EXPECT_EQ(lexer.Line(), kLines + 1);
}

// Random input of every sort: the tokenizer always moves on, never gives a lexeme two kinds, and either reaches
// the end or stops at a lexeme of no kind.
TEST(Tokenizer, RandomInputIsReadToTheEndOrToABadLexeme) {
  // The fixed seed gives the same texts on each run with the same library, so a failure can be
  // repeated.
  std::mt19937 random(11);
  const char16_t alphabet[] = {u'a',  u'Z',  u'_', u'$', u'1', u'0',  u'9', u'.',   u'-',   u':',   u'#',   u'[',
                               u']',  u'<',  u'>', u'=', u'(', u')',  u'"', u'\'',  u'~',   u'\\',  u' ',   u'\t',
                               u'\n', u'\r', u'!', u'e', u'T', u'\0', 0x01, 0xD800, 0xDC00, 0x00E9, 0x20AC, 0x3000};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
  // At most 40 characters, far below the 1000 lexemes LexAll allows, so hitting that bound can
  // only mean that the tokenizer did not move on.
  std::uniform_int_distribution<int> length(0, 40);
  for (int i = 0; i < 5000; ++i) {
    std::u16string text;
    for (int n = length(random); n > 0; --n) text.push_back(alphabet[pick(random)]);
    const std::vector<Lexed> lexed = LexAll(text);
    for (const Lexed& token : lexed) {
      // An empty word or punctuation would be a match that takes nothing. Quoted strings may be
      // empty, and the invalid entry at the end is.
      if (token.kind == K::Word || token.kind == K::Punctuation) {
        EXPECT_FALSE(token.text.empty());
      }
    }
  }
}

// The escaper and the tokenizer's quoted strings are inverse: any text, written and read back, is the same text.
TEST(SyntaxEscape, RoundTripsAnyText) {
  const std::vector<std::u16string> fixed = {u"",
                                             u"plain",
                                             u"\"",
                                             u"~",
                                             u"\\",
                                             u"~~\\\"",
                                             u"~065",
                                             u"~t~n",
                                             u"it's",
                                             u"a\tb\r\nc",
                                             u"\xd800",
                                             u"\xdc00x\xd800",
                                             u"end with ~",
                                             u"end with \\",
                                             std::u16string(1, u'\0'),
                                             std::u16string(u"a\0~\0", 4)};
  std::vector<std::u16string> texts = fixed;
  std::mt19937 random(7);
  // Mostly characters that mean something after a tilde, so that random texts often contain what
  // looks like an escape, such as ~065 or ~t, and must not be decoded as one.
  const char16_t alphabet[] = {u'"', u'\'', u'~',  u'\\', u'0',  u'6',  u'5',   u't',   u'n',  u'r',
                               u'a', u' ',  u'\t', u'\n', u'\r', u'\0', 0xD800, 0xDC00, 0x20AC};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 3000; ++i) {
    std::u16string text;
    for (int n = length(random); n > 0; --n) text.push_back(alphabet[pick(random)]);
    texts.push_back(std::move(text));
  }
  for (const std::u16string& text : texts) {
    // The word behind the closing quote shows that the string ended where it should. Were the
    // tilde in "end with ~" not doubled, it would escape that quote and the string would run on.
    Tokenizer lexer(u"\"" + EscapeSyntaxText(text) + u"\" next");
    const auto token = lexer.Next(K::QuotedString);
    ASSERT_TRUE(token) << ::testing::PrintToString(text);
    EXPECT_EQ(token->text, text);
    EXPECT_EQ(lexer.Next(K::Word)->text, u"next");
  }
}

TEST(SyntaxEscape, EscapesQuoteBackslashAndTildeOnly) {
  // The apostrophe is left alone, so the result suits text in double quotes, as the round trip
  // above uses it.
  EXPECT_EQ(EscapeSyntaxText(u"a\"b~c\\d'e"), u"a~\"b~~c~\\d'e");
  EXPECT_EQ(EscapeSyntaxText(u""), u"");
}

}  // namespace
}  // namespace rp::runtime
