/*
 * A second thread redraws one status line on standard error while the calling thread does the
 * step. The constructor clears the shared counts and starts that thread only on a terminal; End
 * hands over the outcome under the mutex, wakes the thread and joins it. On each turn Account
 * prefers what the engine reports of a lock wait, save or import, and falls back on the shared row
 * and page counts. It also leaves behind the text and wait times from which Show builds the
 * summary.
 */
#include "progress.h"

#include <unistd.h>

#include <chrono>

#include "recordpane/recordpane.h"

namespace recordpane_cli {
namespace {

constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRefreshed = std::chrono::milliseconds(250);

// Writes the whole text to standard error, unbuffered.
void WriteError(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    // A failed write drops the rest of the text, so a lost status line does not disturb the step.
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

std::string Rows(std::int64_t count) {
  return CountText(count) + (count == 1 ? " row" : " rows");
}

}  // namespace

ProgressCount& CurrentProgress() {
  static ProgressCount count;
  return count;
}

std::string CountText(std::int64_t count) {
  std::string digits = std::to_string(count);
  const std::size_t first = digits.front() == '-' ? 1 : 0;
  // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
  // and then 1,234,567. A minus sign is not counted as a digit, which keeps -123 free of a comma.
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

Progress::Progress(std::string_view step) : step_(step) {
  CurrentProgress().rows = 0;
  CurrentProgress().page = 0;
  if (::isatty(STDERR_FILENO) == 1) {
    shower_ = std::thread([this] { Show(); });
  }
}

void Progress::End(bool succeeded, std::optional<std::int64_t> rows) {
  // Without a thread there is nothing to end. This also makes the destructor's call harmless after
  // an explicit End.
  if (!shower_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    succeeded_ = succeeded;
    rows_ = rows;
  }
  ended_.notify_all();
  shower_.join();
}

Progress::~Progress() {
  End(false);
}

std::string Progress::Account(bool atEnd) {
  RPProgress engine{};
  rpGetProgress(&engine);
  if (engine.running != 0 && engine.kind == RP_PROGRESS_WAITING_FOR_LOCK) {
    // A wait shorter than the one seen before is another wait: the earlier one is added up.
    if (engine.waitedMilliseconds < episodeMilliseconds_) waitedMilliseconds_ += episodeMilliseconds_;
    // With 3000 seen and then 500, the 3000 moves to the sum and 500 is the latest wait, together
    // 3500.
    episodeMilliseconds_ = engine.waitedMilliseconds;
    return "waiting for the database, which another connection holds locked";
  }
  // A save or an import of this step: running now, or, at the end, the one seen running.
  const bool ours = engine.running != 0 ? (engineKind_ = engine.kind) != 0 : atEnd && engine.kind == engineKind_;
  if (ours && engine.kind == RP_PROGRESS_SAVING_ROWS) {
    doneText_ = Rows(engine.done);
    return "row " + CountText(engine.done) + (engine.total >= 0 ? " of " + CountText(engine.total) : "");
  }
  if (ours && engine.kind == RP_PROGRESS_IMPORTING_ROWS) {
    doneText_ = Rows(engine.done);
    std::string text = "row " + CountText(engine.done);
    // An unknown or empty size gives no percentage, which also avoids a division by zero.
    if (engine.bytesTotal > 0) {
      text += ", " + std::to_string(engine.bytesDone * 100 / engine.bytesTotal) + " % of the file";
    }
    return text;
  }
  if (const long rows = CurrentProgress().rows; rows > 0) {
    doneText_ = Rows(rows);
    return doneText_;
  }
  if (const long page = CurrentProgress().page; page > 0) {
    doneText_ = CountText(page) + (page == 1 ? " page" : " pages");
    return "page " + CountText(page);
  }
  return {};
}

void Progress::Show() {
  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [&start] {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
  };
  std::unique_lock<std::mutex> lock(mutex_);
  // A step that ends within this first wait prints nothing at all, not even a summary. Waiting
  // releases the mutex, so End can set the outcome.
  if (ended_.wait_for(lock, kFirstShown, [this] { return done_; })) return;
  do {
    const std::string account = Account(false);
    // The carriage return goes back to the line's start, and the escape sequence erases what a
    // longer earlier text left behind.
    WriteError("\rrecordpane: " + step_ + ": " + (account.empty() ? "" : account + ", ") + seconds() + " s\033[K");
  } while (!ended_.wait_for(lock, kRefreshed, [this] { return done_; }));
  if (!succeeded_) {
    WriteError("\r\033[K");
    return;
  }
  // The counts as they stand at the end: a save's total, the rows an import or a retrieve brought.
  Account(true);
  // A row count given to End outranks the last one observed.
  if (rows_) doneText_ = Rows(*rows_);
  std::string summary =
      "\rrecordpane: " + step_ + ": " + (doneText_.empty() ? "done" : doneText_) + " in " + seconds() + " s";
  if (const std::int64_t waited = waitedMilliseconds_ + episodeMilliseconds_; waited >= 1000) {
    summary += ", " + std::to_string(waited / 1000) + " s of them waiting for a database lock";
  }
  WriteError(summary + "\033[K\n");
}

}  // namespace recordpane_cli
