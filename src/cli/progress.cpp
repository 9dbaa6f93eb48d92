#include "progress.h"

#include <unistd.h>

#include <chrono>

namespace recordpane_cli {
namespace {

constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRefreshed = std::chrono::milliseconds(250);

// Writes the whole text to standard error, unbuffered.
void WriteError(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

ProgressCount& CurrentProgress() {
  static ProgressCount count;
  return count;
}

Progress::Progress(std::string_view step) : step_(step) {
  CurrentProgress().rows = 0;
  CurrentProgress().page = 0;
  if (::isatty(STDERR_FILENO) == 1) {
    shower_ = std::thread([this] { Show(); });
  }
}

Progress::~Progress() {
  if (!shower_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
  shower_.join();
}

void Progress::Show() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  if (ended_.wait_for(lock, kFirstShown, [this] { return done_; })) return;
  do {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::string line = "\rrecordpane: " + step_ + ": ";
    if (const long rows = CurrentProgress().rows; rows > 0) {
      line += std::to_string(rows) + " rows, ";
    } else if (const long page = CurrentProgress().page; page > 0) {
      line += "page " + std::to_string(page) + ", ";
    }
    line += std::to_string(seconds) + " s\033[K";
    WriteError(line);
  } while (!ended_.wait_for(lock, kRefreshed, [this] { return done_; }));
  WriteError("\r\033[K");
}

}  // namespace recordpane_cli
