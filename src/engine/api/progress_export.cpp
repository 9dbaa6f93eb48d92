// The progress export: what the running step has done, read from any thread.

#include "recordpane/recordpane.h"
#include "runtime/progress/step_progress.h"

extern "C" {

RP_API void rpGetProgress(RPProgress* progress) {
  if (progress == nullptr) return;
  const rp::runtime::StepProgressView view = rp::runtime::CurrentStepProgress();
  progress->kind = static_cast<int32_t>(view.activity);
  progress->running = view.running ? 1 : 0;
  progress->done = view.done;
  progress->total = view.total;
  progress->bytesDone = view.bytesDone;
  progress->bytesTotal = view.bytesTotal;
  progress->waitedMilliseconds = view.waitedMilliseconds;
}

}  // extern "C"
