// The host's side of the window system, exported for hosts that include only the public headers.

#include <memory>
#include <string>

#include "engine/api/export_support.h"
#include "engine/control/engine_startup.h"
#include "platform/accessibility/win_events.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/sdl_display.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

namespace {

using rp::platform::Hwnd;

RPHwnd Handle(Hwnd window) {
  return static_cast<RPHwnd>(window.ToParam());
}

}  // namespace

extern "C" {

RP_API int rpwRegisterClass(const RPChar* name, RPWindowProc proc) {
  return rp::Guarded(0, [&] {
    if (proc == nullptr) {
      return 0;
    }
    rp::platform::WindowClass windowClass;
    windowClass.name = std::u16string(rp::HostText(name));
    windowClass.proc = [proc](Hwnd window, unsigned message, rp::platform::WParam wParam, rp::platform::LParam lParam) {
      return proc(Handle(window), message, wParam, lParam);
    };
    return rp::platform::RegisterClass(windowClass) ? 1 : 0;
  });
}

RP_API RPHwnd rpwCreateWindow(uint32_t exStyle, const RPChar* className, const RPChar* windowName, uint32_t style,
                              int x, int y, int width, int height, RPHwnd parent, intptr_t id, RPLParam createParam) {
  return rp::Guarded(RPHwnd{0}, [&] {
    rp::EngineState();
    return Handle(rp::platform::CreateWindowEx(exStyle, rp::HostText(className), rp::HostText(windowName), style, x, y,
                                               width, height, rp::WindowOf(parent), id, createParam));
  });
}

RP_API int rpwDestroyWindow(RPHwnd window) {
  return rp::Guarded(0, [&] { return rp::platform::DestroyWindow(rp::WindowOf(window)) ? 1 : 0; });
}

RP_API int rpwIsWindow(RPHwnd window) {
  return rp::Guarded(0, [&] { return rp::platform::IsWindow(rp::WindowOf(window)) ? 1 : 0; });
}

RP_API RPLResult rpwSendMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rp::Guarded(RPLResult{-1},
                     [&] { return rp::platform::SendMessage(rp::WindowOf(window), message, wParam, lParam); });
}

RP_API int rpwPostMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rp::Guarded(0,
                     [&] { return rp::platform::PostMessage(rp::WindowOf(window), message, wParam, lParam) ? 1 : 0; });
}

RP_API RPLResult rpwDefWindowProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rp::Guarded(RPLResult{0},
                     [&] { return rp::platform::DefWindowProc(rp::WindowOf(window), message, wParam, lParam); });
}

RP_API RPHwnd rpwGetParent(RPHwnd window) {
  return rp::Guarded(RPHwnd{0}, [&] { return Handle(rp::platform::GetParent(rp::WindowOf(window))); });
}

RP_API RPHwnd rpwSetFocus(RPHwnd window) {
  return rp::Guarded(RPHwnd{0}, [&] {
    const Hwnd target = rp::WindowOf(window);
    return rp::platform::IsWindow(target) ? Handle(rp::platform::SetFocus(target)) : RPHwnd{0};
  });
}

RP_API int rpwRunShown(RPHwnd window) {
  return rp::Guarded(0, [&] {
    namespace platform = rp::platform;
    const Hwnd shown = rp::WindowOf(window);
    if (!platform::IsWindow(shown)) {
      return 0;
    }
    std::unique_ptr<platform::Display> display = platform::CreateSdlDisplay();
    if (!display) {
      return -1;
    }
    platform::Display& screen = *display;
    std::unique_ptr<platform::Display> previous = platform::SetDisplay(std::move(display));
    // A person is there to answer: message boxes are shown while the window is, as dialogs of the standard
    // controls (registered here: a control that is never shown needs only those the engine registers).
    platform::RegisterControlClasses();
    const bool prompted = platform::ArePromptsEnabled();
    platform::SetPromptsEnabled(true);
    platform::ShowWindow(shown, platform::SW_SHOW);
    platform::UpdateWindow(shown);
    const auto showing = [&] { return platform::IsWindow(shown) && platform::IsWindowVisible(shown); };
    while (showing()) {
      screen.PumpEvents();
      platform::PumpMessages();
      if (showing()) {
        screen.WaitForEvents(15);
      }
    }
    platform::SetPromptsEnabled(prompted);
    platform::SetDisplay(std::move(previous));
    return 1;
  });
}

RP_API int rpwShowWindow(RPHwnd window, int show) {
  return rp::Guarded(0, [&] {
    const Hwnd target = rp::WindowOf(window);
    if (!rp::platform::IsWindow(target)) {
      return 0;
    }
    rp::platform::ShowWindow(target, show != 0 ? rp::platform::SW_SHOW : rp::platform::SW_HIDE);
    return 1;
  });
}

RP_API int rpwSetProp(RPHwnd window, const RPChar* name, intptr_t value) {
  return rp::Guarded(0, [&] {
    const Hwnd target = rp::WindowOf(window);
    if (!rp::platform::IsWindow(target) || rp::HostText(name).empty()) {
      return 0;
    }
    if (value == 0) {
      rp::platform::RemoveProp(target, rp::HostText(name));
      return 1;
    }
    return rp::platform::SetProp(target, rp::HostText(name), value) ? 1 : 0;
  });
}

RP_API intptr_t rpwSetWinEventHook(uint32_t min, uint32_t max, RPWinEventProc proc, void* context) {
  return rp::Guarded(intptr_t{0}, [&] { return rp::platform::SetWinEventHook(min, max, proc, context); });
}

RP_API int rpwUnhookWinEvent(intptr_t hook) {
  return rp::Guarded(0, [&] { return rp::platform::UnhookWinEvent(hook) ? 1 : 0; });
}

RP_API int rpwInvalidateRect(RPHwnd window, int erase) {
  return rp::Guarded(0, [&] {
    const Hwnd target = rp::WindowOf(window);
    if (!rp::platform::IsWindow(target)) {
      return 0;
    }
    rp::platform::InvalidateRect(target, nullptr, erase != 0);
    return 1;
  });
}

RP_API int rpwMessageBox(RPHwnd owner, const RPChar* text, const RPChar* caption, unsigned type) {
  return rp::Guarded(0, [&] {
    return rp::platform::MessageBox(rp::WindowOf(owner), rp::HostText(text), rp::HostText(caption), type);
  });
}

RP_API void rpwSetMessageLog(RPMessageLogProc proc, void* context) {
  rp::Guarded(0, [&] {
    if (proc == nullptr) {
      rp::platform::SetMessageLog(nullptr);
      return 0;
    }
    rp::platform::SetMessageLog([proc, context](std::u16string_view text, std::u16string_view caption) {
      // Terminated copies: the views need not end in a terminator.
      const std::u16string terminatedText(text), terminatedCaption(caption);
      proc(context, reinterpret_cast<const RPChar*>(terminatedText.c_str()),
           reinterpret_cast<const RPChar*>(terminatedCaption.c_str()));
    });
    return 0;
  });
}

}  // extern "C"
