// The snapshot and print exports: a control painted into a picture file or printed into a PDF, and an object
// printed to paper.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/recovery.h"
#include "engine/control/control_paint.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/paint/print_document.h"
#include "platform/draw/device_context.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

extern "C" {

RP_API int rpPaintToPng(RPHwnd control, const char* path) {
  using namespace rp;
  constexpr int kNoControl = -5;
  constexpr int kNotWritten = -1;
  if (path == nullptr) {
    return kNotWritten;
  }
  try {
    const auto window = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(control));
    RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(window);
    RPInstance* instance = ctrl != nullptr ? ctrl->Instance() : nullptr;
    if (instance == nullptr) {
      return kNoControl;
    }
    RecoveryScope scope(*instance);
    const platform::Rect client = platform::GetClientRect(window);
    rpPaintPrepareView(*instance, client.Width(), client.Height());
    auto raster = platform::DeviceContext::CreateRaster(client.Width(), client.Height());
    rpPaintInto(*instance, *raster, client, std::nullopt, true);
    return raster->WritePng(path) ? 1 : kNotWritten;
  } catch (...) {
    return kNotWritten;
  }
}

RP_API int rpPrintToPdf(RPHwnd control, const char* path) {
  using namespace rp;
  constexpr int kNoControl = -5;
  constexpr int kNotWritten = -1;
  if (path == nullptr) {
    return kNotWritten;
  }
  try {
    const auto window = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(control));
    RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(window);
    RPInstance* instance = ctrl != nullptr ? ctrl->Instance() : nullptr;
    if (instance == nullptr) {
      return kNoControl;
    }
    RecoveryScope scope(*instance);
    return rpPrintToPdf(*instance, path);
  } catch (...) {
    return kNotWritten;
  }
}

RP_API int rpPrintObject(RPObject object, int showCancelDialog) {
  using namespace rp;
  constexpr int kNoInstance = -5;
  return Guarded(kNoInstance, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kNoInstance;
    if (instance->presentation == nullptr) return 0;
    return RunAtRecoveryPoint(
        *instance, [&] { return instance->presentation->Print(showCancelDialog != 0, nullptr); }, -1);
  });
}

}  // extern "C"
