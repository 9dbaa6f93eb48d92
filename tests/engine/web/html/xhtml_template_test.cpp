// The page template: reading it, finding an object's element, its inline style, and merging it into generated
// elements.

#include "engine/web/html/xhtml_template.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/instance.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/html/xhtml10_writer.h"

namespace rp {
namespace {

using runtime::XmlDocument;
using runtime::XmlNode;
using testing::Utf8;

class XhtmlTemplate : public ::testing::Test {
 protected:
  // A parser over `text`, which must read.
  RPXHTMLTemplateParser& Read(std::u16string_view text) {
    parser_ = std::make_unique<RPXHTMLTemplateParser>(instance_);
    EXPECT_EQ(parser_->Parse(text), kXhtmlOk) << Utf8(parser_->ErrorText());
    return *parser_;
  }
  // A generated fragment as a document of its own.
  XmlNode& Generated(std::u16string_view text) {
    runtime::XmlParseError error;
    EXPECT_TRUE(page_.Parse(text, {}, &error)) << Utf8(error.reason);
    return *page_.DocumentElement();
  }
  std::string Page() const { return Utf8(page_.SerializeNode(*page_.DocumentElement())); }

  RPInstance instance_;
  std::unique_ptr<RPXHTMLTemplateParser> parser_;
  XmlDocument page_;
};

TEST_F(XhtmlTemplate, TheRootNamesTheObjectBeforeItsFormSuffix) {
  struct Case {
    const char16_t* root;
    std::optional<std::u16string> name;
  };
  const Case cases[] = {
      {u"<form name=\"orders_dataForm\"/>", u"orders"}, {u"<form name=\"a_dataForm_dataForm\"/>", u"a"},
      {u"<form name=\"_dataForm\"/>", std::nullopt},  // nothing before the suffix
      {u"<div name=\"orders\"/>", std::nullopt},        {u"<div/>", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.root).GetObjectName(), c.name) << Utf8(c.root);
  }
}

TEST_F(XhtmlTemplate, ABadTemplateIsRefusedWithItsReason) {
  RPXHTMLTemplateParser parser(instance_);
  EXPECT_EQ(parser.Parse(u"<form><input name=\"a\"></form>"), kXhtmlFail);
  EXPECT_NE(Utf8(parser.ErrorText()).find("not well-formed"), std::string::npos) << Utf8(parser.ErrorText());
  EXPECT_NE(Utf8(instance_.messageText).find("line 1"), std::string::npos) << Utf8(instance_.messageText);
  EXPECT_EQ(parser.Parse(u""), kXhtmlFail);
  EXPECT_EQ(parser.Parse(static_cast<const RPXHTMLExportTemplate*>(nullptr)), kXhtmlInvalidArg);
  // Nesting beyond what a page holds, and a text beyond the limit, are refused without reading them through.
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"<b>";
  for (int i = 0; i < 100000; ++i) deep += u"</b>";
  EXPECT_EQ(parser.Parse(deep), kXhtmlFail);
  EXPECT_EQ(parser.Parse(std::u16string(RPXHTMLTemplateParser::kMaxTemplateLength + 1, u' ')), kXhtmlFail);
  // A good template after a bad one reads.
  EXPECT_EQ(parser.Parse(u"<form name=\"x_dataForm\"/>"), kXhtmlOk);
  EXPECT_TRUE(parser.ErrorText().empty());
}

TEST_F(XhtmlTemplate, AnObjectsElementIsTheFirstInDocumentOrderThatBearsItsName) {
  RPXHTMLTemplateParser& parser = Read(
      u"<div><p><i class=\"amount\" title=\"by class\"/></p><b id=\"amount\" title=\"by id\"/>"
      u"<img src=\"amount\" title=\"by src\"/><u id=\"other\" class=\"amount\" title=\"class behind an id\"/>"
      u"<s name=\"amount\" title=\"by name\"/><em name=\"total\" class=\"c\"/><em name=\"bare\"/></div>");
  parser.SetKey(u"amount", false, 0);
  struct Case {
    TemplateMatch match;
    const char* title;
  };
  for (const Case& c : {Case{TemplateMatch::Any, "by class"}, Case{TemplateMatch::ByName, "by name"},
                        Case{TemplateMatch::BySrc, "by src"}, Case{TemplateMatch::ByIdOrClass, "by class"}}) {
    const XmlNode* found = nullptr;
    ASSERT_EQ(parser.FindElement(found, c.match), kXhtmlOk);
    ASSERT_NE(found, nullptr) << c.title;
    EXPECT_EQ(Utf8(found->Attribute(u"title")->Value()), c.title);
  }
  // Placed: an element with an id, or with a name and a class; found by class or name alone, it only styles.
  struct Placed {
    const char16_t* key;
    bool placed;
  };
  for (const Placed& c : {Placed{u"other", true}, Placed{u"total", true}, Placed{u"bare", false},
                          Placed{u"amount", false}, Placed{u"missing", false}, Placed{u"", false}}) {
    parser.SetKey(c.key, false, 0);
    EXPECT_EQ(parser.PlacesKey(), c.placed) << Utf8(c.key);
  }
  const XmlNode* found = nullptr;
  EXPECT_EQ(parser.FindElement(found, TemplateMatch::Any), kXhtmlInvalidArg);
}

TEST_F(XhtmlTemplate, TheInlineStyleBecomesPropertiesForTheFirstRowOfTheDetail) {
  RPXHTMLTemplateParser& parser = Read(
      u"<div><i name=\"a\" style=\"color:red;;width: 10px;color:blue\"/>"
      u"<i name=\"b\" style=\"foo\"/><i name=\"c\" style=\"border:;x:1\"/></div>");
  parser.SetKey(u"a", true, 0);
  ASSERT_EQ(parser.ReadStyleProperties(), kXhtmlOk);
  ASSERT_TRUE(parser.HasPropertyMap());
  // A property named twice keeps its place and its later value; blanks stay.
  EXPECT_EQ(parser.TakeProperty(u"width"), u" 10px");
  EXPECT_EQ(parser.TakeProperty(u"width"), std::nullopt);
  EXPECT_EQ(parser.TakeRemainingProperties(),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"color", u"blue"}}));
  EXPECT_FALSE(parser.HasPropertyMap());
  // A later row of the detail shares the first row's rule: nothing, unless each row has a rule of its own.
  parser.SetKey(u"a", true, 2);
  parser.ReadStyleProperties();
  EXPECT_FALSE(parser.HasPropertyMap());
  parser.ReadStyleProperties(true);
  EXPECT_TRUE(parser.HasPropertyMap());
  parser.SetKey(u"b", false, 0);
  parser.ReadStyleProperties();
  EXPECT_FALSE(parser.HasPropertyMap());
  parser.SetKey(u"c", false, 0);
  parser.ReadStyleProperties();
  EXPECT_EQ(parser.TakeProperty(u"border"), u"");  // named without a value: the declaration goes
  EXPECT_EQ(parser.TakeProperty(u"x"), u"1");
  EXPECT_FALSE(parser.HasPropertyMap());
  parser.SetKey(u"", false, 0);
  EXPECT_EQ(parser.ReadStyleProperties(), kXhtmlInvalidArg);
}

TEST_F(XhtmlTemplate, TheMergeSetsTheTemplatesAttributesAndTakesAwayItsEmptyOnes) {
  RPXHTMLTemplateParser& parser = Read(
      u"<div><input name=\"qty\" id=\"q\" style=\"x:1\" src=\"s\" class=\"wide\" title=\"Quantity\" "
      u"value=\"99\" onfocus=\"\" maxlength=\"4\"/>"
      u"<span class=\"note\" lang=\"de\"/><span class=\"bare\" name=\"\" id=\"\"/></div>");
  XmlNode& generated =
      Generated(u"<div><input type=\"text\" name=\"p_qty_0\" value=\"5\" class=\"p-1\" onfocus=\"go()\"/></div>");
  parser.SetKey(u"qty", true, 0);
  ASSERT_EQ(parser.MergeTree(&generated), kXhtmlOk);
  // Its identity and style stay the page's; a value is the row's.
  EXPECT_EQ(Page(),
            "<div><input type=\"text\" name=\"p_qty_0\" value=\"5\" class=\"wide\" title=\"Quantity\" "
            "maxlength=\"4\"/></div>");

  // Found by its class without an id or a name: the class is the template's key, not copied.
  XmlNode& span = Generated(u"<span class=\"note\"/>");
  parser.SetKey(u"note", false, 0);
  ASSERT_EQ(parser.MergeTree(&span), kXhtmlOk);
  EXPECT_EQ(Page(), "<span class=\"note\" lang=\"de\"/>");
  // Nothing left of the copy: no merge.
  std::unique_ptr<XmlNode> copy;
  parser.SetKey(u"bare", false, 0);
  ASSERT_EQ(parser.CopyTemplateElement(copy, TemplateMatch::ByIdOrClass), kXhtmlOk);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(XhtmlTemplate, AnAnchorLengthensTheKeyUntilTheNextObject) {
  RPXHTMLTemplateParser& parser =
      Read(u"<div><a name=\"pic_a\" target=\"_top\"/><a name=\"pic_a_a\" title=\"inner\"/><img src=\"pic\"/></div>");
  XmlNode& generated = Generated(u"<div><a name=\"x\"><a name=\"y\"/></a></div>");
  parser.SetKey(u"pic", false, 0);
  ASSERT_EQ(parser.MergeTree(&generated), kXhtmlOk);
  EXPECT_EQ(Utf8(parser.Key()), "pic_a_a");
  EXPECT_EQ(Page(), "<div><a name=\"x\" target=\"_top\"><a name=\"y\" title=\"inner\"/></a></div>");
  parser.SetKey(u"pic", false, 0);
  EXPECT_EQ(Utf8(parser.Key()), "pic");
}

TEST_F(XhtmlTemplate, ACheckBoxShownAsRadioButtonsTakesTheTemplatesGroup) {
  RPXHTMLTemplateParser& parser = Read(
      u"<form><span class=\"active\"><input type=\"radio\" name=\"active\" value=\"Y\"/>Yes"
      u"<input type=\"radio\" name=\"active\" value=\"N\"/>No</span></form>");
  struct Case {
    const char* value;  // the row's value, which the generated box holds
    const char* page;
  };
  const Case cases[] = {
      {"Y",
       "<div class=\"p_active_0\"><input type=\"radio\" name=\"p_active_0\" value=\"Y\" checked=\"checked\" "
       "onclick=\"pick()\"/>Yes<input type=\"radio\" name=\"p_active_0\" value=\"N\" onclick=\"pick()\"/>No</div>"},
      {"N",
       "<div class=\"p_active_0\"><input type=\"radio\" name=\"p_active_0\" value=\"Y\" onclick=\"pick()\"/>Yes"
       "<input type=\"radio\" name=\"p_active_0\" value=\"N\" checked=\"checked\" onclick=\"pick()\"/>No</div>"},
  };
  for (const Case& c : cases) {
    XmlNode& container = Generated(runtime::Utf8ToUtf16(
        std::string("<div class=\"p_active_0\"><input type=\"checkbox\" name=\"p_active_0\" value=\"") + c.value +
        "\"" + (std::string(c.value) == "Y" ? " checked=\"checked\"" : "") +
        " class=\"p-box\" onclick=\"pick()\"/><div>Active</div></div>"));
    parser.SetKey(u"active", true, 0);
    // The container has no name: the walk reaches the box, whose conversion ends it.
    ASSERT_EQ(parser.MergeTree(&container), kXhtmlOk);
    EXPECT_EQ(Page(), c.page);
  }
}

TEST_F(XhtmlTemplate, ARadioGroupShownAsACheckBoxKeepsTheCheckedValue) {
  RPXHTMLTemplateParser& parser = Read(u"<form><input type=\"checkbox\" name=\"size\" value=\"L\"/>Large</form>");
  XmlNode& container = Generated(
      u"<div class=\"p_size_0\"><input type=\"radio\" name=\"p_size_0\" value=\"S\"/>Small"
      u"<input type=\"radio\" name=\"p_size_0\" value=\"M\" checked=\"checked\"/>Medium</div>");
  parser.SetKey(u"size", true, 0);
  ASSERT_EQ(parser.MergeTree(&container), kXhtmlOk);
  // The other buttons go; the checked one's value is the box's. The labels differ: the check turns round.
  EXPECT_EQ(
      Page(),
      "<div class=\"p_size_0\"><input type=\"checkbox\" name=\"p_size_0\" value=\"M\" checked=\"checked\"/></div>");
}

TEST_F(XhtmlTemplate, AListShownAsATextBoxHoldsTheSelectedValue) {
  RPXHTMLTemplateParser& parser = Read(u"<form><input type=\"text\" name=\"tier\" size=\"6\"/></form>");
  XmlNode& band = Generated(
      u"<div><select name=\"p_tier_0\" onchange=\"c()\"><option value=\"1\">Gold</option>"
      u"<option value=\"2\" selected=\"selected\">Silver</option></select><i name=\"tier\"/></div>");
  parser.SetKey(u"tier", true, 0);
  // The list is replaced; the walk of its level ends there, so the element after it is not merged.
  ASSERT_EQ(parser.MergeTree(&band), kXhtmlOk);
  EXPECT_EQ(Page(),
            "<div><input type=\"text\" size=\"6\" name=\"p_tier_0\" onchange=\"c()\" value=\"2\"/><i name=\"tier\"/>"
            "</div>");
  // The text box it became is of the template's kind: merged again, nothing changes.
  ASSERT_EQ(parser.MergeTree(page_.DocumentElement()->FirstChild()), kXhtmlOk);
  EXPECT_EQ(Page(),
            "<div><input type=\"text\" size=\"6\" name=\"p_tier_0\" onchange=\"c()\" value=\"2\"/><i name=\"tier\"/>"
            "</div>");
}

}  // namespace
}  // namespace rp
