#include "platform/display/sdl_display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"
#include "support/virtual_screen.h"

namespace rp::platform {
namespace {

using testing::Finish;
using testing::OnPath;
using testing::Start;
using testing::VirtualScreen;

// The outcomes of the typing run in its own process.
enum TypingOutcome : int { kTyped = 0, kSetupFailed = 1, kXdotoolFailed = 2, kWrongCharacters = 3, kWrongKeys = 4 };

// Shows a window through SDL on `screen`, lets xdotool type "a" into it and answers how that went. It runs in a
// child process that ends with _exit: the X and SDL libraries keep allocations for the life of the process, and
// the leak check of the test program must not see them.
[[noreturn]] void TypeIntoWindow(const std::string& screen) {
  setenv("DISPLAY", screen.c_str(), 1);
  ResetWindowSystem();
  SetClock(nullptr);
  std::u16string typed;
  std::vector<unsigned> keys;
  const bool registered = RegisterClass({u"typed", [&](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                                           if (m == WM_CHAR) typed += static_cast<char16_t>(w);
                                           if (m == WM_KEYDOWN) keys.push_back(static_cast<unsigned>(w));
                                           return DefWindowProc(h, m, w, l);
                                         }});
  auto display = CreateSdlDisplay();
  if (!registered || display == nullptr) _exit(kSetupFailed);
  SetDisplay(std::move(display));
  const Hwnd hwnd = CreateWindowEx(0, u"typed", u"rp-xvfb-typing", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 300, 200, {});
  if (!IsWindow(hwnd)) _exit(kSetupFailed);
  SetFocus(hwnd);
  auto pumpFor = [](std::chrono::milliseconds span, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end && !done()) {
      PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  pumpFor(std::chrono::milliseconds(500), [] { return false; });

  // xdotool finds the window, gives it the X focus and types; a busy machine may need a second attempt.
  int xdotoolStatus = -1;
  for (int attempt = 0; attempt < 3 && xdotoolStatus != 0; ++attempt) {
    const pid_t xdotool = Start({"xdotool", "search", "--sync", "--name", "rp-xvfb-typing", "windowfocus", "key", "a"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(xdotool, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
      PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      xdotoolStatus = Finish(xdotool, std::chrono::seconds(1));
    } else {
      xdotoolStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  if (xdotoolStatus != 0) _exit(kXdotoolFailed);
  pumpFor(std::chrono::seconds(5), [&] { return !typed.empty(); });
  // Once: the key itself makes no character when the display sends text.
  if (typed != u"a") _exit(kWrongCharacters);
  if (keys != std::vector<unsigned>{'A'}) _exit(kWrongKeys);
  _exit(kTyped);
}

TEST(SdlDisplay, ShowsAWindowAndTypesAKeyIntoItUnderXvfb) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  }
  VirtualScreen screen;
  if (screen.Name().empty()) {
    GTEST_SKIP() << "Xvfb did not start";
  }
  const pid_t child = fork();
  if (child == 0) {
    TypeIntoWindow(screen.Name());
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(Finish(child, std::chrono::seconds(60)), kTyped)
      << "1: set-up failed, 2: xdotool failed, 3: wrong characters, 4: wrong keys, -1: no answer";
}

}  // namespace
}  // namespace rp::platform
