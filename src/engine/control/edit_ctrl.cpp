#include "engine/control/edit_ctrl.h"

#include "platform/controls/mask_edit_control.h"

#include <memory>

#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/control/ink_edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/stored_colour.h"
#include "platform/controls/edit_messages.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/settings/settings.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr char16_t kEditProperty[] = u"rpedit";
// The messages by which the control's accessibility support is asked for the editor's object (wParam the flags,
// lParam the editor) and for another of its objects (lParam the object id).
constexpr unsigned kAccessibleObject = 0x557, kAccessibleEditor = 0x558;

// The object attached to one editor window.
struct RPEditCtrl {
  Hwnd window;
};

RPEditCtrl* EditCtrlOf(Hwnd window) {
  return reinterpret_cast<RPEditCtrl*>(platform::GetProp(window, kEditProperty));
}

// The live instance behind the editor's parent; null when the parent is no live control.
RPInstance* ParentInstance(Hwnd window) {
  RPRecordpaneCtrl* control = rpCtrlFromWindow(rpEditorControlWindow(window));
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

RPEditService* EditServiceOf(RPInstance& instance) {
  return instance.presentation ? instance.presentation->EditService() : nullptr;
}

LResult ToControl(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  return platform::SendMessage(rpEditorControlWindow(window), message, wParam, lParam);
}

platform::Point ControlPoint(Hwnd window, LParam lParam) {
  const platform::Point p{static_cast<std::int16_t>(lParam & 0xFFFF),
                          static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
  return platform::MapWindowPoint(window, rpEditorControlWindow(window), p);
}

LParam ToControlPoint(Hwnd window, LParam lParam) {
  const platform::Point q = ControlPoint(window, lParam);
  return static_cast<LParam>((static_cast<std::uint32_t>(q.y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(q.x & 0xFFFF));
}

// The column object of the current cell, or null.
RPObjectRecord* CurrentColumnObject(RPInstance& instance) {
  RPEditService* service = EditServiceOf(instance);
  return service != nullptr ? service->CurrentColumn() : nullptr;
}

// The editor takes the focus: the column's own keyboard layout and input-method state come back, or, the first
// time, the host's default layout when the column asks for it, and what is then active is remembered.
void RestoreKeyboard(RPInstance& instance) {
  RPObjectRecord* object = CurrentColumnObject(instance);
  if (object == nullptr || object->part == nullptr) return;
  RPColumnPart& part = object->KindPart<RPColumnPart>();
  ScopedFlag switching(instance.state3, State3::SwitchingLayout);
  if (part.keyboardLayout == 0) {
    bool useDefault = false;
    if (!object->flags.Has(ObjectFlag::RightToLeft)) {
      std::u16string setting = runtime::shReadProfileString(u"Record Pane", u"useDefaultKeyboardLayout", u"NO");
      if (setting.size() > 8) setting.resize(8);
      useDefault = runtime::shUpperText(setting) == u"YES";
    } else {
      // A right-to-left column takes a layout that reads right to left: the current one when it does, else the
      // first installed one; only without one does the host's default come.
      useDefault = !platform::SelectLayoutByDirection(platform::ReadingDirection::RightToLeft);
    }
    if (useDefault) platform::ActivateKeyboardLayout(EngineState().defaultKeyboardLayout, platform::KLF_ACTIVATE);
    rpKeepColumnKeyboard(part);
    return;
  }
  rpRestoreColumnKeyboard(part);
}

// The user changed the layout or the input method while this editor had the focus: the column remembers it.
RPColumnPart* ColumnKeepingKeyboard(RPInstance& instance, Hwnd window) {
  if (!instance.state.Has(State::Focus) || platform::GetFocus() != window ||
      instance.state3.Has(State3::SwitchingLayout)) {
    return nullptr;
  }
  RPObjectRecord* object = CurrentColumnObject(instance);
  return object != nullptr && object->part != nullptr ? &object->KindPart<RPColumnPart>() : nullptr;
}

// Up and Down stay in a drop-down (they move its selection or open and close it) and in a multi-line text off
// its first or last line; otherwise they go to the control.
LResult ArrowKey(Hwnd window, RPInstance& instance, unsigned key, WParam wParam, LParam lParam, bool real) {
  const std::uint32_t flags = CurrentFlags(instance);
  const bool pass = eo::Style(flags) == eo::kEditMask && (flags & (eo::kMaskSpin | eo::kMaskCalendar)) != 0;
  if (!pass) {
    RPEditService* service = EditServiceOf(instance);
    if (service != nullptr && service->ToggleDropDownByKey(key) == 1) return 0;
    if (!platform::IsWindow(window)) return 0;
    if (service != nullptr && service->StepDropDownSelection(key) == 0) return 0;
    if (!platform::IsWindow(window)) return 0;
    const auto lines = static_cast<std::int32_t>(platform::SendMessage(window, platform::EM_GETLINECOUNT));
    bool leaves = true;
    if (lines > 1) {
      const auto line =
          static_cast<std::int32_t>(platform::SendMessage(window, platform::EM_LINEFROMCHAR, static_cast<WParam>(-1)));
      leaves = key == platform::VK_UP ? line == 0 : line + 1 == lines;
    }
    if (leaves) return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
  }
  KeyEvent(instance, key, real);
  if (!platform::IsWindow(window) || ParentInstance(window) != &instance) return 0;
  return PassOn(window, &instance, platform::WM_KEYDOWN, wParam, lParam);
}

LResult KeyDown(Hwnd window, RPInstance& instance, WParam wParam, LParam lParam, bool real) {
  const auto key = static_cast<unsigned>(wParam);
  // An open calendar takes the keys that move, pick and close; they never reach the control.
  if (platform::MaskEditCalendar(window) &&
      (key == platform::VK_RETURN || key == platform::VK_ESCAPE || key == platform::VK_PRIOR ||
       key == platform::VK_NEXT || key == platform::VK_F4 || (key >= platform::VK_LEFT && key <= platform::VK_DOWN))) {
    return PassOn(window, &instance, platform::WM_KEYDOWN, wParam, lParam);
  }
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
    case platform::VK_DOWN:
      return ArrowKey(window, instance, key, wParam, lParam, real);
    case platform::VK_RETURN:
      if (TakesNewLine(instance)) break;
      return ToControl(window, platform::WM_KEYDOWN, wParam, lParam);
    case platform::VK_DECIMAL:
      if (instance.decimalSeparator != u'.') {
        KeyEvent(instance, key, real);
        if (!platform::IsWindow(window)) return 0;
        return PassOn(window, &instance, platform::WM_CHAR, instance.decimalSeparator, 0);
      }
      break;
    case platform::VK_F4:
      if (real && EditServiceOf(instance) != nullptr && EditServiceOf(instance)->ToggleDropDownByKey(key) == 1) {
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

// After a press or double click reached the editor's own procedure: the control hears of the double click, and
// a marked one (the second click of a double click that created the editor) reaches the editor as a release and
// a double click too.
LResult DoubleClick(Hwnd window, RPInstance* instance, Hwnd control, LParam lParam, bool marked, LResult result) {
  if (rpEditorControlWindow(window) != control || rpCtrlFromWindow(control) == nullptr) return result;
  if (marked) PassOn(window, instance, platform::WM_LBUTTONUP, 0, lParam);
  if (!platform::IsWindow(window)) return result;
  result = platform::SendMessage(control, platform::WM_LBUTTONDBLCLK, 0, ToControlPoint(window, lParam));
  if (!platform::IsWindow(window)) return result;
  instance = ParentInstance(window);
  if (marked) PassOn(window, instance, platform::WM_LBUTTONDBLCLK, 0, lParam);
  if (platform::IsWindow(window) && instance != nullptr && (CurrentFlags(*instance) & (eo::kDdlb | eo::kDdrp)) == 0 &&
      platform::GetCapture() == window) {
    platform::ReleaseCapture();
  }
  return result;
}

// What the ink editor does beyond a plain editor: it keeps whether the user changed the text (its container passes
// only such changes on to the control), keeps the focus while a stroke is being drawn, and takes the stroke and
// recognition notifications of a pen-input control. `handled` when the message goes no further.
LResult InkEditorMessage(Hwnd window, RPInstance& instance, unsigned message, WParam wParam, LParam lParam,
                         bool& handled) {
  RPInkEditState& state = rpInkEditState();
  switch (message) {
    case platform::WM_KILLFOCUS:
      // A stroke leaving the editor does not end the edit.
      if (state.stroking != nullptr && state.stroking == CurrentColumnObject(instance)) {
        handled = true;
        return 1;
      }
      return 0;
    case platform::WM_KEYDOWN: {
      const auto key = static_cast<unsigned>(wParam);
      const bool control = ControlDown();
      const bool shift = platform::GetKeyState(platform::VK_SHIFT) < 0;
      if (key == platform::VK_BACK || (control && (key == 'V' || key == 'X' || key == 'Z' || key == 'Y')) ||
          (shift && key == platform::VK_INSERT)) {
        state.keyboardChanged = true;
      } else if (key == platform::VK_DELETE) {
        const auto selection = static_cast<std::uint32_t>(platform::SendMessage(window, platform::EM_GETSEL));
        const std::size_t start = selection & 0xFFFF, end = selection >> 16;
        if (start != end || end < platform::GetWindowText(window).size()) state.keyboardChanged = true;
      }
      return 0;
    }
    case platform::WM_CHAR:
      if (wParam == 22 || wParam == 24) {
        state.keyboardChanged = true;
      } else if (wParam != u'\t' && wParam != 0x1B) {
        state.typed = true;
      }
      return 0;
    case platform::WM_PASTE:
    case platform::WM_CUT:
    case platform::WM_CLEAR:
    case platform::WM_UNDO:
    case platform::EM_UNDO:
      state.keyboardChanged = true;
      return 0;
    case kReflectedNotify: {
      const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
      if (header == nullptr) return 0;
      if (static_cast<unsigned>(header->code) == kInkStrokeStarted) {
        state.stroking = CurrentColumnObject(instance);
        handled = true;
      } else if (static_cast<unsigned>(header->code) == kInkRecognitionResult) {
        state.stroking = nullptr;
        state.recognitionPending = true;
        state.recognised = platform::GetWindowText(window);
        handled = true;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// A message of the editor of a live instance.
LResult EditorMessage(Hwnd window, RPInstance* instance, unsigned message, WParam wParam, LParam lParam) {
  const Hwnd controlWindow = rpEditorControlWindow(window);
  RPRecordpaneCtrl* control = rpCtrlFromWindow(controlWindow);
  bool marked = false;
  if (rpIsInkEditor(window)) {
    bool handled = false;
    const LResult answer = InkEditorMessage(window, *instance, message, wParam, lParam, handled);
    if (handled || !platform::IsWindow(window)) return answer;
  }
  switch (message) {
    case platform::WM_GETDLGCODE:
      return platform::DLGC_WANTARROWS | platform::DLGC_WANTTAB | platform::DLGC_WANTALLKEYS;
    case platform::WM_SETFOCUS:
      if (!instance->state.Has(State::Focus)) {
        instance->state.Set(State::Focus);
        if (control != nullptr) control->PaintCurrentCellFrame();
        if (!platform::IsWindow(window) || ParentInstance(window) != instance) return 0;
      }
      RestoreKeyboard(*instance);
      break;
    case platform::WM_KILLFOCUS:
      if (control != nullptr) {
        control->OnKillFocus(Hwnd::FromParam(static_cast<std::uintptr_t>(wParam)));
        if (!platform::IsWindow(window)) return 0;
      }
      break;
    case platform::WM_INPUTLANGCHANGE:
      if (RPColumnPart* part = ColumnKeepingKeyboard(*instance, window)) {
        part->keyboardLayout = static_cast<std::uintptr_t>(lParam);
        part->imeOpen = platform::GetInputMethodOpen();
      }
      break;
    case platform::WM_IME_NOTIFY:
      if (RPColumnPart* part = ColumnKeepingKeyboard(*instance, window)) {
        if (wParam == platform::IMN_SETOPENSTATUS) part->imeOpen = platform::GetInputMethodOpen();
        if (wParam == platform::IMN_SETCONVERSIONMODE || wParam == platform::IMN_SETSENTENCEMODE) {
          const platform::InputMethodModes modes = platform::GetInputMethodModes();
          part->imeConversion = modes.conversion;
          part->imeSentence = modes.sentence;
        }
      }
      break;
    case platform::WM_ERASEBKGND: {
      // The editor shows the column's background for its row.
      RPObjectRecord* object = CurrentColumnObject(*instance);
      if (object == nullptr || !instance->table || instance->table->currentRow < 0 || wParam == 0) break;
      const RPColumnPart& part = object->KindPart<RPColumnPart>();
      ScopedValue<std::int32_t> row(instance->evaluationRow, instance->table->currentRow);
      const std::int32_t mode = part.background.mode ? rpEvalNumAttr(*instance, part.background.mode.get()) : 0;
      const auto colour = static_cast<std::uint32_t>(
          part.background.colour ? rpEvalNumAttr(*instance, part.background.colour.get()) : kColourTransparent);
      if (mode == 1 || rpIsTransparentColour(colour)) break;
      reinterpret_cast<platform::DeviceContext*>(wParam)->FillSolidRect(platform::GetClientRect(window),
                                                                        rpResolveColour(colour));
      return 1;
    }
    case platform::WM_GETOBJECT:
      // The control's accessibility support answers for the editor.
      if (static_cast<LParam>(lParam) == platform::OBJID_CLIENT) {
        ToControl(window, kAccessibleEditor, wParam, static_cast<LParam>(window.ToParam()));
      } else {
        ToControl(window, kAccessibleObject, wParam, lParam);
      }
      if (!platform::IsWindow(window)) return 0;
      break;
    case platform::WM_CONTEXTMENU:
      if (ToControl(window, message, wParam, lParam) != 0) {
        if (platform::IsWindow(window) && platform::GetCapture() == window) platform::ReleaseCapture();
        return 0;
      }
      if (!platform::IsWindow(window)) return 0;
      break;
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
      // The keypad's decimal key already typed the separator when it went down.
      if ((wParam == u',' || wParam == u'.') && instance->decimalSeparator != u'.' &&
          platform::GetKeyState(platform::VK_DECIMAL) < 0 && (platform::GetKeyState(platform::VK_NUMLOCK) & 1) != 0) {
        return 0;
      }
      break;
    case platform::WM_SYSKEYDOWN:
      if (RPEditService* service = EditServiceOf(*instance))
        service->ToggleDropDownByKey(static_cast<unsigned>(wParam));
      if (!platform::IsWindow(window)) return 0;
      platform::SendMessage(window, platform::WM_CHANGEUISTATE, platform::UIS_INITIALIZE, 0);
      break;
    case platform::WM_SYSCHAR:
      return control != nullptr ? control->OnSystemCharacter(window, wParam, lParam)
                                : platform::DefWindowProc(window, message, wParam, lParam);
    case platform::WM_SYSCOMMAND:
      if (control != nullptr) control->ClearSystemKeyHandled();
      return platform::DefWindowProc(window, message, wParam, lParam);
    case platform::WM_LBUTTONDOWN: {
      if (control != nullptr) {
        control->ReleasePressedButton();
        if (!platform::IsWindow(window)) return 0;
        if (const std::uint32_t last = control->LastPressTime(); last != 0) {
          control->ForgetLastPress();
          marked = platform::GetMessageTime() - last <= platform::GetDoubleClickTime();
        }
      }
      // A list column's editor, and the sort row's order in query mode, open their lists themselves.
      if ((CurrentFlags(*instance) & (eo::kDdlb | eo::kDdrp)) != 0 || window == instance->edit.querySortText) break;
      if (ToControl(window, message, wParam, ToControlPoint(window, lParam)) != 0) return 0;
      if (!platform::IsWindow(window)) return 0;
      break;
    }
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_RBUTTONDBLCLK:
      if (ToControl(window, message, wParam, ToControlPoint(window, lParam)) != 0) return 0;
      if (!platform::IsWindow(window)) return 0;
      break;
    case platform::WM_MOUSEMOVE:
      if (control != nullptr) {
        const platform::Point point = ControlPoint(window, lParam);
        control->OnEditorMouseMove(point.x, point.y);
        if (!platform::IsWindow(window)) return 0;
      }
      break;
    case platform::WM_MOUSEWHEEL: {
      // An open list (or drop-down child) scrolls; otherwise the control does.
      const std::int16_t index = instance->edit.currentRecord;
      const std::uint32_t style = eo::Style(CurrentFlags(*instance));
      Hwnd target = controlWindow;
      if ((style == eo::kDdlb || style == eo::kDdrp) && index >= 0 &&
          static_cast<std::size_t>(index) < instance->editRecords.size()) {
        const Hwnd list = instance->editRecords[static_cast<std::size_t>(index)].companion;
        if (platform::IsWindow(list) && platform::IsWindowVisible(list)) target = list;
      }
      platform::SendMessage(target, message, wParam, lParam);
      return 1;
    }
    default:
      break;
  }
  const LResult result = PassOn(window, ParentInstance(window), message, wParam, lParam);
  if ((message == platform::WM_LBUTTONDBLCLK || marked) && platform::IsWindow(window)) {
    return DoubleClick(window, ParentInstance(window), controlWindow, lParam, marked, result);
  }
  return result;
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
  // A host event raised while the editor handles the message may destroy the control: the instance is entered
  // for the message, which ends at a recovery point of its own.
  InstanceEntry entry(instance);
  if (entry.Instance() == nullptr) return PassOn(window, nullptr, message, wParam, lParam);
  return RunAtRecoveryPoint(
      *instance, [&] { return EditorMessage(window, instance, message, wParam, lParam); }, LResult{0});
}

}  // namespace rp
