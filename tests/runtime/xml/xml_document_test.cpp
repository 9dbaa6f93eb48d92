// The XML document model: what parsing keeps, what it refuses to read, and what serializing writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/files/text_encoding.h"
#include "runtime/xml/xml_document.h"

namespace rp::runtime {
namespace {

std::string A(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

TEST(XmlDocument, KeepsThePrologAndPrefixedNames) {
  XmlDocument document;
  XmlParseError error;
  const std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      u"<!DOCTYPE rows SYSTEM \"rows.dtd\" [ <!ENTITY co \"Shop &amp; Co\"> <!-- a ] comment --> ]>\n"
      u"<xs:rows xmlns:xs=\"urn:x\" a=\"1 &lt; 2\"><row>&co;</row><![CDATA[<raw>]]><?pi data?><!--c--></xs:rows>";
  ASSERT_TRUE(document.Parse(text, {}, &error)) << A(error.reason);
  const XmlNode& root = document.Root();
  ASSERT_EQ(root.Children().size(), 3u);
  const XmlNode& declaration = *root.Children()[0];
  EXPECT_EQ(declaration.Type(), XmlNodeType::XmlDeclaration);
  EXPECT_EQ(declaration.Detail().encoding, u"UTF-8");
  EXPECT_EQ(declaration.Detail().standalone, u"yes");
  const XmlNode* doctype = document.DocumentType();
  ASSERT_NE(doctype, nullptr);
  EXPECT_EQ(doctype->Detail().systemId, u"rows.dtd");
  EXPECT_EQ(doctype->Detail().internalSubset, u" <!ENTITY co \"Shop &amp; Co\"> <!-- a ] comment --> ");
  const XmlNode* element = document.DocumentElement();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Name(), u"xs:rows");
  EXPECT_EQ(element->Attribute(u"xmlns:xs")->Value(), u"urn:x");
  EXPECT_EQ(element->Attribute(u"a")->Value(), u"1 < 2");
  EXPECT_EQ(element->ChildElement(u"row")->TextContent(), u"Shop & Co");  // an internal entity is its text
  EXPECT_EQ(element->Children()[1]->Type(), XmlNodeType::CData);
  EXPECT_EQ(element->Children()[2]->Name(), u"pi");
  EXPECT_EQ(element->Children()[3]->Value(), u"c");
  // Written again it reads the same.
  XmlDocument again;
  ASSERT_TRUE(again.Parse(document.Serialize(), {}, &error)) << A(error.reason) << A(document.Serialize());
  EXPECT_EQ(again.Serialize(), document.Serialize());
}

TEST(XmlDocument, ReadsNothingFromOutside) {
  const std::string secret = ::testing::TempDir() + "rp-xml-secret.txt";
  std::ofstream(secret) << "SECRET";
  struct Case {
    std::string text;
    bool parses;
  } cases[] = {
      {"<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>", true},
      {"<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>", true},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>", true},
      {"<r><a></r>", false},
      {"<r>" + std::string(300, ' ') + "</r><extra/>", false},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    XmlParseError error;
    EXPECT_EQ(document.ParseBytes(c.text, {}, &error), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(A(document.Serialize()).find("SECRET"), std::string::npos) << c.text;
    } else {
      EXPECT_FALSE(error.reason.empty());
      EXPECT_GT(error.line, 0);
    }
  }
  // Nesting beyond the limit is refused rather than walked.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  XmlDocument document;
  EXPECT_FALSE(document.ParseBytes(deep, {}, nullptr));
  std::remove(secret.c_str());
}

TEST(XmlDocument, WritesEscapedTextAndIndentsOnlyElementContent) {
  XmlDocument document;
  XmlNode* rows = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"rows"));
  XmlNode* row = rows->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
  row->SetAttribute(u"note", u"say \"hi\"\t& <go>");
  row->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"a < b & c"));
  XmlNode* mixed = rows->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"p"));
  mixed->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"x "));
  mixed->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"b"));
  EXPECT_EQ(A(document.Serialize(true)),
            "<rows>\n  <row note=\"say &quot;hi&quot;&#9;&amp; &lt;go&gt;\">a &lt; b &amp; c</row>\n"
            "  <p>x <b/></p>\n</rows>\n");
  // A CDATA section is content: its element is not laid out in lines, and "]]>" inside it is split.
  rows->AppendChild(std::make_unique<XmlNode>(XmlNodeType::CData, u"", u"a]]>b"));
  EXPECT_NE(A(document.Serialize(true)).find("</p><![CDATA[a]]]]><![CDATA[>b]]></rows>"), std::string::npos);
  EXPECT_EQ(A(document.Serialize(false)).find('\n'), A(document.Serialize(false)).size() - 1);
}

TEST(XmlDocument, EncodesWhatTheEncodingHoldsAndRefusesNamesItCannot) {
  XmlDocument document;
  XmlNode* root = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  root->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"\u00e9\u0416\U0001F600"));
  struct Case {
    const char16_t* encoding;
    std::string bytes;
  } cases[] = {
      {u"UTF-8", "<r>\xc3\xa9\xd0\x96\xf0\x9f\x98\x80</r>\n"},
      {u"iso-8859-1", "<r>\xe9&#1046;&#128512;</r>\n"},
      {u"US-ASCII", "<r>&#233;&#1046;&#128512;</r>\n"},
  };
  for (const Case& c : cases) {
    XmlWriteOptions options;
    options.encoding = c.encoding;
    EXPECT_EQ(document.Encode(options), c.bytes) << A(c.encoding);
  }
  XmlWriteOptions utf16;
  utf16.encoding = u"UTF-16LE";
  EXPECT_EQ(document.Encode(utf16)->size(), 2 * document.Serialize().size());
  XmlWriteOptions unknown;
  unknown.encoding = u"EBCDIC";
  EXPECT_FALSE(document.Encode(unknown));
  root->SetName(u"\u0416");
  XmlWriteOptions latin;
  latin.encoding = u"ISO-8859-1";
  EXPECT_FALSE(document.Encode(latin));  // a name cannot be a character reference
  for (const auto& [name, valid] : std::initializer_list<std::pair<std::u16string_view, bool>>{{u"xs:element", true},
                                                                                               {u"_a-1.b", true},
                                                                                               {u"1a", false},
                                                                                               {u"a b", false},
                                                                                               {u"", false},
                                                                                               {u":a", false},
                                                                                               {u"a:b:c", false}}) {
    EXPECT_EQ(XmlDocument::IsValidName(name), valid) << A(name);
  }
}

// Spooled parts are written exactly as they were, in every form and encoding, while the document holds one node
// in their place; a spooled text keeps its parent on one line when indenting.
TEST(XmlDocument, SpooledPartsWriteAsTheyWere) {
  const auto build = [](XmlDocument& document, bool spool) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"rows"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Comment, u"", u" head "));
    for (int r = 0; r < 3; ++r) {
      const std::size_t before = root.Children().size();
      XmlNode& row = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
      row.SetAttribute(u"n", r == 1 ? u"a\"b\u00e9" : u"1");
      XmlNode& name = *row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"name"));
      name.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"Esp \u2713 & <x>"));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::CData, u"", u"c]]>d"));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"empty"));
      if (spool) {
        EXPECT_TRUE(document.SpoolChildren(root, before));
      }
    }
    XmlNode& tail = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"tail"));
    const std::size_t before = tail.Children().size();
    tail.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"end"));
    if (spool) {
      EXPECT_TRUE(document.SpoolChildren(tail, before));
    }
    return &root;
  };
  XmlDocument plain;
  build(plain, false);
  XmlDocument spooled;
  const XmlNode* root = build(spooled, true);
  ASSERT_EQ(root->Children().size(), 3u);  // the comment, one node for the three rows, the tail
  EXPECT_EQ(root->Children()[1]->Type(), XmlNodeType::Spooled);
  for (const bool indent : {false, true}) {
    EXPECT_EQ(spooled.Serialize(indent), plain.Serialize(indent)) << indent;
    for (const char16_t* encoding : {u"UTF-8", u"UTF-16LE", u"ISO-8859-1", u"US-ASCII"}) {
      XmlWriteOptions options;
      options.indent = indent;
      options.encoding = encoding;
      options.byteOrderMark = true;
      EXPECT_EQ(spooled.Encode(options), plain.Encode(options)) << indent;
    }
  }
  // A part that is not spooled (a declaration) leaves the children as they are.
  XmlDocument other;
  other.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::XmlDeclaration));
  EXPECT_FALSE(other.SpoolChildren(other.Root(), 0));
  EXPECT_EQ(other.Root().Children().size(), 1u);
}

// Groups whose rows were spooled inside them are spooled in turn, as a grouped export writes them: one spooled
// node of the root stands for several groups whose parts lie apart in the spool, with their rows between them,
// and everything is written in its order.
TEST(XmlDocument, SpooledPartsMayHoldSpooledParts) {
  const auto build = [](XmlDocument& document, bool spool) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"groups"));
    for (int g = 0; g < 3; ++g) {
      const std::size_t beforeGroup = root.Children().size();
      XmlNode& group = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"group"));
      group.SetAttribute(u"n", std::u16string(1, static_cast<char16_t>(u'a' + g)));
      for (int r = 0; r <= g; ++r) {
        const std::size_t beforeRow = group.Children().size();
        XmlNode& row = *group.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
        row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", g == 1 ? u"\u00e9 & <" : u"x"));
        if (spool) {
          EXPECT_TRUE(document.SpoolChildren(group, beforeRow));
        }
      }
      if (spool) {
        EXPECT_TRUE(document.SpoolChildren(root, beforeGroup));
      }
      // A node that is not spooled keeps its place between two spooled runs.
      if (g == 1) root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Comment, u"", u" between "));
    }
    return &root;
  };
  XmlDocument plain;
  build(plain, false);
  XmlDocument spooled;
  const XmlNode* root = build(spooled, true);
  ASSERT_EQ(root->Children().size(), 3u);
  EXPECT_EQ(root->Children()[0]->Type(), XmlNodeType::Spooled);
  EXPECT_EQ(root->Children()[2]->Type(), XmlNodeType::Spooled);
  for (const bool indent : {false, true}) {
    EXPECT_EQ(spooled.Serialize(indent), plain.Serialize(indent)) << indent;
    XmlWriteOptions options;
    options.indent = indent;
    options.encoding = u"ISO-8859-1";
    EXPECT_EQ(spooled.Encode(options), plain.Encode(options)) << indent;
  }
  EXPECT_EQ(plain.Serialize(),
            u"<groups><group n=\"a\"><row>x</row></group><group n=\"b\"><row>\u00e9 &amp; &lt;</row><row>\u00e9 "
            u"&amp; &lt;</row></group><!-- between --><group n=\"c\"><row>x</row><row>x</row><row>x</row></group>"
            u"</groups>\n");
}

// Finished nodes written out as text stand in their place: the document is written as before in either form, one
// markup node holds what was written out side by side, and an encoding that lacks a character of it refuses the
// document (the markup is no longer a text that could take character references).
TEST(XmlDocument, NodesWrittenOutStayAsTheyWereWritten) {
  const auto build = [](XmlDocument& document, std::optional<XmlMarkupForm> writeOut) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"lead "));
    for (int r = 0; r < 3; ++r) {
      XmlNode& band = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
      band.SetAttribute(u"class", r == 1 ? u"a\"b\t<c>" : u"plain");
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"br"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"span"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", r == 2 ? u"\u00e9 & \U0001F600 >\r" : u"x"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::CData, u"", u"a]]>b"));
      if (writeOut) {
        const XmlNode* markup = document.WriteOut(band, *writeOut);
        EXPECT_EQ(markup, root.Children()[1].get());
      }
    }
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"input"));
    return &root;
  };
  XmlDocument tree;
  const XmlNode* root = build(tree, std::nullopt);
  EXPECT_NE(A(tree.SerializeNode(*root, XmlMarkupForm::HtmlCompatible))
                .find("<div class=\"a&quot;b&#9;&lt;c&gt;\"><br /><span></span>x<![CDATA[a]]]]><![CDATA[>b]]></div>"),
            std::string::npos);
  for (const XmlMarkupForm form : {XmlMarkupForm::Xml, XmlMarkupForm::HtmlCompatible}) {
    XmlDocument written;
    const XmlNode* writtenRoot = build(written, form);
    ASSERT_EQ(writtenRoot->Children().size(), 3u);  // the text, one markup node for the three bands, the input
    EXPECT_EQ(writtenRoot->Children()[1]->Type(), XmlNodeType::Markup);
    EXPECT_EQ(A(written.SerializeNode(*writtenRoot, form)), A(tree.SerializeNode(*root, form)));
    if (form != XmlMarkupForm::Xml) continue;
    XmlWriteOptions utf8;
    EXPECT_EQ(written.Encode(utf8), tree.Encode(utf8));
    XmlWriteOptions ascii;
    ascii.encoding = u"US-ASCII";
    EXPECT_TRUE(tree.Encode(ascii));
    EXPECT_FALSE(written.Encode(ascii));
  }
  XmlNode loose(XmlNodeType::Element, u"x");
  EXPECT_EQ(tree.WriteOut(loose, XmlMarkupForm::Xml), nullptr);
  // Many parts fill markup nodes of a fixed room one after the other, in their order.
  XmlDocument many, manyTree;
  XmlNode& manyRoot = *many.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  XmlNode& manyTreeRoot = *manyTree.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  for (int r = 0; r < 20000; ++r) {
    for (XmlNode* parent : {&manyRoot, &manyTreeRoot}) {
      XmlNode& row = *parent->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
      row.SetAttribute(u"n", std::u16string(static_cast<std::size_t>(r % 97), u'x'));
      if (parent == &manyRoot) many.WriteOut(row, XmlMarkupForm::Xml);
    }
  }
  EXPECT_GT(manyRoot.Children().size(), 2u);
  EXPECT_EQ(many.SerializeNode(manyRoot), manyTree.SerializeNode(manyTreeRoot));
}

// Finished nodes packed in their place are made again as they were: every kind of node a page's band holds, texts
// of one byte a unit and of two, long ones, attributes in their order, markup and a packed node inside; the
// document writes as it did, and a part that holds spooled nodes, or has no parent, is not packed.
TEST(XmlDocument, PackedPartsAreMadeAgainAsTheyWere) {
  const std::u16string longText(70000, u'\u00e9');
  const auto build = [&](XmlDocument& document, bool pack) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"lead "));
    for (int r = 0; r < 3; ++r) {
      XmlNode& band = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
      band.SetAttribute(u"class", r == 1 ? u"a\"b\t<c>\u2713" : u"plain");
      band.SetAttribute(u"row", std::u16string(static_cast<std::size_t>(200 * r), u'7'));
      band.SetAttribute(u"empty", u"");
      XmlNode& inner = *band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"span"));
      inner.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", r == 2 ? longText : u"\U0001F600 & <x>"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u""));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"two texts"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::CData, u"", u"a]]>b"));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Comment, u"", u" note "));
      band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::ProcessingInstruction, u"pi", u"data"));
      XmlNode& written = *band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"b"));
      written.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"out"));
      XmlNode& nested = *band.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"i"));
      nested.SetAttribute(u"n", u"\u00ff\u0100");
      if (pack) {
        EXPECT_NE(document.WriteOut(written, XmlMarkupForm::Xml), nullptr);
        EXPECT_NE(document.Pack(nested), nullptr);
        const XmlNode* packed = document.Pack(band);
        EXPECT_EQ(packed, root.LastChild());
        EXPECT_EQ(root.LastChild()->Type(), XmlNodeType::Packed);
        EXPECT_TRUE(root.LastChild()->Children().empty());
      }
    }
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"input"));
    return &root;
  };
  XmlDocument tree, packed;
  const XmlNode* treeRoot = build(tree, false);
  const XmlNode* packedRoot = build(packed, true);
  ASSERT_EQ(packedRoot->Children().size(), 5u);
  for (const bool indent : {false, true}) {
    EXPECT_EQ(A(packed.Serialize(indent)), A(tree.Serialize(indent))) << indent;
  }
  EXPECT_EQ(A(packed.SerializeNode(*packedRoot, XmlMarkupForm::HtmlCompatible)),
            A(tree.SerializeNode(*treeRoot, XmlMarkupForm::HtmlCompatible)));
  XmlWriteOptions latin1;
  latin1.encoding = u"ISO-8859-1";
  EXPECT_EQ(packed.Encode(latin1), tree.Encode(latin1));
  XmlDocument small;
  XmlNode& holder = *small.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"p"));
  XmlNode& word = *holder.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"b"));
  word.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"bold"));
  holder.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u" text"));
  ASSERT_NE(small.Pack(word), nullptr);
  EXPECT_EQ(holder.TextContent(), u"bold text");

  // Each band made again is the band it was: its attributes in their order, its nodes of every kind; the packed
  // node inside it stays packed until it is made again in turn.
  for (std::size_t r = 0; r < 3; ++r) {
    const XmlNode& band = *treeRoot->Children()[r + 1];
    const std::unique_ptr<XmlNode> again = XmlDocument::Unpack(*packedRoot->Children()[r + 1]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Parent(), nullptr);
    ASSERT_EQ(again->Attributes().size(), band.Attributes().size());
    for (std::size_t i = 0; i < band.Attributes().size(); ++i) {
      EXPECT_EQ(again->Attributes()[i].Name(), band.Attributes()[i].Name());
      EXPECT_EQ(again->Attributes()[i].Value(), band.Attributes()[i].Value());
    }
    ASSERT_EQ(again->Children().size(), band.Children().size());
    for (std::size_t i = 0; i + 2 < band.Children().size(); ++i) {
      EXPECT_EQ(again->Children()[i]->Type(), band.Children()[i]->Type()) << i;
      EXPECT_EQ(again->Children()[i]->Name(), band.Children()[i]->Name()) << i;
      EXPECT_EQ(again->Children()[i]->Value(), band.Children()[i]->Value()) << i;
    }
    EXPECT_EQ(again->Children()[band.Children().size() - 2]->Type(), XmlNodeType::Markup);
    const XmlNode& inner = *again->Children().back();
    ASSERT_EQ(inner.Type(), XmlNodeType::Packed);
    const std::unique_ptr<XmlNode> innerAgain = XmlDocument::Unpack(inner);
    ASSERT_NE(innerAgain, nullptr);
    EXPECT_EQ(innerAgain->Name(), u"i");
    EXPECT_EQ(innerAgain->Attribute(u"n")->Value(), u"\u00ff\u0100");
  }
  EXPECT_EQ(XmlDocument::Unpack(*treeRoot), nullptr);

  // Packed parts spool and write as they were.
  XmlDocument spooled;
  XmlNode* spooledRoot = build(spooled, true);
  EXPECT_TRUE(spooled.SpoolChildren(*spooledRoot, 1));
  EXPECT_EQ(A(spooled.Serialize()), A(tree.Serialize()));

  // Not packed: a node without a parent, and one that holds spooled nodes.
  XmlNode loose(XmlNodeType::Element, u"x");
  EXPECT_EQ(tree.Pack(loose), nullptr);
  XmlDocument holding;
  XmlNode& outer = *holding.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"rows"));
  XmlNode& rows = *outer.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"part"));
  rows.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
  ASSERT_TRUE(holding.SpoolChildren(rows, 0));
  const std::u16string before = holding.Serialize();
  EXPECT_EQ(holding.Pack(rows), nullptr);
  EXPECT_EQ(outer.FirstChild(), &rows);
  EXPECT_EQ(holding.Serialize(), before);
}

// A part holding a character that no XML holds is not written out, whether or not markup with room stands right
// before it: that markup keeps exactly what it held, the part stays a node, and the parts after it are written out
// behind it.
TEST(XmlDocument, APartThatIsNoXmlStaysANodeAndTheMarkupBeforeItIsKept) {
  for (const bool markupBefore : {false, true}) {
    XmlDocument document;
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
    const auto part = [&](std::u16string_view text) {
      XmlNode& row = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"p"));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", std::u16string(text)));
      return document.WriteOut(row, XmlMarkupForm::Xml);
    };
    if (markupBefore) {
      ASSERT_NE(part(u"a"), nullptr);
      ASSERT_NE(part(u"b & c"), nullptr);
    }
    EXPECT_EQ(part(u"bad \u0001 text"), nullptr);
    ASSERT_EQ(root.Children().size(), markupBefore ? 2u : 1u);
    EXPECT_EQ(root.Children().back()->Type(), XmlNodeType::Element);
    if (markupBefore) {
      EXPECT_EQ(root.Children().front()->Value(), u"<p>a</p><p>b &amp; c</p>");
    }
    ASSERT_NE(part(u"d"), nullptr);
    ASSERT_EQ(root.Children().size(), markupBefore ? 3u : 2u);
    EXPECT_EQ(root.Children().back()->Value(), u"<p>d</p>");
    EXPECT_FALSE(document.Encode(XmlWriteOptions{}));
    EXPECT_FALSE(document.WriteFailure().empty());
  }
}

// A node of no document appended as markup leaves what appending it and writing it out leaves, joined to the
// markup at the end of its parent; filled again, its earlier attributes are gone. One that is no XML appends
// nothing and leaves that markup as it was.
TEST(XmlDocument, ANodeAppendedAsMarkupIsWrittenAsItsPartWouldBe) {
  XmlDocument sketched, built;
  XmlNode& sketchedRoot = *sketched.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  XmlNode& builtRoot = *built.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  XmlNode part(XmlNodeType::Element, u"p");
  part.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text));
  struct Case {
    std::u16string_view attribute, value, text;
    bool xml;
  };
  const Case cases[] = {{u"a", u"1 \"q\"", u"x & y", true},
                        {u"b", u"2", u"", true},
                        {u"c", u"3", u"bad \u0001", false},
                        {u"a", u"4", u"z", true}};
  for (const Case& c : cases) {
    part.ClearAttributes();
    part.SetAttribute(c.attribute, c.value);
    part.FirstChild()->SetValue(std::u16string(c.text));
    const std::u16string before = sketchedRoot.Children().empty() ? u"" : sketchedRoot.Children().back()->Value();
    const XmlNode* markup = sketched.AppendWrittenOut(sketchedRoot, part, XmlMarkupForm::HtmlCompatible);
    if (!c.xml) {
      EXPECT_EQ(markup, nullptr);
      EXPECT_EQ(sketchedRoot.Children().back()->Value(), before);
      continue;
    }
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(sketchedRoot.Children().size(), 1u);
    XmlNode& row = *builtRoot.AppendChild(XmlDocument::ImportNode(part, true));
    built.WriteOut(row, XmlMarkupForm::HtmlCompatible);
  }
  EXPECT_EQ(sketchedRoot.Children().back()->Value(),
            u"<p a=\"1 &quot;q&quot;\">x &amp; y</p><p b=\"2\"></p><p a=\"4\">z</p>");
  EXPECT_EQ(sketched.Serialize(false, XmlMarkupForm::HtmlCompatible),
            built.Serialize(false, XmlMarkupForm::HtmlCompatible));
  EXPECT_EQ(sketched.WrittenOutSize(), 0u);
}

// A page's rows written out inside its form: the page is written once into room for all of them, and taking it
// gives up their text, leaving the same page behind as its markup nodes, empty.
TEST(XmlDocument, TakingADocumentWithPartsWrittenOutDeepGivesTheSameTextAtOnce) {
  XmlDocument written, tree;
  const auto build = [](XmlDocument& document, bool writeOut) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"link"));
    XmlNode& form = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"form"));
    for (int r = 0; r < 20000; ++r) {
      XmlNode& row = *form.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
      row.SetAttribute(u"class", u"row_" + std::u16string(static_cast<std::size_t>(r % 41), u'x'));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", r == 7 ? u"a < \u00e9 & \U0001F600" : u"v"));
      if (writeOut) document.WriteOut(row, XmlMarkupForm::HtmlCompatible);
    }
    return &root;
  };
  XmlNode* writtenRoot = build(written, true);
  const XmlNode* treeRoot = build(tree, false);
  const std::u16string expected = tree.SerializeNode(*treeRoot, XmlMarkupForm::HtmlCompatible);
  std::u16string kept = u"<p>";
  written.AppendSerializedNode(kept, *writtenRoot, XmlMarkupForm::HtmlCompatible);
  EXPECT_EQ(kept, u"<p>" + expected);
  std::u16string taken = u"<p>";
  written.TakeSerializedNode(taken, *writtenRoot, XmlMarkupForm::HtmlCompatible);
  EXPECT_EQ(taken, u"<p>" + expected);
  // Room for the rows was made before they were written: the text did not grow by doubling over them.
  EXPECT_LT(taken.capacity(), taken.size() + 64 * 1024 + 1024) << taken.size();
  const XmlNode& form = *writtenRoot->Children()[1];
  ASSERT_GT(form.Children().size(), 1u);
  for (const auto& child : form.Children()) {
    EXPECT_EQ(child->Type(), XmlNodeType::Markup);
    EXPECT_TRUE(child->Value().empty());
  }
}

// Rows foreseen after the first of them gather in the room made for them, and taking the page takes that room over
// with the text before it moved up into it; room foreseen too small leaves the rows in pieces, copied as before.
TEST(XmlDocument, ForeseenRowsAreTakenInTheRoomMadeForThem) {
  constexpr int kRows = 20000;
  const auto build = [](XmlDocument& document, std::size_t foreseen) {
    XmlNode& root = *document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"link"));
    XmlNode& form = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"form"));
    for (int r = 0; r < kRows; ++r) {
      XmlNode& row = *form.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
      row.SetAttribute(u"class", u"row_" + std::u16string(static_cast<std::size_t>(r % 41), u'x'));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", r == 700 ? u"a < \u00e9 & \U0001F600" : u"v"));
      if (foreseen > 0) document.WriteOut(row, XmlMarkupForm::HtmlCompatible);
      if (r == 255) document.ForeseeWriteOut(form, foreseen);
    }
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"span"));
    return &root;
  };
  XmlDocument tree;
  const std::u16string expected = u"<p>" + tree.SerializeNode(*build(tree, 0), XmlMarkupForm::HtmlCompatible);
  for (const bool enough : {true, false}) {
    XmlDocument written;
    XmlNode* root = build(written, enough ? 2 * expected.size() : 1000);
    const XmlNode& form = *root->Children()[1];
    EXPECT_EQ(written.WrittenOutSize(),
              expected.size() - std::u16string_view(u"<p><div><link /><form></form><span></span></div>").size());
    ASSERT_EQ(form.Children().size() == 1, enough);
    const char16_t* room = form.Children().front()->Value().data();
    std::u16string taken = u"<p>";
    written.TakeSerializedNode(taken, *root, XmlMarkupForm::HtmlCompatible);
    EXPECT_EQ(taken, expected) << enough;
    EXPECT_EQ(taken.data() == room, enough);
    for (const auto& child : form.Children()) EXPECT_TRUE(child->Value().empty());
  }
}

// A written-out part far larger than the pieces a file is written in goes to it in pieces of its own: the bytes
// are those of the tree, also where a piece would end on the first half of a surrogate pair.
TEST(XmlDocument, ALargeWrittenOutPartIsEncodedAsTheTreeIs) {
  // The pair stands at the end of the first piece of the part's markup, "<p>" and 65,532 letters before it.
  const std::u16string text = std::u16string(65532, u'a') + u"\U0001F600" + std::u16string(70000, u'b') + u" & <";
  XmlDocument written, tree;
  for (XmlDocument* document : {&written, &tree}) {
    XmlNode& root = *document->Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"lead"));
    XmlNode& part = *root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"p"));
    part.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", text));
    if (document == &written) {
      ASSERT_NE(written.WriteOut(part, XmlMarkupForm::Xml), nullptr);
    }
    root.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"end"));
  }
  for (const char16_t* encoding : {u"UTF-8", u"UTF-16LE"}) {
    XmlWriteOptions options;
    options.encoding = encoding;
    const std::optional<std::string> bytes = written.Encode(options);
    ASSERT_TRUE(bytes) << A(encoding);
    EXPECT_EQ(*bytes, tree.Encode(options).value_or("")) << A(encoding);
  }
  XmlWriteOptions latin;
  latin.encoding = u"ISO-8859-1";
  EXPECT_FALSE(written.Encode(latin));
}

// Nodes freed by the hundred thousand and made again, on one thread and across threads (a node made on one and freed
// on another, more of them than a thread keeps for reuse): every tree made from reused blocks is written as built,
// and a thread that ends gives back what it kept.
TEST(XmlDocument, NodesMadeFromFreedOnesAreWholeOnEveryThread) {
  const auto build = [](int rows, int salt) {
    auto root = std::make_unique<XmlNode>(XmlNodeType::Element, u"r");
    for (int r = 0; r < rows; ++r) {
      XmlNode& row = *root->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
      row.SetAttribute(u"n", std::u16string(static_cast<std::size_t>((r + salt) % 13), u'x'));
      row.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", r % 2 == 0 ? u"a & b" : u"c"));
    }
    return root;
  };
  const auto expected = [](int rows, int salt) {
    std::u16string text = u"<r>";
    for (int r = 0; r < rows; ++r) {
      text += u"<row n=\"" + std::u16string(static_cast<std::size_t>((r + salt) % 13), u'x') + u"\">";
      text += r % 2 == 0 ? u"a &amp; b" : u"c";
      text += u"</row>";
    }
    return text + u"</r>";
  };
  XmlDocument document;
  constexpr int kRows = 40000;  // three nodes a row: far more than a thread keeps
  for (int salt = 0; salt < 3; ++salt) {
    std::unique_ptr<XmlNode> tree = build(kRows, salt);
    EXPECT_EQ(document.SerializeNode(*tree), expected(kRows, salt));
  }
  // Made on workers, freed here; made here again, freed on workers.
  std::vector<std::unique_ptr<XmlNode>> made(4);
  std::vector<std::thread> workers;
  for (int k = 0; k < 4; ++k) workers.emplace_back([&, k] { made[k] = build(kRows / 4, k); });
  for (std::thread& worker : workers) worker.join();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(document.SerializeNode(*made[k]), expected(kRows / 4, k));
  made.clear();
  std::unique_ptr<XmlNode> again = build(kRows, 7);
  EXPECT_EQ(document.SerializeNode(*again), expected(kRows, 7));
  std::thread freer([&] { again.reset(); });
  freer.join();
  EXPECT_EQ(document.SerializeNode(*build(10, 1)), expected(10, 1));
}

TEST(XmlDocument, FragmentsGiveTheirChildrenAndImportsCopyWhole) {
  XmlDocument source;
  ASSERT_TRUE(source.Parse(u"<a x=\"1\"><b>t</b><!--c--><i/></a>", {}, nullptr));
  XmlDocument page;
  XmlNode* root = page.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"div"));
  std::unique_ptr<XmlNode> fragment = XmlDocument::CreateDocumentFragment();
  fragment->AppendChild(XmlDocument::ImportNode(*source.DocumentElement(), true));
  fragment->AppendChild(XmlDocument::ImportNode(*source.DocumentElement(), false));
  EXPECT_EQ(root->AppendChild(std::move(fragment)), root);
  ASSERT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(root->FirstChild()->Parent(), root);
  source.DocumentElement()->SetAttribute(u"x", u"2");  // the copies stand apart from their source
  EXPECT_EQ(page.Serialize(), u"<div><a x=\"1\"><b>t</b><!--c--><i/></a><a x=\"1\"/></div>\n");
  EXPECT_EQ(page.SerializeNode(*root, XmlMarkupForm::HtmlCompatible),
            u"<div><a x=\"1\"><b>t</b><!--c--><i></i></a><a x=\"1\"></a></div>");
  EXPECT_EQ(XmlDocument::ImportNode(source.Root(), true), nullptr);
}

TEST(XmlDocument, AttributesKeepTheirPlacesAsTheyAreReplacedAndRemoved) {
  XmlDocument document;
  XmlNode* rows = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"rows"));
  XmlNode* row = rows->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"row"));
  row->SetAttribute(u"a", u"1");
  row->SetAttribute(u"b", u"a value too long to be held in place");
  row->SetAttribute(u"c", u"3");
  row->SetAttribute(u"a", u"one");  // replaced where it stands
  // A value given from another attribute of the same element is whole when the list grows for it.
  for (const char16_t* name : {u"d", u"e", u"f", u"g", u"h"}) row->SetAttribute(name, row->Attribute(u"b")->Value());
  EXPECT_TRUE(row->RemoveAttribute(u"c"));
  EXPECT_FALSE(row->RemoveAttribute(u"c"));
  EXPECT_TRUE(row->RemoveAttribute(u"h"));
  // An attribute node made apart gives its name and value, replacing one of that name in its place.
  std::unique_ptr<XmlNode> made = std::make_unique<XmlNode>(XmlNodeType::Attribute, u"e", u"<5>");
  EXPECT_EQ(row->AppendChild(std::move(made)), row);
  row->SetAttributeNode(std::make_unique<XmlNode>(XmlNodeType::Attribute, u"i", u"\"\t"));
  EXPECT_EQ(row->Children().size(), 0u);
  XmlNode* text = row->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"t"));
  EXPECT_EQ(text->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Attribute, u"x", u"1")), nullptr);
  const std::u16string b = u"a value too long to be held in place";
  const std::u16string expected = u"<rows><row a=\"one\" b=\"" + b + u"\" d=\"" + b + u"\" e=\"&lt;5&gt;\" f=\"" + b +
                                  u"\" g=\"" + b + u"\" i=\"&quot;&#9;\">t</row></rows>\n";
  EXPECT_EQ(document.Serialize(), expected);
  // A copy, a spooled row and a parsed one hold them in the same order.
  XmlDocument copy;
  copy.Root().AppendChild(XmlDocument::ImportNode(*rows, true));
  EXPECT_EQ(copy.Serialize(), expected);
  ASSERT_TRUE(document.SpoolChildren(*rows, 0));
  EXPECT_EQ(document.Serialize(), expected);
  XmlDocument parsed;
  ASSERT_TRUE(parsed.Parse(expected, {}, nullptr));
  EXPECT_EQ(parsed.Serialize(), expected);
}

// Children come and go at the front, in the middle and at the end, as the list grows from one to many and shrinks
// back; after each change the serialization and the sibling links agree with a plain list kept beside it.
TEST(XmlDocument, ChildrenKeepTheirOrderAsTheyComeAndGo) {
  XmlDocument document;
  XmlNode* parent = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"p"));
  std::vector<std::u16string> expected;
  const auto check = [&] {
    std::u16string text = expected.empty() ? u"<p/>" : u"<p>";
    for (const std::u16string& name : expected) text += u"<" + name + u"/>";
    if (!expected.empty()) text += u"</p>";
    EXPECT_EQ(document.SerializeNode(*parent), text);
    ASSERT_EQ(parent->Children().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const XmlNode& child = *parent->Children()[i];
      EXPECT_EQ(child.Name(), expected[i]);
      EXPECT_EQ(child.Parent(), parent);
      EXPECT_EQ(child.PreviousSibling(), i == 0 ? nullptr : parent->Children()[i - 1].get());
      EXPECT_EQ(child.NextSibling(), i + 1 == expected.size() ? nullptr : parent->Children()[i + 1].get());
    }
  };
  const auto element = [](std::u16string name) { return std::make_unique<XmlNode>(XmlNodeType::Element, name); };
  struct Step {
    const char16_t* insert;  // null: remove
    std::size_t at;          // where, counted in the list as it stands
  };
  const Step steps[] = {{u"a", 0},    {u"b", 0},    {u"c", 2}, {u"d", 1},    {u"e", 4},    {u"f", 0},    {nullptr, 0},
                        {nullptr, 4}, {nullptr, 1}, {u"g", 1}, {nullptr, 2}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}};
  for (const Step& step : steps) {
    if (step.insert != nullptr) {
      const XmlNode* reference = step.at < expected.size() ? parent->Children()[step.at].get() : nullptr;
      EXPECT_EQ(parent->InsertBefore(element(step.insert), reference)->Name(), step.insert);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(step.at), step.insert);
    } else {
      EXPECT_NE(parent->RemoveChild(parent->Children()[step.at].get()), nullptr);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(step.at));
    }
    check();
  }
  // A fragment's children go in the middle at once, and the fragment is left empty.
  for (const char16_t* name : {u"h", u"i", u"j"}) parent->AppendChild(element(name));
  std::unique_ptr<XmlNode> fragment = XmlDocument::CreateDocumentFragment();
  for (const char16_t* name : {u"x", u"y", u"z", u"w", u"v"}) fragment->AppendChild(element(name));
  parent->InsertBefore(std::move(fragment), parent->Children()[1].get());
  expected = {u"h", u"x", u"y", u"z", u"w", u"v", u"i", u"j"};
  check();
  EXPECT_EQ(parent->RemoveChild(document.DocumentElement()), nullptr);  // not a child of it
  parent->ClearChildren();
  expected.clear();
  check();
  parent->AppendChild(element(u"k"));
  expected = {u"k"};
  check();
}

// A node holds a name and a value whatever its kind, each set and read apart from the other.
TEST(XmlDocument, EveryKindOfNodeKeepsItsNameAndValue) {
  for (const XmlNodeType type :
       {XmlNodeType::Element, XmlNodeType::Attribute, XmlNodeType::Text, XmlNodeType::CData,
        XmlNodeType::ProcessingInstruction, XmlNodeType::Comment, XmlNodeType::DocumentType, XmlNodeType::Markup}) {
    SCOPED_TRACE(static_cast<int>(type));
    XmlNode node(type, u"a-name-longer-than-held-in-place", u"v");
    EXPECT_EQ(node.Name(), u"a-name-longer-than-held-in-place");
    EXPECT_EQ(node.Value(), u"v");
    node.SetValue(u"a value longer than held in place");
    node.SetName(u"n");
    EXPECT_EQ(node.Name(), u"n");
    EXPECT_EQ(node.TakeValue(), u"a value longer than held in place");
    EXPECT_EQ(node.Value(), u"");
    EXPECT_EQ(node.Name(), u"n");
    XmlNode bare(type);
    EXPECT_EQ(bare.Name(), u"");
    EXPECT_EQ(bare.TakeValue(), u"");
    bare.SetName(u"m");
    bare.MutableDetail().publicId = u"p";
    EXPECT_EQ(bare.Name(), u"m");
    EXPECT_EQ(bare.Value(), u"");
    EXPECT_EQ(bare.Detail().publicId, u"p");
  }
  // A processing instruction's target and data, and an attribute node's name and value, are written and copied.
  XmlDocument document;
  XmlNode* root = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"r"));
  root->AppendChild(std::make_unique<XmlNode>(XmlNodeType::ProcessingInstruction, u"go", u"now"));
  root->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Attribute, u"k", u"v"));
  EXPECT_EQ(document.Serialize(), u"<r k=\"v\"><?go now?></r>\n");
  EXPECT_EQ(document.SerializeNode(*XmlDocument::ImportNode(*root, true)), u"<r k=\"v\"><?go now?></r>");
}

TEST(XmlDocument, SavesBesideTheTarget) {
  const std::string path = ::testing::TempDir() + "rp-xml-save.xml";
  std::ofstream(path) << "old";
  XmlDocument document;
  document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"\u0416"));
  XmlWriteOptions latin;
  latin.encoding = u"ISO-8859-1";
  EXPECT_FALSE(document.SaveToFile(path, latin));
  std::ifstream kept(path);
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "old");
  EXPECT_TRUE(document.SaveToFile(path, {}));
  XmlDocument back;
  EXPECT_TRUE(back.ParseFile(path, {}, nullptr));
  EXPECT_EQ(back.DocumentElement()->Name(), u"\u0416");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace rp::runtime
