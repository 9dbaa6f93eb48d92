#include "engine/control/edit_ctrl.h"

#include <memory>

#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/edit_style_options.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr char16_t kEditProperty[] = u"rpedit";

// The object attached to one editor window.
struct RPEditCtrl {
  Hwnd window;
};

RPEditCtrl* EditCtrlOf(Hwnd window) {
  return reinterpret_cast<RPEditCtrl*>(platform::GetProp(window, kEditProperty));
}

// The live instance behind the editor's parent; null when the parent is no live control.
RPInstance* ParentInstance(Hwnd window) {
  RPRecordpaneCtrl* control = rpCtrlFromWindow(platform::GetParent(window));
  return control != nullptr ? control->Instance() : nullptr;
}

// The editor's own procedure, as its record keeps it; the class's when the record is gone.
platform::WindowProc OwnProc(Hwnd window, RPInstance* instance) {
  const std::intptr_t index = platform::GetProp(window, EngineState().propertyAtom);
  if (instance != nullptr && index >= 0 && static_cast<std::size_t>(index) < instance->editRecords.size()) {
    const RPEditRecord& record = instance->editRecords[static_cast<std::size_t>(index)];
    if (record.editor == window && record.oldProc) return record.oldProc;
  }
  const auto info = platform::GetClassInfo(platform::GetClassName(window));
  return info ? info->proc : platform::WindowProc{};
}

LResult PassOn(Hwnd window, RPInstance* instance, unsigned message, WParam wParam, LParam lParam) {
  const platform::WindowProc proc = OwnProc(window, instance);
  return proc ? platform::CallWindowProc(proc, window, message, wParam, lParam)
              : platform::DefWindowProc(window, message, wParam, lParam);
}

std::uint32_t CurrentFlags(const RPInstance& instance) {
  const std::int16_t index = instance.edit.currentRecord;
  if (index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) return 0;
  return instance.editRecords[static_cast<std::size_t>(index)].flags;
}

bool ControlDown() {
  return platform::GetKeyState(platform::VK_CONTROL) < 0;
}

// The host's key event (2326) for a real key: slot 1 the key, slot 2 shift (1) + control (2).
void KeyEvent(RPInstance& instance, unsigned key, bool real) {
  if (!real || !Enabled(instance, FirstMaskBit::KeyDown)) return;
  const std::intptr_t shift = (platform::GetKeyState(platform::VK_SHIFT) < 0 ? 1 : 0) + (ControlDown() ? 2 : 0);
  NotifyHost(instance, HostEvent::KeyDown, {static_cast<std::intptr_t>(key), shift});
}

bool TakesNewLine(RPInstance& instance) {
  RPEditService* service = instance.presentation ? instance.presentation->EditService() : nullptr;
  return service != nullptr && service->CanEnterLineBreak() == 1;
}

LResult ToControl(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  return platform::SendMessage(platform::GetParent(window), message, wParam, lParam);
}

LParam ToControlPoint(Hwnd window, LParam lParam) {
  const platform::Point p{static_cast<std::int16_t>(lParam & 0xFFFF),
                          static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
  const platform::Point q = platform::MapWindowPoint(window, platform::GetParent(window), p);
  return static_cast<LParam>((static_cast<std::uint32_t>(q.y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(q.x & 0xFFFF));
}

LResult KeyDown(Hwnd window, RPInstance& instance, WParam wParam, LParam lParam, bool real) {
  const auto key = static_cast<unsigned>(wParam);
  switch (key) {
    case platform::VK_TAB:
    case platform::VK_ESCAPE:
    case platform::VK_PRIOR:
    case platform::VK_NEXT:
      return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
    case platform::VK_END:
    case platform::VK_HOME:
      if (ControlDown()) return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
      break;
    case platform::VK_UP:
    case platform::VK_DOWN: {
      if (eo::Style(CurrentFlags(instance)) == eo::kEditMask && (CurrentFlags(instance) & eo::kMaskSpin) != 0) break;
      const auto lines = static_cast<std::int32_t>(platform::SendMessage(window, platform::EM_GETLINECOUNT));
      if (lines > 1) {
        const auto line = static_cast<std::int32_t>(
            platform::SendMessage(window, platform::EM_LINEFROMCHAR, static_cast<WParam>(-1)));
        const bool leaves = key == platform::VK_UP ? line == 0 : line + 1 == lines;
        if (!leaves) break;
      }
      return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
    }
    case platform::VK_RETURN:
      if (TakesNewLine(instance)) break;
      return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
    case platform::VK_DECIMAL:
      if (instance.decimalSeparator != u'.') {
        KeyEvent(instance, key, real);
        return PassOn(window, &instance, platform::WM_CHAR, instance.decimalSeparator, 0);
      }
      break;
    case platform::VK_F4:
      if (real && instance.presentation && instance.presentation->EditService() &&
          instance.presentation->EditService()->ToggleDropDownByKey(key) == 1) {
        KeyEvent(instance, key, real);
        return 0;
      }
      break;
    default:
      break;
  }
  KeyEvent(instance, key, real);
  if (!platform::IsWindow(window) || ParentInstance(window) != &instance) return 0;
  return PassOn(window, &instance, platform::WM_KEYDOWN, wParam, lParam);
}

}  // namespace

LResult rpWinProcEdit(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  RPEditCtrl* ctrl = EditCtrlOf(window);
  if (ctrl == nullptr) {
    if (message == platform::WM_USER + 1) {
      auto made = std::make_unique<RPEditCtrl>();
      made->window = window;
      platform::SetProp(window, kEditProperty, reinterpret_cast<std::intptr_t>(made.release()));
      return 0;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
  }
  RPInstance* instance = ParentInstance(window);
  if (message == platform::WM_NCDESTROY) {
    const LResult result = PassOn(window, instance, message, wParam, lParam);
    platform::RemoveProp(window, EngineState().propertyAtom);
    delete reinterpret_cast<RPEditCtrl*>(platform::RemoveProp(window, kEditProperty));
    return result;
  }
  if (instance == nullptr) return PassOn(window, nullptr, message, wParam, lParam);
  switch (message) {
    case platform::WM_GETDLGCODE:
      return platform::DLGC_WANTARROWS | platform::DLGC_WANTTAB | platform::DLGC_WANTALLKEYS;
    case platform::WM_SETFOCUS:
      if (!instance->state.Has(State::Focus)) {
        instance->state.Set(State::Focus);
        if (RPRecordpaneCtrl* control = rpCtrlFromWindow(platform::GetParent(window))) control->PaintCurrentCellFrame();
        if (!platform::IsWindow(window)) return 0;
      }
      // TODO: the column's own keyboard layout and input-method state are restored once the platform reports
      // keyboard layouts and input-method contexts.
      break;
    case platform::WM_KILLFOCUS: {
      // Focus leaving the control altogether: the control's kill-focus handling accepts the text.
      const Hwnd gaining = Hwnd::FromParam(static_cast<std::uintptr_t>(wParam));
      const Hwnd control = platform::GetParent(window);
      if (gaining != control && !platform::IsChild(control, gaining)) {
        if (RPRecordpaneCtrl* owner = rpCtrlFromWindow(control)) {
          owner->OnKillFocus(gaining);
          if (!platform::IsWindow(window)) return 0;
        } else {
          instance->state.Clear(State::Focus);
        }
      }
      break;
    }
    case platform::WM_KEYDOWN:
      return KeyDown(window, *instance, wParam, lParam, true);
    case kReplayedKey:
      return KeyDown(window, *instance, wParam, lParam, false);
    case platform::WM_KEYUP:
      switch (static_cast<unsigned>(wParam)) {
        case platform::VK_TAB:
        case platform::VK_ESCAPE:
        case platform::VK_PRIOR:
        case platform::VK_NEXT:
          return 0;
        case platform::VK_RETURN:
          if (!TakesNewLine(*instance)) return 0;
          break;
        case platform::VK_END:
        case platform::VK_HOME:
          if (ControlDown()) return 0;
          break;
        default:
          break;
      }
      break;
    case platform::WM_CHAR:
      if (wParam == u'\t' || wParam == 0x1B) return 0;
      if (wParam == u'\r' && !TakesNewLine(*instance)) return 0;
      break;
    case platform::WM_LBUTTONDOWN:
      // A list column's editor, and the sort row's order in query mode, open their lists themselves.
      if ((CurrentFlags(*instance) & 0x12) != 0 || window == instance->edit.querySortText) break;
      if (ToControl(window, message, wParam, ToControlPoint(window, lParam)) != 0) return 0;
      if (!platform::IsWindow(window)) return 0;
      break;
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_RBUTTONDBLCLK:
      if (ToControl(window, message, wParam, ToControlPoint(window, lParam)) != 0) return 0;
      if (!platform::IsWindow(window)) return 0;
      break;
    case platform::WM_MOUSEWHEEL:
      ToControl(window, message, wParam, lParam);
      return 1;
    default:
      break;
  }
  return PassOn(window, ParentInstance(window), message, wParam, lParam);
}

}  // namespace rp
