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

namespace rp::platform {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Starts a program by argument vector; answers its process id, or -1.
pid_t Start(const std::vector<std::string>& argv, int keepOpen = -1) {
  const pid_t pid = fork();
  if (pid != 0) {
    return pid;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepOpen) {
      close(fd);
    }
  }
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to `timeout` for the process; kills it when it does not end. Answers its exit status or -1.
int Finish(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private X server for the span of a test.
class VirtualScreen {
 public:
  VirtualScreen() {
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    pid_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 fds[1]);
    close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    char buffer[16] = {};
    if (poll(&wait, 1, 10000) == 1 && read(fds[0], buffer, sizeof buffer - 1) > 0) {
      display_ = ":" + std::string(buffer, std::string(buffer).find_first_of("\n") == std::string::npos
                                               ? std::string(buffer).size()
                                               : std::string(buffer).find_first_of("\n"));
    }
    close(fds[0]);
  }
  ~VirtualScreen() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Finish(pid_, std::chrono::seconds(5));
    }
  }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Where the SDL display stays when its test is over (see the end of the test).
Display* keptDisplay = nullptr;

TEST(SdlDisplay, ShowsAWindowAndTypesAKeyIntoItUnderXvfb) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  }
  VirtualScreen screen;
  if (screen.Name().empty()) {
    GTEST_SKIP() << "Xvfb did not start";
  }
  const char* previous = std::getenv("DISPLAY");
  const std::string saved = previous ? previous : "";
  setenv("DISPLAY", screen.Name().c_str(), 1);

  ResetWindowSystem();
  SetClock(nullptr);
  std::u16string typed;
  std::vector<unsigned> keys;
  ASSERT_TRUE(RegisterClass({u"typed", [&](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                               if (m == WM_CHAR) typed += static_cast<char16_t>(w);
                               if (m == WM_KEYDOWN) keys.push_back(static_cast<unsigned>(w));
                               return DefWindowProc(h, m, w, l);
                             }}));
  auto display = CreateSdlDisplay();
  ASSERT_NE(display, nullptr);
  SetDisplay(std::move(display));
  const Hwnd hwnd = CreateWindowEx(0, u"typed", u"rp-xvfb-typing", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 300, 200, {});
  ASSERT_TRUE(IsWindow(hwnd));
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
  EXPECT_EQ(xdotoolStatus, 0);
  pumpFor(std::chrono::seconds(5), [&] { return !typed.empty(); });

  EXPECT_EQ(typed, u"a");  // once: the key itself makes no character when the display sends text
  EXPECT_EQ(keys, (std::vector<unsigned>{'A'}));
  DestroyWindow(hwnd);
  // SDL keeps allocations of its X backend that it only drops, unreachable, when its video subsystem quits; the
  // display is therefore kept (reachable) for the rest of the process instead of being destroyed here.
  keptDisplay = SetDisplay(nullptr).release();
  ResetWindowSystem();
  if (saved.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", saved.c_str(), 1);
  }
}

}  // namespace
}  // namespace rp::platform
