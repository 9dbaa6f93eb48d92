/*
 * Checks case conversion at two levels that differ on purpose, then two helpers for labels and for
 * trimming. Single characters map one UTF-16 unit to one, and the comparisons build on that simple
 * folding, while whole texts use full mappings that may change the length. The same word can
 * therefore be equal under one rule and different under the other, as "Straße" shows.
 */
#include "runtime/text/case_mapping.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/text/label_from_name.h"
#include "runtime/text/trim.h"

namespace rp::runtime {
namespace {

TEST(CaseMapping, CharactersMapOneUnitToOne) {
  struct Case {
    char16_t c, upper, lower, fold;
  };
  // A mapping that needs more than one unit leaves the character alone, so "ß" is its own upper
  // case. Final sigma shows that lower case and folding differ: it is already lower case, yet
  // folds to the ordinary "σ".
  const Case cases[] = {
      {u'a', u'A', u'a', u'a'},
      {u'Z', u'Z', u'z', u'z'},
      {u'i', u'I', u'i', u'i'},
      {u'I', u'I', u'i', u'i'},
      {u'é', u'É', u'é', u'é'},
      {u'ß', u'ß', u'ß', u'ß'},
      {u'\u212a', u'\u212a', u'k', u'k'} /* Kelvin sign */,
      {u'1', u'1', u'1', u'1'},
      {u'\xd83d', u'\xd83d', u'\xd83d', u'\xd83d'} /* lone surrogate */,
      {u'ς', u'Σ', u'ς', u'σ'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shUpperChar(c.c), c.upper) << static_cast<int>(c.c);
    EXPECT_EQ(shLowerChar(c.c), c.lower) << static_cast<int>(c.c);
    EXPECT_EQ(shFoldChar(c.c), c.fold) << static_cast<int>(c.c);
  }
}

TEST(CaseMapping, TextsUseTheFullMappingsOfNoLocale) {
  ::setenv("LC_ALL", "tr_TR.UTF-8", 1);  // Turkish would map "i" to a dotted capital
  EXPECT_EQ(shUpperText(u"straße in istanbul"), u"STRASSE IN ISTANBUL");
  // Lowering looks at context: the sigma that ends the word becomes "ς", not "σ".
  EXPECT_EQ(shLowerText(u"ISTANBUL ΟΔΟΣ"), u"istanbul οδος");
  // Full folding expands "ß" to "ss", so these agree here although shEqualsNoCase tells them
  // apart.
  EXPECT_EQ(shFoldText(u"Straße"), shFoldText(u"STRASSE"));
  EXPECT_EQ(shUpperText(u""), u"");
  EXPECT_EQ(shUpperText(u"a\U0001D41A\xdc00"), u"A\U0001D41A\xdc00");  // no case; a lone surrogate stays
  ::unsetenv("LC_ALL");
}

TEST(CaseMapping, WholeTextsAndPrefixesCompareBySimpleFolding) {
  EXPECT_TRUE(shEqualsNoCase(u"Émile", u"éMILE"));
  EXPECT_TRUE(shEqualsNoCase(u"\u212a", u"k"));         // the Kelvin sign folds to "k"
  EXPECT_FALSE(shEqualsNoCase(u"Straße", u"STRASSE"));  // one unit each, so "ß" is not "SS"
  EXPECT_FALSE(shEqualsNoCase(u"abc", u"ab"));
  EXPECT_FALSE(shEqualsNoCase(u"ab", u"abc"));
  EXPECT_TRUE(shEqualsNoCase(u"", u""));
  EXPECT_TRUE(shStartsWithNoCase(u"SELECT x", u"select"));
  EXPECT_FALSE(shStartsWithNoCase(u"sel", u"select"));
}

TEST(CaseMapping, LabelFromName) {
  // Each underscore becomes one blank, so doubled ones keep their width. A leading digit uses up
  // the start of the word, which is why "1st" keeps its small "s".
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"emp_first_name", u"Emp First Name"},
      {u"EMP_ID", u"Emp Id"},
      {u"salary", u"Salary"},
      {u"__a__b", u"  A  B"},
      {u"sum of salary", u"Sum Of Salary"},
      {u"1st_place", u"1st Place"},
      {u"élan_vital", u"Élan Vital"},
      {u"", u""},
  };
  for (const auto& [name, label] : cases) {
    EXPECT_EQ(shLabelFromName(name), label);
  }
}

TEST(CaseMapping, TrimRight) {
  struct Case {
    std::u16string text;
    TrimMode mode;
    std::u16string trimmed;
  };
  const Case cases[] = {
      {u"abc  ", TrimMode::Blanks, u"abc"},           {u"abc \t ", TrimMode::Blanks, u"abc \t"},
      {u"abc \t ", TrimMode::WhiteSpace, u"abc"},     {u"  ", TrimMode::Blanks, u""},
      {u" a b ", TrimMode::Blanks, u" a b"},          {u"", TrimMode::WhiteSpace, u""},
      {u"a\u00a0", TrimMode::WhiteSpace, u"a\u00a0"},
  };
  // Taken by value because shTrimRight shortens the text in place as well as returning the new
  // length, and the table is const.
  for (Case c : cases) {
    EXPECT_EQ(shTrimRight(c.text, c.mode), c.trimmed.size());
    EXPECT_EQ(c.text, c.trimmed);
  }
}

}  // namespace
}  // namespace rp::runtime
