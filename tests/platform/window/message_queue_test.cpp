/*
 * Tests the message queue: posted messages, timers, quit and paints, plus the update and visible
 * regions that painting depends on. A paint message is not stored like a posted one; it is derived
 * from a window's update region and comes up again until that region is validated. Posted messages
 * come ahead of the quit and of paints. A manual clock drives the timers, and the fixture's log,
 * emptied by Take or Names, shows what the windows received.
 */
#include "platform/window/message_queue.h"

#include <chrono>

#include "window_test_fixture.h"

namespace rp::platform::testing {
namespace {

using Queue = WindowTest;

TEST_F(Queue, PeekFiltersByWindowAndRangeAndKeepsWithoutRemove) {
  const Hwnd top = Make("top", WS_OVERLAPPED, {0, 0, 100, 100});
  const Hwnd child = Make("child", WS_CHILD, {0, 0, 10, 10}, top);
  const Hwnd other = Make("other", WS_OVERLAPPED, {0, 0, 100, 100});
  PostMessage(other, WM_USER, 1);
  PostMessage(child, WM_USER + 1, 2);
  Msg msg;
  // The window filter skips `other`, though its message is older; a null window and the range 0, 0
  // mean no limit. PM_NOREMOVE leaves the message for the next peek.
  ASSERT_TRUE(PeekMessage(msg, top, 0, 0, PM_NOREMOVE));  // the filter takes descendants too
  EXPECT_EQ(msg.hwnd, child);
  ASSERT_TRUE(PeekMessage(msg, Hwnd(), WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessage(msg, top, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
  EXPECT_FALSE(PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessage(Hwnd::FromParam(12345), WM_USER));

  PostQuitMessage(3);
  PostMessage(top, WM_USER);
  EXPECT_EQ(GetMessage(msg), 1);  // posted messages come before the quit
  EXPECT_EQ(GetMessage(msg), 0);
  // The quit makes GetMessage return 0 and carries the exit code in wParam.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(GetMessage(msg), -1);  // headless, nothing can come
}

TEST_F(Queue, TimersFireWhenDueOnceAndByWindowAndId) {
  const Hwnd a = Make("a", WS_OVERLAPPED, {0, 0, 100, 100});
  const Hwnd b = Make("b", WS_OVERLAPPED, {0, 0, 100, 100});
  EXPECT_EQ(SetTimer(a, 1, 100), 1u);
  EXPECT_EQ(SetTimer(b, 1, 250), 1u);
  Take();
  clock_->Advance(99);
  PumpMessages();
  EXPECT_TRUE(Take().empty());
  clock_->Advance(1);
  PumpMessages();
  clock_->Advance(1000);  // fell far behind: one tick each, not ten
  PumpMessages();
  // The clock stands at 1100: a has been due since 200 and b since 250, so a's tick comes first.
  // The other a:TIMER is from the pump at 100.
  EXPECT_EQ(Names({WM_TIMER}), (std::vector<std::string>{"a:TIMER", "a:TIMER", "b:TIMER"}));
  // Ids belong to a window: both timers have id 1, and killing a's leaves b's running.
  EXPECT_TRUE(KillTimer(a, 1));
  EXPECT_FALSE(KillTimer(a, 1));
  clock_->Advance(1000);
  PumpMessages();
  EXPECT_EQ(Names({WM_TIMER}), (std::vector<std::string>{"b:TIMER"}));

  // A timer with a callback, without window: the callback runs instead of a window procedure.
  std::vector<std::uintptr_t> ticks;
  const std::uintptr_t id = SetTimer(Hwnd(), 0, 10, [&](Hwnd, std::uintptr_t timer, std::uint32_t) {
    ticks.push_back(timer);
    // Killing the timer from its own callback makes it fire once, which leaves nothing to wait for
    // at the last GetMessage.
    KillTimer(Hwnd(), timer);
  });
  EXPECT_NE(id, 0u);
  // Stop b's timer, so that the new one is the only thing GetMessage can wait for.
  KillTimer(b, 1);
  Msg msg;
  ASSERT_EQ(GetMessage(msg), 1);  // a manual clock jumps to the due time
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessage(msg);
  EXPECT_EQ(ticks, (std::vector<std::uintptr_t>{id}));
  EXPECT_EQ(GetMessage(msg), -1);

  // Destroying a window kills its timers.
  SetTimer(a, 5, 10);
  DestroyWindow(a);
  clock_->Advance(100);
  EXPECT_FALSE(PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE));
}

TEST_F(Queue, PaintsCoalesceParentsFirstAndAfterOtherMessages) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 200, 100});
  const Hwnd child = Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top);
  PumpMessages();
  Take();
  std::vector<Region> painted;
  for (Hwnd h : {top, child}) {
    On(h, WM_PAINT, [&painted](Hwnd hwnd, WParam, LParam) -> std::optional<LResult> {
      Region update;
      GetUpdateRgn(hwnd, update);
      painted.push_back(update);
      // A null region validates everything. Without this the update region would stay and WM_PAINT
      // would come again and again.
      ValidateRgn(hwnd, nullptr);
      return 0;
    });
  }
  const Rect r1{0, 0, 5, 5}, r2{100, 50, 120, 60};
  InvalidateRect(top, &r1, false);
  InvalidateRect(top, &r2, false);
  const Rect inChild{0, 0, 3, 3};
  InvalidateRect(child, &inChild, false);
  PostMessage(top, WM_USER);
  PumpMessages();
  EXPECT_EQ(Names({WM_PAINT, WM_USER}), (std::vector<std::string>{"top:USER", "top:PAINT", "child:PAINT"}));
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0], Region::FromRects({r1, r2}));
  // Neither r1 nor r2 touches the child, which covers (10, 10) to (60, 60) of its parent, so its
  // own rectangle is all it has to paint.
  EXPECT_EQ(painted[1], Region(inChild));
}

TEST_F(Queue, UpdateRegionsCanBeReadValidatedAndInvalidatedInMidPaint) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 200, 100});
  PumpMessages();
  int paints = 0;
  On(top, WM_PAINT, [&](Hwnd hwnd, WParam, LParam) -> std::optional<LResult> {
    ++paints;
    const Rect done{0, 0, 50, 50};
    ValidateRect(hwnd, &done);
    Region left;
    EXPECT_TRUE(GetUpdateRgn(hwnd, left));
    // The left half of the area (0, 0, 100, 50) has just been validated, so the right half
    // remains.
    EXPECT_EQ(left, Region(Rect{50, 0, 100, 50}));
    ValidateRgn(hwnd, nullptr);
    if (paints == 1) {
      const Rect late{5, 5, 6, 6};  // invalidated while painting: a second paint follows
      InvalidateRect(hwnd, &late, false);
    }
    return 0;
  });
  const Rect area{0, 0, 100, 50};
  InvalidateRect(top, &area, true);
  Msg msg;
  ASSERT_TRUE(PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessage(msg, Hwnd(), 0, 0, PM_NOREMOVE));  // not taken until validated
  // Dispatching runs the handler once, and what it invalidated after validating survives as the
  // new update region.
  DispatchMessage(msg);
  Region update;
  EXPECT_TRUE(GetUpdateRgn(top, update));
  EXPECT_EQ(update, Region(Rect{5, 5, 6, 6}));
  EXPECT_EQ(paints, 1);
  On(top, WM_PAINT, [&](Hwnd hwnd, WParam, LParam) -> std::optional<LResult> {
    ++paints;
    return std::nullopt;  // the default procedure validates
  });
  PumpMessages();
  EXPECT_EQ(paints, 2);
  EXPECT_FALSE(GetUpdateRgn(top, update));
}

TEST_F(Queue, InvalidationReachesChildrenUnlessClippedAndStopsWhileRedrawIsOff) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 200, 100});
  const Hwnd child = Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top);
  PumpMessages();
  const Rect r{0, 0, 30, 30};
  InvalidateRect(top, &r, false);
  Region update;
  EXPECT_TRUE(GetUpdateRgn(child, update));
  // The parent's area reaches to 30 and the child starts at 10, so 20 units overlap in each
  // direction.
  EXPECT_EQ(update, Region(Rect{0, 0, 20, 20}));  // in the child's coordinates
  ValidateRgn(child, nullptr);
  ValidateRgn(top, nullptr);

  SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, &r, false);
  EXPECT_FALSE(GetUpdateRgn(child, update));
  ValidateRgn(top, nullptr);

  // Hiding a window drops what it had to paint; showing it again paints it whole.
  InvalidateRect(child, &r, false);
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(GetUpdateRgn(child, update));
  ShowWindow(child, SW_SHOW);
  EXPECT_TRUE(GetUpdateRgn(child, update));
  EXPECT_EQ(update, Region(GetClientRect(child)));
  PumpMessages();

  InvalidateRect(child, &r, false);
  // Switching redraw off on the parent also covers the child: its pending region goes, and new
  // invalidations are ignored. The final peek shows that the dropped region does not come back.
  SendMessage(top, WM_SETREDRAW, 0);
  EXPECT_FALSE(GetUpdateRgn(child, update));
  InvalidateRect(top, nullptr, true);
  InvalidateRect(child, nullptr, true);
  EXPECT_FALSE(GetUpdateRgn(top, update));
  EXPECT_FALSE(GetUpdateRgn(child, update));
  EXPECT_FALSE(IsDrawingEnabled(child));
  SendMessage(top, WM_SETREDRAW, 1);
  EXPECT_FALSE(GetUpdateRgn(top, update));  // switching drawing on repaints nothing by itself
  Take();
  Msg msg;
  EXPECT_FALSE(PeekMessage(msg, Hwnd(), WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Queue, ShowingAWindowPaintsItAndEveryWindowInIt) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_CLIPCHILDREN, {0, 0, 200, 100});
  Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top);  // shown inside a hidden window: nothing yet
  PumpMessages();
  EXPECT_TRUE(Names({WM_PAINT}).empty());
  ShowWindow(top, SW_SHOW);
  PumpMessages();
  EXPECT_EQ(Names({WM_PAINT}), (std::vector<std::string>{"top:PAINT", "child:PAINT"}));
  // The parent clips its children, so RDW_ALLCHILDREN is what carries the invalidation on to the
  // child. A null rectangle and region mean the whole window.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  PumpMessages();
  EXPECT_EQ(Names({WM_PAINT}), (std::vector<std::string>{"top:PAINT", "child:PAINT"}));
}

TEST_F(Queue, VisibleRegionsLeaveOutClippedChildrenAndSiblingsAbove) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 100});
  const Hwnd low = Make("low", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {0, 0, 100, 100}, top);
  const Hwnd high = Make("high", WS_CHILD | WS_VISIBLE, {50, 50, 150, 150}, top);  // created later: on top
  const Hwnd inner = Make("inner", WS_CHILD | WS_VISIBLE, {-10, -10, 10, 10}, high);
  EXPECT_EQ(
      VisibleClientRegion(top),
      Region(Rect{0, 0, 200, 100}).Subtract(Region(Rect{0, 0, 100, 100})).Subtract(Region(Rect{50, 50, 150, 150})));
  EXPECT_EQ(VisibleClientRegion(low), Region(Rect{0, 0, 100, 100}).Subtract(Region(Rect{50, 50, 100, 100})));
  // high spans y 50 to 150 in a parent 100 tall, so its lower half is lost.
  EXPECT_EQ(VisibleClientRegion(high), Region(Rect{0, 0, 100, 50}));  // cut by the parent's client area
  // inner starts at 50 - 10 = 40 in the top-level window on both axes, and its first 10 units in x
  // and y lie outside high.
  EXPECT_EQ(VisibleClientRegion(inner), Region(Rect{10, 10, 20, 20}));
  EXPECT_EQ(ClientOriginInTopLevel(inner), (Point{40, 40}));
  ShowWindow(high, SW_HIDE);
  // Hiding the parent empties inner's region although inner keeps its own visible style, and low
  // gets back the corner that high covered.
  EXPECT_TRUE(VisibleClientRegion(inner).IsEmpty());
  EXPECT_EQ(VisibleClientRegion(low), Region(Rect{0, 0, 100, 100}));
}

TEST_F(Queue, ResizingInvalidatesTheExposedStripsAndReportsTheSize) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100});
  PumpMessages();
  Take();
  MoveWindow(top, 0, 0, 120, 110);
  Region update;
  GetUpdateRgn(top, update);
  // The old 100 by 100 area stays valid; the strips 20 wide on the right and 10 high at the bottom
  // need paint.
  EXPECT_EQ(update, Region(Rect{0, 0, 120, 110}).Subtract(Region(Rect{0, 0, 100, 100})));
  const auto log = Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].message, unsigned{WM_SIZE});
  EXPECT_EQ(log[0].lParam, MakeLParam(120, 110));
  // Same size, new position: a move alone sends no WM_SIZE.
  MoveWindow(top, 5, 5, 120, 110);
  EXPECT_EQ(Names({WM_SIZE, WM_MOVE}), (std::vector<std::string>{"top:MOVE"}));
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

TEST_F(Queue, AnEmptyPeekCostsNoWalkOverTheWindows) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 800, 600});
  for (int i = 0; i < 500; ++i) {
    Make("child", WS_CHILD | WS_VISIBLE, {i, 0, i + 1, 1}, top);
  }
  // Paint the new windows first, or the peeks below would keep finding WM_PAINT.
  PumpMessages();
  // Real time, not the manual clock: the limit of 200 ms for 100000 peeks allows 2 microseconds
  // each.
  const auto start = std::chrono::steady_clock::now();
  Msg msg;
  int found = 0;
  for (int i = 0; i < 100000; ++i) {
    found += PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE) ? 1 : 0;
  }
  EXPECT_EQ(found, 0);
  // About 15 ms under the sanitizers; a peek that walked the 500 windows would take seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace
}  // namespace rp::platform::testing
