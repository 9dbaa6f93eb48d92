#include "engine/core/instance_lookup.h"

#include "engine/core/instance.h"
#include "engine/core/live_instances.h"

namespace rp {

bool rpInstanceFromHandle(RPInstance* instance, RPRecordpane*& presentation) {
  if (!rpIsLiveInstance(instance)) {
    presentation = nullptr;
    return false;
  }
  presentation = instance->presentation.get();
  return true;
}

RPInstance* rpWindowInstance(platform::Hwnd /*window*/) {
  // TODO: read the instance from the control window's first window word once the window system is here.
  return nullptr;
}

void rpSetWindowInstance(platform::Hwnd /*window*/, RPInstance* /*instance*/) {
  // TODO: store the instance in the control window's first window word once the window system is here.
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
