#pragma once
// Accessibility events of windows: an object that changes raises an event, and every in-process hook whose range
// holds the event hears it at once, in the order the hooks were set.

#include <cstdint>

#include "platform/window/window_types.h"

namespace rp::platform {

// The window arrives as its handle's value (Hwnd::ToParam), so that a host's procedure can be hooked as it is.
using WinEventProc = void (*)(void* context, std::uint32_t event, std::uint64_t window, std::int32_t objectId,
                              std::int32_t childId);

// A hook for events min .. max; answers its handle, 0 for a null procedure or an empty range.
std::intptr_t SetWinEventHook(std::uint32_t min, std::uint32_t max, WinEventProc proc, void* context);
// false for a handle that is not a hook.
bool UnhookWinEvent(std::intptr_t hook);
// Calls the hooks for the event. A hook may set or remove hooks meanwhile; a removed one is not called again.
void NotifyWinEvent(std::uint32_t event, Hwnd window, std::int32_t objectId, std::int32_t childId);

}  // namespace rp::platform
