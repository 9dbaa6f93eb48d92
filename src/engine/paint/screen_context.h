#pragma once
// The screen context that text is laid out against while printing. With the print switch
// "KF_ForcePrintLineBreakSame" set, a print or print-preview run takes the screen's context (the control window's,
// or a measuring context at the screen's resolution for an object without a window) and keeps it in the instance
// until the run's output is done: text measured and painted in printer pixels then breaks its lines where the
// screen breaks them.

namespace rp {

namespace platform {
class DeviceContext;
}

struct RPInstance;

// Releases the cached screen context, if any, and caches a fresh one.
void rpRetakeScreenContext(RPInstance& instance);
// Releases the cached screen context; nothing without one.
void rpReleaseScreenContext(RPInstance& instance);
// The context whose metrics decide the line breaks of text the instance measures or paints: the cached screen
// context while printing (for a nested child, its parents'), else null (text breaks where the device it is drawn
// on breaks it).
const platform::DeviceContext* rpLineBreakContext(const RPInstance& instance);
// Whether the print switch asks for the screen's line breaks for a run in device output or print preview that
// is not unpaged.
bool rpForcesScreenLineBreaks(const RPInstance& instance);

}  // namespace rp
