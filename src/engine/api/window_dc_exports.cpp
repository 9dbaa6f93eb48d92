// The window doors that hand a host a device context of a window: in its paint, and outside one. The handles are
// checked against the contexts handed out, so a stale or foreign handle is refused.

#include "engine/api/window_dc_exports.h"

#include <map>
#include <mutex>

#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

namespace rp {
namespace {

struct HandedOut {
  platform::Hwnd window;
  std::optional<platform::PaintStruct> paint;  // none: from GetDC
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::map<RPHdc, HandedOut>& Table() {
  static std::map<RPHdc, HandedOut> table;
  return table;
}

platform::Hwnd Window(RPHwnd window) {
  return platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
}

RPHdc HandleOf(platform::DeviceContext* dc) {
  return reinterpret_cast<RPHdc>(dc);
}

}  // namespace

platform::DeviceContext* rpResolveHostDc(RPHdc dc) {
  const std::lock_guard<std::mutex> hold(TableLock());
  return Table().contains(dc) ? reinterpret_cast<platform::DeviceContext*>(dc) : nullptr;
}

}  // namespace rp

extern "C" {

RP_API RPHdc rpwBeginPaint(RPHwnd window, RPPaintStruct* paint) {
  using namespace rp;
  try {
    platform::PaintStruct inside;
    platform::DeviceContext* dc = platform::BeginPaint(Window(window), inside);
    if (paint != nullptr) *paint = RPPaintStruct{};
    if (dc == nullptr) return nullptr;
    const RPHdc handle = HandleOf(dc);
    if (paint != nullptr) {
      *paint = RPPaintStruct{handle,           inside.erase ? 1 : 0, inside.paint.left,
                             inside.paint.top, inside.paint.right,   inside.paint.bottom};
    }
    const std::lock_guard<std::mutex> hold(TableLock());
    Table()[handle] = HandedOut{Window(window), inside};
    return handle;
  } catch (...) {
    return nullptr;
  }
}

RP_API int rpwEndPaint(RPHwnd window, const RPPaintStruct* paint) {
  using namespace rp;
  if (paint == nullptr) return 0;
  try {
    std::optional<platform::PaintStruct> inside;
    {
      const std::lock_guard<std::mutex> hold(TableLock());
      const auto it = Table().find(paint->dc);
      if (it == Table().end() || !it->second.paint || it->second.window != Window(window)) return 0;
      inside = std::move(it->second.paint);
      Table().erase(it);
    }
    platform::EndPaint(Window(window), *inside);
    return 1;
  } catch (...) {
    return 0;
  }
}

RP_API RPHdc rpwGetDC(RPHwnd window) {
  using namespace rp;
  try {
    platform::DeviceContext* dc = platform::GetDC(Window(window));
    if (dc == nullptr) return nullptr;
    const std::lock_guard<std::mutex> hold(TableLock());
    Table()[HandleOf(dc)] = HandedOut{Window(window), std::nullopt};
    return HandleOf(dc);
  } catch (...) {
    return nullptr;
  }
}

RP_API int rpwReleaseDC(RPHwnd window, RPHdc dc) {
  using namespace rp;
  try {
    {
      const std::lock_guard<std::mutex> hold(TableLock());
      const auto it = Table().find(dc);
      if (it == Table().end() || it->second.paint || it->second.window != Window(window)) return 0;
      Table().erase(it);
    }
    return platform::ReleaseDC(Window(window), reinterpret_cast<platform::DeviceContext*>(dc)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
