#include "runtime/text/text_basics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/text/case_mapping.h"

namespace rp::runtime {
namespace {

// The three rules stay apart: a keyword folds ASCII only, a name of the expression language Latin-1 as well, a
// user's text by the Unicode database.
TEST(TextBasics, EachCaseRuleFoldsItsOwnLetters) {
  struct Case {
    char16_t c, keyword, exprName, text;
  };
  const Case cases[] = {
      {u'A', u'a', u'a', u'a'},
      {u'z', u'z', u'z', u'z'},
      {u'É', u'É', u'é', u'é'},
      {u'\xd7', u'\xd7', u'\xd7', u'\xd7'} /* multiplication sign */,
      {u'\xde', u'\xde', u'\xfe', u'\xfe'} /* thorn */,
      {u'Σ', u'Σ', u'Σ', u'σ'},
      {u'\u212a', u'\u212a', u'\u212a', u'k'} /* Kelvin sign */,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shFoldKeywordChar(c.c), c.keyword) << static_cast<int>(c.c);
    EXPECT_EQ(shFoldExprNameChar(c.c), c.exprName) << static_cast<int>(c.c);
    EXPECT_EQ(shFoldChar(c.c), c.text) << static_cast<int>(c.c);
  }
  EXPECT_TRUE(shEqualsKeyword(u"GroupBox", u"GROUPBOX"));
  EXPECT_FALSE(shEqualsKeyword(u"Straße", u"STRASSE"));
  EXPECT_FALSE(shEqualsKeyword(u"Émile", u"émile"));
  EXPECT_TRUE(shEqualsExprName(u"Émile", u"émile"));
  EXPECT_TRUE(shStartsWithKeyword(u"HTTPS://host", u"https:"));
  EXPECT_FALSE(shStartsWithKeyword(u"http", u"https:"));
  EXPECT_LT(shCompareKeyword(u"abc", u"ABCD"), 0);
  EXPECT_GT(shCompareExprName(u"b", u"A"), 0);
  EXPECT_EQ(shLowerExprName(u"ÀB×Ø"), u"àb×ø");
  EXPECT_EQ(shLowerKeyword(u"ÀB×Ø_Zz"), u"Àb×Ø_zz");
  // Upper case by the keyword rule: ASCII only, and the units between `Z` and `a` stand as they are.
  EXPECT_EQ(shUpperKeyword(u"select [é]_`z`"), u"SELECT [é]_`Z`");
  EXPECT_TRUE(shEndsWithKeyword(u"orders.SQL", u".sql"));
  EXPECT_FALSE(shEndsWithKeyword(u"sql", u".sql"));
}

// Narrow text (file names, SQL type names, settings values) folds by the keyword rule too: a UTF-8 byte of a
// non-ASCII letter compares as it stands.
TEST(TextBasics, TheKeywordRuleOnNarrowText) {
  EXPECT_TRUE(shEqualsKeyword("Yes", "YES"));
  EXPECT_FALSE(shEqualsKeyword("YE", "YES"));
  EXPECT_FALSE(shEqualsKeyword("\xc3\xa9", "\xc3\x89"));  // "é" and "É" in UTF-8
  EXPECT_TRUE(shEndsWithKeyword("/data/Forms.KFL", ".kfl"));
  EXPECT_FALSE(shEndsWithKeyword("kfl", ".kfl"));
  EXPECT_EQ(shUpperKeyword("varchar(20) \xc3\xa9`z{"), "VARCHAR(20) \xc3\xa9`Z{");
}

TEST(TextBasics, WholeNumbersAsText) {
  EXPECT_EQ(shNumberText(0), u"0");
  EXPECT_EQ(shNumberText(-42), u"-42");
  EXPECT_EQ(shNumberText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  std::u16string out = u"x=";
  shAppendNumber(out, 9007199254740993);
  shAppendAscii(out, " & y");
  EXPECT_EQ(out, u"x=9007199254740993 & y");
  EXPECT_EQ(shWiden("\t1;"), u"\t1;");
}

}  // namespace
}  // namespace rp::runtime
