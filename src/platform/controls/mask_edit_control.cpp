#include "platform/controls/mask_edit_control.h"

#include <memory>

#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_messages.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/mask/edit_mask.h"

namespace rp::platform {
namespace {

struct MaskEdit {
  std::unique_ptr<runtime::EditMask> mask;
  std::u16string freeText;  // the text of a field whose mask was refused
  std::shared_ptr<const Font> font = DefaultControlFont();
};

ControlStates<MaskEdit>& MaskEdits() {
  static ControlStates<MaskEdit> states;
  return states;
}

std::u16string Shown(const MaskEdit& state) {
  return state.mask ? state.mask->Text() : state.freeText;
}

// Reports a change to the parent, which may destroy the field.
void Changed(Hwnd hwnd) {
  InvalidateRect(hwnd, nullptr, true);
  if (const Hwnd parent = GetParent(hwnd)) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), EN_CHANGE),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

void Paint(Hwnd hwnd, const MaskEdit& state) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd, paint);
  if (dc != nullptr) {
    const Rect client = GetClientRect(hwnd);
    dc->SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBackgroundColour(GetSysColor(COLOR_WINDOW));
    if (const Hwnd parent = GetParent(hwnd)) {
      SendMessage(parent, WM_CTLCOLOREDIT, reinterpret_cast<WParam>(dc), static_cast<LParam>(hwnd.ToParam()));
    }
    if (IsWindow(hwnd)) {
      dc->FillSolidRect(client, ResolveColour(dc->BackgroundColour()));
      dc->SelectFont(state.font);
      dc->SetBackgroundMode(BackgroundMode::Transparent);
      const unsigned alignment = state.mask ? state.mask->Alignment() : 0;
      unsigned flags = draw_text::kSingleLine | draw_text::kNoPrefix | draw_text::kVCenter;
      if (alignment & 0x200) flags |= draw_text::kRight;
      if (alignment & 0x100) flags |= draw_text::kCenter;
      Rect r = client;
      dc->DrawText(Shown(state), r, flags);
    }
  }
  EndPaint(hwnd, paint);
}

LResult KeyDown(Hwnd hwnd, MaskEdit& state, WParam key) {
  runtime::EditMask* mask = state.mask.get();
  if (mask == nullptr) return 0;
  runtime::EditResult result = runtime::EditResult::Refused;
  const int caret = mask->Caret();
  switch (static_cast<unsigned>(key)) {
    case VK_DELETE:
      result = mask->DeleteForward();
      break;
    case VK_LEFT:
      mask->SetCaret(caret - 1);
      return 0;
    case VK_RIGHT:
      mask->SetCaret(caret + 1);
      return 0;
    case VK_HOME:
      mask->SetCaret(0);
      return 0;
    case VK_END:
      mask->SetCaret(static_cast<int>(mask->Text().size()));
      return 0;
    case VK_UP:
    case VK_DOWN:
      if (mask->SpinOn()) result = mask->Spin(key == VK_UP ? 1 : -1);
      break;
    case VK_INSERT:
      mask->SetOverwrite(!mask->Overwrite());
      return 0;
    default:
      return 0;
  }
  if (result != runtime::EditResult::Refused) Changed(hwnd);
  return 0;
}

LResult Char(Hwnd hwnd, MaskEdit& state, WParam c) {
  if (state.mask == nullptr) {
    if (c == 8) {
      if (!state.freeText.empty()) state.freeText.pop_back();
    } else if (c >= 0x20) {
      state.freeText.push_back(static_cast<char16_t>(c));
    } else {
      return 0;
    }
    Changed(hwnd);
    return 0;
  }
  if ((state.mask->Options() & runtime::kEditMaskReadOnly) != 0) return 0;
  const runtime::EditResult result = c == 8      ? state.mask->DeleteBackward()
                                     : c >= 0x20 ? state.mask->Type(static_cast<char16_t>(c))
                                                 : runtime::EditResult::Refused;
  if (result != runtime::EditResult::Refused) Changed(hwnd);
  return 0;
}

LResult MaskEditProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<MaskEdit> state =
      MaskEdits().ForMessage(hwnd, message, [] { return std::make_shared<MaskEdit>(); });
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      const auto* info =
          create != nullptr ? reinterpret_cast<const runtime::EditMaskCreateInfo*>(create->createParam) : nullptr;
      if (info != nullptr) {
        state->mask = runtime::shEditMaskCreate(*info);
        if (state->mask) {
          state->mask->SetupSpin(info->spinIncrement, info->spinRange, info->codeTable,
                                 (info->options & runtime::kEditMaskSpin) != 0 ? runtime::kEditStyleSpin : 0);
          if (!info->text.empty()) state->mask->SetText(info->text);
          state->mask->SetModified(false);
        } else {
          state->freeText = info->text;
        }
      }
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      const std::u16string_view view = text != nullptr ? std::u16string_view(text) : std::u16string_view();
      if (state->mask) {
        if (view.empty() || !state->mask->SetText(view)) state->mask->Reset();
      } else {
        state->freeText.assign(view);
      }
      Changed(hwnd);
      return 1;
    }
    case WM_GETTEXT: {
      const std::u16string shown = Shown(*state);
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::size_t count = std::min<std::size_t>(shown.size(), static_cast<std::size_t>(wParam) - 1);
      shown.copy(buffer, count);
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(Shown(*state).size());
    case WM_SETFONT:
    case WM_GETFONT:
      if (const std::optional<LResult> answer = HandleTextAndFontMessage(hwnd, message, wParam, lParam, state->font)) {
        return *answer;
      }
      return 0;
    case EM_GETMODIFY:
      return state->mask && state->mask->Modified() ? 1 : 0;
    case EM_SETMODIFY:
      if (state->mask) state->mask->SetModified(wParam != 0);
      return 0;
    case EM_GETSEL: {
      const auto caret =
          static_cast<std::uint32_t>(state->mask ? state->mask->Caret() : static_cast<int>(state->freeText.size()));
      return static_cast<LResult>(caret | (caret << 16));
    }
    case EM_SETSEL:
      if (state->mask) state->mask->SetCaret(static_cast<int>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      return KeyDown(hwnd, *state, wParam);
    case WM_CHAR:
      return Char(hwnd, *state, wParam);
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterMaskEditClass() {
  if (GetClassInfo(kMaskEditClassName)) return true;
  WindowClass windowClass;
  windowClass.name = std::u16string(kMaskEditClassName);
  windowClass.proc = &MaskEditProc;
  windowClass.cursor = SystemCursor::IBeam;
  return RegisterClass(windowClass);
}

runtime::EditMask* MaskEditOf(Hwnd hwnd) {
  if (GetClassName(hwnd) != kMaskEditClassName) return nullptr;
  const std::shared_ptr<MaskEdit> state = MaskEdits().Find(hwnd);
  return state ? state->mask.get() : nullptr;
}

}  // namespace rp::platform
