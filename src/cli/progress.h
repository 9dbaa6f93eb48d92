#pragma once
// The progress of a long step (a retrieve, a print, a save, an import) on standard error, while it is a terminal:
// after a second of work a line tells the step, how far it has come (with the total where one is known: "row
// 400,000 of 1,000,000"), a wait for a database lock that another connection holds, and the time it has taken.
// When a step that showed its line ends, one summary line stays in its place.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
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

// A count with its thousands set apart: "1,000,000".
std::string CountText(std::int64_t count);

class Progress {
 public:
  // Starts showing the progress of `step` (its name, "--retrieve"); nothing when standard error is no terminal.
  explicit Progress(std::string_view step);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Ends the line: a step that showed it leaves its summary when it `succeeded`, else nothing (its failure follows).
  // `rows`, when given, are the rows the step brought, for the summary.
  void End(bool succeeded, std::optional<std::int64_t> rows = std::nullopt);
  // Ends as a failure when End was not called.
  ~Progress();

 private:
  void Show();
  // The line's account of the work so far, without the time: "row 400 of 1,000", "waiting ..."; empty for none.
  // It keeps what the summary tells; `atEnd` takes the figures of the engine's step that has just ended.
  std::string Account(bool atEnd);

  std::string step_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  bool succeeded_ = false;
  std::optional<std::int64_t> rows_;
  std::thread shower_;
  // Kept by the showing thread: what the summary tells.
  std::string doneText_;
  std::int64_t waitedMilliseconds_ = 0;   // the waits for a database lock before the latest
  std::int64_t episodeMilliseconds_ = 0;  // the latest, as far as it was seen
  int engineKind_ = 0;                    // the kind of the engine's save or import seen running in this step
};

}  // namespace recordpane_cli
