#pragma once
// What an instance keeps for its host's events: the enable masks, the arguments and answer of the event that is
// running, the host's notification function and the script object that stands for the instance.

#include <array>
#include <cstdint>

namespace rp {

// The host's notification function: (window, WM_COMMAND, wParam, lParam, script context, host object). Its result
// is not used; the host answers through the answer word.
using RPHostCallback = void (*)(std::uint64_t window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                void* scriptContext, std::uintptr_t hostObject);

// The eight argument slots of one event (slot 1 is index 0).
using RPEventArgs = std::array<std::intptr_t, 8>;

struct RPHostEventState {
  RPEventArgs args{};                     // of the event that is running; all 0 outside an event
  std::int32_t answer = 0;                // set by the host while an event runs
  std::uint32_t firstMask = 0xFFFFFFFFu;  // enabled events; every event until the host says otherwise
  std::uint32_t secondMask = 0xFFFFFFFFu;
  RPHostCallback callback = nullptr;
  std::uintptr_t hostObject = 0;        // the script object of the whole instance
  std::uintptr_t pendingObjectRef = 0;  // handed to the host with the next event and released after it
  bool noParentNotification = false;    // the window's parent is never the target
};

}  // namespace rp
