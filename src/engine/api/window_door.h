#pragma once
// The door of an export that takes a control window: the window must be alive and hold a live instance with its
// presentation object. The instance is entered for the call, and the work runs at a recovery point of its own; no
// exception leaves the door.

#include <cstdint>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "platform/window/window_system.h"
#include "recordpane/types.h"

namespace rp {

inline constexpr std::int32_t kDoorNoObject = -5;

// The live instance behind a control window that has its presentation object, or null.
inline RPInstance* DoorInstance(RPHwnd window) {
  const platform::Hwnd handle = WindowOf(window);
  if (window == 0 || !platform::IsWindow(handle)) {
    return nullptr;
  }
  RPInstance* instance = rpWindowInstance(handle);
  return instance != nullptr && IsLiveInstance(instance) && instance->presentation != nullptr ? instance : nullptr;
}

// Runs work(instance, presentation) for the window's object: `failure` when none stands behind the window,
// `abandoned` when the object was destroyed during the work or the work failed unexpectedly.
// With `Call` = HostCall::LeavesRows the work runs without the control's catch-up (RunLeavingRows).
template <class Result, HostCall Call = HostCall::Any, class Work>
Result WindowDoor(RPHwnd window, Result failure, Result abandoned, Work&& work) {
  try {
    InstanceEntry entry(DoorInstance(window));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) {
      return failure;
    }
    const auto call = [&]() -> Result { return work(*instance, *instance->presentation); };
    if constexpr (Call == HostCall::LeavesRows) {
      return RunLeavingRows(*instance, call, abandoned);
    } else {
      return RunHostCall(*instance, call, abandoned);
    }
  } catch (...) {
    return abandoned;
  }
}

// The common door: -5 without an object, -1 when abandoned.
template <class Result, HostCall Call = HostCall::Any, class Work>
Result WindowDoor(RPHwnd window, Work&& work) {
  return WindowDoor<Result, Call>(window, static_cast<Result>(kDoorNoObject), static_cast<Result>(-1),
                                  std::forward<Work>(work));
}

// The door of an operation that does not exist yet: -5 without an object, otherwise `failure`.
template <class Result>
Result UnbuiltDoor(RPHwnd window, Result failure = static_cast<Result>(-1)) {
  return WindowDoor(window, static_cast<Result>(kDoorNoObject), failure,
                    [&](RPInstance&, RPRecordpane&) -> Result { return failure; });
}

}  // namespace rp
