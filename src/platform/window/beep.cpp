/*
 * Keeps one process-wide sink, empty until set, and passes beeps to it.
 */
#include "platform/window/beep.h"

#include <utility>

namespace rp::platform {
namespace {

BeepSink& Sink() {
  static BeepSink sink;
  return sink;
}

}  // namespace

void SetBeepSink(BeepSink sink) {
  Sink() = std::move(sink);
}

bool MessageBeep(unsigned type) {
  // Calls a copy, so a sink that installs another one does not destroy itself mid-call.
  if (const BeepSink sink = Sink()) {
    sink(type);
  }
  return true;
}

}  // namespace rp::platform
