// The geometry of windows: moving, sizing and stacking them, their rectangles, and mapping points between them.
#include "platform/window/window_system.h"

#include <algorithm>

#include "platform/display/display.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using namespace detail;  // NOLINT(google-build-using-namespace): the window system's inside

bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(hwnd, Hwnd(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Works in a fixed order: stacking, then position and size, then the size and move notices, and
// showing or hiding last. Coordinates are relative to the parent's client area for a child and to
// the screen otherwise.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, unsigned flags) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  if (!(flags & SWP_NOZORDER)) {
    // The window leaves the list before insertAfter is looked up, so it cannot be placed after
    // itself; naming itself puts it on top.
    Unlink(*w);
    auto& list = SiblingList(*w);
    const auto after = std::find(list.begin(), list.end(), insertAfter);
    if (insertAfter.IsNull() || after == list.end()) {
      LinkOnTop(*w);
    } else {
      // Lists run from top to bottom, so the place after insertAfter is directly below it.
      list.insert(after + 1, hwnd);
    }
    if (w->IsChild() && w->Visible()) {
      if (Window* p = Find(w->parent)) {
        InvalidateTree(*p, Region(w->rect), true);
      }
    }
  }
  const Rect old = w->rect;
  Rect now = old;
  if (!(flags & SWP_NOMOVE)) {
    now = now.Offset(x - old.left, y - old.top);
  }
  // Sizes count from the already moved corner. {10, 10, 110, 60} moved to x = 30, y = 10 with size
  // 50 by 50 becomes {30, 10, 80, 60}. Negative sizes count as zero.
  if (!(flags & SWP_NOSIZE)) {
    now.right = now.left + std::max(width, 0);
    now.bottom = now.top + std::max(height, 0);
  }
  // Both are measured before the rectangle changes, to tell afterwards whether the client area was
  // resized or moved.
  const Size oldClient = ClientSize(*w);
  const Point oldOrigin = ClientOriginInParent(*w);
  if (now != old) {
    const bool moved = now.left != old.left || now.top != old.top;
    // The parent must repaint the area that the child is leaving.
    if (w->Visible() && w->IsChild()) {
      if (Window* p = Find(w->parent)) {
        InvalidateTree(*p, Region(old), true);
      }
    }
    w->rect = now;
    if (!w->IsChild() && w->Visible()) {
      if (Display* display = CurrentDisplay()) {
        display->MoveSurface(hwnd, now);
      }
    }
    if (w->Visible() && !(flags & SWP_NOREDRAW)) {
      // A moved child is repainted whole, frame included. Otherwise RepaintResized gets the old
      // client size to work from.
      if (moved && w->IsChild()) {
        InvalidateFrame(hwnd);
        InvalidateRect(hwnd, nullptr, true);
      } else {
        RepaintResized(*w, oldClient);
      }
    }
    SendSizeAndMove(hwnd, ClientSize(*w) != oldClient, ClientOriginInParent(*w) != oldOrigin);
  }
  if (flags & SWP_SHOWWINDOW) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  if (flags & SWP_HIDEWINDOW) {
    ShowWindow(hwnd, SW_HIDE);
  }
  return true;
}

Rect GetWindowRect(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  if (!w) {
    return {};
  }
  const Point origin = detail::WindowOriginOnScreen(*w);
  return {origin.x, origin.y, origin.x + w->rect.Width(), origin.y + w->rect.Height()};
}

Rect GetClientRect(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  return w ? ClientRectOf(*w) : Rect{};
}

// An unknown handle leaves the point unchanged; ScreenToClient does the same.
Point ClientToScreen(Hwnd hwnd, Point p) {
  const Window* w = Find(hwnd);
  if (!w) {
    return p;
  }
  const Point origin = detail::ClientOriginOnScreen(*w);
  return {p.x + origin.x, p.y + origin.y};
}

Point ScreenToClient(Hwnd hwnd, Point p) {
  const Window* w = Find(hwnd);
  if (!w) {
    return p;
  }
  const Point origin = detail::ClientOriginOnScreen(*w);
  return {p.x - origin.x, p.y - origin.y};
}

// Goes by way of the screen. A null handle on either side stands for the screen itself.
Point MapWindowPoint(Hwnd from, Hwnd to, Point p) {
  const Point screen = from.IsNull() ? p : ClientToScreen(from, p);
  return to.IsNull() ? screen : ScreenToClient(to, screen);
}

// Maps only the top left corner and carries the width and height over.
Rect MapWindowRect(Hwnd from, Hwnd to, const Rect& r) {
  const Point a = MapWindowPoint(from, to, {r.left, r.top});
  return {a.x, a.y, a.x + r.Width(), a.y + r.Height()};
}

namespace {

// A point on the frame or a scroll bar belongs to the window itself. Disabled and hidden children
// are passed over, so the point falls to a sibling below or to the parent.
Hwnd DeepestChildAt(const Window& w, Point screen) {
  const Point p = ScreenToClient(w.self, screen);
  if (!ClientRectOf(w).Contains(p)) {
    return w.self;
  }
  for (Hwnd child : w.children) {
    const Window* c = Find(child);
    if (c && c->Visible() && !(c->style & WS_DISABLED) && c->rect.Contains(p)) {
      return DeepestChildAt(*c, screen);
    }
  }
  return w.self;
}

}  // namespace

Hwnd WindowFromPoint(Point screen) {
  for (Hwnd top : GetState().topLevels) {
    const Window* w = Find(top);
    if (w && w->Visible() && w->rect.Contains(screen)) {
      // A disabled top-level window still takes the point, but its children are not searched.
      return (w->style & WS_DISABLED) ? top : DeepestChildAt(*w, screen);
    }
  }
  return Hwnd();
}

}  // namespace rp::platform
