/*
 * Turns an instance pointer or a control window into the presentation object, asking the
 * live-instance table before anything is read through the pointer. The window path reads the
 * instance from the window's word at offset 0, then goes through the same pointer check.
 */
#include "engine/core/instance_lookup.h"

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "platform/window/window_system.h"

namespace rp {

bool rpInstanceFromHandle(RPInstance* instance, RPRecordpane*& presentation) {
  if (!IsLiveInstance(instance)) {
    presentation = nullptr;
    return false;
  }
  presentation = instance->presentation.get();
  return true;
}

RPInstance* rpWindowInstance(platform::Hwnd window) {
  if (!platform::IsWindow(window)) {
    return nullptr;
  }
  // The window word is trusted only when it names an instance that exists.
  auto* instance = reinterpret_cast<RPInstance*>(platform::GetWindowLongPtr(window, 0));
  // The check also fails on any thread but the owner's, so a live instance's window gives null
  // there.
  return IsLiveInstance(instance) ? instance : nullptr;
}

void rpSetWindowInstance(platform::Hwnd window, RPInstance* instance) {
  platform::SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(instance));
}

bool rpInstanceFromWindow(platform::Hwnd window, RPRecordpane*& presentation) {
  RPInstance* instance = rpWindowInstance(window);
  if (instance == nullptr) {
    presentation = nullptr;
    return false;
  }
  return rpInstanceFromHandle(instance, presentation);
}

}  // namespace rp
