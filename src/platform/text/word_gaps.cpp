/*
 * Swaps the flag in the context's current state and hands back the old value.
 */
#include "platform/text/word_gaps.h"

#include <utility>

#include "platform/draw/device_context_impl.h"

namespace rp::platform {

bool SetTextWordGapsKept(DeviceContext& dc, bool kept) {
  return std::exchange(dc.impl().state.wordGapsKept, kept);
}

}  // namespace rp::platform
