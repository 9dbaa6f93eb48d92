/*
 * Checks how attribute sources are split into template entries, and how template references and
 * settings lists are looked up. A source may hold a constant, a tab and an expression; the entries
 * cut it at the first tab. A reference with an expression part is valid without a matching
 * template. The export and import chains hold settings lists that are found by their kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/template_lists.h"
#include "engine/expr/expr_node.h"

namespace rp {
namespace {

AttrRef Value(std::u16string source) {
  auto value = std::make_shared<RPAttrValue>(std::int16_t{37});
  value->source = std::move(source);
  return value;
}

TEST(TemplateLists, LeadingIntegerReadsAsTheWideTextConversion) {
  // Blanks and a sign may lead, the number ends at the first other character, and values beyond 32
  // bits are held at the limits: 99999999999 gives 2147483647.
  const std::pair<std::u16string_view, std::int32_t> cases[] = {
      {u"12", 12},
      {u"  -7x", -7},
      {u"+3", 3},
      {u"abc", 0},
      {u"", 0},
      {u"99999999999", 2147483647},
      {u"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(rpLeadingInteger(text), number);
  }
}

TEST(TemplateLists, NumberedEntriesSplitAtTheFirstTab) {
  RPNumberedEntry headGroups{1};
  headGroups.Set(Value(u"0\tif(a > 1, 1, 0)"));
  EXPECT_EQ(headGroups.number, 0);
  EXPECT_EQ(*headGroups.text, u"if(a > 1, 1, 0)");
  headGroups.Set(Value(u"12"));
  EXPECT_EQ(headGroups.number, 12);
  EXPECT_FALSE(headGroups.text);
  headGroups.Set(nullptr);  // no value: the entry's own default
  EXPECT_EQ(headGroups.number, 1);
  RPNumberedEntry whitespace{0};
  whitespace.Set(Value(u""));
  EXPECT_EQ(whitespace.number, 0);

  RPTemplateEntry entry;
  entry.Set(Value(u"orders\tname_expr"));
  EXPECT_EQ(*entry.name, u"orders");
  EXPECT_EQ(*entry.expression, u"name_expr");
  entry.Set(Value(u"orders"));
  EXPECT_FALSE(entry.expression);
  entry.Set(nullptr);
  EXPECT_FALSE(entry.name);
}

TEST(TemplateLists, TemplateReferencesAreValidWhenATemplateBearsTheName) {
  RPXMLExportList list;
  EXPECT_TRUE(list.IsValidTemplateReference(nullptr));
  // The temporary value lives until the end of the full expression, so the raw pointer stays valid
  // during the call.
  EXPECT_TRUE(list.IsValidTemplateReference(Value(u"").get()));
  EXPECT_FALSE(list.IsValidTemplateReference(Value(u"orders").get()));  // no templates at all
  // No template is called x, but the expression after the tab makes a match unnecessary.
  EXPECT_TRUE(list.IsValidTemplateReference(Value(u"x\tname").get()));
  list.templates.push_back({.name = u"orders"});
  // The search for "order" below runs past this entry, whose name is null.
  list.templates.push_back({.comment = u"unnamed"});
  EXPECT_TRUE(list.IsValidTemplateReference(Value(u"orders").get()));
  EXPECT_FALSE(list.IsValidTemplateReference(Value(u"order").get()));
  EXPECT_EQ(list.FindByName(u"orders"), &list.templates[0]);
  EXPECT_TRUE(RPPDFSettings{}.IsValidTemplateReference(Value(u"anything").get()));
}

TEST(TemplateLists, ChainsAreFoundByKind) {
  auto chain = rpCreateExportDataList();
  ASSERT_EQ(chain->Lists().size(), 3U);
  EXPECT_NE(chain->FindAs<RPXMLExportList>(TemplateListKind::XMLExport), nullptr);
  EXPECT_NE(chain->FindAs<RPPDFSettings>(TemplateListKind::PDF), nullptr);
  EXPECT_NE(chain->FindAs<RPXHTMLExportList>(TemplateListKind::XHTMLExport), nullptr);
  // A kind that no list in the chain bears gives null.
  EXPECT_EQ(chain->Find(static_cast<TemplateListKind>(3)), nullptr);
  RPExportDataChain partial;
  RPPDFSettings& pdf = partial.Ensure<RPPDFSettings>(TemplateListKind::PDF);
  EXPECT_EQ(&partial.Ensure<RPPDFSettings>(TemplateListKind::PDF), &pdf);  // made once
  EXPECT_EQ(rpCreateImportDataList()->Kind(), TemplateListKind::XMLExport);
}

}  // namespace
}  // namespace rp
