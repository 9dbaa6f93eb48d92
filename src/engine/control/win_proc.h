#pragma once
// The window procedure of the control class "kfrp115". It finds the live instance behind the window (window word
// 0, checked against the table of live instances), makes the control object at WM_CREATE, and runs every message
// of a live instance under a recovery point: a message whose instance was destroyed behind its back (by the host,
// during an event) ends there and answers -1.

#include "engine/core/instance_lookup.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

platform::LResult ControlWindowProc(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);

}  // namespace rp
