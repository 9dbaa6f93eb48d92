// Where the editor of a cell goes: the cell of the column object in window coordinates, cut by the pane of a split
// control.

#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/control/edit_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Three columns: a 10..90, b 150..270, c 250..380 (window x of the first pane, nothing scrolled).
constexpr std::string_view kDefinition =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\ntable(column=(type=long name=a dbname=\"a\") "
    "column=(type=long name=b dbname=\"b\") column=(type=long name=c dbname=\"c\"))\n"
    "column(band=detail id=1 x=\"10\" y=\"2\" height=\"20\" width=\"80\" tabsequence=10 name=a)\n"
    "column(band=detail id=2 x=\"150\" y=\"2\" height=\"20\" width=\"120\" tabsequence=20 name=b)\n"
    "column(band=detail id=3 x=\"250\" y=\"2\" height=\"20\" width=\"130\" tabsequence=30 name=c)\n"
    "data(1, 2, 3)\n";

class EditCellRect : public EngineFixture {};

TEST_F(EditCellRect, ASplitControlCutsTheCellAtItsPane) {
  const std::u16string text(kDefinition.begin(), kDefinition.end());
  RPChar error[256] = {0};
  ::RPObject object = rpCompile(reinterpret_cast<const RPChar*>(text.c_str()), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd window =
      rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 400, 300, H(parent), 7, nullptr, object);
  ASSERT_NE(window, 0u);
  RPInstance& instance = *ResolveInstance(handles.back());
  platform::UpdateWindow(platform::Hwnd::FromParam(window));
  const int paneLeft = 200 + platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
  // The second pane shows the layout from its split box on, scrolled by its own position.
  const struct {
    int split;
    bool secondPane;
    int scrolled;  // the second pane's horizontal position
    std::int16_t tab;
    bool editable;
    int left, right;
  } cases[] = {
      {0, false, 0, 2, true, 250, 380},
      {200, false, 0, 0, true, 10, 90},
      {200, false, 0, 1, true, 150, 200},  // the first pane ends at the split
      {200, false, 0, 2, false, 0, 0},     // wholly behind the split
      {200, true, 0, 0, true, paneLeft + 10, paneLeft + 90},
      {200, true, 0, 1, true, paneLeft + 150, 400},       // the window's edge ends the second pane
      {200, true, 60, 0, true, paneLeft, paneLeft + 30},  // a cell scrolled under the split box starts past it
      {200, true, 0, 2, false, 0, 0},
  };
  for (const auto& c : cases) {
    instance.view.splitX = static_cast<std::int16_t>(c.split);
    instance.state.Set(State::SecondPane, c.secondPane);
    instance.view.hScrollPos2 = c.scrolled;
    platform::Rect rect;
    EXPECT_EQ(rpGetEditCellRect(instance, rect, 0, c.tab, false), c.editable) << c.split << "/" << c.tab;
    if (c.editable) {
      EXPECT_EQ(rect.left, c.left) << c.split << "/" << c.secondPane << "/" << c.tab;
      EXPECT_EQ(rect.right, c.right) << c.split << "/" << c.secondPane << "/" << c.tab;
      EXPECT_EQ(rect.Height(), 20);
    }
  }
}

}  // namespace
}  // namespace rp::testing
