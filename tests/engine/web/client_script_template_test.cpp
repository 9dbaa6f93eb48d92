// The module's client script template: its sections as the renderers expand them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/instance.h"
#include "engine/resources/client_script_template.h"
#include "engine/web/template_args.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/template_expander.h"

namespace rp {
namespace {

class ClientScriptTemplate : public ::testing::Test {
 protected:
  ClientScriptTemplate() : genArgs_(instance_, false, false), arguments_(&genArgs_) {
    genArgs_.objectName = u"dw";
    genArgs_.inputForm = true;
    genArgs_.clientEvents = true;
  }
  // The section's expansion; "(missing)" when the template has none of that name.
  std::u16string Expand(std::u16string_view section) {
    std::u16string out;
    if (!expander_.ExpandSection(rp::ClientScriptTemplate(), section, out, arguments_)) return u"(missing)";
    return out;
  }

  RPInstance instance_;
  RPHTMLGenArgs genArgs_;
  RPHTMLTemplateArgs arguments_;
  runtime::TemplateExpander expander_;
};

TEST_F(ClientScriptTemplate, HoldsEverySectionOfTheCatalogue) {
  std::ifstream list(std::string(RECORDPANE_SOURCE_DIR) + "/src/engine/resources/template/sections.txt");
  int count = 0;
  for (std::string name; std::getline(list, name);) {
    if (name.empty() || name[0] == '#') continue;
    ++count;
    EXPECT_NE(Expand(std::u16string(name.begin(), name.end())), u"(missing)") << name;
  }
  EXPECT_EQ(count, 97);
}

TEST_F(ClientScriptTemplate, ExpandsArgumentsConditionsAndEscapes) {
  rpInitObjectInfo(arguments_, 3, 2, u"price", 0);
  // A one-line section keeps the blanks around its text.
  EXPECT_EQ(Expand(u"CellControlId"), u" ID=\"dw_3_2\" ");
  EXPECT_EQ(Expand(u"QueryModeOn"), u" dw.bIsQueryMode=true; ");
  // A nested control posts through its parent's form, into the members that the posting reads.
  arguments_.action = u"parent";
  const std::u16string nested = Expand(u"NestedFormFieldAssign");
  EXPECT_NE(nested.find(u"dw.contextField = HTRP_formField(dw.submitForm, \"parent_context\");"), std::u16string::npos);
  EXPECT_NE(nested.find(u"dw.actionField = "), std::u16string::npos);
  EXPECT_EQ(nested.find(u"Filed"), std::u16string::npos);
  // The script's own "$" and "#" come back as they were written.
  const std::u16string library = Expand(u"CommonClass");
  EXPECT_NE(library.find(u"replace(/^\\s*function\\s*/, \"\")"), std::u16string::npos);
  EXPECT_EQ(library.find(u"$$"), std::u16string::npos);
  const std::u16string dates = Expand(u"DatetimeManagement");
  EXPECT_NE(dates.find(u"var RPCAL_SundayColor = \"#ffcccc\";"), std::u16string::npos);
  // Without client events a click handler writes no call of the control.
  rpInitObjectInfo(arguments_, 0, 1, u"name", 0);
  EXPECT_NE(Expand(u"InputEvents").find(u"return dw.itemClicked(0,1,'name',"), std::u16string::npos);
  genArgs_.clientEvents = false;
  EXPECT_EQ(Expand(u"InputEvents").find(u"itemClicked"), std::u16string::npos);
  EXPECT_EQ(Expand(u"CommonClass").find(u"this.itemClicked = HTRP_itemClicked;"), std::u16string::npos);
}

}  // namespace
}  // namespace rp
