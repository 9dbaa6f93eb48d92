#pragma once
// The display on a real screen, through SDL2. SDL is initialised when this display is made, never before, so a
// process that shows nothing never touches it.

#include <memory>

#include "platform/display/display.h"

namespace rp::platform {

// Answers null when no video device can be opened (no screen, no X server).
std::unique_ptr<Display> CreateSdlDisplay();

}  // namespace rp::platform
