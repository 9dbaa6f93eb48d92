/*
 * Tracks which parts of a window need painting and works out where it may draw. Invalidating adds
 * to a window's pending update region or marks its frame dirty, validating takes away, and
 * UpdateWindow turns what is left into WM_PAINT or WM_NCPAINT. RedrawWindow combines them in a
 * fixed order: invalidate, validate, then paint. Update regions are in client coordinates, so
 * VisibleClientRegion maps ancestors and siblings into the window's own client area before it
 * clips.
 */
#include "platform/window/window_system.h"

#include "platform/window/window_state.h"

namespace rp::platform {

using namespace detail;  // NOLINT(google-build-using-namespace): the window system's inside

bool InvalidateRgn(Hwnd hwnd, const Region* region, bool erase) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  // A window that cannot be drawn collects no update region, yet the call still counts as a
  // success.
  if (!Drawable(*w)) {
    return true;
  }
  InvalidateTree(*w, region ? *region : Region(ClientRectOf(*w)), erase);
  return true;
}

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
  if (!rect) {
    return InvalidateRgn(hwnd, nullptr, erase);
  }
  const Region region(*rect);
  return InvalidateRgn(hwnd, &region, erase);
}

bool ValidateRgn(Hwnd hwnd, const Region* region) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  // Validating everything also clears the dirty frame. Validating a part leaves the frame flag as
  // it was.
  detail::SetUpdate(*w, region ? w->update.Subtract(*region) : Region(), region ? w->frameDirty : false);
  return true;
}

bool ValidateRect(Hwnd hwnd, const Rect* rect) {
  if (!rect) {
    return ValidateRgn(hwnd, nullptr);
  }
  const Region region(*rect);
  return ValidateRgn(hwnd, &region);
}

bool GetUpdateRgn(Hwnd hwnd, Region& region) {
  const Window* w = Find(hwnd);
  region = w ? w->update : Region();
  return !region.IsEmpty();
}

bool GetUpdateRect(Hwnd hwnd, Rect& rect) {
  const Window* w = Find(hwnd);
  rect = w ? w->update.Bounds() : Rect{};
  return !rect.IsEmpty();
}

bool UpdateWindow(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  if (Drawable(*w)) {
    if (!w->update.IsEmpty()) {
      SendMessage(hwnd, WM_PAINT);
    } else if (w->frameDirty) {
      // The pending state is cleared before the message goes out, so a frame invalidated by the
      // handler stays pending.
      w->frameDirty = false;
      detail::SetUpdate(*w, Region(), false);
      SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
  }
  // The paint handler may have destroyed the window, so the old pointer cannot be used after the
  // send.
  if ((w = Find(hwnd)) == nullptr) {
    return true;
  }
  // Walks a copy, because painting a child can change the list. A child that has gone meanwhile is
  // skipped by the lookup in its own call.
  for (Hwnd child : std::vector<Hwnd>(w->children)) {
    UpdateWindow(child);
  }
  return true;
}

bool RedrawWindow(Hwnd hwnd, const Rect* rect, const Region* region, unsigned flags) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  // A region takes precedence over a rectangle; with neither, the whole client area is meant.
  const Region area = region ? *region : rect ? Region(*rect) : Region(ClientRectOf(*w));
  if ((flags & RDW_INVALIDATE) && (flags & RDW_ALLCHILDREN) && !rect && !region) {
    InvalidateWhole(*w);
  } else if (flags & RDW_INVALIDATE) {
    if (flags & RDW_FRAME) {
      InvalidateFrame(hwnd);
    }
    InvalidateRgn(hwnd, &area, (flags & RDW_ERASE) != 0);
  }
  if (flags & RDW_VALIDATE) {
    if ((flags & RDW_ALLCHILDREN) && (w = Find(hwnd)) != nullptr) {
      ClearUpdateTree(*w);
    } else {
      ValidateRgn(hwnd, &area);
    }
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    UpdateWindow(hwnd);
  }
  return true;
}

// Leaves the update region alone and sets only the frame flag, which UpdateWindow serves with
// WM_NCPAINT if no client area is pending.
void InvalidateFrame(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (w && Drawable(*w)) {
    detail::SetUpdate(*w, w->update, true);
  }
}

Region VisibleClientRegion(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  if (!w || !IsWindowVisible(hwnd)) {
    return {};
  }
  Region visible(ClientRectOf(*w));
  if (w->style & WS_CLIPCHILDREN) {
    for (Hwnd child : w->children) {
      if (const Window* c = Find(child); c && c->Visible()) {
        visible = visible.Subtract(Region(c->rect));
      }
    }
  }
  // Climbs to the top level. At each step the parent's client area bounds the result, and with
  // WS_CLIPSIBLINGS the visible siblings above this node are cut out.
  for (const Window* node = w; node->IsChild();) {
    const Window* parent = Find(node->parent);
    if (!parent) {
      break;
    }
    visible = visible.Intersect(Region(MapWindowRect(parent->self, hwnd, ClientRectOf(*parent))));
    if (node->style & WS_CLIPSIBLINGS) {
      for (Hwnd sibling : parent->children) {
        if (sibling == node->self) {
          break;  // the rest lie below
        }
        const Window* s = Find(sibling);
        if (s && s->Visible()) {
          visible = visible.Subtract(Region(MapWindowRect(parent->self, hwnd, s->rect)));
        }
      }
    }
    node = parent;
  }
  return visible;
}

Hwnd TopLevelOf(Hwnd hwnd) {
  return GetAncestor(hwnd, GA_ROOT);
}

// For a top-level window with WS_THICKFRAME and WS_CAPTION alone this gives (4, 23), wherever it
// stands on the screen.
Point ClientOriginInTopLevel(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  const Window* top = Find(TopLevelOf(hwnd));
  if (!w || !top) {
    return {};
  }
  const Point origin = detail::ClientOriginOnScreen(*w);
  return {origin.x - top->rect.left, origin.y - top->rect.top};
}

// Drawing switched off in a window also switches it off for its descendants, so the whole chain of
// parents is checked.
bool IsDrawingEnabled(Hwnd hwnd) {
  for (const Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (!w->redraw) {
      return false;
    }
  }
  return IsWindow(hwnd);
}

}  // namespace rp::platform
