#pragma once
// The in-place editor's window procedure. The edit service subclasses each editor it makes with rpWinProcEdit and
// sends it WM_USER + 1, which attaches an RPEditCtrl to the window (property "rpedit"). The object decides which
// keys stay in the editor and which go to the control (Tab, Escape, paging, Enter in a single-line cell, Up and
// Down at the first and last line), forwards clicks to the control in its coordinates, and hands every other
// message to the editor's own procedure. A parent that is no live control makes the editor a plain window of
// its class. The control may be destroyed by any message it receives: nothing is touched after that.

#include "platform/window/window_types.h"

namespace rp {

platform::LResult rpWinProcEdit(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                platform::LParam lParam);

// The replayed key the control sends back to the editor: handled as WM_KEYDOWN, without the host's key event.
inline constexpr unsigned kReplayedKey = 0x500;

}  // namespace rp
