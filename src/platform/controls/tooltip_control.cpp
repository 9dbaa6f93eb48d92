#include "platform/controls/tooltip_control.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

constexpr std::uintptr_t kInitialTimer = 1, kAutoPopTimer = 2;
constexpr int kPadding = 4;
constexpr int kCloseBox = 10;  // the close glyph of TTS_CLOSE, at the top right

struct Tool {
  unsigned flags = 0;
  Hwnd hwnd;
  std::uintptr_t id = 0;
  Rect rect;
  std::u16string text;
  bool Is(const ToolInfo& info) const { return hwnd == info.hwnd && id == info.id; }
};

struct Tooltip {
  std::vector<Tool> tools;
  std::u16string title;
  std::optional<Colour> background;
  std::optional<Colour> text;
  unsigned initialDelay = 500;
  unsigned autoPopDelay = 5000;
  unsigned reshowDelay = 100;
  int maxWidth = -1;
  bool active = true;
  std::optional<std::size_t> pending;  // the tool under the pointer, waiting for the initial delay
  std::optional<std::size_t> shown;
  std::shared_ptr<const Font> font = DefaultControlFont();
  std::vector<Hwnd> watched;  // windows subclassed for TTF_SUBCLASS tools
};

ControlStates<Tooltip>& Tooltips() {
  static ControlStates<Tooltip> states;
  return states;
}

Rect ToolRect(const Tool& tool) {
  if (tool.flags & TTF_IDISHWND) {
    return GetClientRect(Hwnd::FromParam(tool.id));
  }
  return tool.rect;
}

Hwnd ToolWindow(const Tool& tool) {
  return (tool.flags & TTF_IDISHWND) ? Hwnd::FromParam(tool.id) : tool.hwnd;
}

std::optional<std::size_t> ToolAt(const Tooltip& tip, Hwnd hwnd, Point client) {
  for (std::size_t i = 0; i < tip.tools.size(); ++i) {
    if (ToolWindow(tip.tools[i]) == hwnd && ToolRect(tip.tools[i]).Contains(client)) {
      return i;
    }
  }
  return std::nullopt;
}

unsigned TextFlags(Hwnd hwnd) {
  return draw_text::kWordBreak | draw_text::kExpandTabs |
         ((GetWindowLongPtr(hwnd, GWL_STYLE) & TTS_NOPREFIX) ? draw_text::kNoPrefix : 0);
}

std::shared_ptr<const Font> TitleFont(const Font& font) {
  FontDescription description = font.Description();
  description.weight = 700;
  return Font::Create(description);
}

// The size of the tip's window for its text and title.
Size TipSize(Hwnd hwnd, const Tooltip& tip, const std::u16string& text) {
  std::unique_ptr<DeviceContext> measure = DeviceContext::CreateMeasure(kScreenDpi);
  measure->SelectFont(tip.font);
  Rect box{0, 0, tip.maxWidth > 0 ? tip.maxWidth : 30000, 0};
  measure->DrawText(text, box, TextFlags(hwnd) | draw_text::kCalcRect);
  int width = box.Width(), height = box.Height();
  if (!tip.title.empty()) {
    measure->SelectFont(TitleFont(*tip.font));
    Rect title{0, 0, 30000, 0};
    measure->DrawText(tip.title, title, draw_text::kSingleLine | draw_text::kNoPrefix | draw_text::kCalcRect);
    width = std::max(width, title.Width());
    height += title.Height() + 2;
  }
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & TTS_CLOSE) {
    width += kCloseBox + kPadding;
    height = std::max(height, kCloseBox);
  }
  return {width + 2 * kPadding, height + 2 * kPadding};
}

void Hide(Hwnd hwnd, Tooltip& tip) {
  KillTimer(hwnd, kAutoPopTimer);
  tip.shown.reset();
  if (IsWindowVisible(hwnd)) {
    ShowWindow(hwnd, SW_HIDE);
  }
}

void Show(Hwnd hwnd, Tooltip& tip, std::size_t index) {
  if (index >= tip.tools.size() || !tip.active) {
    return;
  }
  const Tool& tool = tip.tools[index];
  const Size size = TipSize(hwnd, tip, tool.text);
  Point at = GetCursorPos();
  at.y += GetSystemMetrics(SM_CYCURSOR) / 2 + 4;
  if (tool.flags & TTF_CENTERTIP) {
    const Rect r = MapWindowRect(ToolWindow(tool), Hwnd(), ToolRect(tool));
    at = {r.left + (r.Width() - size.cx) / 2, r.bottom};
  }
  tip.shown = index;
  SetWindowPos(hwnd, Hwnd(), at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(hwnd, nullptr, true);
  if (tip.autoPopDelay > 0) {
    SetTimer(hwnd, kAutoPopTimer, tip.autoPopDelay);
  }
}

// Mouse input on a tool's window, relayed or seen through the subclass.
void Relay(Hwnd hwnd, Tooltip& tip, const Msg& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      const std::optional<std::size_t> under = ToolAt(tip, msg.hwnd, PointFromLParam(msg.lParam));
      if (under == tip.shown && under) {
        return;
      }
      if (tip.shown) {
        Hide(hwnd, tip);
      }
      if (under != tip.pending) {
        tip.pending = under;
        KillTimer(hwnd, kInitialTimer);
        if (under) {
          TrackMouseEvent(TME_LEAVE, msg.hwnd);
          SetTimer(hwnd, kInitialTimer, std::max(1u, tip.initialDelay));
        }
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
      KillTimer(hwnd, kInitialTimer);
      tip.pending.reset();
      Hide(hwnd, tip);
      return;
    default:
      return;
  }
}

void Watch(Hwnd tooltip, Tooltip& tip, Hwnd window) {
  if (!IsWindow(window) || std::find(tip.watched.begin(), tip.watched.end(), window) != tip.watched.end()) {
    return;
  }
  tip.watched.push_back(window);
  const WindowProc previous = GetWindowProc(window);
  SetWindowProc(window, [tooltip, previous](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE) {
      if (const std::shared_ptr<Tooltip> state = Tooltips().Find(tooltip)) {
        Msg msg;
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        msg.lParam = l;
        Relay(tooltip, *state, msg);
      }
    }
    return CallWindowProc(previous, h, m, w, l);
  });
}

void Paint(Hwnd hwnd, const Tooltip& tip) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd, paint);
  if (dc && tip.shown && *tip.shown < tip.tools.size()) {
    const int saved = dc->Save();
    const Rect client = GetClientRect(hwnd);
    const Colour background = tip.background ? ResolveColour(*tip.background) : GetSysColor(COLOR_INFOBK);
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (style & TTS_BALLOON) {
      dc->FillSolidRect(client, GetSysColor(COLOR_WINDOW));
      dc->SelectPen(Pen{PenStyle::Solid, 0, GetSysColor(COLOR_WINDOWFRAME)});
      dc->SelectBrush(Brush{BrushStyle::Solid, background});
      dc->RoundRect(client, 8, 8);
    } else {
      dc->FillSolidRect(client, background);
      dc->FrameRect(client, Brush{BrushStyle::Solid, GetSysColor(COLOR_WINDOWFRAME)});
    }
    if (style & TTS_CLOSE) {
      const int right = client.right - kPadding, top = client.top + kPadding;
      dc->SelectPen(Pen{PenStyle::Solid, 0, GetSysColor(COLOR_INFOTEXT)});
      dc->MoveTo({right - kCloseBox + 2, top + 2});
      dc->LineTo({right - 1, top + kCloseBox - 1});
      dc->MoveTo({right - 2, top + 2});
      dc->LineTo({right - kCloseBox + 1, top + kCloseBox - 1});
    }
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextColour(tip.text ? ResolveColour(*tip.text) : GetSysColor(COLOR_INFOTEXT));
    Rect box = client.Inflate(-kPadding, -kPadding);
    if (style & TTS_CLOSE) {
      box.right -= kCloseBox + kPadding;
    }
    if (!tip.title.empty()) {
      dc->SelectFont(TitleFont(*tip.font));
      Rect title = box;
      const int height = dc->DrawText(tip.title, title, draw_text::kSingleLine | draw_text::kNoPrefix);
      box.top += height + 2;
    }
    dc->SelectFont(tip.font);
    dc->DrawText(tip.tools[*tip.shown].text, box, TextFlags(hwnd));
    dc->Restore(saved);
  }
  EndPaint(hwnd, paint);
}

LResult TooltipProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<Tooltip> tip = Tooltips().ForMessage(hwnd, message, [] { return std::make_shared<Tooltip>(); });
  if (!tip) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  const auto* info = reinterpret_cast<const ToolInfo*>(lParam);
  auto find = [&]() -> std::vector<Tool>::iterator {
    return info ? std::find_if(tip->tools.begin(), tip->tools.end(), [&](const Tool& t) { return t.Is(*info); })
                : tip->tools.end();
  };
  switch (message) {
    case WM_CREATE:
      SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                       GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
      return 0;
    case TTM_ADDTOOLW: {
      if (!info) {
        return 0;
      }
      Tool tool{info->flags, info->hwnd, info->id, info->rect, info->text ? std::u16string(info->text) : u""};
      if (const auto existing = find(); existing != tip->tools.end()) {
        *existing = tool;
      } else {
        tip->tools.push_back(tool);
      }
      if (tool.flags & TTF_SUBCLASS) {
        Watch(hwnd, *tip, ToolWindow(tool));
      }
      return 1;
    }
    case TTM_DELTOOLW:
      if (const auto it = find(); it != tip->tools.end()) {
        Hide(hwnd, *tip);
        tip->pending.reset();
        tip->tools.erase(it);
      }
      return 0;
    case TTM_NEWTOOLRECTW:
      if (const auto it = find(); it != tip->tools.end()) {
        it->rect = info->rect;
      }
      return 0;
    case TTM_UPDATETIPTEXTW:
      if (const auto it = find(); it != tip->tools.end()) {
        it->text = info->text ? std::u16string(info->text) : u"";
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LResult>(tip->tools.size());
    case TTM_SETTITLEW: {
      const auto* title = reinterpret_cast<const char16_t*>(lParam);
      tip->title = title ? title : u"";
      return 1;
    }
    case TTM_SETTIPBKCOLOR:
      tip->background = static_cast<Colour>(wParam);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      tip->text = static_cast<Colour>(wParam);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return tip->background ? *tip->background : GetSysColor(COLOR_INFOBK);
    case TTM_GETTIPTEXTCOLOR:
      return tip->text ? *tip->text : GetSysColor(COLOR_INFOTEXT);
    case TTM_SETMAXTIPWIDTH: {
      const int old = tip->maxWidth;
      tip->maxWidth = static_cast<int>(static_cast<std::intptr_t>(lParam));
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return tip->maxWidth;
    case TTM_SETDELAYTIME: {
      const auto value = static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam)));
      const unsigned ms = value < 0 ? 0 : static_cast<unsigned>(value);
      switch (wParam) {
        case TTDT_INITIAL:
          tip->initialDelay = value < 0 ? 500 : ms;
          break;
        case TTDT_AUTOPOP:
          tip->autoPopDelay = value < 0 ? 5000 : ms;
          break;
        case TTDT_RESHOW:
          tip->reshowDelay = value < 0 ? 100 : ms;
          break;
        default:  // automatic: the others follow the initial delay
          tip->initialDelay = value < 0 ? 500 : ms;
          tip->autoPopDelay = tip->initialDelay * 10;
          tip->reshowDelay = tip->initialDelay / 5;
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_AUTOPOP ? tip->autoPopDelay : wParam == TTDT_RESHOW ? tip->reshowDelay : tip->initialDelay;
    case TTM_ACTIVATE:
      tip->active = wParam != 0;
      if (!tip->active) {
        Hide(hwnd, *tip);
      }
      return 0;
    case TTM_RELAYEVENT:
      if (const auto* msg = reinterpret_cast<const Msg*>(lParam)) {
        Relay(hwnd, *tip, *msg);
      }
      return 0;
    case TTM_POPUP: {
      const Point cursor = GetCursorPos();
      for (std::size_t i = 0; i < tip->tools.size(); ++i) {
        const Hwnd window = ToolWindow(tip->tools[i]);
        if (ToolRect(tip->tools[i]).Contains(ScreenToClient(window, cursor))) {
          Show(hwnd, *tip, i);
          return 0;
        }
      }
      if (!tip->tools.empty()) {
        Show(hwnd, *tip, 0);
      }
      return 0;
    }
    case TTM_POP:
      Hide(hwnd, *tip);
      return 0;
    case WM_TIMER:
      if (wParam == kInitialTimer) {
        KillTimer(hwnd, kInitialTimer);
        if (tip->pending) {
          Show(hwnd, *tip, *tip->pending);
        }
        return 0;
      }
      if (wParam == kAutoPopTimer) {
        Hide(hwnd, *tip);
        return 0;
      }
      break;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      if (tip->shown && *tip->shown < tip->tools.size() && (tip->tools[*tip->shown].flags & TTF_TRANSPARENT)) {
        return HTTRANSPARENT;
      }
      return HTCLIENT;
    case WM_LBUTTONDOWN:
      Hide(hwnd, *tip);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *tip);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterTooltipClass() {
  WindowClass windowClass{std::u16string(kTooltipClassName), TooltipProc};
  windowClass.style = CS_SAVEBITS;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
