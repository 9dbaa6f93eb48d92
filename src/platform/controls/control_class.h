#pragma once
// The registration every control's class shares: once per process, however many times the control asks.

#include "platform/window/window_system.h"

namespace rp::platform {

// Registers the class unless a class of its name is registered already; whether the class is there.
inline bool RegisterControlClass(const WindowClass& windowClass) {
  return GetClassInfo(windowClass.name) || RegisterClass(windowClass);
}

}  // namespace rp::platform
