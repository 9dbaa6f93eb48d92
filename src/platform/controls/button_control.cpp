/*
 * Draws and runs the button window class: push buttons, check boxes, radio buttons and group
 * boxes, told apart by the type bits of the window style. ButtonProc receives each message, finds
 * the window's Button state and changes it through SetPushed and SetCheck, which ask for a repaint
 * only when something changed. Mouse, Space, Enter and BM_CLICK all end in Click, which updates
 * the automatic types and then tells the parent. Paint reads the same state back when the window
 * is redrawn.
 */
#include "platform/controls/button_control.h"

#include <memory>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {
namespace {

// What one button window remembers between messages. Its type is not kept here but read from the
// window style each time, so a BM_SETSTYLE takes effect at once.
struct Button {
  std::shared_ptr<const Font> font = DefaultControlFont();
  bool pushed = false;     // drawn pressed
  bool tracking = false;   // the left button went down on it
  bool spaceDown = false;  // Space is held on it
  bool focused = false;
  unsigned check = BST_UNCHECKED;
};

ControlStates<Button>& Buttons() {
  static ControlStates<Button> states;
  return states;
}

enum class Kind { Push, Check, Radio, Group };

std::uint32_t TypeOf(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

// Groups the style types by how they look and behave. The default push button, and any type not
// listed, counts as Push; whether a type is automatic matters only to Click and CheckInGroup.
Kind KindOf(Hwnd hwnd) {
  switch (TypeOf(hwnd)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::Radio;
    case BS_GROUPBOX:
      return Kind::Group;
    default:
      return Kind::Push;
  }
}

ControlStates<Button>& Buttons();

void SetCheck(Hwnd hwnd, Button& button, unsigned check) {
  if (button.check != check) {
    button.check = check;
    InvalidateRect(hwnd, nullptr, true);
  }
}

bool StartsGroup(Hwnd hwnd) {
  return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_GROUP) != 0;
}

// Checks an automatic radio button and clears the others of its group.
void CheckInGroup(Hwnd hwnd, Button& button) {
  // Walks back to the sibling that opens the group, or to the first sibling when none has
  // WS_GROUP. With A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, it goes from C over B to A.
  Hwnd first = hwnd;
  while (!StartsGroup(first)) {
    const Hwnd previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) {
      break;
    }
    first = previous;
  }
  for (Hwnd sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    // The first window usually has WS_GROUP itself, so only a later one with that style ends the
    // group: in the example D stops the loop, and A and B are cleared.
    if (sibling != first && StartsGroup(sibling)) {
      break;
    }
    // The class is compared too, because the low style bits mean something else in a window of
    // another class. The sibling is cleared by message since its state belongs to its own window;
    // BM_SETCHECK sends no BN_CLICKED.
    if (sibling != hwnd && TypeOf(sibling) == BS_AUTORADIOBUTTON && GetClassName(sibling) == kButtonClassName) {
      SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED);
    }
  }
  SetCheck(hwnd, button, BST_CHECKED);
}

// Changes the check first and notifies afterwards, so a parent that asks for BM_GETCHECK inside
// WM_COMMAND gets the new value. The types that are not automatic only notify, and their parent
// sets the check itself. A group box does neither.
void Click(Hwnd hwnd) {
  if (const std::shared_ptr<Button> button = Buttons().Find(hwnd)) {
    switch (TypeOf(hwnd)) {
      case BS_AUTOCHECKBOX:
        SetCheck(hwnd, *button, button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
      case BS_AUTO3STATE:
        // Steps unchecked 0, checked 1, indeterminate 2, then (2 + 1) % 3 = 0, back to unchecked.
        SetCheck(hwnd, *button, (button->check + 1) % 3);
        break;
      case BS_AUTORADIOBUTTON:
        CheckInGroup(hwnd, *button);
        break;
      case BS_GROUPBOX:
        return;
      default:
        break;
    }
  }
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

// The colours of a check box, radio button or group box come from the parent; answers false when the window went.
bool ParentColours(Hwnd hwnd, DeviceContext& dc, bool& fromParent) {
  // Defaults go in before the parent is asked, so they hold when there is no parent or it leaves
  // the colours alone. The parent gets the address of the device context as wParam and may set its
  // colours there.
  dc.SetTextColour(GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  dc.SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
  const Hwnd parent = GetParent(hwnd);
  fromParent = parent && SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(&dc),
                                     static_cast<LParam>(hwnd.ToParam())) != 0;
  // Set again after the parent's answer: a disabled control keeps its grey text whatever colour
  // the parent chose.
  if (!IsWindowEnabled(hwnd)) {
    dc.SetTextColour(GetSysColor(COLOR_GRAYTEXT));
  }
  // The parent's handler may have destroyed the control, and the callers must then stop drawing.
  return IsWindow(hwnd);
}

constexpr int kBoxSize = 13;

// Draws the box or circle and its mark. A pushed or disabled control gets the button face instead
// of the window colour; an indeterminate check box has its own fill, which wins over both.
void PaintMark(DeviceContext& dc, const Rect& box, Kind kind, unsigned check, bool enabled, bool pushed) {
  const Colour face = GetSysColor(pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  const Colour ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  if (kind == Kind::Radio) {
    dc.SelectPen(Pen{PenStyle::Solid, 1, GetSysColor(COLOR_BTNSHADOW)});
    dc.SelectBrush(Brush{BrushStyle::Solid, face});
    dc.Ellipse(box);
    if (check == BST_CHECKED) {
      dc.SelectPen(Pen{PenStyle::Null, 0, ink});
      dc.SelectBrush(Brush{BrushStyle::Solid, ink});
      // Four pixels off each side of the 13-pixel circle leave a dot 5 pixels wide.
      dc.Ellipse(box.Inflate(-4, -4));
    }
    return;
  }
  dc.FillSolidRect(box, check == BST_INDETERMINATE ? GetSysColor(COLOR_3DLIGHT) : face);
  dc.FrameRect(box, Brush{BrushStyle::Solid, GetSysColor(COLOR_BTNSHADOW)});
  if (check != BST_UNCHECKED) {
    const Colour mark = check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNSHADOW) : ink;
    dc.SelectPen(Pen{PenStyle::Solid, 2, mark});
    dc.Polyline({{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}});
  }
}

void PaintCheckOrRadio(Hwnd hwnd, Button& button, DeviceContext& dc, bool erase) {
  bool fromParent = false;
  if (!ParentColours(hwnd, dc, fromParent)) {
    return;
  }
  const Rect client = GetClientRect(hwnd);
  if (erase || fromParent) {
    dc.FillSolidRect(client, ResolveColour(dc.BackgroundColour()));
  }
  const bool leftText = (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  // Centres the box in the height: in a client area 20 high, (20 - 13) / 2 = 3 pixels lie above it
  // and 4 below.
  const int top = client.top + (client.Height() - kBoxSize) / 2;
  const Rect box = leftText ? Rect{client.right - kBoxSize, top, client.right, top + kBoxSize}
                            : Rect{client.left, top, client.left + kBoxSize, top + kBoxSize};
  PaintMark(dc, box, KindOf(hwnd), button.check, IsWindowEnabled(hwnd), button.pushed);
  dc.SelectFont(button.font);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  const std::u16string text = GetWindowText(hwnd);
  Rect area = leftText ? Rect{client.left, client.top, box.left - 4, client.bottom}
                       : Rect{box.right + 4, client.top, client.right, client.bottom};
  // Measured in a copy, because kCalcRect rewrites the rectangle it is given while `area` must
  // stay whole for the drawing. The measured size serves the focus rectangle only.
  Rect measured = area;
  dc.DrawText(text, measured, draw_text::kSingleLine | draw_text::kVCenter | draw_text::kCalcRect);
  dc.DrawText(text, area, draw_text::kSingleLine | draw_text::kVCenter | (leftText ? draw_text::kRight : 0u));
  if (button.focused && !text.empty()) {
    // A text wider than its area would push the focus rectangle over the box or out of the window,
    // so the width is capped. With the text on the left it is right-aligned, and the rectangle is
    // counted back from the area's right edge.
    const int width = std::min(measured.Width(), area.Width());
    const int height = measured.Height();
    const int y = client.top + (client.Height() - height) / 2;
    const int x = leftText ? area.right - width : area.left;
    dc.DrawFocusRect({x - 1, y, x + width + 1, y + height});
  }
}

void PaintGroup(Hwnd hwnd, Button& button, DeviceContext& dc, bool erase) {
  bool fromParent = false;
  if (!ParentColours(hwnd, dc, fromParent)) {
    return;
  }
  const Rect client = GetClientRect(hwnd);
  const Colour background = ResolveColour(dc.BackgroundColour());
  if (erase || fromParent) {
    dc.FillSolidRect(client, background);
  }
  dc.SelectFont(button.font);
  const std::u16string text = GetWindowText(hwnd);
  // Half the font height down, so that the frame's top line runs through the middle of the
  // caption: a font 16 high puts it at 8.
  const int lineY = client.top + button.font->Metrics().height / 2;
  dc.FrameRect({client.left, lineY, client.right, client.bottom},
               Brush{BrushStyle::Solid, GetSysColor(COLOR_BTNSHADOW)});
  if (!text.empty()) {
    Rect measured{client.left + 8, client.top, client.right - 8, client.bottom};
    dc.DrawText(text, measured, draw_text::kSingleLine | draw_text::kCalcRect);
    // The fill breaks the frame line behind the caption, with two pixels to spare on either side.
    // A text 40 wide at left + 8 ends at 48, so the label runs from 6 to 50; it stops 6 pixels
    // before the right edge.
    const Rect label{client.left + 6, client.top, std::min(client.right - 6, measured.right + 2), measured.bottom};
    dc.FillSolidRect(label, background);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    Rect r{client.left + 8, client.top, client.right - 8, measured.bottom};
    dc.DrawText(text, r, draw_text::kSingleLine);
  }
}

// Check boxes, radio buttons and group boxes take their colours from the parent, while a push
// button uses system colours only. EndPaint follows BeginPaint even when no device context came
// back.
void Paint(Hwnd hwnd, Button& button) {
  const Kind kind = KindOf(hwnd);
  if (kind != Kind::Push) {
    PaintStruct paint;
    if (DeviceContext* dc = BeginPaint(hwnd, paint)) {
      const int saved = dc->Save();
      if (kind == Kind::Group) {
        PaintGroup(hwnd, button, *dc, false);  // the inside shows the controls it groups
      } else {
        PaintCheckOrRadio(hwnd, button, *dc, true);
      }
      dc->Restore(saved);
    }
    EndPaint(hwnd, paint);
    return;
  }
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
    // The caption moves one pixel right and down while the button is pressed; the frame and the
    // focus rectangle stay in place.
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
  // Held as a shared pointer for the whole message: a handler may send messages that destroy the
  // window, and the state must outlive the calls that still use it.
  const std::shared_ptr<Button> button = Buttons().ForMessage(hwnd, message, [] { return std::make_shared<Button>(); });
  if (!button) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (const std::optional<LResult> answer = HandleTextAndFontMessage(hwnd, message, wParam, lParam, button->font)) {
    return *answer;
  }
  switch (message) {
    case WM_NCHITTEST:
      if (KindOf(hwnd) == Kind::Group) {
        // Lets the mouse through to the controls inside the box, which would otherwise lie under
        // it.
        return HTTRANSPARENT;
      }
      break;
    case WM_GETDLGCODE:
      switch (KindOf(hwnd)) {
        case Kind::Group:
          return DLGC_STATIC;
        case Kind::Radio:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case Kind::Check:
          return DLGC_BUTTON;
        case Kind::Push:
          break;
      }
      return DLGC_BUTTON |
             ((GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                                    : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      button->focused = message == WM_SETFOCUS;
      // Losing the focus cancels a press by Space, so the key's later release does not click.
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
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as a double click. It
    // is handled as a plain press, and both presses click.
    case WM_LBUTTONDBLCLK:
      if (KindOf(hwnd) == Kind::Group) {
        return 0;
      }
      if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // The focus change runs other windows' handlers, which may destroy this button; a window
        // that is gone must not take the capture.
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
        // While the mouse is held, the button rises when the pointer leaves it and sinks again
        // when it returns.
        SetPushed(hwnd, *button, GetClientRect(hwnd).Contains(PointFromLParam(lParam)));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!button->tracking) {
        return 0;
      }
      const bool inside = GetClientRect(hwnd).Contains(PointFromLParam(lParam));
      // Cleared before ReleaseCapture, so that a WM_CAPTURECHANGED caused by the release finds no
      // press to cancel. Click comes last because the parent may do anything in answer to it, even
      // destroy the button.
      button->tracking = false;
      SetPushed(hwnd, *button, false);
      ReleaseCapture();
      if (inside) {
        Click(hwnd);
      }
      return 0;
    }
    // Another window took the capture in mid-press: the press ends without a click.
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
      // Enter clicks as the key goes down, and on push buttons only; Space clicks on release. For
      // the other kinds Enter goes on to DefWindowProc.
      if (wParam == VK_RETURN && KindOf(hwnd) == Kind::Push) {
        Click(hwnd);
        return 0;
      }
      break;
    case WM_KEYUP:
      // A release counts only if the press was seen here: Space held down before the focus arrived
      // does not click when it is let go.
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
    case BM_GETCHECK:
      return KindOf(hwnd) == Kind::Check || KindOf(hwnd) == Kind::Radio ? button->check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (KindOf(hwnd) == Kind::Check || KindOf(hwnd) == Kind::Radio) {
        const bool threeState = TypeOf(hwnd) == BS_3STATE || TypeOf(hwnd) == BS_AUTO3STATE;
        // Indeterminate is kept only by the three-state types; elsewhere it becomes checked, as
        // does any other value that is not zero.
        SetCheck(hwnd, *button,
                 wParam == BST_INDETERMINATE && threeState ? BST_INDETERMINATE
                 : wParam != BST_UNCHECKED                 ? BST_CHECKED
                                                           : BST_UNCHECKED);
      }
      return 0;
    case BM_GETSTATE:
      // Combines the flags in one number: a checked box that has the focus answers BST_CHECKED |
      // BST_FOCUS, 1 + 8 = 9.
      return (button->pushed ? BST_PUSHED : 0) | (button->focused ? BST_FOCUS : 0) |
             (KindOf(hwnd) == Kind::Push ? 0 : button->check);
    case BM_SETSTATE:
      SetPushed(hwnd, *button, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
      // Replaces the type bits alone; the other style bits, such as WS_GROUP and BS_LEFTTEXT, stay
      // as they are, and so does the check state.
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

// Answers the lower-case character after the first single '&', or 0 when there is none. A doubled
// '&&' stands for the character itself and is skipped as a pair: "A && &B" gives 'b'.
char16_t MnemonicOf(std::u16string_view text) {
  // Written as i + 1 < size so that an empty text ends the loop at once and a lone '&' at the end
  // is not followed past the text.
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
  WindowClass windowClass{std::u16string(kButtonClassName), ButtonProc};
  windowClass.style = CS_DBLCLKS;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
