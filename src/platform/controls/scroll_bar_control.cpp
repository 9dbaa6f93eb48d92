#include "platform/controls/scroll_bar_control.h"

#include <memory>

#include "platform/controls/control_class.h"
#include "platform/controls/control_states.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

constexpr std::uintptr_t kRepeatTimer = 0x5B01;

struct Bar {
  ScrollBarModel model;
  ScrollBarTracker tracker;
  bool enabled = true;
};

ControlStates<Bar>& Bars() {
  static ControlStates<Bar> states;
  return states;
}

bool Vertical(Hwnd hwnd) {
  return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

ScrollBarLayout Layout(Hwnd hwnd, const Bar& bar) {
  return LayoutScrollBar(GetClientRect(hwnd), Vertical(hwnd), bar.model);
}

// Sends the requests to the parent; answers false when the bar did not survive them.
bool Send(Hwnd hwnd, const std::vector<ScrollBarTracker::Request>& requests) {
  const Hwnd parent = GetParent(hwnd);
  const unsigned message = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  for (const ScrollBarTracker::Request& r : requests) {
    if (parent) {
      SendMessage(parent, message, MakeWParam(r.code, static_cast<unsigned>(r.pos)),
                  static_cast<LParam>(hwnd.ToParam()));
    }
    if (!IsWindow(hwnd)) {
      return false;
    }
  }
  return true;
}

void ScheduleRepeat(Hwnd hwnd, const Bar& bar) {
  if (const auto next = bar.tracker.NextRepeat()) {
    const std::uint32_t now = GetTickCount();
    const auto wait = static_cast<std::int32_t>(*next - now);
    SetTimer(hwnd, kRepeatTimer, static_cast<unsigned>(wait > 0 ? wait : 1));
  } else {
    KillTimer(hwnd, kRepeatTimer);
  }
}

LResult BarProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<Bar> bar = Bars().ForMessage(hwnd, message, [] { return std::make_shared<Bar>(); });
  if (!bar) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const ScrollInfo*>(lParam);
      if (!info) {
        return bar->model.Pos();
      }
      const int pos = bar->model.Set(*info);
      if (wParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<ScrollInfo*>(lParam);
      if (!info) {
        return 0;
      }
      *info = bar->model.Get(info->mask);
      return 1;
    }
    case SBM_SETPOS: {
      const int old = bar->model.Pos();
      bar->model.Set({SIF_POS, 0, 0, 0, static_cast<int>(static_cast<std::intptr_t>(wParam)), 0});
      if (lParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return old;
    }
    case SBM_GETPOS:
      return bar->model.Pos();
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      bar->model.Set(
          {SIF_RANGE, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam), 0, 0, 0});
      if (message == SBM_SETRANGEREDRAW) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return bar->model.Pos();
    }
    case SBM_GETRANGE:
      if (auto* min = reinterpret_cast<int*>(wParam)) {
        *min = bar->model.Min();
      }
      if (auto* max = reinterpret_cast<int*>(lParam)) {
        *max = bar->model.Max();
      }
      return 0;
    case SBM_ENABLE_ARROWS:
      bar->enabled = wParam != ESB_DISABLE_BOTH;
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!bar->enabled || !IsWindowEnabled(hwnd)) {
        return 0;
      }
      SetCapture(hwnd);
      const auto requests = bar->tracker.Press(Layout(hwnd, *bar), bar->model, PointFromLParam(lParam), GetTickCount());
      InvalidateRect(hwnd, nullptr, true);
      if (Send(hwnd, requests)) {
        ScheduleRepeat(hwnd, *bar);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (bar->tracker.Active()) {
        const auto requests = bar->tracker.Move(Layout(hwnd, *bar), bar->model, PointFromLParam(lParam));
        InvalidateRect(hwnd, nullptr, true);
        Send(hwnd, requests);
      }
      return 0;
    case WM_LBUTTONUP:
      if (bar->tracker.Active()) {
        KillTimer(hwnd, kRepeatTimer);
        const auto requests = bar->tracker.Release(Layout(hwnd, *bar), bar->model, PointFromLParam(lParam));
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, true);
        Send(hwnd, requests);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        const auto requests = bar->tracker.Tick(Layout(hwnd, *bar), bar->model, GetTickCount());
        if (Send(hwnd, requests)) {
          ScheduleRepeat(hwnd, *bar);
        }
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintStruct paint;
      if (DeviceContext* dc = BeginPaint(hwnd, paint)) {
        PaintScrollBar(*dc, Layout(hwnd, *bar), bar->enabled && IsWindowEnabled(hwnd),
                       static_cast<int>(bar->tracker.PressedPart()));
      }
      EndPaint(hwnd, paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterScrollBarClass() {
  WindowClass windowClass{std::u16string(kScrollBarClassName), BarProc};
  windowClass.style = CS_DBLCLKS;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
