#include <gtest/gtest.h>

#include <clocale>

#include "runtime/text/decimal_point.h"
#include "runtime/text/format_control_codes.h"
#include "runtime/text/replace_char.h"

namespace rp::runtime {
namespace {

TEST(ReplaceChar, EveryOccurrence) {
  EXPECT_EQ(rpReplaceCharWithText(u"a~b~~", u'~', u"~~"), u"a~~b~~~~");
  EXPECT_EQ(rpReplaceCharWithText(u"abc", u'~', u"~~"), u"abc");
  EXPECT_EQ(rpReplaceCharWithText(u"", u'~', u"~~"), u"");
  EXPECT_EQ(rpReplaceCharWithText(u"a'b'", u'\'', u""), u"ab");
  EXPECT_EQ(rpReplaceCharWithText(std::u16string(u"a\0b", 3), u'\0', u"\\0"), u"a\\0b");
}

TEST(FormatControlCodes, CanonicalForms) {
  struct Case {
    std::u16string format;
    std::u16string normalized;
    bool rewritten;
  };
  const Case cases[] = {
      {{1, 3, 4, 5, 7, 8, 9, 11, 13, 14, 15, 17}, {2, 2, 2, 6, 6, 6, 10, 12, 12, 12, 16, 18}, true},
      {{19, 20, 21, 22}, u"    ", true},
      {{2, 6, 10, 12, 16, 18, u'/', u'a'}, {2, 6, 10, 12, 16, 18, u'/', u'a'}, false},
      {{23, 1, u'x', 5, 24, 1}, {23, 1, u'x', 5, 24, 2}, true},  // literal text stays
      {{23, 1, 5}, {23, 1, 5}, false},                           // a literal to the end
      {{26, u'q', 1}, {26, 6, 2}, true},
      {{26, u'q'}, {26, 6}, false},  // the rewrite behind 26 is not counted
      {{26}, {26}, false},
      {{1, 0, 1}, {2, 0, 1}, true},  // stops at a NUL
      {u"", u"", false},
  };
  for (Case c : cases) {
    EXPECT_EQ(rpNormalizeControlChars(c.format), c.rewritten);
    EXPECT_EQ(c.format, c.normalized);
  }
}

TEST(DecimalPoint, SwapsOnlyTheFirst) {
  std::u16string number = u"1,5";
  rpLocaleDecimalToDot(number, u',');
  EXPECT_EQ(number, u"1.5");
  rpDotToLocaleDecimal(number, u',');
  EXPECT_EQ(number, u"1,5");
  number = u"1,5,3";
  rpLocaleDecimalToDot(number, u',');
  EXPECT_EQ(number, u"1.5,3");
  number = u"1.5";
  rpLocaleDecimalToDot(number, u'.');
  EXPECT_EQ(number, u"1.5");
  number = u"12";
  rpDotToLocaleDecimal(number, u'\u066b');
  EXPECT_EQ(number, u"12");
  number = u"1.25";
  rpDotToLocaleDecimal(number, u'\u066b');
  EXPECT_EQ(number, u"1\u066b25");
}

TEST(DecimalPoint, TheCLocaleUsesAPoint) {
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(LocaleDecimalPoint(), u'.');
  std::u16string number = u"1,5";
  rpLocaleDecimalToDot(number);
  EXPECT_EQ(number, u"1,5");
}

}  // namespace
}  // namespace rp::runtime
