#pragma once
// The screen's font metrics and resolution, as the compile, a control window and a window-less object take them.

namespace rp {

struct RPInstance;

// Stores the character height and average character width of a fresh screen device context's font, and the
// screen's pixels per inch (into the resolutions and their working copies), in the instance. The screen is the
// same with and without a display, so a window-less object, a control window and a compile all get the same values.
void rpTakeScreenMetrics(RPInstance& instance);

}  // namespace rp
