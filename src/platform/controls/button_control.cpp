#include "platform/controls/button_control.h"

#include <memory>

#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {
namespace {

struct Button {
  std::shared_ptr<const Font> font = DefaultControlFont();
  bool pushed = false;     // drawn pressed
  bool tracking = false;   // the left button went down on it
  bool spaceDown = false;  // Space is held on it
  bool focused = false;
};

ControlStates<Button>& Buttons() {
  static ControlStates<Button> states;
  return states;
}

void Click(Hwnd hwnd) {
  const Hwnd parent = GetParent(hwnd);
  if (parent) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

void SetPushed(Hwnd hwnd, Button& button, bool pushed) {
  if (button.pushed != pushed) {
    button.pushed = pushed;
    InvalidateRect(hwnd, nullptr, true);
  }
}

void Paint(Hwnd hwnd, Button& button) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd, paint);
  if (dc) {
    const int saved = dc->Save();
    const Rect client = GetClientRect(hwnd);
    const bool isDefault = (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const bool enabled = IsWindowEnabled(hwnd);
    // A flat face with a one-pixel frame; the default button's frame is the highlight colour and two pixels wide.
    dc->FillSolidRect(client, GetSysColor(button.pushed ? COLOR_3DLIGHT : COLOR_BTNFACE));
    const Brush frame{BrushStyle::Solid, GetSysColor(isDefault ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW)};
    dc->FrameRect(client, frame);
    if (isDefault) {
      dc->FrameRect(client.Inflate(-1, -1), frame);
    }
    dc->SelectFont(button.font);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextColour(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    Rect text = button.pushed ? client.Offset(1, 1) : client;
    dc->DrawText(GetWindowText(hwnd), text, draw_text::kCenter | draw_text::kVCenter | draw_text::kSingleLine);
    if (button.focused) {
      dc->DrawFocusRect(client.Inflate(-3, -3));
    }
    dc->Restore(saved);
  }
  EndPaint(hwnd, paint);
}

LResult ButtonProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<Button> button = Buttons().ForMessage(hwnd, message, [] { return std::make_shared<Button>(); });
  if (!button) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (const std::optional<LResult> answer = HandleTextAndFontMessage(hwnd, message, wParam, lParam, button->font)) {
    return *answer;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_BUTTON |
             ((GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                                    : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      button->focused = message == WM_SETFOCUS;
      if (!button->focused) {
        button->spaceDown = false;
        SetPushed(hwnd, *button, false);
      }
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd)) {
          return 0;
        }
      }
      SetCapture(hwnd);
      button->tracking = true;
      SetPushed(hwnd, *button, true);
      return 0;
    case WM_MOUSEMOVE:
      if (button->tracking) {
        SetPushed(hwnd, *button, GetClientRect(hwnd).Contains(PointFromLParam(lParam)));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!button->tracking) {
        return 0;
      }
      const bool inside = GetClientRect(hwnd).Contains(PointFromLParam(lParam));
      button->tracking = false;
      SetPushed(hwnd, *button, false);
      ReleaseCapture();
      if (inside) {
        Click(hwnd);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (button->tracking) {
        button->tracking = false;
        SetPushed(hwnd, *button, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        button->spaceDown = true;
        SetPushed(hwnd, *button, true);
        return 0;
      }
      if (wParam == VK_RETURN) {
        Click(hwnd);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && button->spaceDown) {
        button->spaceDown = false;
        SetPushed(hwnd, *button, false);
        Click(hwnd);
        return 0;
      }
      break;
    case WM_CHAR:
      return 0;  // a button takes no characters (Space and Enter act on their keys)
    case BM_CLICK:
      Click(hwnd);
      return 0;
    case BM_GETSTATE:
      return (button->pushed ? BST_PUSHED : 0) | (button->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, *button, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
      SetWindowLongPtr(
          hwnd, GWL_STYLE,
          static_cast<std::intptr_t>((style & ~BS_TYPEMASK) | (static_cast<std::uint32_t>(wParam) & BS_TYPEMASK)));
      if (lParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT:
      Paint(hwnd, *button);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

char16_t MnemonicOf(std::u16string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'&') {
      if (text[i + 1] != u'&') {
        return runtime::shLowerChar(text[i + 1]);
      }
      ++i;
    }
  }
  return 0;
}

bool RegisterButtonClass() {
  if (GetClassInfo(kButtonClassName)) {
    return true;
  }
  WindowClass windowClass{std::u16string(kButtonClassName), ButtonProc};
  windowClass.style = CS_DBLCLKS;
  return RegisterClass(windowClass);
}

}  // namespace rp::platform
