// The query-mode doors.

#include "engine/api/window_door.h"
#include "engine/data/query_mode.h"
#include "recordpane/recordpane.h"

using namespace rp;

extern "C" {

// A given object decides the instance and the window is then not looked at; only a null object
// falls back to the window.
RP_API int32_t rpCanChangeQryMode(RPHwnd window, ::RPObject object) {
  return Guarded(kDoorNoObject, [&] {
    RPInstance* instance =
        object != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(object)) : DoorInstance(window);
    if (instance == nullptr) return kDoorNoObject;
    InstanceEntry entry(instance);
    return rpCanEditQuery(*instance) ? 1 : 0;
  });
}

}  // extern "C"
