// The compile error box of rpCompileExprReport: who sees it and under which title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "platform/window/message_box.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

TEST(CompileReport, ShowsTheErrorUnlessTheInstanceIsQuietOrAChildThatIsNotForced) {
  struct Case {
    const char* what;
    bool quiet;
    bool dropDownChild;
    bool force;
    const char* title;
    const char* shownTitle;  // null: no box
  };
  // The quiet case also sets force, which shows that force does not overrule NoMessageBoxes; it
  // does overrule the drop-down child style. An empty message title falls back to the default
  // caption.
  const Case cases[] = {
      {"plain", false, false, false, "", "Recordpane"},
      {"own title", false, false, false, "Orders", "Orders"},
      {"quiet", true, false, true, "", nullptr},
      {"drop-down child", false, true, false, "", nullptr},
      {"drop-down child, forced", false, true, true, "", "Recordpane"},
  };
  for (const Case& c : cases) {
    // Every case compiles its own instance, so flags set for one case cannot leak into the next.
    auto compiled = testing::Compile("release 9;\ntable(column=(type=long name=a dbname=\"t.a\"))\n");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    instance.state2.Set(State2::NoMessageBoxes, c.quiet);
    instance.style.Set(InstanceStyle::DropDownChild, c.dropDownChild);
    instance.messageTitle = U(c.title);
    std::vector<std::pair<std::string, std::string>> shown;
    // The sink takes the place of a real box and answers OK. It captures locals of this loop pass
    // by reference, so it has to be removed before they go out of scope.
    platform::SetMessageSink([&](const platform::MessageBoxRequest& box) {
      EXPECT_EQ(box.type, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION) << c.what;
      shown.emplace_back(A(box.caption), A(box.text));
      return platform::IDOK;
    });
    RPExprError error;
    // The text lacks its right operand, so it fails in each case; the error must be filled in even
    // when no box is shown.
    const AttrRef holder = rpCompileExprReport(instance, u"a +", op::kAnyKind, c.force, &error);
    platform::SetMessageSink(nullptr);
    EXPECT_EQ(holder, nullptr) << c.what;
    ASSERT_TRUE(error.IsSet()) << c.what;
    if (c.shownTitle == nullptr) {
      EXPECT_TRUE(shown.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].first, c.shownTitle) << c.what;
    EXPECT_EQ(shown[0].second, A(error.text)) << c.what;
  }
}

}  // namespace
}  // namespace rp
