// The mouse over the control without a button held: the mouse-move event, the tooltip window of the object
// under the pointer and its lifetime, and the themed hot tracking of objects and radio buttons.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/screen_renderer.h"
#include "platform/controls/tooltip_control.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp::testing {
namespace {

using platform::LParam;
using platform::WParam;

// A header of 30 pixels with a text (x 0..100) whose tooltip shows half a second; rows of 20 pixels with a column
// whose tooltip is enabled only in the first two rows (x 0..100), a column without tooltip (x 100..200) and three
// radio buttons side by side (x 200..500).
constexpr std::string_view kDefinition = R"rps(release 11.5;
recordpane(units=1)
header(height=30)
detail(height=20)
table(column=(type=char(20) name=a dbname="a") column=(type=long name=b dbname="b")
 column=(type=long name=c dbname="c" values="One~t1/Two~t2/Three~t3/"))
text(band=header x="0" y="4" width="100" height="20" text="Title" name=title tooltip.enabled="1"
 tooltip.tip="The title" tooltip.delay.visible="500")
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a tooltip.enabled="1~tif(getrow() < 3, 1, 0)"
 tooltip.tip="A value" tooltip.backcolor="255")
column(band=detail id=2 x="100" y="0" height="20" width="100" tabsequence=20 name=b)
column(band=detail id=3 x="200" y="0" height="20" width="300" tabsequence=30 name=c radiobuttons.columns=3)
)rps";

// Drives a shown control, 600 by 200 pixels with four rows, by sending it mouse moves, and reads
// the effects back. The rows reported by event 2311 gather in moves, the tooltip is found as the
// control's current child window, and the hot look sits in the renderer's theme painter. Header
// and rows share one coordinate space: row n covers y from 30 + 20 * (n - 1), so y 60 falls in row
// 2. A test that needs its own clock or settings puts them in place before Open, and TearDown
// takes them away again.
class MouseHover : public ShownControlFixture {
 protected:
  void TearDown() override {
    // The base fixture is torn down while the test's clock and settings still apply. Both reach
    // beyond this fixture, so they are put back afterwards, or the next test in the process would
    // inherit them.
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
    ::unsetenv(runtime::kSettingsFileVariable);
    // The variable has to be unset before this reload, or the test's own file would be named
    // again.
    runtime::ReloadSettings();
  }
  void VisualStyles() {
    // The order counts: the file must exist and the variable must name it before the settings are
    // reloaded.
    ASSERT_TRUE(runtime::WriteFileAtomically(path_, "[Record Pane]\nVisualStyles=yes\n"));
    ::setenv(runtime::kSettingsFileVariable, path_.c_str(), 1);
    runtime::ReloadSettings();
  }
  void Open() {
    OpenShown(kDefinition, 600, 200, 4);
    platform::UpdateWindow(control);
    // Set after the first paint, so events fired while the control opens do not reach moves. Codes
    // other than 2311 are dropped, and -99 stands for missing arguments because it cannot pass for
    // a row.
    onEvent = [this](unsigned code) {
      if (code != 2311) return;
      const std::intptr_t* args = rpGetNotifyArgs(H(control), nullptr);
      moves.push_back(args != nullptr ? args[2] : -99);
    };
  }
  void Move(int x, int y) { platform::SendMessage(control, platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y)); }
  // Asks anew on each call, so a test that wants to compare windows keeps the earlier handle in a
  // local.
  platform::Hwnd Tooltip() const { return instance->control->CurrentChild(); }
  // Searches the first header band and then the detail band only. The band keeps ownership of the
  // object, and an unknown name gives nullptr.
  RPObjectRecord* Object(std::u16string_view name) const {
    for (RPBandRecord* band : {instance->headers.front().get(), instance->detail.get()}) {
      for (const auto& object : band->objects) {
        if (object->name == name) return object.get();
      }
    }
    return nullptr;
  }
  RPCtrlDrawService* Theme() const { return rpRenderer(*instance)->ThemePainter(); }

  // Must stay declared ahead of path_, whose initializer reads the directory's path.
  std::optional<runtime::TempDirectory> dir_ = runtime::TempDirectory::Create();
  std::string path_ = dir_->Path() + "/settings.ini";
  std::vector<std::intptr_t> moves;
};

TEST_F(MouseHover, ATooltipWindowBelongsToTheObjectAndRowLastEnteredWithAnEnabledTooltip) {
  Open();
  // Asks the tooltip that is current at the time of the call, so the same lambda serves both the
  // column's and the header text's window.
  const auto autoPop = [this] {
    return platform::SendMessage(Tooltip(), platform::TTM_GETDELAYTIME, platform::TTDT_AUTOPOP, 0);
  };
  Move(50, 40);  // column a, row 1
  const platform::Hwnd first = Tooltip();
  ASSERT_TRUE(platform::IsWindow(first));
  EXPECT_EQ(autoPop(), 32000) << "shown for 32 seconds without a visible delay";
  // The colour comes from tooltip.backcolor="255" of column a.
  EXPECT_EQ(platform::SendMessage(first, platform::TTM_GETTIPBKCOLOR, 0, 0), 255);
  EXPECT_EQ(platform::SendMessage(first, platform::TTM_GETTOOLCOUNT, 0, 0), 1);
  Move(60, 45);
  EXPECT_EQ(Tooltip(), first) << "the same object in the same row keeps its window";

  // Same column, but y 60 gives (60 - 30) / 20 = 1, the second row. Object and row together make
  // the owner, so the first window is destroyed and not reused.
  Move(50, 60);  // row 2: another owner
  const platform::Hwnd second = Tooltip();
  EXPECT_NE(second, first);
  EXPECT_FALSE(platform::IsWindow(first));
  Move(150, 60);  // column b has no tooltip
  // The enabling expression getrow() < 3 gives 0 in row 3. The check below covers both moves, as
  // neither may replace or close the window of row 2.
  Move(50, 80);   // row 3: column a's tooltip is disabled there
  EXPECT_EQ(Tooltip(), second) << "a disabled tooltip leaves the previous window in place";

  Move(50, 10);  // the header's text
  EXPECT_NE(Tooltip(), second);
  // This text sets tooltip.delay.visible="500", which replaces the 32000 seen for column a.
  EXPECT_EQ(autoPop(), 500);

  const platform::Hwnd last = Tooltip();
  instance->control->DestroyChild();
  EXPECT_FALSE(platform::IsWindow(last));
  Move(50, 40);
  ASSERT_TRUE(platform::IsWindow(Tooltip()));
  // The handle is taken before the control is destroyed, as Tooltip() goes through the instance's
  // control.
  const platform::Hwnd shown = Tooltip();
  platform::DestroyWindow(control);
  EXPECT_FALSE(platform::IsWindow(shown)) << "the tooltip goes with the control";
}

TEST_F(MouseHover, AChangedTooltipIsShownAnewOnTheNextMove) {
  Open();
  Move(50, 10);  // the header's text
  const platform::Hwnd before = Tooltip();
  ASSERT_TRUE(platform::IsWindow(before));
  // An empty result means that the request was accepted. The text really changes here, from "The
  // title" to "The same".
  ASSERT_FALSE(instance->presentation->ModifyRequest(u"title.tooltip.tip='The same'").has_value());
  EXPECT_FALSE(platform::IsWindow(before)) << "the window of the old text goes";
  // The pointer stays on the same text. The change must therefore also forget the owner, or this
  // move would count as no change of object and show nothing.
  Move(52, 11);
  const platform::Hwnd after = Tooltip();
  ASSERT_TRUE(platform::IsWindow(after)) << "the same object shows its tooltip again";
  ASSERT_FALSE(instance->presentation->ModifyRequest(u"title.tooltip.tip='The same'").has_value());
  EXPECT_EQ(Tooltip(), after) << "the same text again is no change";
  ASSERT_FALSE(instance->presentation->ModifyRequest(u"a.tooltip.tip='Other'").has_value());
  EXPECT_EQ(Tooltip(), after) << "another object's change leaves it";
}

TEST_F(MouseHover, TheTooltipShowsAfterItsDelayAndHidesOnAPress) {
  auto clock = std::make_shared<platform::ManualClock>();
  // Installed before Open, so that the control and its tooltip run on this clock from the start.
  // The test keeps its own share to advance it.
  platform::SetClock(clock);
  Open();
  Move(50, 40);
  Move(55, 40);  // the control hands its moves on to the tooltip
  ASSERT_TRUE(platform::IsWindow(Tooltip()));
  // The window exists from the first move on, and only its display waits for the delay.
  EXPECT_FALSE(platform::IsWindowVisible(Tooltip()));
  clock->Advance(10);
  // Advancing the clock does not deliver anything by itself; pumping the queue lets the tooltip
  // act on the time that has passed.
  platform::PumpMessages();
  EXPECT_TRUE(platform::IsWindowVisible(Tooltip()));
  platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(55, 40));
  platform::SendMessage(control, platform::WM_LBUTTONUP, 0, platform::MakeLParam(55, 40));
  EXPECT_FALSE(platform::IsWindowVisible(Tooltip()));
}

TEST_F(MouseHover, EveryMoveReportsTheRowUnderThePointer) {
  Open();
  Move(50, 40);
  Move(150, 60);
  Move(50, 10);
  Move(50, 190);
  // Rows count from 1 in the event. Both the header (y 10) and the space below the last row give
  // 0: four rows end at 30 + 4 * 20 = 110, and 190 lies beyond.
  EXPECT_EQ(moves, (std::vector<std::intptr_t>{1, 2, 0, 0}));
}

TEST_F(MouseHover, TheThemedLookTracksTheObjectAndTheRadioButtonUnderThePointer) {
  VisualStyles();
  Open();
  ASSERT_NE(Theme(), nullptr);
  const struct {
    int x, y;
    std::u16string_view object;  // empty: none is hot
    // Counts from 0, unlike the row in the mouse-move event.
    std::int32_t row;
    // The index of the radio button, or -1 over anything else. Column c is 300 pixels wide with
    // three buttons, so x 310 gives (310 - 200) / 100 = 1.
    std::int16_t item;
  } cases[] = {
      {50, 40, u"a", 0, -1},  {150, 60, u"b", 1, -1}, {210, 40, u"c", 0, 0}, {310, 40, u"c", 0, 1},
      {490, 45, u"c", 0, 2},  {300, 60, u"c", 1, 1},  {50, 10, u"", -1, -1},  // texts take no part
      {150, 80, u"b", 2, -1},
  };
  for (const auto& c : cases) {
    Move(c.x, c.y);
    RPCtrlDrawService* theme = Theme();
    EXPECT_EQ(theme->hotColumn, c.object.empty() ? nullptr : Object(c.object)) << c.x << "," << c.y;
    // With no hot object the row is not compared, so the -1 given for the header text is only a
    // filler.
    if (!c.object.empty()) {
      EXPECT_EQ(theme->hotRow, c.row) << c.x << "," << c.y;
    }
    EXPECT_EQ(theme->hotItem, c.item) << c.x << "," << c.y;
  }
  // A move that comes from the in-place editor leaves the hot look where it was.
  Move(150, 40);
  // The point 50,60 lies on column a in row 2, so handling it like a move over the control would
  // make a hot instead of b.
  instance->control->OnEditorMouseMove(50, 60);
  EXPECT_EQ(Theme()->hotColumn, Object(u"b"));
}

}  // namespace
}  // namespace rp::testing
