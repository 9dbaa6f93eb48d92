// The doors of the update: resolve the object, run the update with the host's events at a recovery point.

#include "engine/api/host_call.h"
#include "engine/api/window_door.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "recordpane/control.h"
#include "recordpane/update.h"

extern "C" {

RP_API int32_t rpUpdateRows(RPObject object, int keepStatus) {
  using namespace rp;
  try {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kDoorNoObject;
    if (instance->table == nullptr || instance->presentation == nullptr) return -1;
    return RunHostCall(
        *instance, [&] { return rpUpdateCode(instance->presentation->Update(false, keepStatus == 0)); },
        std::int32_t{-1});
  } catch (...) {
    return -1;
  }
}

RP_API int32_t rpUpdate(RPHwnd window, int32_t accept, int32_t resetFlags) {
  using namespace rp;
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    if (instance.table == nullptr) return -1;
    return rpUpdateCode(presentation.Update(accept != 0, resetFlags != 0));
  });
}

}  // extern "C"
