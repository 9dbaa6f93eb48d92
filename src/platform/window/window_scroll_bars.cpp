/*
 * Keeps the scroll state of a window's horizontal and vertical bars and turns mouse presses on
 * them into scroll messages. The setters write the model in the window record, adjust the style
 * bits that decide whether a bar is shown and mark the frame for repainting, while SB_CTL calls go
 * to the control's own window. A press starts in BeginOwnBarTracking, which stores a tracker in
 * State::barTracking; TrackOwnBar then feeds it moves and the release, and TickOwnBar the time.
 * All three finish their state changes before sending requests, because a handler may destroy the
 * window.
 */
#include "platform/window/window_scroll_bars.h"

#include "platform/window/clock.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using detail::Find;
using detail::GetState;
using detail::Window;

namespace {

bool OwnBar(int bar) {
  return bar == SB_HORZ || bar == SB_VERT;
}

std::uint32_t StyleBit(int bar) {
  return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

void RedrawBar(Hwnd hwnd, bool redraw) {
  if (redraw) {
    InvalidateFrame(hwnd);
  }
}

void SendRequests(Hwnd hwnd, int bar, const std::vector<ScrollBarTracker::Request>& requests) {
  const unsigned message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  for (const auto& request : requests) {
    // Checked before each message, since the handler of the previous one may have destroyed the
    // window.
    if (!IsWindow(hwnd)) {
      return;
    }
    SendMessage(hwnd, message, MakeWParam(request.code, static_cast<unsigned>(request.pos)), 0);
  }
}

// The bar's layout in window coordinates with the thumb moved to the track position during a drag.
ScrollBarLayout LayoutFor(const Window& w, int bar, const Rect& rect) {
  const auto& tracking = GetState().barTracking;
  if (tracking && tracking->hwnd == w.self && tracking->bar == bar &&
      tracking->tracker.PressedPart() == ScrollBarPart::Thumb) {
    // Works on a copy: the thumb is drawn at the track position while the window's own model keeps
    // its position until the window sets it.
    ScrollBarModel shown = w.bars[bar];
    shown.Set({SIF_POS, 0, 0, 0, shown.TrackPos(), 0});
    return LayoutScrollBar(rect, bar == SB_VERT, shown);
  }
  return LayoutScrollBar(rect, bar == SB_VERT, w.bars[bar]);
}

}  // namespace

int SetScrollInfo(Hwnd hwnd, int bar, const ScrollInfo& info, bool redraw) {
  if (bar == SB_CTL) {
    return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LParam>(&info)));
  }
  Window* w = Find(hwnd);
  if (!w || !OwnBar(bar)) {
    return 0;
  }
  ScrollBarModel& model = w->bars[bar];
  // Taken before ShowScrollBar, which can send WM_SIZE; a handler may then free the record that
  // model refers to, so neither w nor model is used after that call.
  const int pos = model.Set(info);
  if (info.mask & (SIF_RANGE | SIF_PAGE)) {
    const bool scrollable = model.IsScrollable();
    if (info.mask & SIF_DISABLENOSCROLL) {
      w->barEnabled[bar] = scrollable;
      if (!(w->style & StyleBit(bar))) {
        ShowScrollBar(hwnd, bar, true);
      }
    } else {
      // Without SIF_DISABLENOSCROLL a new range or page also enables a bar that EnableScrollBar
      // had disabled.
      w->barEnabled[bar] = true;
      // Acts on a mismatch only. A hidden bar that becomes scrollable gives false != true and is
      // shown; a shown one that stays scrollable gives true != true and is left alone.
      if (((w->style & StyleBit(bar)) != 0) != scrollable) {
        ShowScrollBar(hwnd, bar, scrollable);
      }
    }
  }
  RedrawBar(hwnd, redraw);
  return pos;
}

bool GetScrollInfo(Hwnd hwnd, int bar, ScrollInfo& info) {
  if (bar == SB_CTL) {
    return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LParam>(&info)) != 0;
  }
  const Window* w = Find(hwnd);
  if (!w || !OwnBar(bar)) {
    return false;
  }
  info = w->bars[bar].Get(info.mask);
  return true;
}

int SetScrollPos(Hwnd hwnd, int bar, int pos, bool redraw) {
  // Read before the write, because SetScrollInfo answers the position after it.
  const int previous = GetScrollPos(hwnd, bar);
  SetScrollInfo(hwnd, bar, {SIF_POS, 0, 0, 0, pos, 0}, redraw);
  return previous;
}

int GetScrollPos(Hwnd hwnd, int bar) {
  ScrollInfo info{SIF_POS};
  // A failed lookup also gives 0, so callers can't tell it from a real position 0.
  return GetScrollInfo(hwnd, bar, info) ? info.pos : 0;
}

bool SetScrollRange(Hwnd hwnd, int bar, int min, int max, bool redraw) {
  // Tested here because SetScrollInfo answers 0 for a dead window, which may equally be a valid
  // position.
  if (bar != SB_CTL && !(Find(hwnd) && OwnBar(bar))) {
    return false;
  }
  SetScrollInfo(hwnd, bar, {SIF_RANGE, min, max, 0, 0, 0}, redraw);
  return true;
}

bool GetScrollRange(Hwnd hwnd, int bar, int& min, int& max) {
  ScrollInfo info{SIF_RANGE};
  if (!GetScrollInfo(hwnd, bar, info)) {
    return false;
  }
  min = info.min;
  max = info.max;
  return true;
}

bool ShowScrollBar(Hwnd hwnd, int bar, bool show) {
  if (bar == SB_CTL) {
    // The comma drops ShowWindow's answer, which is the earlier visibility and not success.
    return ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE), true;
  }
  Window* w = Find(hwnd);
  if (!w || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) {
    return false;
  }
  const std::uint32_t bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleBit(bar);
  const std::uint32_t style = show ? (w->style | bits) : (w->style & ~bits);
  if (style == w->style) {
    return true;
  }
  // Measured before the style changes: FrameChanged compares this size with the new one to decide
  // what to repaint and whether to send WM_SIZE.
  const Rect client = GetClientRect(hwnd);
  w->style = style;
  detail::FrameChanged(hwnd, {client.Width(), client.Height()});
  return true;
}

bool EnableScrollBar(Hwnd hwnd, int bar, unsigned arrows) {
  if (bar == SB_CTL) {
    return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) != 0;
  }
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar == b || bar == SB_BOTH) {
      // There is no state for a single arrow: any value but ESB_DISABLE_BOTH enables the whole
      // bar.
      w->barEnabled[b] = arrows != ESB_DISABLE_BOTH;
    }
  }
  InvalidateFrame(hwnd);
  return true;
}

std::optional<ScrollBarLayout> OwnScrollBarLayout(Hwnd hwnd, int bar) {
  const Window* w = Find(hwnd);
  if (!w || !OwnBar(bar)) {
    return std::nullopt;
  }
  const auto rect = detail::OwnBarRectInWindow(*w, bar);
  if (!rect) {
    return std::nullopt;
  }
  return LayoutFor(*w, bar, *rect);
}

bool IsOwnScrollBarEnabled(Hwnd hwnd, int bar) {
  const Window* w = Find(hwnd);
  return w && OwnBar(bar) && w->barEnabled[bar] && !(w->style & WS_DISABLED);
}

namespace detail {

namespace {

Point InWindow(const Window& w, Point screen) {
  const Point origin = WindowOriginOnScreen(w);
  // With the window at (100, 50) on the screen, the screen point (130, 90) becomes (30, 40).
  return {screen.x - origin.x, screen.y - origin.y};
}

}  // namespace

void BeginOwnBarTracking(Hwnd hwnd, int hitCode, Point screen) {
  Window* w = Find(hwnd);
  const int bar = hitCode == HTVSCROLL ? SB_VERT : SB_HORZ;
  if (!w || !IsOwnScrollBarEnabled(hwnd, bar)) {
    return;
  }
  const auto rect = OwnBarRectInWindow(*w, bar);
  if (!rect) {
    return;
  }
  auto& state = GetState();
  // A drag starts from the current position, not from a track position left by an earlier one.
  w->bars[bar].SetTrackPos(w->bars[bar].Pos());
  OwnBarTracking tracking{hwnd, bar, {}};
  const auto requests = tracking.tracker.Press(LayoutScrollBar(*rect, bar == SB_VERT, w->bars[bar]), w->bars[bar],
                                               InWindow(*w, screen), CurrentClock().Now());
  if (!tracking.tracker.Active()) {
    return;
  }
  // Stored before the requests go out, so a handler that asks for the layout sees the press, and
  // Free can end the tracking if a handler destroys the window.
  state.barTracking = tracking;
  InvalidateFrame(hwnd);
  SendRequests(hwnd, bar, requests);
}

namespace {

// The bar being tracked with its window and its rectangle in the window; none, and the tracking ended, when the
// window or its bar is gone.
struct TrackedBar {
  Window* w;
  Hwnd hwnd;
  int bar;
  Rect rect;
};
std::optional<TrackedBar> FindTrackedBar() {
  auto& state = GetState();
  if (!state.barTracking) {
    return std::nullopt;
  }
  const Hwnd hwnd = state.barTracking->hwnd;
  const int bar = state.barTracking->bar;
  Window* w = Find(hwnd);
  const auto rect = w ? OwnBarRectInWindow(*w, bar) : std::nullopt;
  if (!rect) {
    state.barTracking.reset();
    return std::nullopt;
  }
  return TrackedBar{w, hwnd, bar, *rect};
}

}  // namespace

void TrackOwnBar(const RawInput& event) {
  const std::optional<TrackedBar> tracked = FindTrackedBar();
  if (!tracked) {
    return;
  }
  auto& state = GetState();
  const auto [w, hwnd, bar, rect] = *tracked;
  const ScrollBarLayout layout = LayoutScrollBar(rect, bar == SB_VERT, w->bars[bar]);
  const Point p = InWindow(*w, event.pt);
  std::vector<ScrollBarTracker::Request> requests;
  if (event.kind == RawInput::Kind::MouseMove) {
    requests = state.barTracking->tracker.Move(layout, w->bars[bar], p);
  } else {
    // Any event that is not a move counts as the release.
    requests = state.barTracking->tracker.Release(layout, w->bars[bar], p);
    // Ended before sending, so handlers no longer see a drag. The requests are a separate vector
    // and outlive the tracker.
    state.barTracking.reset();
  }
  if (!requests.empty() || !state.barTracking) {
    InvalidateFrame(hwnd);
  }
  SendRequests(hwnd, bar, requests);
}

void TickOwnBar(std::uint32_t now) {
  const std::optional<TrackedBar> tracked = FindTrackedBar();
  if (!tracked) {
    return;
  }
  auto& state = GetState();
  const auto [w, hwnd, bar, rect] = *tracked;
  // The request vector is a temporary that lives until SendRequests returns, so a handler may end
  // the tracking meanwhile.
  SendRequests(hwnd, bar,
               state.barTracking->tracker.Tick(LayoutScrollBar(rect, bar == SB_VERT, w->bars[bar]), w->bars[bar], now));
}

}  // namespace detail
}  // namespace rp::platform
