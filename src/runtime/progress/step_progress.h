#pragma once
// What the long step that runs now has done, for a host that shows it from a thread of its own: the rows of a save
// or an import, and a wait for a database that another connection holds locked. The step writes it on its own
// thread as it goes; any thread may read it.

#include <cstdint>

namespace rp::runtime {

enum class StepActivity : int {
  None = 0,
  SavingRows = 1,      // done of total rows written
  ImportingRows = 2,   // done rows read; total the bytes of the file, of which `bytesDone` are read
  WaitingForLock = 3,  // a database lock held by another connection, waited for `waitedMilliseconds`
};

struct StepProgressView {
  StepActivity activity = StepActivity::None;
  bool running = false;  // false after the step ended: the figures it ended with, until the next one starts
  std::int64_t done = 0;
  std::int64_t total = -1;  // -1: not known
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = -1;
  std::int64_t waitedMilliseconds = 0;
};

// The progress of one step for as long as it lives; afterwards the figures it ended with, no longer running.
class StepProgress {
 public:
  StepProgress(StepActivity activity, std::int64_t total, std::int64_t bytesTotal = -1);
  StepProgress(const StepProgress&) = delete;
  StepProgress& operator=(const StepProgress&) = delete;
  ~StepProgress();

  void Advance(std::int64_t done);
  void AdvanceBytes(std::int64_t bytesDone);
};

// Called each time a database lock held by another connection is waited for: the wait is shown while these calls
// keep coming, and for a moment after the last; its time counts from the first of them.
void NoteLockWait();

// What the running step has done; a lock wait shows over the step it holds up.
StepProgressView CurrentStepProgress();

}  // namespace rp::runtime
