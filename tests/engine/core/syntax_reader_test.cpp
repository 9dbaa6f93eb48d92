/*
 * Runs short texts through the syntax readers and compares what the syntax writers put out. The
 * readers draw tokens from the tokenizer that the compile context points to, and leave it where
 * the next reader goes on. The writers append to an output object, so successive answers end up in
 * one text. A keyword table built at compile time serves both the lookup and the listing of
 * attribute names.
 */
#include "engine/core/syntax_reader.h"

#include <gtest/gtest.h>

#include "engine/core/compile_context.h"
#include "engine/core/keyword_table.h"
#include "engine/core/object.h"
#include "engine/core/syntax_output.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

// The entries stand out of order because rpKeywordTable sorts them by name during compilation. The
// false on header.height keeps that name out of the attribute listing, though a lookup still finds
// it as 7.
constexpr auto kTable = rpKeywordTable({{u"ZETA", 3}, {u"ALPHA", 1}, {u"header.height", 7, false}, {u"Mid", 2}});

TEST(KeywordLookup, FindsEveryCaseAndNothingOutside) {
  static_assert(kTable[0].name == u"ALPHA" && kTable[1].name == u"header.height" && kTable[3].name == u"ZETA");
  const std::pair<std::u16string_view, int> cases[] = {
      {u"alpha", 1}, {u"ALPHA", 1}, {u"AlPhA", 1}, {u"mid", 2}, {u"HEADER.HEIGHT", 7},
      {u"zeta", 3},  {u"aaa", -1},  {u"zz", -1},   {u"", -1},   {u"alph", -1},
  };
  for (const auto& [text, code] : cases) {
    EXPECT_EQ(rpKeywordLookup(text, kTable), code) << A(text);
  }
  EXPECT_EQ(rpKeywordLookup(u"alpha", std::span<const RPKeywordEntry>()), -1);
}

struct Reader {
  // The context keeps the address of the lexer member, so a Reader must stay where it was built; a
  // copy would still point to the first one's lexer.
  explicit Reader(std::string_view text) : lexer(U(text)) { context.tokenizer = &lexer; }
  runtime::Tokenizer lexer;
  RPCompileContext context;
};

TEST(SyntaxReaders, ReadLongTakesSignAndParentheses) {
  // A missing closing parenthesis is accepted, and 2147483648, one above the 32-bit maximum, wraps
  // to the minimum.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"- 12", -12}, {"(-12)", -12}, {"(12", 12}, {"+12", 12}, {"2147483648", -2147483647 - 1}};
  for (const auto& [text, value] : cases) {
    Reader reader(text);
    std::int32_t out = 0;
    EXPECT_TRUE(rpSyntaxReadLong(reader.context, out)) << text;
    EXPECT_EQ(out, value) << text;
  }
  Reader word("- abc");
  std::int32_t out = 5;
  EXPECT_FALSE(rpSyntaxReadLong(word.context, out));
  EXPECT_EQ(out, 5);
}

TEST(SyntaxReaders, BoolWordsAndQuotedForms) {
  for (const auto& [text, value] : {std::pair{"yes", true}, {"NO", false}, {"True", true}, {"false", false}}) {
    Reader reader(text);
    bool error = false;
    EXPECT_EQ(rpSyntaxReadBool(reader.context, error), value) << text;
    EXPECT_FALSE(error) << text;
  }
  // rpSyntaxReadBool takes bare words only; the quoted form needs rpSyntaxReadBoolWord.
  for (const char* text : {"maybe", "\"yes\"", "1"}) {
    Reader reader(text);
    bool error = false;
    EXPECT_FALSE(rpSyntaxReadBool(reader.context, error));
    EXPECT_TRUE(error) << text;
  }
  Reader quoted("\"yes\"");
  bool error = false;
  EXPECT_TRUE(rpSyntaxReadBoolWord(quoted.context, error));
  EXPECT_FALSE(error);
}

TEST(SyntaxReaders, QuotedLongAcceptsOnlyDigitsAfterASign) {
  // Quotes without digits give 0, with or without a sign. A bad character fails and leaves the
  // starting 9 in place, yet the token is consumed in each case, as the check for the end of text
  // shows.
  const std::tuple<std::string_view, bool, std::int32_t> cases[] = {
      {"\"-42\"", true, -42}, {"\"+7\"", true, 7}, {"\"\"", true, 0}, {"\"-\"", true, 0}, {"\"4x\"", false, 9}};
  for (const auto& [text, ok, value] : cases) {
    Reader reader(text);
    std::int32_t out = 9;
    EXPECT_EQ(rpSyntaxReadQuotedLong(reader.context, out), ok) << text;
    EXPECT_EQ(out, value) << text;
    EXPECT_TRUE(reader.lexer.Accept(runtime::TokenKind::EndOfText)) << text;
  }
}

TEST(SyntaxReaders, ModifyNumbersAndCoordinates) {
  const std::tuple<std::string_view, bool, std::int32_t> coordinates[] = {
      {"-15", true, -15}, {"15", true, 15}, {"\"-15\"", true, -15}, {"\"1x\"", false, 0}, {"abc", false, 0}};
  for (const auto& [text, ok, value] : coordinates) {
    Reader reader(text);
    std::int32_t out = 0;
    EXPECT_EQ(RPObject::ReadCoordinate(reader.context, out), ok) << text;
    EXPECT_EQ(out, value) << text;
  }
  // Unlike ReadCoordinate, this reader refuses a bare minus sign.
  Reader sign("-3");
  std::int32_t out = 0;
  EXPECT_FALSE(rpSyntaxModifyReadLong(sign.context, out));
}

TEST(SyntaxReaders, EqualsHandsBackAnotherSymbol) {
  Reader reader(", =");
  // The comma must go back to the tokenizer after this failure, or the next call would meet the
  // equals sign instead.
  EXPECT_FALSE(rpSyntaxExpectEquals(reader.context));
  EXPECT_TRUE(rpSyntaxExpectComma(reader.context));
  EXPECT_TRUE(rpSyntaxExpectEquals(reader.context));
}

TEST(SyntaxReaders, FirstErrorStays) {
  Reader reader("a\n  b c");
  reader.lexer.Next(runtime::TokenKind::Word);
  reader.lexer.Next(runtime::TokenKind::Word);
  // This report, made after b, fixes the text; the one after c must not move the position.
  rpSyntaxReportError(reader.context);
  reader.lexer.Next(runtime::TokenKind::Word);
  rpSyntaxReportError(reader.context);
  EXPECT_EQ(A(reader.context.errorText), "Line 2  Column 5: incorrect syntax.");
}

TEST(SyntaxWriters, EscapeQuotedPairsAndExpressionAnswers) {
  // Quote, tilde and backslash each get a tilde in front.
  EXPECT_EQ(A(rpSyntaxEscape(u"a\"b~c\\d")), "a~\"b~~c~\\d");
  EXPECT_EQ(rpSyntaxEscape(u""), u"");

  RPSyntaxOutput out;
  rpSyntaxWriteQuoted(out, nullptr, u"pointer");
  EXPECT_TRUE(out.text.empty());
  auto holder = std::make_shared<RPAttrValue>(43);
  holder->source = u"if(a=\"x\", 1, 2)";
  rpSyntaxWriteQuoted(out, holder, u"pointer");
  EXPECT_EQ(A(out.text), "pointer=\"if(a=~\"x~\", 1, 2)\" ");

  const std::pair<std::u16string, std::string> answers[] = {
      {u"plain text", "plain text"}, {u"Hi!", "\"Hi!\""}, {u"\"q\" x", "\"~\"q~\" x\""}, {u"", "?"}};
  for (const auto& [source, answer] : answers) {
    RPSyntaxOutput describe;
    auto node = std::make_shared<RPAttrValue>(37);
    node->source = source;
    rpSyntaxWriteExpression(describe, node.get());
    EXPECT_EQ(A(describe.text), answer);
  }
  // Answers are joined by line feeds, and an empty text still takes its own line, hence the two
  // line feeds before yes.
  RPSyntaxOutput several;
  rpSyntaxWriteExpression(several, nullptr, u"fallback");
  rpSyntaxWriteExpression(several, nullptr);
  rpSyntaxWriteText(several, u"");
  rpSyntaxWriteYesNo(several, true);
  EXPECT_EQ(A(several.text), "fallback\n?\n\nyes");
}

TEST(SyntaxWriters, AttributeNamesAreListedLowerCaseWithPrefix) {
  RPSyntaxOutput out;
  rpDescribeAttributeNames(out, kTable, true, u"");
  rpDescribeAttributeNames(out, kTable, false, u"detail.");
  EXPECT_EQ(A(out.text), "alpha\tmid\tzeta\tdetail.alpha\tdetail.mid\tdetail.zeta");
}

}  // namespace
}  // namespace rp
