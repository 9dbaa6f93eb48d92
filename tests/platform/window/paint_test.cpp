/*
 * Drives windows of the platform layer through painting and then reads single pixels of the
 * top-level back buffer to see what was drawn. The fixture registers two recording classes that
 * differ in their background, so the colour at a point tells which window erased it. A test
 * creates windows and lets PumpMessages deliver the pending paints; several then install a
 * WM_PAINT handler and invalidate the window to get a second round. Many of the probed points lie
 * just inside and just outside an edge, so an offset, clip or mirroring that is off by one pixel
 * shows up.
 */
#include "platform/window/paint.h"

#include <stdexcept>

#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "window_test_fixture.h"

namespace rp::platform::testing {
namespace {

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Pixels are 0x00RRGGBB; colours are 0x00BBGGRR.
Colour PixelAt(Hwnd top, Point p) {
  // Child windows draw into the buffer of their top-level window, so `top` must be that window.
  // `p` counts from the corner of the whole window, frame included, and must lie inside the
  // buffer.
  DeviceContext* buffer = BackBuffer(top);
  const auto pixels = buffer->Pixels();
  // Rows follow each other without padding: in a buffer 102 pixels wide, (11, 11) is element 11 *
  // 102 + 11 = 1133.
  const std::uint32_t v = pixels[static_cast<std::size_t>(p.y) * buffer->DeviceSize().cx + p.x];
  return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

class Painting : public WindowTest {
 protected:
  void SetUp() override {
    // The base goes first because it resets the window system; classes registered before that
    // would not belong to this test's fresh system.
    WindowTest::SetUp();
    WindowClass white{u"white", RecordingProc()};
    white.background = kSystemColourFlag | COLOR_BTNFACE;  // not the raster's own white
    ASSERT_TRUE(RegisterClass(white));
    WindowClass red{u"red", RecordingProc()};
    red.background = kRed;
    ASSERT_TRUE(RegisterClass(red));
  }
};

TEST_F(Painting, WindowsEraseIntoTheTopLevelBackBufferClippedToTheirVisibleParts) {
  const Hwnd top =
      CreateWindowEx(0, u"white", u"", WS_OVERLAPPED | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 102, 82, {});
  const Hwnd child = CreateWindowEx(0, u"red", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  PumpMessages();
  EXPECT_EQ(PixelAt(top, {0, 0}), GetSysColor(COLOR_WINDOWFRAME));  // the border
  EXPECT_EQ(PixelAt(top, {1, 1}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelAt(top, {11, 11}), kRed);  // the child's client origin is (11, 11)
  // The child covers 11 to 30 in both directions (11 + 20 = 31 is already outside), so this is its
  // last pixel and (31, 31) the first of the parent again.
  EXPECT_EQ(PixelAt(top, {30, 30}), kRed);
  EXPECT_EQ(PixelAt(top, {31, 31}), GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(TakeBackBufferChanged(top));
  // Asking for the flag also clears it, so a second call without drawing in between answers false.
  EXPECT_FALSE(TakeBackBufferChanged(top));

  // The parent paints blue over its whole client area: the child stays out of its clip.
  On(top, WM_PAINT, [](Hwnd h, WParam, LParam) -> std::optional<LResult> {
    PaintStruct paint;
    DeviceContext* dc = BeginPaint(h, paint);
    dc->FillSolidRect(GetClientRect(h), kBlue);
    EndPaint(h, paint);
    return 0;
  });
  // Without erasing, the blue can only come from the handler, and the red still at (20, 20) shows
  // that the fill did not reach the child.
  InvalidateRect(top, nullptr, false);
  PumpMessages();
  EXPECT_EQ(PixelAt(top, {1, 1}), kBlue);
  EXPECT_EQ(PixelAt(top, {20, 20}), kRed);
  EXPECT_EQ(PixelAt(top, {0, 0}), GetSysColor(COLOR_WINDOWFRAME));  // the frame lies outside the client clip
  (void)child;
}

TEST_F(Painting, AChildThatPaintedBeforeItsParentPaintsAgainOverIt) {
  // A parent that does not clip its children, shown with a bordered child that paints first (as a control that
  // takes the focus while its dialog is shown does): the parent's paint must not leave the child blank.
  const Hwnd top = CreateWindowEx(0, u"white", u"", WS_POPUP, 0, 0, 100, 80, {});
  const Hwnd child = CreateWindowEx(0, u"red", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 20, 20, top);
  ShowWindow(top, SW_SHOW);
  // Paints the child at once while the parent's own paint is still pending, which sets up the
  // order that this test is about.
  UpdateWindow(child);
  EXPECT_EQ(PixelAt(top, {20, 20}), kRed);
  On(top, WM_PAINT, [](Hwnd h, WParam, LParam) -> std::optional<LResult> {
    PaintStruct paint;
    DeviceContext* dc = BeginPaint(h, paint);
    dc->FillSolidRect(GetClientRect(h), kBlue);
    EndPaint(h, paint);
    return 0;
  });
  PumpMessages();
  EXPECT_EQ(PixelAt(top, {5, 5}), kBlue);
  // The parent's fill covers this point too, as it has no WS_CLIPCHILDREN; red here means that the
  // child was painted a second time, after its parent.
  EXPECT_EQ(PixelAt(top, {20, 20}), kRed);
  EXPECT_EQ(PixelAt(top, {10, 10}), GetSysColor(COLOR_WINDOWFRAME));  // the child's border
}

TEST_F(Painting, APaintThatThrowsGivesItsContextBack) {
  const Hwnd top = CreateWindowEx(0, u"white", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, {});
  PumpMessages();
  On(top, WM_PAINT, [](Hwnd h, WParam, LParam) -> std::optional<LResult> {
    PaintStruct paint;
    BeginPaint(h, paint);
    // Leaves the handler between BeginPaint and EndPaint, so whatever BeginPaint set up on the
    // context has to be undone without EndPaint.
    throw std::runtime_error("paint failed");
  });
  InvalidateRect(top, nullptr, true);
  EXPECT_THROW(PumpMessages(), std::runtime_error);
  DeviceContext* dc = BackBuffer(top);
  EXPECT_EQ(dc->Save(), 1);  // no level left over from the abandoned paint
  // Takes back the level that the check itself has just saved.
  dc->Restore(1);
  EXPECT_EQ(dc->ViewportOrigin(), (Point{0, 0}));
}

TEST_F(Painting, OwnScrollBarsAreDrawnInTheFrame) {
  const Hwnd top = CreateWindowEx(0, u"white", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, {});
  // Range 0 to 99 with a page of 10 leaves something to scroll, so the bar appears. It is 16
  // pixels wide and takes columns 84 to 99, which makes column 83 the last one of the client area.
  SetScrollInfo(top, SB_VERT, {SIF_RANGE | SIF_PAGE, 0, 99, 10, 0});
  PumpMessages();
  EXPECT_EQ(PixelAt(top, {90, 50}), GetSysColor(COLOR_SCROLLBAR));  // the track below the thumb
  EXPECT_EQ(PixelAt(top, {83, 50}), GetSysColor(COLOR_BTNFACE));    // the client area
}

TEST_F(Painting, GetDcDrawsOutsidePaintAndReleaseRestores) {
  const Hwnd top = CreateWindowEx(0, u"white", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, {});
  const Hwnd child = CreateWindowEx(0, u"white", u"", WS_CHILD | WS_VISIBLE, 50, 50, 20, 20, top);
  PumpMessages();
  DeviceContext* dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  // The coordinates are the child's own: its 20 x 20 pixels lie at 50 to 69 in the buffer, while
  // the rectangle asks for 40 to 149.
  dc->FillSolidRect({-10, -10, 100, 100}, kBlue);  // clipped to the child
  EXPECT_TRUE(ReleaseDC(child, dc));
  EXPECT_EQ(PixelAt(top, {50, 50}), kBlue);
  EXPECT_EQ(PixelAt(top, {69, 69}), kBlue);
  EXPECT_EQ(PixelAt(top, {49, 49}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelAt(top, {70, 70}), GetSysColor(COLOR_BTNFACE));
  // The context outlives its release, and level 1 shows that nothing saved by GetDC is left on it.
  EXPECT_EQ(dc->Save(), 1);
  dc->Restore(1);
  // A context can be given back once; the second release is refused.
  EXPECT_FALSE(ReleaseDC(child, dc));
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

TEST_F(Painting, ScrollDcMovesVisiblePixelsAndReportsWhatIsLeftStale) {
  const Hwnd top = CreateWindowEx(0, u"white", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, {});
  PumpMessages();
  DeviceContext* dc = GetDC(top);
  dc->FillSolidRect({0, 0, 10, 10}, kBlue);
  Region stale;
  Rect staleBounds;
  // Moves the square from 0..9 to columns 5..14 and rows 20..29. The content of the 50 x 50 area
  // lands at (5, 20) and is cut off at 50, so the top 20 rows and the left 5 columns receive no
  // moved pixels. That L shape is the stale region, and its bounds are the full area again.
  ASSERT_TRUE(ScrollDC(*dc, 5, 20, {0, 0, 50, 50}, nullptr, &stale, &staleBounds));
  ReleaseDC(top, dc);
  EXPECT_EQ(PixelAt(top, {5, 20}), kBlue);
  EXPECT_EQ(PixelAt(top, {14, 29}), kBlue);
  EXPECT_EQ(PixelAt(top, {15, 30}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(stale, Region(Rect{0, 0, 50, 50}).Subtract(Region(Rect{5, 20, 50, 50})));
  EXPECT_EQ(staleBounds, (Rect{0, 0, 50, 50}));
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

TEST_F(Painting, ARightToLeftWindowDrawsMirrored) {
  const Hwnd top = CreateWindowEx(WS_EX_LAYOUTRTL, u"white", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 50, {});
  PumpMessages();
  On(top, WM_PAINT, [](Hwnd h, WParam, LParam) -> std::optional<LResult> {
    PaintStruct paint;
    DeviceContext* dc = BeginPaint(h, paint);
    EXPECT_TRUE(dc->IsLayoutRightToLeft());
    dc->FillSolidRect({0, 0, 10, 10}, kBlue);  // the leading edge of a right-to-left window is on the right
    EndPaint(h, paint);
    return 0;
  });
  InvalidateRect(top, nullptr, false);
  PumpMessages();
  // In a window 100 pixels wide, logical columns 0 to 9 land on device columns 99 down to 90, so
  // 89 is the first one untouched.
  EXPECT_EQ(PixelAt(top, {99, 0}), kBlue);
  EXPECT_EQ(PixelAt(top, {90, 9}), kBlue);
  EXPECT_EQ(PixelAt(top, {89, 0}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelAt(top, {0, 0}), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

TEST_F(Painting, TheCaptionShowsTheWindowText) {
  auto captionInk = [](Hwnd top) {
    const DeviceContext* buffer = BackBuffer(top);
    const auto pixels = buffer->Pixels();
    const Colour ink = GetSysColor(COLOR_CAPTIONTEXT);
    // Puts the colour into the pixel layout, the reverse of PixelAt, so that raw buffer values can
    // be compared directly. Only exact matches count; a pixel blended with the caption's
    // background does not.
    const std::uint32_t inkPixel = (RedOf(ink) << 16) | (GreenOf(ink) << 8) | BlueOf(ink);
    int count = 0;
    for (int y = 4; y < 22; ++y) {
      for (int x = 4; x < 170; ++x) {  // the text's part, left of the close box
        count += pixels[static_cast<std::size_t>(y) * buffer->DeviceSize().cx + x] == inkPixel ? 1 : 0;
      }
    }
    return count;
  };
  const Hwnd blank = CreateWindowEx(0, u"white", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, {});
  PumpMessages();
  // Zero without a title proves that nothing else in the probed part, such as the frame or an
  // icon, uses the ink colour.
  EXPECT_EQ(captionInk(blank), 0);
  const Hwnd titled = CreateWindowEx(0, u"white", u"Customers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, {});
  PumpMessages();
  // The colours checked here are those of an active caption, so the new window must have become
  // the active one.
  EXPECT_EQ(GetActiveWindow(), titled);
  EXPECT_EQ(PixelAt(titled, {150, 6}), GetSysColor(COLOR_ACTIVECAPTION));
  // A lower bound is enough, as the exact count depends on the shapes of the glyphs.
  EXPECT_GT(captionInk(titled), 20);
}

}  // namespace
}  // namespace rp::platform::testing
