#include "support/virtual_screen.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace rp::testing {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

pid_t Start(const std::vector<std::string>& argv, int keepOpen) {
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

VirtualScreen::VirtualScreen() {
  // Two servers that start at the same moment may both reach for the same free display, and the one that loses
  // gives up instead of trying the next: start again a few times before going without a screen.
  for (int attempt = 0; attempt < 5 && name_.empty(); ++attempt) {
    if (attempt > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
    }
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    pid_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 fds[1]);
    close(fds[1]);
    // The server writes its number and the line end apart, and dies if the pipe is gone before the second: read
    // up to the line end before closing.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd wait{fds[0], POLLIN, 0};
      char buffer[16];
      if (poll(&wait, 1, 200) != 1) continue;
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<std::size_t>(got));
    }
    if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
    close(fds[0]);
    if (name_.empty() && pid_ > 0) {
      kill(pid_, SIGTERM);
      Finish(pid_, std::chrono::seconds(5));
      pid_ = -1;
    }
  }
}

VirtualScreen::~VirtualScreen() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    Finish(pid_, std::chrono::seconds(5));
  }
}

}  // namespace rp::testing
