// The window doors that hand a host a device context of a window: in its paint, and outside one; and the memory
// contexts a host makes to have a control painted into a picture of its own. The handles are checked against the
// contexts handed out, so a stale or foreign handle is refused.

#include "engine/api/window_dc_exports.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/api/export_support.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

namespace rp {
namespace {

struct HandedOut {
  platform::Hwnd window;                       // none for a memory context
  std::optional<platform::PaintStruct> paint;  // none: from GetDC or a memory context
  std::unique_ptr<platform::DeviceContext> memory;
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
  return Guarded(RPHdc{nullptr}, [&]() -> RPHdc {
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
    Table()[handle] = HandedOut{Window(window), inside, nullptr};
    return handle;
  });
}

RP_API int rpwEndPaint(RPHwnd window, const RPPaintStruct* paint) {
  using namespace rp;
  if (paint == nullptr) return 0;
  return Guarded(int{0}, [&]() -> int {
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
  });
}

RP_API RPHdc rpwGetDC(RPHwnd window) {
  using namespace rp;
  return Guarded(RPHdc{nullptr}, [&]() -> RPHdc {
    platform::DeviceContext* dc = platform::GetDC(Window(window));
    if (dc == nullptr) return nullptr;
    const std::lock_guard<std::mutex> hold(TableLock());
    Table()[HandleOf(dc)] = HandedOut{Window(window), std::nullopt, nullptr};
    return HandleOf(dc);
  });
}

RP_API int rpwReleaseDC(RPHwnd window, RPHdc dc) {
  using namespace rp;
  return Guarded(int{0}, [&]() -> int {
    {
      const std::lock_guard<std::mutex> hold(TableLock());
      const auto it = Table().find(dc);
      if (it == Table().end() || it->second.paint || it->second.memory || it->second.window != Window(window)) {
        return 0;
      }
      Table().erase(it);
    }
    return platform::ReleaseDC(Window(window), reinterpret_cast<platform::DeviceContext*>(dc)) ? 1 : 0;
  });
}

RP_API RPHdc rpwCreateMemoryDC(int32_t width, int32_t height) {
  using namespace rp;
  constexpr int32_t kLargest = 32767;
  if (width < 1 || height < 1 || width > kLargest || height > kLargest) return nullptr;
  return Guarded(RPHdc{nullptr}, [&]() -> RPHdc {
    std::unique_ptr<platform::DeviceContext> memory = platform::DeviceContext::CreateRaster(width, height);
    if (memory == nullptr || memory->DeviceSize().cx < 1) return nullptr;
    const RPHdc handle = HandleOf(memory.get());
    const std::lock_guard<std::mutex> hold(TableLock());
    Table()[handle] = HandedOut{platform::Hwnd{}, std::nullopt, std::move(memory)};
    return handle;
  });
}

RP_API int rpwWriteMemoryDCPng(RPHdc dc, const char* path) {
  using namespace rp;
  if (path == nullptr) return -1;
  return Guarded(int{-1}, [&]() -> int {
    const std::lock_guard<std::mutex> hold(TableLock());
    const auto it = Table().find(dc);
    if (it == Table().end() || it->second.memory == nullptr) return 0;
    return it->second.memory->WritePng(path) ? 1 : -1;
  });
}

RP_API int rpwDeleteMemoryDC(RPHdc dc) {
  using namespace rp;
  return Guarded(int{0}, [&]() -> int {
    std::unique_ptr<platform::DeviceContext> memory;
    const std::lock_guard<std::mutex> hold(TableLock());
    const auto it = Table().find(dc);
    if (it == Table().end() || it->second.memory == nullptr) return 0;
    memory = std::move(it->second.memory);
    Table().erase(it);
    return 1;
  });
}

}  // extern "C"
