/*
 * Checks the calls the window system makes on its display, using a fake that writes each one to a
 * log. Windows are created, moved, renamed and destroyed, and the message loop pumps the fake,
 * which injects a click and asks for the changed surfaces. The test then compares the whole log,
 * so both the calls and their order are fixed. The log belongs to the test and the fake only
 * refers to it, so the display is taken out before the log goes away.
 */
#include "platform/display/display.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/window/clipboard.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

// Records what the window system tells a display, and feeds one click when pumped.
class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(std::vector<std::string>& log) : log_(log) {}
  void ShowSurface(Hwnd, const Rect& r, std::u16string_view title, SurfaceKind kind) override {
    // Copying the title character by character into a narrow string keeps only ASCII intact, which
    // is enough for the titles used here.
    log_.push_back(std::string(kind == SurfaceKind::Popup ? "show popup " : "show ") + std::to_string(r.left) + "," +
                   std::to_string(r.top) + " " + std::string(title.begin(), title.end()));
  }
  void HideSurface(Hwnd) override { log_.push_back("hide"); }
  void MoveSurface(Hwnd, const Rect& r) override {
    log_.push_back("move " + std::to_string(r.left) + "," + std::to_string(r.top));
  }
  void DestroySurface(Hwnd) override { log_.push_back("destroy"); }
  void SetTitle(Hwnd, std::u16string_view title) override {
    log_.push_back("title " + std::string(title.begin(), title.end()));
  }
  void Present(Hwnd, Size size, const std::vector<std::uint32_t>& pixels) override {
    log_.push_back("present " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    // A surface arrives as one 32-bit value per pixel, without padding between rows.
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(size.cx) * size.cy);
  }
  bool PumpEvents() override {
    // Only the first pump clicks: the counter goes from 1 to 0 there and is below zero afterwards.
    if (clicks_-- > 0) {
      InjectMouseButton(MouseButton::Left, true, {20, 20});
      InjectMouseButton(MouseButton::Left, false, {20, 20});
    }
    PresentChangedSurfaces(*this);
    return true;
  }
  void WaitForEvents(int) override {}
  void SetCursor(SystemCursor) override {}
  void SetCursorImage(const CursorImage& image) override {
    log_.push_back("cursor image " + std::to_string(image.size.cx) + "x" + std::to_string(image.size.cy));
  }
  std::optional<std::u16string> GetClipboardText() override { return clipboard_; }
  bool SetClipboardText(std::u16string_view text) override {
    clipboard_ = std::u16string(text);
    return true;
  }

 private:
  std::vector<std::string>& log_;
  int clicks_ = 1;
  std::optional<std::u16string> clipboard_;
};

TEST(Display, ShowsMovesPresentsAndFeedsTopLevelWindows) {
  ResetWindowSystem();
  // Time stands still, so the display is pumped once, whatever the machine's load: its click then comes in before
  // the first present.
  SetClock(std::make_shared<ManualClock>());
  int clicks = 0;
  ASSERT_TRUE(RegisterClass({u"shown", [&](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                               clicks += m == WM_LBUTTONDOWN ? 1 : 0;
                               return DefWindowProc(h, m, w, l);
                             }}));
  std::vector<std::string> log;
  const Hwnd early = CreateWindowEx(0, u"shown", u"Early", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 100, 100, {});
  // SetDisplay hands back the display it replaces, here none. The early window already exists, so
  // its "show" entry comes from this call.
  ASSERT_EQ(SetDisplay(std::make_unique<FakeDisplay>(log)), nullptr);  // visible windows appear at once
  const Hwnd child = CreateWindowEx(0, u"shown", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, early);
  const Hwnd popup = CreateWindowEx(0, u"shown", u"", WS_POPUP, 300, 200, 50, 50, early);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  // After the move the window covers 5 to 104 across and 6 to 105 down, so the click at (20, 20)
  // hits it and misses the 10x10 child in its corner.
  MoveWindow(early, 5, 6, 100, 100);
  SetWindowText(early, u"Renamed");
  SetWindowText(child, u"not a surface");
  Msg msg;
  while (PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE)) {
    DispatchMessage(msg);
  }
  EXPECT_EQ(clicks, 1);  // the display's click reached the window
  EXPECT_TRUE(SetClipboardText(u"through the display"));
  EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"through the display"));
  DestroyWindow(early);
  SetDisplay(nullptr);
  // The child leaves no entry at all. Destroying the early window also destroys the pop-up it
  // owns, hence two pairs of "hide" and "destroy".
  EXPECT_EQ(log, (std::vector<std::string>{"show 10,10 Early", "show popup 300,200 ", "move 5,6", "title Renamed",
                                           "present 50x50", "present 100x100", "hide", "destroy", "hide", "destroy"}));
  SetClock(nullptr);
  ResetWindowSystem();
}

}  // namespace
}  // namespace rp::platform
