// A window's frame: its insets, the client area and own scroll bars in it, the caption and its close box, and
// the hit test that tells which part of the frame a point is over.
#include "platform/window/window_system.h"

#include <algorithm>

#include "platform/window/system_metrics.h"
#include "platform/window/window_state.h"

namespace rp::platform::detail {

namespace {

// Widths in pixels taken from each side of the window rectangle, before any scroll bars.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The basic frame is the first match of thick, dialog and thin; the edge styles then add to it.
// WS_THICKFRAME with WS_CAPTION and WS_EX_CLIENTEDGE gives 4 + 2 = 6 on each side and 6 + 19 = 25
// at the top.
Insets FrameInsets(const Window& w) {
  int frame = 0;
  // The order matters: WS_CAPTION contains both WS_DLGFRAME and WS_BORDER, so a captioned window
  // would otherwise never reach the thick frame, and would take the thin one if WS_BORDER came
  // before WS_DLGFRAME.
  if (w.style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (w.style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    frame += GetSystemMetrics(SM_CXEDGE);
  }
  if (w.exStyle & WS_EX_STATICEDGE) {
    frame += GetSystemMetrics(SM_CXBORDER);
  }
  Insets insets{frame, frame, frame, frame};
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    insets.top += GetSystemMetrics(SM_CYCAPTION);
  }
  return insets;
}

}  // namespace

// Coordinates count from the window's own top left corner. A 200 by 100 window with WS_THICKFRAME,
// WS_CAPTION and WS_VSCROLL gets {4, 23, 180, 96}: the right side loses 4 for the frame and 16 for
// the bar.
Rect ClientRectInWindow(const Window& w) {
  const Insets in = FrameInsets(w);
  const int width = w.rect.Width();
  const int height = w.rect.Height();
  Rect client{in.left, in.top, width - in.right, height - in.bottom};
  if (w.style & WS_VSCROLL) {
    client.right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  if (w.style & WS_HSCROLL) {
    client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  }
  // A window smaller than its frame and bars gets an empty client area, not one with negative
  // width or height.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

// The bars lie just outside the client area that was shrunk for them. With both present, neither
// covers the square where they would meet; HitTest treats that corner separately.
std::optional<Rect> OwnBarRectInWindow(const Window& w, int bar) {
  const Rect client = ClientRectInWindow(w);
  if (bar == SB_VERT && (w.style & WS_VSCROLL)) {
    return Rect{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  }
  if (bar == SB_HORZ && (w.style & WS_HSCROLL)) {
    return Rect{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  return std::nullopt;
}

// A child's rectangle is relative to its parent's client area, so this and ClientOriginOnScreen
// call each other up the chain until a window that is not a child, whose rectangle is already in
// screen coordinates.
Point WindowOriginOnScreen(const Window& w) {
  if (!w.IsChild()) {
    return {w.rect.left, w.rect.top};
  }
  const Window* parent = Find(w.parent);
  if (!parent) {
    return {w.rect.left, w.rect.top};
  }
  const Point origin = ClientOriginOnScreen(*parent);
  return {origin.x + w.rect.left, origin.y + w.rect.top};
}

Point ClientOriginOnScreen(const Window& w) {
  const Point origin = WindowOriginOnScreen(w);
  const Rect client = ClientRectInWindow(w);
  return {origin.x + client.left, origin.y + client.top};
}

std::optional<Rect> CaptionRectInWindow(const Window& w) {
  if ((w.style & WS_CAPTION) != WS_CAPTION) {
    return std::nullopt;
  }
  const Rect client = ClientRectInWindow(w);
  // The right end mirrors the left inset and does not use client.right, which a vertical scroll
  // bar would move inwards. The bottom stops one row above the client area, so the rectangle is 18
  // high, not 19.
  return Rect{client.left, client.top - GetSystemMetrics(SM_CYCAPTION), w.rect.Width() - client.left, client.top - 1};
}

std::optional<Rect> CloseBoxRectInWindow(const Window& w) {
  const std::optional<Rect> caption = CaptionRectInWindow(w);
  if (!caption || !(w.style & WS_SYSMENU)) {
    return std::nullopt;
  }
  // A square button two pixels inside the caption's right end, as wide as a caption button allows.
  const int side = std::min(GetSystemMetrics(SM_CXSIZE) - 2, caption->Height() - 4);
  // For a 200 wide window with WS_THICKFRAME and WS_CAPTION, the caption is {4, 4, 196, 22}. The
  // side is min(18 - 2, 18 - 4) = 14 and the box {180, 6, 194, 20}.
  const Rect box{caption->right - 2 - side, caption->top + 2, caption->right - 2, caption->top + 2 + side};
  // A caption too narrow to hold the button has no close box.
  if (side <= 0 || box.left <= caption->left) {
    return std::nullopt;
  }
  return box;
}

// Tests run from the inside out and the first match wins. The point is first made relative to the
// window's corner, the system that the rectangles here use.
LResult HitTest(const Window& w, Point screen) {
  const Point origin = detail::WindowOriginOnScreen(w);
  const Point p{screen.x - origin.x, screen.y - origin.y};
  const Rect whole{0, 0, w.rect.Width(), w.rect.Height()};
  if (!whole.Contains(p)) {
    return HTNOWHERE;
  }
  const Rect client = detail::ClientRectInWindow(w);
  if (client.Contains(p)) {
    return HTCLIENT;
  }
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (auto r = detail::OwnBarRectInWindow(w, bar); r && r->Contains(p)) {
      return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
  }
  // The corner between two scroll bars acts as a size grip, but only if the frame can be sized.
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL) && p.x >= client.right && p.y >= client.bottom &&
      p.x < client.right + GetSystemMetrics(SM_CXVSCROLL) && p.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL)) {
    return (w.style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
  }
  // Must come before the caption test, since the box lies inside the caption.
  if (const auto box = detail::CloseBoxRectInWindow(w); box && box->Contains(p)) {
    return HTCLOSE;
  }
  if ((w.style & WS_CAPTION) == WS_CAPTION && p.y >= client.top - GetSystemMetrics(SM_CYCAPTION) && p.y < client.top &&
      p.x >= client.left && p.x < w.rect.Width() - (client.left)) {
    return HTCAPTION;
  }
  // Corners are tested before sides, because a point in a corner satisfies both of its sides. Only
  // the outer 4 pixels size the window; any edge style inside them falls through to HTBORDER.
  if (w.style & WS_THICKFRAME) {
    const int f = GetSystemMetrics(SM_CXFRAME);
    const bool left = p.x < f, right = p.x >= whole.right - f, top = p.y < f, bottom = p.y >= whole.bottom - f;
    if (top && left) {
      return HTTOPLEFT;
    }
    if (top && right) {
      return HTTOPRIGHT;
    }
    if (bottom && left) {
      return HTBOTTOMLEFT;
    }
    if (bottom && right) {
      return HTBOTTOMRIGHT;
    }
    if (left) {
      return HTLEFT;
    }
    if (right) {
      return HTRIGHT;
    }
    if (top) {
      return HTTOP;
    }
    if (bottom) {
      return HTBOTTOM;
    }
  }
  return HTBORDER;
}

// Only a hit in the client area depends on the window, through the cursor of its class. Diagonally
// opposite corners share one cursor.
SystemCursor CursorForHit(int hit, Hwnd windowUnderCursor) {
  switch (hit) {
    case HTCLIENT: {
      const Window* w = Find(windowUnderCursor);
      return w ? w->windowClass->definition.cursor : SystemCursor::Arrow;
    }
    case HTLEFT:
    case HTRIGHT:
      return SystemCursor::SizeWE;
    case HTTOP:
    case HTBOTTOM:
      return SystemCursor::SizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return SystemCursor::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return SystemCursor::SizeNESW;
    default:
      return SystemCursor::Arrow;
  }
}

}  // namespace rp::platform::detail
