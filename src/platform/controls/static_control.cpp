#include "platform/controls/static_control.h"

#include <memory>
#include <utility>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/paint.h"
#include "platform/window/paint_scope.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

struct Static {
  std::shared_ptr<const Font> font = DefaultControlFont();
  const Picture* picture = nullptr;
};

ControlStates<Static>& Statics() {
  static ControlStates<Static> states;
  return states;
}

void Notify(Hwnd hwnd, unsigned code) {
  if (const Hwnd parent = GetParent(hwnd)) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

void Paint(Hwnd hwnd, const Static& state) {
  const PaintScope scope(hwnd);
  DeviceContext* dc = scope.dc();
  if (!dc) {
    return;
  }
  const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const std::uint32_t type = style & SS_TYPEMASK;
  const Rect client = GetClientRect(hwnd);
  switch (type) {
    case SS_BITMAP:
      if (state.picture) {
        const Size size = state.picture->SourceSize();
        Rect at{0, 0, size.cx, size.cy};
        if (style & SS_REALSIZECONTROL) {
          at = client;
        } else if (style & SS_CENTERIMAGE) {
          at = at.Offset((client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2);
        }
        dc->DrawPicture(*state.picture, at);
      }
      break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      dc->FillSolidRect(client, GetSysColor(type == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                                            : type == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                                  : COLOR_WINDOW));
      break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      dc->FrameRect(client, Brush{BrushStyle::Solid, GetSysColor(type == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                                                                 : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                                                        : COLOR_WINDOW)});
      break;
    default: {
      dc->SetTextColour(GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      dc->SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
      const Hwnd parent = GetParent(hwnd);
      const bool fromParent = parent && SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(dc),
                                                    static_cast<LParam>(hwnd.ToParam())) != 0;
      if (!IsWindow(hwnd)) {
        return;
      }
      if (scope.paint().erase || fromParent) {
        dc->FillSolidRect(client, ResolveColour(dc->BackgroundColour()));
      }
      dc->SelectFont(state.font);
      dc->SetBackgroundMode(BackgroundMode::Transparent);
      unsigned flags = (style & SS_NOPREFIX) ? draw_text::kNoPrefix : 0;
      if (type == SS_CENTER) {
        flags |= draw_text::kCenter | draw_text::kWordBreak;
      } else if (type == SS_RIGHT) {
        flags |= draw_text::kRight | draw_text::kWordBreak;
      } else if (type == SS_LEFT) {
        flags |= draw_text::kWordBreak;
      } else {
        flags |= draw_text::kSingleLine;
      }
      if (style & SS_CENTERIMAGE) {
        flags = (flags & ~draw_text::kWordBreak) | draw_text::kSingleLine | draw_text::kVCenter;
      }
      Rect r = client;
      dc->DrawText(GetWindowText(hwnd), r, flags | draw_text::kExpandTabs);
      break;
    }
  }
  if (style & SS_SUNKEN) {
    dc->FrameRect(client, Brush{BrushStyle::Solid, GetSysColor(COLOR_BTNSHADOW)});
  }
}

LResult StaticProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<Static> state = Statics().ForMessage(hwnd, message, [] { return std::make_shared<Static>(); });
  if (!state) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
  if (const std::optional<LResult> answer = HandleTextAndFontMessage(hwnd, message, wParam, lParam, state->font)) {
    return *answer;
  }
  switch (message) {
    case WM_NCHITTEST:
      return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      Notify(hwnd, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LResult>(state->picture) : 0;
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP || (style & SS_TYPEMASK) != SS_BITMAP) {
        return 0;
      }
      const Picture* previous = std::exchange(state->picture, reinterpret_cast<const Picture*>(lParam));
      if (state->picture && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
        const Size size = state->picture->SourceSize();
        SetWindowPos(hwnd, Hwnd(), 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      InvalidateRect(hwnd, nullptr, true);
      return reinterpret_cast<LResult>(previous);
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterStaticClass() {
  WindowClass windowClass{std::u16string(kStaticClassName), StaticProc};
  windowClass.background = kSystemColourFlag | COLOR_BTNFACE;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
