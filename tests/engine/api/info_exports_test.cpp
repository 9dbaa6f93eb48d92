#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/expr/function_templates.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box_control.h"
#include "recordpane/info.h"
#include "recordpane/recordpane.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

class InfoDoors : public EngineFixture {};

std::vector<std::string> Templates(int16_t range) {
  std::vector<RPChar*> list(RP_INFO_FUNCTION_COUNT, nullptr);
  int32_t count = 0;
  rpInfoFunctions(nullptr, 0, range, &count, list.data());
  EXPECT_EQ(count, RP_INFO_FUNCTION_COUNT);
  std::vector<std::string> texts;
  for (RPChar* text : list) {
    texts.push_back(A(reinterpret_cast<const char16_t*>(text)));
    rpStgFree(text);
  }
  return texts;
}

TEST_F(InfoDoors, FunctionTemplatesNameBuiltInFunctionsAndCarryTheRange) {
  for (const std::u16string_view functionTemplate : rpFunctionTemplateTable()) {
    EXPECT_NE(rpFunctionTemplateOpcode(functionTemplate), 175) << A(functionTemplate);
  }
  const std::vector<std::string> all = Templates(0);
  EXPECT_EQ(all.front(), "abs( x )");
  EXPECT_EQ(all.back(), "year( d )");
  EXPECT_EQ(all[6], "avg( #x for all )");
  EXPECT_EQ(Templates(-4)[6], "avg( #x for all )");
  EXPECT_EQ(Templates(-2)[6], "avg( #x for page )");
  EXPECT_EQ(Templates(-3)[13], "count( #x for crosstab )");
  EXPECT_EQ(Templates(3)[83], "percent( #x for group 3)");

  // Into a list box, at its end; with neither a list box nor a list nothing is stored.
  platform::RegisterControlClasses();
  const platform::Hwnd box =
      platform::CreateWindowEx(0, platform::kListBoxClassName, u"", platform::WS_CHILD, 0, 0, 100, 100, parent, 5);
  platform::SendMessage(box, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LParam>(u"first"));
  int32_t count = -1;
  rpInfoFunctions(nullptr, H(box), 0, &count, nullptr);
  EXPECT_EQ(count, 124);
  EXPECT_EQ(platform::SendMessage(box, platform::LB_GETCOUNT), 125);
  EXPECT_EQ(A(platform::ListBoxText(box, 1)), "abs( x )");
  count = -1;
  rpInfoFunctions(nullptr, 0, 0, &count, nullptr);
  EXPECT_EQ(count, -1);
}

TEST_F(InfoDoors, AFilterIsATrueFalseExpressionWithoutAggregates) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=decimal(2) name=Price dbname=\"price\")\n"
      " column=(type=char(10) name=Kind dbname=\"kind\"))\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  struct Case {
    const char16_t* text;
    int32_t verified;
    const char* error;
  };
  const Case cases[] = {
      {u"price > 1 and kind = 'a'", 1, ""},
      {u"sum(price for all) > 1", 0, "Expression cannot contain an aggregate function."},
      {u"price + 1", 0, "Expression does not evaluate to true/false."},
      {u"price >", 0, nullptr},  // the compiler's own text
  };
  for (const Case& c : cases) {
    RPChar error[300] = {0};
    EXPECT_EQ(rpInfoVerifyFilter(O(handle), reinterpret_cast<const RPChar*>(c.text), error, 300), c.verified)
        << A(c.text);
    const std::string reason = A(reinterpret_cast<const char16_t*>(error));
    if (c.error != nullptr) {
      EXPECT_EQ(reason, c.error) << A(c.text);
    } else {
      EXPECT_FALSE(reason.empty()) << A(c.text);
    }
  }
  EXPECT_EQ(rpInfoVerifyFilter(nullptr, reinterpret_cast<const RPChar*>(u"1 = 1"), nullptr, 0), -5);
}

}  // namespace
}  // namespace rp::testing
