/*
 * Keeps one process-wide set of atomic figures that a step writes and another thread can poll
 * without a lock. A StepProgress resets them when it is made and only clears the running flag when
 * it ends, so the last figures stay readable. Lock waits are kept apart as two times, and a read
 * puts a recent wait ahead of the step's figures.
 */
#include "runtime/progress/step_progress.h"

#include <atomic>
#include <chrono>

namespace rp::runtime {
namespace {

// A lock wait is over when no wait was noted for this long.
constexpr std::int64_t kWaitShownMilliseconds = 500;

std::atomic<int> activity{0};
std::atomic<bool> running{false};
std::atomic<std::int64_t> done{0};
std::atomic<std::int64_t> total{-1};
std::atomic<std::int64_t> bytesDone{0};
std::atomic<std::int64_t> bytesTotal{-1};
std::atomic<std::int64_t> waitStartedAt{-1};
std::atomic<std::int64_t> lastWaitAt{-1};

std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

StepProgress::StepProgress(StepActivity kind, std::int64_t rows, std::int64_t bytes) {
  done = 0;
  bytesDone = 0;
  total = rows;
  bytesTotal = bytes;
  activity = static_cast<int>(kind);
  // Set last, so a reader that sees this value then loads the totals of this step.
  running = true;
}

StepProgress::~StepProgress() {
  running = false;
}

void StepProgress::Advance(std::int64_t rows) {
  done.store(rows, std::memory_order_relaxed);
}

void StepProgress::AdvanceBytes(std::int64_t bytes) {
  bytesDone.store(bytes, std::memory_order_relaxed);
}

void NoteLockWait() {
  const std::int64_t now = NowMilliseconds();
  const std::int64_t last = lastWaitAt.load();
  // A gap of 500 ms or more starts a new wait: calls at 0, 300 and 700 ms keep the start at 0, one
  // at 1200 moves it there.
  if (last < 0 || now - last >= kWaitShownMilliseconds) waitStartedAt = now;
  lastWaitAt = now;
}

StepProgressView CurrentStepProgress() {
  StepProgressView view;
  const std::int64_t now = NowMilliseconds();
  const std::int64_t waitAt = lastWaitAt.load();
  if (waitAt >= 0 && now - waitAt < kWaitShownMilliseconds) {
    view.activity = StepActivity::WaitingForLock;
    view.running = true;
    view.waitedMilliseconds = now - waitStartedAt.load();
    return view;
  }
  view.activity = static_cast<StepActivity>(activity.load());
  view.running = running.load();
  view.done = done.load(std::memory_order_relaxed);
  view.total = total.load();
  view.bytesDone = bytesDone.load(std::memory_order_relaxed);
  view.bytesTotal = bytesTotal.load();
  return view;
}

}  // namespace rp::runtime
