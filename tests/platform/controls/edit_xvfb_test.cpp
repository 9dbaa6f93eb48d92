// Types into an edit control through the SDL display on a private X server. The display runs in a child process,
// so that what the X libraries keep until exit stays out of this process.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/display/sdl_display.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "support/virtual_screen.h"

namespace rp::platform {
namespace {

using testing::Finish;
using testing::OnPath;
using testing::Start;

// The child's work: a window with an edit, shown through SDL; xdotool types into it. Exit status 0 when the edit
// holds the typed text, got each character as key down then character, and shows it as an edit given the text does; 2
// when the display could not start, 1 otherwise.
[[noreturn]] void TypeIntoEdit(const std::string& screen) {
  setenv("DISPLAY", screen.c_str(), 1);
  ResetWindowSystem();
  SetClock(nullptr);
  if (!RegisterControlClasses() || !RegisterClass({u"xvfb-host", [](Hwnd h, unsigned m, WParam w, LParam l) {
                                                     return DefWindowProc(h, m, w, l);
                                                   }})) {
    _exit(1);
  }
  auto display = CreateSdlDisplay();
  if (!display) {
    _exit(2);
  }
  SetDisplay(std::move(display));
  const Hwnd top = CreateWindowEx(0, u"xvfb-host", u"rp-xvfb-edit", WS_OVERLAPPED | WS_VISIBLE, 40, 40, 320, 120, {});
  const Hwnd edit =
      CreateWindowEx(0, kEditClassName, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 280, 24, top, 5);
  // What reaches the edit from the keyboard, in order.
  std::vector<std::pair<unsigned, WParam>> keys;
  const WindowProc editProc = GetWindowProc(edit);
  SetWindowProc(edit, [&](Hwnd h, unsigned m, WParam w, LParam l) {
    if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP) {
      keys.emplace_back(m, w);
    }
    return CallWindowProc(editProc, h, m, w, l);
  });
  SetFocus(edit);
  auto pumpFor = [](std::chrono::milliseconds span, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end && !done()) {
      PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  pumpFor(std::chrono::milliseconds(500), [] { return false; });
  // xdotool may fail to reach a server that is still settling; it is tried again while nothing was typed.
  for (int attempt = 0; attempt < 3 && GetWindowText(edit).empty(); ++attempt) {
    const pid_t xdotool =
        Start({"xdotool", "search", "--sync", "--name", "rp-xvfb-edit", "windowfocus", "--sync", "type", "Hi 42"});
    int status = 0;
    pumpFor(std::chrono::seconds(10), [&] { return waitpid(xdotool, &status, WNOHANG) != 0; });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      break;
    }
    pumpFor(std::chrono::milliseconds(300), [] { return false; });
  }
  pumpFor(std::chrono::seconds(5), [&] { return GetWindowText(edit) == u"Hi 42"; });
  const bool typed = GetWindowText(edit) == u"Hi 42";
  const auto caret = static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL));
  // Every character came as its key's WM_KEYDOWN, then WM_CHAR, and the characters spell the text.
  std::u16string chars;
  unsigned lastDown = 0;
  bool ordered = true;
  for (const auto& [message, code] : keys) {
    if (message == WM_KEYDOWN) {
      lastDown = static_cast<unsigned>(code);
    } else if (message == WM_CHAR) {
      const auto c = static_cast<char16_t>(code);
      const unsigned vk = c >= u'a' && c <= u'z' ? c - u'a' + 'A' : c;
      ordered = ordered && lastDown == vk;
      chars.push_back(c);
    }
  }
  // The typed edit shows the same pixels as an edit given the text directly, and not those of an empty one.
  const Hwnd given =
      CreateWindowEx(0, kEditClassName, u"Hi 42", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 50, 280, 24, top, 6);
  const Hwnd empty =
      CreateWindowEx(0, kEditClassName, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 80, 280, 24, top, 7);
  SetFocus(top);  // no caret in the picture
  PumpMessages();
  UpdateWindow(top);
  const auto pixelsOf = [&](Hwnd child) {
    const DeviceContext* buffer = BackBuffer(top);
    const Rect r = MapWindowRect(child, top, GetClientRect(child));
    const Point origin = ClientOriginInTopLevel(top);
    const std::vector<std::uint32_t> all = buffer->Pixels();
    const int stride = buffer->DeviceSize().cx;
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        out.push_back(all[static_cast<std::size_t>((y + origin.y) * stride + x + origin.x)]);
      }
    }
    return out;
  };
  const bool painted = pixelsOf(edit) == pixelsOf(given) && pixelsOf(edit) != pixelsOf(empty);
  _exit(typed && LoWord(caret) == 5 && chars == u"Hi 42" && ordered && painted ? 0 : 1);
}

TEST(EditUnderXvfb, TypesIntoAnEditThroughTheDisplay) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  }
  testing::VirtualScreen server;
  const std::string screen = server.Name();
  ASSERT_FALSE(screen.empty());
  const pid_t child = fork();
  if (child == 0) {
    TypeIntoEdit(screen);
  }
  const int result = Finish(child, std::chrono::seconds(40));
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace rp::platform
