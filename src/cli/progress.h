#pragma once
// The progress of a long step (a retrieve, a print, a save, an import) on standard error, while it is a terminal:
// after a second of work a line tells the step, what the engine has reported of it so far and the time it has
// taken, and it goes again when the step ends.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace recordpane_cli {

// What the engine's events have told of the running step: the rows retrieved or the page being printed; 0 for
// nothing yet. The host window sets it from the events.
struct ProgressCount {
  std::atomic<long> rows{0};
  std::atomic<long> page{0};
};
ProgressCount& CurrentProgress();

class Progress {
 public:
  // Starts showing the progress of `step` (its name, "--retrieve"); nothing when standard error is no terminal.
  explicit Progress(std::string_view step);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Clears the line.
  ~Progress();

 private:
  void Show();

  std::string step_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread shower_;
};

}  // namespace recordpane_cli
