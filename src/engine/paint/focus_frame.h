#pragma once
// The dotted focus frame of the screen.

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;

namespace platform {
class DeviceContext;
}

// Draws a focus frame on `rect` in black on white, on the screen only: nothing while printing, in print preview,
// for a read-only object, or while the instance paints at a resolution of its own (an off-screen target).
void rpDrawFocusRect(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect);

}  // namespace rp
