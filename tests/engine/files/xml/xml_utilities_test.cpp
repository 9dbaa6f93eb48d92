// The small XML operations the writers and readers share.
#include <gtest/gtest.h>

#include "engine/files/xml/xml_utilities.h"
#include "engine/files/xml/xml_wrapper.h"

namespace rp {
namespace {

TEST(XmlUtilities, NamesAndFiles) {
  // The colon is written only when both parts are present; a missing part leaves the other one
  // bare.
  EXPECT_EQ(rpXmlQualifiedName(u"xs", u"element"), u"xs:element");
  EXPECT_EQ(rpXmlQualifiedName(std::nullopt, u"element"), u"element");
  EXPECT_EQ(rpXmlQualifiedName(u"xs", std::nullopt), u"xs");
  struct Case {
    const char16_t* name;
    int kind;
    const char16_t* file;
  } cases[] = {
      {u"out.xml", 1, u"out.xsd"},
      {u"out.xml", 2, u"out.dtd"},
      {u"out", 1, u"out.xsd"},
      {u"/a.b/out", 1, u"/a.b/out.xsd"},
      {u"/a.b/out.x.xml", 2, u"/a.b/out.x.dtd"},
      {u"out.xml", 3, u"out"},
  };
  // Kind 1 puts .xsd in place of the extension, kind 2 .dtd, and kind 3 just drops it. Only the
  // last dot after the last slash counts: "/a.b/out" keeps its folder name and gains .xsd, and
  // "out.x.xml" becomes "out.x.dtd".
  for (const Case& c : cases) {
    EXPECT_EQ(rpXmlSchemaFileName(c.name, c.kind), c.file);
  }
  // A long name must come back whole, not cut to a fixed path length.
  const std::u16string longName = u"/tmp/" + std::u16string(300, u'a') + u".xml";
  EXPECT_EQ(rpXmlSchemaFileName(longName, 1), u"/tmp/" + std::u16string(300, u'a') + u".xsd");
  // The name and the value have to match as a pair.
  EXPECT_TRUE(rpXmlLookupCachedNames(u"__kfband", u"detail"));
  EXPECT_FALSE(rpXmlLookupCachedNames(u"__kfband", u"header"));
  // The euro sign lies above U+00FF but belongs to Windows-1252, so a plain test for code units
  // over 0xFF would give the wrong answer here.
  EXPECT_FALSE(rpHasNonAnsiChars(u"Caf\u00e9 \u20ac"));
  EXPECT_TRUE(rpHasNonAnsiChars(u"\u0416"));
  EXPECT_FALSE(rpHasNonAnsiChars(std::nullopt));
  EXPECT_EQ(rpCharsetToCodePage(204), 1251);
  EXPECT_EQ(rpCharsetToCodePage(1), 0);
  bool supported = false;
  EXPECT_EQ(RPXML::IsEncodingSupported(u"utf-8", supported), kXmlOk);
  EXPECT_TRUE(supported);
  EXPECT_EQ(RPXML::IsEncodingSupported(std::nullopt, supported), kXmlFail);
}

TEST(XmlWrapper, MakesADocumentWithItsDocumentType) {
  RPXML xml;
  XmlNode* root = nullptr;
  ASSERT_EQ(xml.CreateDocument(u"p", u"rows", std::nullopt, std::nullopt, u"rows.dtd", &root), kXmlOk);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), u"p:rows");
  // The document type must stand before the root, as the order of nodes is the order of the saved
  // text.
  ASSERT_NE(root->PreviousSibling(), nullptr);
  EXPECT_EQ(root->PreviousSibling()->Type(), XmlNodeType::DocumentType);
  EXPECT_EQ(xml.SetInternalSubset(u"<!ELEMENT p:rows EMPTY>"), kXmlOk);
  EXPECT_EQ(RPXML::SetAttribute(root, u"a", u"1"), kXmlOk);
  std::u16string text;
  EXPECT_EQ(xml.SaveToText(false, u"UTF-16LE", text), kXmlOk);
  EXPECT_EQ(text, u"<!DOCTYPE p:rows SYSTEM \"rows.dtd\" [<!ELEMENT p:rows EMPTY>]>\n<p:rows a=\"1\"/>\n");
  // An XML name can't start with a digit. The failure also resets root, which still pointed to the
  // earlier element.
  EXPECT_EQ(xml.CreateDocument(std::nullopt, u"1bad", std::nullopt, std::nullopt, std::nullopt, &root), kXmlFail);
  EXPECT_EQ(root, nullptr);
  // A text that does not parse keeps its error for the caller.
  EXPECT_LT(xml.LoadAndGetRoot(u"<a>\n<b></a>", &root), 0);
  ASSERT_TRUE(xml.GetParseErrorText());
  // The closing tag that doesn't match the open b element is on the second line of the text.
  EXPECT_NE(xml.GetParseErrorText()->find(u"Line 2"), std::u16string::npos);
  // A successful load drops the kept error, so the error has to be read before this call.
  EXPECT_EQ(xml.LoadAndGetRoot(u"<a><b>t</b></a>", &root), kXmlOk);
  EXPECT_EQ(RPXML::GetElementText(root->FirstChild()), u"t");
  // The node asked here is the text inside b, not an element, so there is no result.
  EXPECT_FALSE(RPXML::GetElementText(root->FirstChild()->FirstChild()));
  EXPECT_FALSE(xml.GetParseErrorText());
}

}  // namespace
}  // namespace rp
