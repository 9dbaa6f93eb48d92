// The in-place OLE doors: the activation record and the frame's activation, deactivation and resizing of the
// object edited in place.

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/api/window_door.h"
#include "engine/control/ole_objects.h"
#include "engine/core/instance.h"
#include "engine/core/recovery.h"
#include "engine/gobs/ole_gob.h"
#include "recordpane/ole.h"

using namespace rp;

extern "C" {

// The pointer is borrowed: oleActivation keeps ownership, so the caller must not free it, and it
// is null while the instance holds no record.
RP_API RPOleActivationRecord* rpOleGetControlInfo(RPHwnd window) {
  return WindowDoor<RPOleActivationRecord*>(
      window, nullptr, nullptr, [](RPInstance& instance, RPRecordpane&) { return instance.oleActivation.get(); });
}

RP_API void rpOleReset(RPHwnd window, int32_t release) {
  WindowDoor<int>(window, [&](RPInstance& instance, RPRecordpane&) {
    rpOleRefreshObjects(instance, release != 0);
    return 0;
  });
}

RP_API void rpOleIPactivate(RPHwnd window, int32_t active) {
  WindowDoor<int>(window, [&](RPInstance& instance, RPRecordpane&) {
    rpOleActivateInPlace(instance, active != 0);
    return 0;
  });
}

RP_API int32_t rpOleDeactivate(RPHwnd window, int32_t noRepost, RPHwnd closeWindow) {
  return WindowDoor<int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane&) {
    // The rp:: prefix names the engine's function outright, because this export carries the same
    // name. Its outcome reaches the host as 1 or 0.
    return rp::rpOleDeactivate(instance, noRepost != 0, WindowOf(closeWindow)) ? 1 : 0;
  });
}

RP_API void rpOleIPResize(RPHwnd window) {
  WindowDoor<int>(window, [&](RPInstance& instance, RPRecordpane&) {
    rpOleResizeInPlace(instance);
    return 0;
  });
}

RP_API int32_t RP_ole_control_notify(RPOleNotification* message, void* object) {
  if (message == nullptr || object == nullptr) return 0;
  return Guarded(int32_t{0}, [&] {
    RPInstance* instance = nullptr;
    RPObjectRecord* record = nullptr;
    // The lookup fills both the instance and the record. An object without a site answers 0 before
    // either pointer is dereferenced.
    if (!rpOleSiteOf(object, instance, record)) return int32_t{0};
    // Entered before the handler runs, so that the instance's memory lasts through the host call
    // even if the instance ends in it.
    InstanceEntry entry(instance);
    return RunHostCall(
        *instance, [&] { return rpOleControlNotify(*instance, *record, *message); }, int32_t{0});
  });
}

}  // extern "C"
