// The printing switches of the environment and the drawing mode of rotated text.
#include <gtest/gtest.h>

#include "runtime/settings/environment_switches.h"

namespace rp::runtime {
namespace {

TEST(EnvironmentSwitches, ValuesAsTheSwitchesReadThem) {
  struct Case {
    std::optional<std::string_view> value;
    int noPageBreak, pushCut, lineBreak;
  };
  // Leading digits count, so "12x" reads as 12, but ten digits are too many and read as no number.
  // "yes" matches in either case only as the whole text: "YES " with its trailing blank leaves
  // pushCut at 0.
  const std::vector<Case> cases = {
      {std::nullopt, 1, 0, 0}, {"", 1, 0, 0},    {"0", 1, 0, 0},    {"1", 0, 0, 1},  {"12x", 0, 0, 12},
      {"yes", 1, 1, 0},        {"YES", 1, 1, 0}, {"YES ", 1, 0, 0}, {"ye", 1, 0, 0}, {"123456789", 0, 0, 123456789},
      {"1234567890", 1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string shown(c.value.value_or("(absent)"));
    EXPECT_EQ(NoPageBreakForNestedReportFrom(c.value), c.noPageBreak) << shown;
    EXPECT_EQ(PushCutControlToNextPageFrom(c.value), c.pushCut) << shown;
    EXPECT_EQ(ForcePrintLineBreakSameFrom(c.value), c.lineBreak) << shown;
  }
}

// Both arguments matter: a second argument of 0x1 gives 1092 when the first is 0 and 2117 when it
// is 5.
TEST(EnvironmentSwitches, TextDrawModeByAlignmentAndSetting) {
  EXPECT_EQ(TextDrawMode(0, 0x3), 2312);
  EXPECT_EQ(TextDrawMode(0, 0x1), 1092);
  EXPECT_EQ(TextDrawMode(0, 0x0), 642);
  EXPECT_EQ(TextDrawMode(5, 0x2), 2121);
  EXPECT_EQ(TextDrawMode(5, 0x1), 2117);
  EXPECT_EQ(TextDrawMode(-1, 0x4), 2115);
}

}  // namespace
}  // namespace rp::runtime
