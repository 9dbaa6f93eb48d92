/*
 * Checks replacement of one character by a text in UTF-16 strings, and the in-place swap between a
 * decimal sign and a point.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "runtime/text/decimal_point.h"
#include "runtime/text/replace_char.h"

namespace rp::runtime {
namespace {

TEST(ReplaceChar, EveryOccurrence) {
  EXPECT_EQ(rpReplaceCharWithText(u"a~b~~", u'~', u"~~"), u"a~~b~~~~");
  EXPECT_EQ(rpReplaceCharWithText(u"abc", u'~', u"~~"), u"abc");
  EXPECT_EQ(rpReplaceCharWithText(u"", u'~', u"~~"), u"");
  EXPECT_EQ(rpReplaceCharWithText(u"a'b'", u'\'', u""), u"ab");
  // The explicit length 3 keeps the embedded null in the input; from the pointer alone the string
  // would end after the a.
  EXPECT_EQ(rpReplaceCharWithText(std::u16string(u"a\0b", 3), u'\0', u"\\0"), u"a\\0b");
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
  // Without a separator argument the swap goes by the process-wide locale, so that is set first.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(LocaleDecimalPoint(), u'.');
  std::u16string number = u"1,5";
  rpLocaleDecimalToDot(number);
  EXPECT_EQ(number, u"1,5");
}

}  // namespace
}  // namespace rp::runtime
