#pragma once
// The word-gap setting of a device context's text.

#include "platform/draw/device_context.h"

namespace rp::platform {

// Whether each gap between words that the context draws keeps the width of its spaces, in whole pixels, clear of the
// words' ink: for text drawn at a zoom, whose small sizes would otherwise run the words together. Off at first; Save()
// and Restore() keep it with the rest of the text state. Answers the setting before.
bool SetTextWordGapsKept(DeviceContext& dc, bool kept);

}  // namespace rp::platform
