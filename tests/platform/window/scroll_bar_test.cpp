#include "platform/window/scroll_bar.h"

#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "window_test_fixture.h"

namespace rp::platform::testing {
namespace {

TEST(ScrollBarModel, LimitsPageAndPositionToTheRange) {
  struct Case {
    ScrollInfo set;
    int min, max;
    unsigned page;
    int pos;
    bool scrollable;
  };
  const Case cases[] = {
      {{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50}, 0, 99, 10, 50, true},
      {{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95}, 0, 99, 10, 90, true},   // last position is max - page + 1
      {{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 500, 5}, 0, 99, 100, 0, false},  // page limited to the range
      {{SIF_RANGE | SIF_POS, 10, 20, 0, 3}, 10, 20, 0, 10, true},               // no page: up to max
      {{SIF_RANGE | SIF_POS, 5, 5, 0, 5}, 5, 5, 0, 5, false},
      {{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 10000, 9999, 7}, 0, 10000, 9999, 2, true},
      {{SIF_RANGE | SIF_POS, 20, 10, 0, 15}, 20, 20, 0, 20, false},  // a reversed range is empty
  };
  for (const Case& c : cases) {
    ScrollBarModel model;
    EXPECT_EQ(model.Set(c.set), c.pos);
    const ScrollInfo got = model.Get(SIF_ALL);
    EXPECT_EQ(got.min, c.min);
    EXPECT_EQ(got.max, c.max);
    EXPECT_EQ(got.page, c.page);
    EXPECT_EQ(got.pos, c.pos);
    EXPECT_EQ(model.IsScrollable(), c.scrollable);
  }
}

TEST(ScrollBarLayout, ArrowsThumbAndPositionsAgree) {
  ScrollBarModel model;
  model.Set({SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 25, 0});
  const Rect bar{0, 0, 16, 216};  // track of 184 pixels between two 16-pixel arrows
  ScrollBarLayout layout = LayoutScrollBar(bar, true, model);
  EXPECT_EQ(layout.lineUp, (Rect{0, 0, 16, 16}));
  EXPECT_EQ(layout.lineDown, (Rect{0, 200, 16, 216}));
  EXPECT_EQ(layout.thumb, (Rect{0, 16, 16, 62}));  // 184 * 25 / 100 = 46
  EXPECT_EQ(HitTestScrollBar(layout, {5, 5}), ScrollBarPart::LineUp);
  EXPECT_EQ(HitTestScrollBar(layout, {5, 30}), ScrollBarPart::Thumb);
  EXPECT_EQ(HitTestScrollBar(layout, {5, 100}), ScrollBarPart::PageDown);
  EXPECT_EQ(HitTestScrollBar(layout, {5, 210}), ScrollBarPart::LineDown);
  EXPECT_EQ(HitTestScrollBar(layout, {20, 100}), ScrollBarPart::None);
  for (int pos : {0, 1, 37, 75}) {
    model.Set({SIF_POS, 0, 0, 0, pos});
    layout = LayoutScrollBar(bar, true, model);
    EXPECT_EQ(PositionForThumb(layout, model, layout.thumb.top), pos);
  }
  EXPECT_EQ(layout.thumb.bottom, 200);  // the last position puts the thumb at the end of the track

  // A bar too short for arrows shares its length between them and has no thumb.
  const ScrollBarLayout squeezed = LayoutScrollBar({0, 0, 20, 16}, false, model);
  EXPECT_EQ(squeezed.lineUp, (Rect{0, 0, 10, 16}));
  EXPECT_TRUE(squeezed.thumb.IsEmpty());
  EXPECT_EQ(HitTestScrollBar(squeezed, {12, 5}), ScrollBarPart::LineDown);
}

class OwnBars : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top_ = Make("top", WS_OVERLAPPED | WS_VISIBLE | WS_BORDER, {100, 100, 302, 202});  // client 200 x 100
    PumpMessages();
    Take();
  }
  std::vector<std::pair<unsigned, unsigned>> Requests() {
    std::vector<std::pair<unsigned, unsigned>> out;
    for (const auto& r : Take()) {
      if (r.message == WM_VSCROLL || r.message == WM_HSCROLL) {
        out.emplace_back(LoWord(r.wParam), HiWord(r.wParam));
      }
    }
    return out;
  }
  Hwnd top_;
};

TEST_F(OwnBars, ShowingAndHidingABarResizesTheClientAreaBeforeTheCallReturns) {
  std::vector<LParam> sizes;
  On(top_, WM_SIZE, [&](Hwnd, WParam, LParam l) -> std::optional<LResult> {
    sizes.push_back(l);
    return 0;
  });
  SetScrollInfo(top_, SB_VERT, {SIF_RANGE | SIF_PAGE, 0, 499, 100, 0});
  EXPECT_EQ(sizes, (std::vector<LParam>{MakeLParam(184, 100)}));
  EXPECT_TRUE(GetWindowLongPtr(top_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(GetClientRect(top_), (Rect{0, 0, 184, 100}));
  SetScrollInfo(top_, SB_HORZ, {SIF_RANGE | SIF_PAGE, 0, 199, 184, 0});
  EXPECT_EQ(sizes.back(), MakeLParam(184, 84));

  // A range that fits hides the bar, unless SIF_DISABLENOSCROLL keeps it (disabled).
  SetScrollInfo(top_, SB_HORZ, {SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 184, 0});
  EXPECT_EQ(sizes.size(), 2u);
  EXPECT_FALSE(IsOwnScrollBarEnabled(top_, SB_HORZ));
  SetScrollInfo(top_, SB_HORZ, {SIF_RANGE | SIF_PAGE, 0, 99, 184, 0});
  EXPECT_EQ(sizes.back(), MakeLParam(184, 100));
  SetScrollRange(top_, SB_VERT, 0, 0);
  EXPECT_EQ(sizes.back(), MakeLParam(200, 100));
  EXPECT_FALSE(GetWindowLongPtr(top_, GWL_STYLE) & WS_VSCROLL);
  ShowScrollBar(top_, SB_BOTH, true);
  EXPECT_EQ(GetClientRect(top_), (Rect{0, 0, 184, 84}));

  // The bars answer the hit test where they lie.
  EXPECT_EQ(SendMessage(top_, WM_NCHITTEST, 0, MakeLParam(101 + 190, 101 + 50)), HTVSCROLL);
  EXPECT_EQ(SendMessage(top_, WM_NCHITTEST, 0, MakeLParam(101 + 50, 101 + 90)), HTHSCROLL);
  EXPECT_EQ(SendMessage(top_, WM_NCHITTEST, 0, MakeLParam(101 + 50, 101 + 50)), HTCLIENT);
  EXPECT_EQ(SendMessage(top_, WM_NCHITTEST, 0, MakeLParam(100, 150)), HTBORDER);
}

TEST_F(OwnBars, PressesOnTheBarSendScrollRequests) {
  SetScrollInfo(top_, SB_VERT, {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 25, 0});
  Take();
  // The bar lies at x 285..301 and y 101..201 on the screen: arrows of 16, a track of 68, a thumb of 17.
  const int x = 101 + 184 + 8;
  InjectMouseButton(MouseButton::Left, true, {x, 101 + 95});  // the down arrow
  PumpMessages();
  EXPECT_EQ(Requests(), (std::vector<std::pair<unsigned, unsigned>>{{SB_LINEDOWN, 0}}));
  clock_->Advance(ScrollBarTracker::kFirstRepeatDelay);
  PumpMessages();
  clock_->Advance(ScrollBarTracker::kRepeatInterval);
  PumpMessages();
  InjectMouseButton(MouseButton::Left, false, {x, 101 + 95});
  PumpMessages();
  EXPECT_EQ(Requests(),
            (std::vector<std::pair<unsigned, unsigned>>{{SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  InjectMouseButton(MouseButton::Left, true, {x, 101 + 70});  // below the thumb
  InjectMouseButton(MouseButton::Left, false, {x, 101 + 70});
  PumpMessages();
  EXPECT_EQ(Requests(), (std::vector<std::pair<unsigned, unsigned>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  // Dragging the thumb tracks positions without moving the bar; the window sets the position.
  std::vector<int> trackPositions;
  On(top_, WM_VSCROLL, [&](Hwnd h, WParam w, LParam) -> std::optional<LResult> {
    ScrollInfo info{SIF_TRACKPOS | SIF_POS};
    GetScrollInfo(h, SB_VERT, info);
    if (LoWord(w) == SB_THUMBTRACK) {
      trackPositions.push_back(info.trackPos);
    }
    if (LoWord(w) == SB_THUMBPOSITION) {
      SetScrollPos(h, SB_VERT, static_cast<int>(HiWord(w)));
    }
    return 0;
  });
  InjectMouseButton(MouseButton::Left, true, {x, 101 + 20});  // on the thumb (y 16..33)
  InjectMouseMove({x, 101 + 20 + 34});
  InjectMouseMove({x, 101 + 20 + 500});  // far past the end: the last position
  InjectMouseButton(MouseButton::Left, false, {x, 101 + 20 + 500});
  PumpMessages();
  EXPECT_EQ(Requests(), (std::vector<std::pair<unsigned, unsigned>>{
                            {SB_THUMBTRACK, 50}, {SB_THUMBTRACK, 75}, {SB_THUMBPOSITION, 75}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(trackPositions, (std::vector<int>{50, 75}));
  EXPECT_EQ(GetScrollPos(top_, SB_VERT), 75);

  // A disabled bar does not track.
  EnableScrollBar(top_, SB_VERT, ESB_DISABLE_BOTH);
  InjectMouseButton(MouseButton::Left, true, {x, 101 + 95});
  InjectMouseButton(MouseButton::Left, false, {x, 101 + 95});
  PumpMessages();
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace rp::platform::testing
