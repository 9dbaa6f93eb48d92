/*
 * Gives window tests a common window procedure, Proc, that writes chosen messages to a log, then
 * offers every message to a handler set by the test, and falls back to DefWindowProc. Tests create
 * windows with Make, or with classes of their own built on RecordingProc, so that all of them
 * share one log in order of arrival. Take and Names empty that log, so each check sees just what
 * came in since the one before. A derived fixture must run WindowTest::SetUp before it registers
 * classes or creates windows.
 */
#pragma once
// A fresh window system per test, with a manual clock, and windows that record the messages they receive.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"

namespace rp::platform::testing {

// One log entry. The window is kept by name, so that an entry stays readable after its window is
// destroyed. The parameters are the raw numbers: where lParam carries a pointer, as for WM_CREATE,
// the log does not keep what it points to.
struct Received {
  std::string window;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  // Messages recorded by Log(); the rest are not interesting in these tests.
  static constexpr unsigned kLogged[] = {
      WM_CREATE,     WM_NCCREATE,      WM_DESTROY,       WM_NCDESTROY,      WM_SIZE,       WM_MOVE,
      WM_SHOWWINDOW, WM_ACTIVATE,      WM_SETFOCUS,      WM_KILLFOCUS,      WM_ENABLE,     WM_PAINT,
      WM_TIMER,      WM_NCHITTEST,     WM_MOUSEACTIVATE, WM_SETCURSOR,      WM_MOUSEMOVE,  WM_LBUTTONDOWN,
      WM_LBUTTONUP,  WM_LBUTTONDBLCLK, WM_RBUTTONUP,     WM_CONTEXTMENU,    WM_MOUSEWHEEL, WM_MOUSELEAVE,
      WM_KEYDOWN,    WM_KEYUP,         WM_CHAR,          WM_SYSKEYDOWN,     WM_SYSKEYUP,   WM_SYSCHAR,
      WM_HSCROLL,    WM_VSCROLL,       WM_NCLBUTTONDOWN, WM_CAPTURECHANGED, WM_USER,       WM_USER + 1};

  void SetUp() override {
    // Also done before a test, so that it does not depend on what ran earlier in the same process.
    ResetWindowSystem();
    clock_ = std::make_shared<ManualClock>();
    // The fixture keeps its own reference to the clock, which lets a test move time forward by
    // hand with clock_->Advance.
    SetClock(clock_);
    WindowClass plain{u"test", [this](Hwnd h, unsigned m, WParam w, LParam l) { return Proc(h, m, w, l); }};
    plain.style = CS_DBLCLKS;
    ASSERT_TRUE(RegisterClass(plain));
    // Same procedure but without CS_DBLCLKS: a quick second click in a "single" window arrives as
    // a plain button press, not as WM_LBUTTONDBLCLK.
    WindowClass single{u"single", [this](Hwnd h, unsigned m, WParam w, LParam l) { return Proc(h, m, w, l); }};
    ASSERT_TRUE(RegisterClass(single));
  }
  void TearDown() override {
    // The registered procedures hold `this`, so the system has to be reset while the fixture and
    // its members still exist.
    ResetWindowSystem();
    SetClock(nullptr);
  }

  // A window of the recording class; `name` names it in the log.
  Hwnd Make(const std::string& name, std::uint32_t style, Rect r, Hwnd parent = {}, std::uint32_t exStyle = 0,
            const char16_t* className = u"test") {
    // Must be set before the call below: WM_NCCREATE arrives inside CreateWindowEx, and Proc picks
    // the name up there, before the handle is returned.
    pendingName_ = name;
    // The rectangle holds edges while the call takes a size, so {10, 20, 210, 120} becomes 200 x
    // 100 at (10, 20). The last argument is the control id: 100 for the first window recorded in a
    // test, 101 for the second, and so on.
    const Hwnd h = CreateWindowEx(exStyle, className, u"", style, r.left, r.top, r.Width(), r.Height(), parent,
                                  static_cast<std::intptr_t>(names_.size() + 100));
    return h;
  }

  // Runs `handler` for a message of a window before the default handling; answering a value ends the handling.
  using Handler = std::function<std::optional<LResult>(Hwnd, WParam, LParam)>;
  // A second handler for the same window and message replaces the first. As a handle is needed, a
  // handler cannot see the messages sent while its window is being created. Answering std::nullopt
  // lets the default handling run as well.
  void On(Hwnd hwnd, unsigned message, Handler handler) { handlers_[{hwnd, message}] = std::move(handler); }

  std::vector<Received> Take() { return std::exchange(log_, {}); }
  // The log as "window:MESSAGE" words, for messages of `interesting` only.
  std::vector<std::string> Names(const std::vector<unsigned>& interesting) {
    std::vector<std::string> out;
    // Drains the whole log, including entries that `interesting` leaves out, so two calls in a row
    // cannot look at the same stretch of messages.
    for (const Received& r : Take()) {
      for (unsigned m : interesting) {
        if (m == r.message) {
          out.push_back(r.window + ":" + MessageName(r.message));
        }
      }
    }
    return out;
  }
  static std::string MessageName(unsigned m);

  // Names outlive their windows; "?" stands for a handle whose WM_NCCREATE never passed through
  // Proc.
  std::string NameOf(Hwnd hwnd) const {
    const auto it = names_.find(hwnd);
    return it == names_.end() ? "?" : it->second;
  }

  // The procedure of the recording classes, for further classes of a test.
  WindowProc RecordingProc() {
    // The result points back to this fixture and must not be called after it is gone.
    return [this](Hwnd h, unsigned m, WParam w, LParam l) { return Proc(h, m, w, l); };
  }

  std::shared_ptr<ManualClock> clock_;

 private:
  LResult Proc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
    // Comes before the logging, so that the WM_NCCREATE entry itself already carries the name.
    if (message == WM_NCCREATE) {
      names_[hwnd] = pendingName_;
    }
    for (unsigned m : kLogged) {
      if (m == message) {
        // Logged before the handler runs: messages that the handler causes follow their cause in
        // the log, and a handler that throws has still left its entry.
        log_.push_back({NameOf(hwnd), message, wParam, lParam});
      }
    }
    if (auto it = handlers_.find({hwnd, message}); it != handlers_.end()) {
      // A copy, because the handler may call On for its own window and message, which would
      // replace the function while it is running.
      const Handler handler = it->second;
      if (auto answer = handler(hwnd, wParam, lParam)) {
        return *answer;
      }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }

  std::map<Hwnd, std::string> names_;
  // Stays set after Make, so a recorded window created directly with CreateWindowEx gets the name
  // last used, or an empty one.
  std::string pendingName_;
  std::map<std::pair<Hwnd, unsigned>, Handler> handlers_;
  std::vector<Received> log_;
};

// The labels are what tests spell out in their expected lists and are not always the constant's
// name: WM_SHOWWINDOW gives "SHOW". A message added to kLogged needs an entry here as well to get
// a readable label.
inline std::string WindowTest::MessageName(unsigned m) {
  static const std::map<unsigned, std::string> kNames = {{WM_CREATE, "CREATE"},
                                                         {WM_NCCREATE, "NCCREATE"},
                                                         {WM_DESTROY, "DESTROY"},
                                                         {WM_NCDESTROY, "NCDESTROY"},
                                                         {WM_SIZE, "SIZE"},
                                                         {WM_MOVE, "MOVE"},
                                                         {WM_SHOWWINDOW, "SHOW"},
                                                         {WM_ACTIVATE, "ACTIVATE"},
                                                         {WM_SETFOCUS, "SETFOCUS"},
                                                         {WM_KILLFOCUS, "KILLFOCUS"},
                                                         {WM_ENABLE, "ENABLE"},
                                                         {WM_PAINT, "PAINT"},
                                                         {WM_TIMER, "TIMER"},
                                                         {WM_NCHITTEST, "NCHITTEST"},
                                                         {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
                                                         {WM_SETCURSOR, "SETCURSOR"},
                                                         {WM_MOUSEMOVE, "MOUSEMOVE"},
                                                         {WM_LBUTTONDOWN, "LBUTTONDOWN"},
                                                         {WM_LBUTTONUP, "LBUTTONUP"},
                                                         {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
                                                         {WM_RBUTTONUP, "RBUTTONUP"},
                                                         {WM_CONTEXTMENU, "CONTEXTMENU"},
                                                         {WM_MOUSEWHEEL, "MOUSEWHEEL"},
                                                         {WM_MOUSELEAVE, "MOUSELEAVE"},
                                                         {WM_KEYDOWN, "KEYDOWN"},
                                                         {WM_KEYUP, "KEYUP"},
                                                         {WM_CHAR, "CHAR"},
                                                         {WM_SYSKEYDOWN, "SYSKEYDOWN"},
                                                         {WM_SYSKEYUP, "SYSKEYUP"},
                                                         {WM_SYSCHAR, "SYSCHAR"},
                                                         {WM_HSCROLL, "HSCROLL"},
                                                         {WM_VSCROLL, "VSCROLL"},
                                                         {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
                                                         {WM_CAPTURECHANGED, "CAPTURECHANGED"},
                                                         {WM_USER, "USER"},
                                                         {WM_USER + 1, "USER+1"}};
  const auto it = kNames.find(m);
  // Unlisted messages appear as their decimal number, so none is lost from a comparison.
  return it == kNames.end() ? std::to_string(m) : it->second;
}

}  // namespace rp::platform::testing
