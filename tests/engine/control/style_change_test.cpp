// A style change through the control's window: the window shows scroll bars only where the new style asks for
// them and the rows need them, so the client area keeps its size when no bar is wanted.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Three rows need 3 * 20 = 60 pixels and fit a window 90 high, while twelve need 240 and do not.
// The single column ends at x = 200, inside the width of 260, so no case has anything to scroll
// sideways.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(20) name=a dbname="a"))
column(band=detail id=1 x="0" y="0" height="20" width="200" name=a)
)";

class StyleChange : public ShownControlFixture {};

TEST_F(StyleChange, TheWindowShowsScrollBarsOnlyWhereTheStyleAndTheRowsAskForThem) {
  const int barWidth = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  const struct {
    const char* what;
    std::int32_t rows;
    std::uint32_t bars;
    bool vertical;
  } cases[] = {
      {"the control's own style, no bars", 3, 0, false},
      {"the same again", 3, 0, false},
      {"a vertical bar asked for, rows that fit", 3, platform::WS_VSCROLL, false},
      {"a vertical bar asked for, more rows than fit", 12, platform::WS_VSCROLL, true},
      {"bars left out again, more rows than fit", 12, 0, false},
      {"a horizontal bar asked for, a report as wide as the window", 12, platform::WS_HSCROLL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenShown(kDefinition, 260, 90, c.rows);
    for (std::int32_t row = 1; row <= c.rows; ++row) {
      // The digit is the row number modulo 10, so row 12 reads "Zeile 2". That keeps the text at
      // 18 characters, within the char(20) column.
      const std::u16string text =
          u"Zeile " + std::u16string(1, static_cast<char16_t>(u'0' + row % 10)) + u" Grüße & co";
      ASSERT_EQ(rpSetItemString(H(control), row, 1, reinterpret_cast<const RPChar*>(text.c_str())), 0);
    }
    // OpenShown makes a new control for each case, and its client area has to start at the full
    // 260 by 90. Otherwise a bar present from the start would pass for an effect of the style
    // change.
    const platform::Rect before = platform::GetClientRect(control);
    ASSERT_EQ(before.Width(), 260);
    ASSERT_EQ(before.Height(), 90);
    // Both scroll bits are cleared and the other style bits kept, so c.bars alone decides which
    // bars are asked for.
    const std::uint32_t own = instance->style.Bits() & ~(platform::WS_VSCROLL | platform::WS_HSCROLL);
    ASSERT_EQ(rpStyleChange(H(control), own | c.bars), 0);
    const platform::Rect after = platform::GetClientRect(control);
    EXPECT_EQ(after.Width(), c.vertical ? 260 - barWidth : 260);
    EXPECT_EQ(after.Height(), 90);
    // The height that the instance keeps for its layout must agree with the window's real client
    // area.
    EXPECT_EQ(instance->view.clientHeight, 90);
    // Pictures are written only on request. The pointer difference gives the index of the case, so
    // the files run from style_change_0.png to style_change_5.png.
    if (std::getenv("RP_KEEP_PICTURES") != nullptr) {
      const std::string path = std::string("./style_change_") + std::to_string(&c - cases) + ".png";
      EXPECT_EQ(rpPaintToPng(H(control), path.c_str()), 1);
    }
  }
}

}  // namespace
}  // namespace rp::testing
