#include "platform/controls/scroll_bar_control.h"

#include "control_test_fixture.h"
#include "platform/window/window_scroll_bars.h"

namespace rp::platform::testing {
namespace {

class ScrollBarControl : public ControlTest {};

TEST_F(ScrollBarControl, RangesThroughScrollInfoAndRequestsWhilePressed) {
  const Hwnd bar = MakeControl(kScrollBarClassName, SBS_VERT, {10, 10, 26, 170});
  ScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 200, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, info), 91);  // the position stops at max - page + 1
  ScrollInfo read{SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, read));
  EXPECT_EQ(read.max, 100);
  EXPECT_EQ(read.page, 10u);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 5, 1), 91);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS), 5);

  // A held arrow repeats after the first delay; the release ends the press.
  InjectMouseButton(MouseButton::Left, true, ClientToScreen(bar, {8, 155}));
  PumpMessages();
  clock_->Advance(ScrollBarTracker::kFirstRepeatDelay);
  PumpMessages();
  InjectMouseButton(MouseButton::Left, false, ClientToScreen(bar, {8, 155}));
  PumpMessages();
  EXPECT_EQ(scrolls_, (std::vector<ScrollRequest>{
                          {WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));

  // Dragging the thumb sends its tracking positions, and the final one at the release.
  scrolls_.clear();
  SendMessage(bar, SBM_SETPOS, 0, 1);
  const ScrollBarLayout layout = LayoutScrollBar(GetClientRect(bar), true, [&] {
    ScrollBarModel model;
    model.Set({SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0});
    return model;
  }());
  const Point grab{8, layout.thumb.top + 2};
  InjectMouseButton(MouseButton::Left, true, ClientToScreen(bar, grab));
  InjectMouseMove(ClientToScreen(bar, {8, grab.y + 40}));
  InjectMouseButton(MouseButton::Left, false, ClientToScreen(bar, {8, grab.y + 40}));
  PumpMessages();
  ASSERT_GE(scrolls_.size(), 3u);
  EXPECT_EQ(scrolls_.front().code, SB_THUMBTRACK);
  EXPECT_GT(scrolls_.front().pos, 0);
  EXPECT_EQ(scrolls_[scrolls_.size() - 2], (ScrollRequest{WM_VSCROLL, SB_THUMBPOSITION, scrolls_.front().pos}));
  EXPECT_EQ(scrolls_.back().code, SB_ENDSCROLL);

  // Disabled arrows take no press.
  scrolls_.clear();
  SendMessage(bar, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH);
  Click(bar, {8, 5});
  EXPECT_TRUE(scrolls_.empty());
}

// A bar too short for a thumb is a spin: its two halves are the arrows, and the parent moves the position.
TEST_F(ScrollBarControl, AShortBarIsASpinOfTwoArrows) {
  const Hwnd spin = MakeControl(kScrollBarClassName, SBS_VERT, {40, 10, 54, 30});
  SendMessage(spin, SBM_SETRANGE, 0, 999);
  EXPECT_EQ(SendMessage(spin, SBM_SETPOS, 20, 1), 0);
  const ScrollBarLayout layout = LayoutScrollBar(GetClientRect(spin), true, ScrollBarModel{});
  EXPECT_EQ(layout.lineUp, (Rect{0, 0, 14, 10}));
  EXPECT_EQ(layout.lineDown, (Rect{0, 10, 14, 20}));
  Click(spin, {7, 3});
  Click(spin, {7, 16});
  EXPECT_EQ(scrolls_, (std::vector<ScrollRequest>{{WM_VSCROLL, SB_LINEUP, 0},
                                                  {WM_VSCROLL, SB_ENDSCROLL, 0},
                                                  {WM_VSCROLL, SB_LINEDOWN, 0},
                                                  {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  EXPECT_EQ(SendMessage(spin, SBM_GETPOS), 20);
  Snapshot(host_, "spin-scroll-bar");

  scrolls_.clear();
  EnableWindow(spin, false);
  Click(spin, {7, 3});
  EXPECT_TRUE(scrolls_.empty());
}

}  // namespace
}  // namespace rp::platform::testing
