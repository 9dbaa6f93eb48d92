#pragma once
// The ink window: a child of the control window that an ink picture places over one row's picture to take
// handwriting from the mouse. With the picture's edit mode 0 a press, the moves and the release draw a stroke in
// the picture's ink settings; with edit mode 1 every stroke that the pointer touches while the button is held is
// erased. Each change is handed to the window's control site (slot 11), which makes it the row's ink at once: the
// item is marked to be written and the row modified. The
// window shows the picture as the pane paints it, and the stroke being drawn over it. A picture whose ink is
// disabled, and ink of another kind than ours, get no window. One window per control, placed for one row at a time.

#include <cstdint>

#include "platform/window/window_types.h"

namespace rp::platform::embed {
class IROIControlSite;
}

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The command that takes the window down; any other command places it.
inline constexpr std::int32_t kInkTakeDown = 2;

// Places the ink window of the ink picture over the Primary row (0-based; the band's row for a label's copy,
// which shows its own label's row), or with kInkTakeDown takes it down.
// 1 when the window stands over the row (or was taken down), -1 when the picture takes no window there.
std::int32_t rpInkPicPosition(RPInstance& instance, RPObjectRecord& object, std::int32_t row, std::int32_t command);
// Takes the control's ink window down, wherever it stands: its rows moved, scrolled or went away.
void rpInkPicTakeDown(RPInstance& instance);
// The control's ink window; null when none is placed.
platform::Hwnd rpInkPicWindow(const RPInstance& instance);
// The control site of the ink window; null when none is placed.
platform::embed::IROIControlSite* rpInkPicSite(const RPInstance& instance);

}  // namespace rp
