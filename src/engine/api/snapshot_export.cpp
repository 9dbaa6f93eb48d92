// The snapshot and print exports: a control painted into a picture file or printed into a PDF, and an object
// printed to paper.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/api/window_door.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/print_document.h"
#include "platform/draw/device_context.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

extern "C" {

// The instance is entered for the call and the work runs at a recovery point of its own, so that a host that
// destroys the control from an event raised meanwhile ends the call with -1, and nothing touches the freed object.
RP_API int rpPaintToPng(RPHwnd control, const char* path) {
  using namespace rp;
  constexpr int kNoControl = -5;
  constexpr int kNotWritten = -1;
  if (path == nullptr) {
    return kNotWritten;
  }
  return WindowDoor(control, kNoControl, kNotWritten, [&](RPInstance& instance, RPRecordpane&) {
    const platform::Hwnd window = WindowOf(control);
    const platform::Rect client = platform::GetClientRect(window);
    rpPaintPrepareView(instance, client.Width(), client.Height());
    auto raster = platform::DeviceContext::CreateRaster(client.Width(), client.Height());
    rpPaintInto(instance, *raster, client, std::nullopt, true);
    return raster->WritePng(path) ? 1 : kNotWritten;
  });
}

RP_API int rpPrintToPdf(RPHwnd control, const char* path) {
  using namespace rp;
  constexpr int kNoControl = -5;
  constexpr int kNotWritten = -1;
  if (path == nullptr) {
    return kNotWritten;
  }
  return WindowDoor(control, kNoControl, kNotWritten,
                    [&](RPInstance& instance, RPRecordpane&) { return rpPrintToPdf(instance, path); });
}

RP_API int rpPrintObject(RPObject object, int showCancelDialog) {
  using namespace rp;
  constexpr int kNoInstance = -5;
  return Guarded(kNoInstance, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kNoInstance;
    if (instance->presentation == nullptr) return 0;
    return RunHostCall(
        *instance, [&] { return instance->presentation->Print(showCancelDialog != 0, nullptr); }, -1);
  });
}

}  // extern "C"
