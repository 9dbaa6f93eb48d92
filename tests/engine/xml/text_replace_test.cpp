/*
 * Checks the in-place text replacement against a table of cases, and spot-checks fixed XML names
 * together with the size of their table.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/xml/text_replace.h"
#include "engine/xml/xml_names.h"

namespace rp {
namespace {

TEST(TextReplace, ReplacesEveryOccurrenceOnce) {
  struct Case {
    std::u16string_view text, find, replacement, result;
    // 1 when anything was replaced, not a count: the two markers of the second case still give 1.
    // An absent or empty search text gives 0.
    int answer;
  };
  const Case cases[] = {
      {u"no marker here", u"<x/>", u"1", u"no marker here", 0},
      {u"page <n/> of <n/>", u"<n/>", u"12345", u"page 12345 of 12345", 1},
      {u"abc", u"b", u"x", u"axc", 1},     // same length
      {u"aXa", u"a", u"aa", u"aaXaa", 1},  // a replacement holding the searched text
      {u"<fo:page-count/>", u"<fo:page-count/>", u"", u"", 1},
      {u"abc", u"", u"x", u"abc", 0},
  };
  for (const Case& c : cases) {
    // A fresh string per case, since the call edits its argument in place.
    std::u16string text(c.text);
    EXPECT_EQ(rpStrReplace(text, c.find, c.replacement), c.answer);
    EXPECT_EQ(text, c.result);
  }
}

TEST(XmlNames, HoldTheWritersVocabulary) {
  EXPECT_EQ(rpXmlName(XmlName::BandMarker), u"__kfband");
  EXPECT_EQ(rpXmlName(XmlName::SchemaNamespace), u"http://www.w3.org/2001/XMLSchema");
  EXPECT_EQ(rpXmlName(XmlName::XsHexBinary), u"xs:hexBinary");
  EXPECT_EQ(rpXmlName(XmlName::XsExtension), u"xs:extension");
  EXPECT_EQ(rpXmlName(XmlName::Name), u"name");
  EXPECT_EQ(rpXmlName(XmlName::PCData), u"#PCDATA");
  // Adding or removing a name means changing this number too.
  EXPECT_EQ(kXmlNameCount, 59U);
}

}  // namespace
}  // namespace rp
