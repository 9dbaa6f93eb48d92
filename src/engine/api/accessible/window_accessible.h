#pragma once
// The standard accessible object of a window (its frame), as the window system offers it for object id 0.

#include "platform/window/window_types.h"
#include "recordpane/accessible.h"

namespace rp {

// A new standard object of the window, holding one reference: its name is the window's text, its role
// ROLE_SYSTEM_WINDOW, its state invisible while the window is hidden, its location the window's screen rectangle
// and its parent the parent window's standard object (none for a top-level window). Null for no window. Once the
// window is destroyed it answers E_FAIL.
RPAccessible* rpWindowStandardAccessible(platform::Hwnd window);

}  // namespace rp
