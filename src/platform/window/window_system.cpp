/*
 * Owns the window classes and window records and takes windows through creation, showing,
 * invalidation and destruction. Records sit in the slots of one static State, and callers hold an
 * Hwnd of slot and generation that Find turns into a pointer. Creation links the record before
 * sending WM_NCCREATE and WM_CREATE; destruction hides the window, moves focus and capture away,
 * sends WM_DESTROY from the top down and then WM_NCDESTROY from the bottom up, freeing records as
 * it goes. Handlers may destroy windows while a message is being sent, so pointers are looked up
 * again afterwards.
 */
#include "platform/window/window_system.h"

#include <algorithm>

#include "platform/window/input.h"
#include "platform/window/owner_thread.h"
#include "platform/window/window_state.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace detail {

State& GetState() {
  static State state;
  return state;
}

Window* Find(Hwnd hwnd) {
  // Another thread than the engine's finds no window: it reads nothing the engine's thread may be changing.
  if (hwnd.IsNull() || !OnOwnerThread()) {
    return nullptr;
  }
  State& s = GetState();
  const std::uint32_t slot = hwnd.Slot();
  // The generation must match too, so a handle to a freed window finds nothing even when its slot
  // holds a new one. The pointer returned is good only until the record is freed, so don't keep it
  // across a SendMessage.
  if (slot >= s.slots.size() || !s.slots[slot] || s.generations[slot] != hwnd.Generation()) {
    return nullptr;
  }
  return s.slots[slot].get();
}

void ReleaseOwnerWhenNoWindowLives() {
  const State& s = GetState();
  // Freed slots stay in the vector and are listed in freeSlots, so equal sizes mean that no window
  // is alive.
  if (s.slots.size() == s.freeSlots.size()) {
    ReleaseOwnerThread();
  }
}

void SetUpdate(Window& w, Region update, bool frameDirty) {
  State& s = GetState();
  const bool before = !w.update.IsEmpty() || w.frameDirty;
  w.update = std::move(update);
  w.frameDirty = frameDirty;
  const bool after = !w.update.IsEmpty() || w.frameDirty;
  // Clean to dirty adds 1 - 0 = 1, dirty to clean adds 0 - 1 = -1, and no change adds 0. Writing
  // update or frameDirty without this function would put the count wrong.
  s.windowsToPaint += static_cast<int>(after) - static_cast<int>(before);
  if (!after) {
    w.erase = false;
  }
}

}  // namespace detail

using detail::Find;
using detail::GetState;
using detail::State;
using detail::Window;

namespace detail {

std::shared_ptr<detail::ClassRecord> FindClass(std::u16string_view name) {
  if (!OnOwnerThread()) {
    return nullptr;
  }
  for (const auto& c : GetState().classes) {
    if (runtime::shEqualsKeyword(c->definition.name, name)) {
      return c;
    }
  }
  return nullptr;
}

Size ClientSize(const Window& w) {
  const Rect c = detail::ClientRectInWindow(w);
  return {c.Width(), c.Height()};
}

Rect ClientRectOf(const Window& w) {
  const Size size = ClientSize(w);
  return {0, 0, size.cx, size.cy};
}

// The client origin of a window in its parent's client coordinates (screen coordinates for a top-level window).
Point ClientOriginInParent(const Window& w) {
  const Rect c = detail::ClientRectInWindow(w);
  // A window at left 10 whose client area starts 2 pixels in has its client origin at 12.
  return {w.rect.left + c.left, w.rect.top + c.top};
}

std::vector<Hwnd>& SiblingList(const Window& w) {
  if (w.IsChild()) {
    if (Window* parent = Find(w.parent)) {
      // This is the live list, which Unlink and LinkOnTop change; a loop that reorders windows has
      // to walk a copy.
      return parent->children;
    }
  }
  return GetState().topLevels;
}

void Unlink(const Window& w) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.self), list.end());
}

// Puts the window at the top of its siblings, below the topmost ones unless it is topmost itself.
void LinkOnTop(const Window& w) {
  auto& list = SiblingList(w);
  auto at = list.begin();
  // Topmost windows stand first among the top-level ones, so with two of them an ordinary window
  // goes in at index 2. Children ignore the topmost style and go straight to the front.
  if (!w.IsChild() && !(w.exStyle & WS_EX_TOPMOST)) {
    while (at != list.end()) {
      const Window* other = Find(*at);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) {
        break;
      }
      ++at;
    }
  }
  list.insert(at, w.self);
}

// Puts a top-level window on top of the others, and the windows it owns on top of it.
void RaiseWithOwned(Hwnd top) {
  const Window* w = Find(top);
  if (!w || w->IsChild()) {
    return;
  }
  Unlink(*w);
  LinkOnTop(*w);
  // A copy, because relinking changes the order of topLevels during the loop.
  for (Hwnd other : std::vector<Hwnd>(GetState().topLevels)) {
    if (const Window* o = Find(other); o && o->owner == top) {
      Unlink(*o);
      LinkOnTop(*o);
    }
  }
}

bool InSubtree(Hwnd root, Hwnd hwnd) {
  // The root counts as part of its own subtree. The walk follows parents and not owners, so an
  // owned window is outside its owner's subtree, and a null or dead handle gives false.
  for (const Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (w->self == root) {
      return true;
    }
  }
  return false;
}

// True when the window and its ancestors are visible and draw.
bool Drawable(const Window& w) {
  for (const Window* x = &w; x; x = x->IsChild() ? Find(x->parent) : nullptr) {
    if (!x->Visible() || !x->redraw) {
      return false;
    }
  }
  return true;
}

void InvalidateTree(Window& w, const Region& region, bool erase) {
  if (region.IsEmpty() || !Drawable(w)) {
    return;  // a hidden window, or one that does not draw, collects nothing to paint
  }
  const Region clipped = region.Intersect(Region(ClientRectOf(w)));
  if (clipped.IsEmpty()) {
    return;
  }
  detail::SetUpdate(w, w.update.Union(clipped), w.frameDirty);
  // Set after SetUpdate, which clears the flag when nothing is left to paint. Once asked for,
  // erasing stays asked for when later regions come without it.
  w.erase = w.erase || erase;
  if (w.style & WS_CLIPCHILDREN) {
    return;
  }
  for (Hwnd child : std::vector<Hwnd>(w.children)) {
    Window* c = Find(child);
    if (!c || !c->Visible()) {
      continue;
    }
    const Point origin = ClientOriginInParent(*c);
    // Moves the region from this window's client coordinates to the child's: with the child's
    // client origin at (21, 31), the point (25, 40) becomes (4, 9).
    InvalidateTree(*c, clipped.Intersect(Region(c->rect)).Offset(-origin.x, -origin.y), erase);
  }
}

void InvalidateWhole(Window& w) {
  if (!Drawable(w)) {
    return;
  }
  // Replaces the update region instead of joining it, since the whole client area covers whatever
  // was there.
  SetUpdate(w, Region(ClientRectOf(w)), true);
  w.erase = true;
  for (Hwnd child : std::vector<Hwnd>(w.children)) {
    if (Window* c = Find(child)) {
      InvalidateWhole(*c);
    }
  }
}

void ClearUpdateTree(Window& w) {
  detail::SetUpdate(w, Region(), false);
  // Walks the list itself without a copy, because SetUpdate sends no message and leaves the list
  // alone.
  for (Hwnd child : w.children) {
    if (Window* c = Find(child)) {
      ClearUpdateTree(*c);
    }
  }
}

// Moves the focus and the capture out of a subtree that is going away or being hidden.
void LeaveSubtree(Hwnd root, Hwnd focusTarget) {
  State& s = GetState();
  if (!s.capture.IsNull() && InSubtree(root, s.capture)) {
    ReleaseCapture();
  }
  if (!s.focus.IsNull() && InSubtree(root, s.focus)) {
    const Window* target = Find(focusTarget);
    // The focus goes nowhere when the target is hidden or is itself being destroyed.
    SetFocus(target && !target->destroying && IsWindowVisible(focusTarget) ? focusTarget : Hwnd());
  }
  if (s.mouseLeaveTracked == root || InSubtree(root, s.mouseLeaveTracked)) {
    s.mouseLeaveTracked = Hwnd();
  }
}

void SendDestroyTopDown(Hwnd hwnd) {
  SendMessage(hwnd, WM_DESTROY);
  const Window* w = Find(hwnd);
  if (!w) {
    return;
  }
  // Handlers of WM_DESTROY may add or remove children, hence the copy and the new lookup of each
  // child.
  for (Hwnd child : std::vector<Hwnd>(w->children)) {
    if (Window* c = Find(child); c && !c->destroying) {
      // Marked before its own WM_DESTROY, so a DestroyWindow call on this child from a handler
      // returns false instead of starting a second destruction.
      c->destroying = true;
      SendDestroyTopDown(child);
    }
  }
}

void Free(Hwnd hwnd) {
  State& s = GetState();
  Window* w = Find(hwnd);
  if (!w) {
    return;
  }
  // Takes the window out of windowsToPaint, which would otherwise go on counting it.
  detail::SetUpdate(*w, Region(), false);
  Unlink(*w);
  if (!w->IsChild()) {
    detail::NotifySurfaceDestroyed(hwnd);
  }
  w->windowClass->windows--;
  // Timers and queued messages for the window go with it. Raw input names no window, so that queue
  // needs no clearing.
  std::erase_if(s.timers, [&](const detail::Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(s.posted, [&](const detail::QueuedMessage& m) { return m.msg.hwnd == hwnd; });
  std::erase_if(s.input, [&](const detail::QueuedMessage& m) { return m.msg.hwnd == hwnd; });
  if (s.focus == hwnd) {
    s.focus = Hwnd();
  }
  if (s.active == hwnd) {
    s.active = Hwnd();
  }
  if (s.capture == hwnd) {
    s.capture = Hwnd();
  }
  if (s.mouseLeaveTracked == hwnd) {
    s.mouseLeaveTracked = Hwnd();
  }
  if (s.barTracking && s.barTracking->hwnd == hwnd) {
    s.barTracking.reset();
  }
  if (s.lastClick.hwnd == hwnd) {
    s.lastClick = {};
  }
  const std::uint32_t slot = hwnd.Slot();
  // From here Find rejects the old handle: a window made with generation 1 leaves the slot at 2
  // for the next one.
  s.generations[slot]++;
  auto record = std::move(s.slots[slot]);  // destroyed last: the back buffer and the procedure go with it
  s.freeSlots.push_back(slot);
  ReleaseOwnerWhenNoWindowLives();
}

void FreeSubtree(Hwnd hwnd) {
  for (;;) {
    const Window* w = Find(hwnd);
    if (!w || w->children.empty()) {
      break;
    }
    // Free unlinks the child from this list, so taking the front one each time ends the loop. This
    // path sends no WM_DESTROY or WM_NCDESTROY; it serves creation and destruction cut short by an
    // exception.
    FreeSubtree(w->children.front());
  }
  Free(hwnd);
}

void SendNcDestroyBottomUp(Hwnd hwnd) {
  for (;;) {
    // Looked up anew each round, since handlers run in between and may change the children or free
    // this window.
    const Window* w = Find(hwnd);
    if (!w || w->children.empty()) {
      break;
    }
    const Hwnd child = w->children.front();
    if (Window* c = Find(child); c && !c->destroying) {
      DestroyWindow(child);  // made during WM_DESTROY: destroyed whole
    } else {
      SendNcDestroyBottomUp(child);
    }
  }
  SendMessage(hwnd, WM_NCDESTROY);
  Free(hwnd);
}

void SendSizeAndMove(Hwnd hwnd, bool sized, bool moved) {
  if (sized) {
    if (const Window* w = Find(hwnd)) {
      const Size size = ClientSize(*w);
      SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(size.cx, size.cy));
    }
  }
  if (moved) {
    // The WM_SIZE handler may have destroyed or moved the window, so it is found again and its
    // position read only now.
    if (const Window* w = Find(hwnd)) {
      SendMessage(hwnd, WM_MOVE, 0, PointToLParam(ClientOriginInParent(*w)));
    }
  }
}

// Repaints what a change of the client size exposes (all of it with CS_HREDRAW or CS_VREDRAW) and the frame.
void RepaintResized(Window& w, Size oldClient) {
  if (!Drawable(w)) {
    return;
  }
  // Keeps the update region and marks only the frame dirty.
  detail::SetUpdate(w, w.update, true);
  const Size now = ClientSize(w);
  const Rect client{0, 0, now.cx, now.cy};
  // Growing from 200x100 to 250x100 exposes just the strip from x 200 to 250; shrinking exposes
  // nothing.
  Region fresh = Region(client).Subtract(Region(Rect{0, 0, oldClient.cx, oldClient.cy}));
  const std::uint32_t cs = w.windowClass->definition.style;
  if (((cs & CS_HREDRAW) && now.cx != oldClient.cx) || ((cs & CS_VREDRAW) && now.cy != oldClient.cy)) {
    fresh = Region(client);
  }
  InvalidateTree(w, fresh, true);
}

void FrameChanged(Hwnd hwnd, Size oldClient) {
  Window* w = Find(hwnd);
  if (!w) {
    return;
  }
  // Repainting is recorded before WM_SIZE goes out, because its handler may free the record.
  RepaintResized(*w, oldClient);
  if (ClientSize(*w) != oldClient) {
    SendSizeAndMove(hwnd, true, false);
  }
}

}  // namespace detail

using namespace detail;  // NOLINT(google-build-using-namespace): the helpers above

// ---- Classes ----

bool RegisterClass(const WindowClass& windowClass) {
  if (!OnOwnerThread() || windowClass.name.empty() || !windowClass.proc || FindClass(windowClass.name)) {
    return false;
  }
  auto record = std::make_shared<detail::ClassRecord>();
  record->definition = windowClass;
  GetState().classes.push_back(std::move(record));
  return true;
}

bool UnregisterClass(std::u16string_view name) {
  auto record = FindClass(name);
  // CreateWindowEx raises this count and Free lowers it, so a class can't go while a window uses
  // it.
  if (!record || record->windows > 0) {
    return false;
  }
  std::erase(GetState().classes, record);
  return true;
}

std::optional<WindowClass> GetClassInfo(std::u16string_view name) {
  if (auto record = FindClass(name)) {
    return record->definition;
  }
  return std::nullopt;
}

std::u16string GetClassName(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  return w ? w->windowClass->definition.name : std::u16string();
}

// ---- Creation and destruction ----

Hwnd CreateWindowEx(std::uint32_t exStyle, std::u16string_view className, std::u16string_view windowName,
                    std::uint32_t style, int x, int y, int width, int height, Hwnd parent, std::intptr_t id,
                    LParam createParam) {
  // The first window makes its thread the engine's; another thread makes none while a window lives.
  if (!detail::ClaimOwnerThread()) {
    return Hwnd();
  }
  State& s = GetState();
  auto windowClass = FindClass(className);
  const bool child = (style & WS_CHILD) != 0;
  // A child needs a live parent. A top-level window may have none, but a handle that is given must
  // be alive.
  if (!windowClass || (child && !Find(parent)) || (!parent.IsNull() && !Find(parent))) {
    // Gives back the thread claim made above if there is still no window to hold it.
    detail::ReleaseOwnerWhenNoWindowLives();
    return Hwnd();
  }
  // A default x replaces y as well, and a default width replaces the height; y and height are not
  // checked by themselves.
  if (x == CW_USEDEFAULT) {
    x = y = child ? 0 : 100;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : 640;
    height = child ? 0 : 480;
  }

  std::uint32_t slot;
  if (!s.freeSlots.empty()) {
    // Free has already raised this slot's generation, so the new handle differs from those of
    // earlier windows in it.
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
    s.generations.push_back(1);
  }
  auto record = std::make_unique<Window>();
  record->self = Hwnd::Make(slot, s.generations[slot]);
  record->windowClass = windowClass;
  // The window has its own copy of the class procedure, so replacing it for one window leaves the
  // class and the other windows as they are.
  record->proc = std::make_shared<const WindowProc>(windowClass->definition.proc);
  // Held back so that the window stays hidden through creation; ShowWindow sets the bit at the
  // end, with WM_SHOWWINDOW and the first invalidation.
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  if (child) {
    record->parent = parent;
    record->id = id;
  } else if (!parent.IsNull()) {
    // An owner is a top-level window: when a child is passed as parent, its root becomes the
    // owner.
    record->owner = GetAncestor(parent, GA_ROOT);
  }
  record->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  const Hwnd hwnd = record->self;
  // The record lives on the heap, so this reference stays good after the pointer moves into the
  // slot.
  Window& w = *record;
  s.slots[slot] = std::move(record);
  windowClass->windows++;
  LinkOnTop(w);

  CreateStruct cs{createParam, parent, id, height, width, y, x, style, windowName, className, exStyle};
  bool created = false;
  try {
    // A zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. The order matters:
    // WM_CREATE is sent only after WM_NCCREATE has agreed and the window has survived it.
    created = SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LParam>(&cs)) != 0 && IsWindow(hwnd) &&
              SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LParam>(&cs)) != -1 && IsWindow(hwnd);
  } catch (...) {
    if (Find(hwnd)) {
      FreeSubtree(hwnd);  // a window that failed to be made leaves nothing behind
    }
    throw;
  }
  if (!created) {
    // Does nothing if a handler has already destroyed the window.
    DestroyWindow(hwnd);
    return Hwnd();
  }

  SendSizeAndMove(hwnd, true, true);
  if ((style & WS_VISIBLE) && IsWindow(hwnd)) {
    ShowWindow(hwnd, SW_SHOW);
  }
  return IsWindow(hwnd) ? hwnd : Hwnd();
}

bool DestroyWindow(Hwnd hwnd) {
  State& s = GetState();
  Window* w = Find(hwnd);
  // The flag makes a second call, say from a WM_DESTROY handler, return false.
  if (!w || w->destroying) {
    return false;
  }
  w->destroying = true;
  // Owned windows are destroyed before their owner. Their handlers may change topLevels, so the
  // loop walks a copy.
  for (Hwnd owned : std::vector<Hwnd>(s.topLevels)) {
    if (const Window* o = Find(owned); o && o->owner == hwnd) {
      DestroyWindow(owned);
    }
  }
  if ((w = Find(hwnd)) == nullptr) {
    return true;
  }
  const bool child = w->IsChild();
  const Hwnd parent = child ? w->parent : w->owner;
  if (w->Visible()) {
    w->style &= ~WS_VISIBLE;
    if (child) {
      if (Window* p = Find(parent)) {
        // The child's visible bit is already clear, so the parent repaints the area it covered
        // without marking the child itself.
        InvalidateTree(*p, Region(w->rect), true);
      }
    } else {
      detail::NotifySurfaceHidden(*w);
    }
  }
  if (!child && s.active == hwnd) {
    const Window* owner = Find(parent);
    // Activation passes to the owner only if it is visible and not being destroyed, otherwise to
    // no window.
    SetActiveWindow(owner && owner->Visible() && !owner->destroying ? parent : Hwnd());
  }
  LeaveSubtree(hwnd, child ? parent : Hwnd());
  try {
    SendDestroyTopDown(hwnd);
    SendNcDestroyBottomUp(hwnd);
  } catch (...) {
    FreeSubtree(hwnd);  // an exception from a handler still takes the windows away
    throw;
  }
  return true;
}

bool IsWindow(Hwnd hwnd) {
  return Find(hwnd) != nullptr;
}

void ResetWindowSystem() {
  State& s = GetState();
  while (!s.topLevels.empty()) {
    const Hwnd top = s.topLevels.front();
    // False here means the window is already being destroyed; freeing it directly lets the loop go
    // on.
    if (!DestroyWindow(top)) {
      Free(top);
    }
  }
  // Classes, timers, queues and the clipboard go too. Handles from before must be dropped:
  // generations start at 1 again, so an old one could match a new window.
  s = detail::State();
}

// ---- Relations ----

bool SetOwner(Hwnd hwnd, Hwnd owner) {
  Window* w = Find(hwnd);
  if (!w || w->IsChild() || w->destroying || hwnd == owner) {
    return false;
  }
  if (owner.IsNull()) {
    w->owner = Hwnd();
    return true;
  }
  const Hwnd root = GetAncestor(owner, GA_ROOT);
  // Catches an owner that is a child of this very window, which would make the window own itself.
  if (root.IsNull() || root == hwnd) {
    return false;
  }
  w->owner = root;
  return true;
}

Hwnd GetParent(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  if (!w) {
    return Hwnd();
  }
  return w->IsChild() ? w->parent : w->owner;
}

Hwnd GetAncestor(Hwnd hwnd, unsigned flags) {
  const Window* w = Find(hwnd);
  if (!w) {
    return Hwnd();
  }
  if (flags == GA_PARENT) {
    // Unlike GetParent, this never answers an owner.
    return w->IsChild() ? w->parent : Hwnd();
  }
  // Needs the parent of a living child to be alive; FreeSubtree and SendNcDestroyBottomUp see to
  // it by freeing children before their parent.
  while (w->IsChild()) {
    w = Find(w->parent);
  }
  if (flags == GA_ROOTOWNER) {
    while (const Window* owner = Find(w->owner)) {
      w = owner;
    }
  }
  return w->self;
}

Hwnd GetWindow(Hwnd hwnd, unsigned relation) {
  const Window* w = Find(hwnd);
  if (!w) {
    return Hwnd();
  }
  if (relation == GW_CHILD) {
    return w->children.empty() ? Hwnd() : w->children.front();
  }
  if (relation == GW_OWNER) {
    return w->owner;
  }
  const auto& list = SiblingList(*w);
  const auto at = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      // The list runs from top to bottom, so the next window is the one below and the last has
      // none.
      return at + 1 < list.end() ? *(at + 1) : Hwnd();
    case GW_HWNDPREV:
      return at > list.begin() ? *(at - 1) : Hwnd();
    default:
      return Hwnd();
  }
}

bool IsChild(Hwnd parent, Hwnd hwnd) {
  return parent != hwnd && IsWindow(parent) && InSubtree(parent, hwnd);
}

// ---- Visibility and enabling ----

bool ShowWindow(Hwnd hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  const bool wasVisible = w->Visible();
  const bool show = command != SW_HIDE;
  // Worked out apart from the visibility change, so showing a window that is already visible still
  // activates it.
  const bool activate = show && !w->IsChild() && !(w->exStyle & WS_EX_NOACTIVATE) && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE;
  if (show != wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if ((w = Find(hwnd)) == nullptr) {
      return wasVisible;
    }
    if (show) {
      // The bit has to be set before InvalidateWhole, which skips a window that isn't visible.
      w->style |= WS_VISIBLE;
      InvalidateWhole(*w);  // children too, whatever WS_CLIPCHILDREN says
      if (!w->IsChild()) {
        detail::NotifySurfaceShown(*w);
      }
    } else {
      w->style &= ~WS_VISIBLE;
      ClearUpdateTree(*w);  // showing it again repaints it whole
      if (w->IsChild()) {
        if (Window* p = Find(w->parent)) {
          InvalidateTree(*p, Region(w->rect), true);
        }
        LeaveSubtree(hwnd, w->parent);
      } else {
        detail::NotifySurfaceHidden(*w);
        if (GetState().active == hwnd) {
          const Window* owner = Find(w->owner);
          SetActiveWindow(owner && owner->Visible() ? owner->self : Hwnd());
        }
        LeaveSubtree(hwnd, Hwnd());
      }
    }
  }
  if (activate && IsWindow(hwnd)) {
    SetActiveWindow(hwnd);
  }
  return wasVisible;
}

bool IsWindowVisible(Hwnd hwnd) {
  // Needs the window and its ancestors visible up to a top-level one. Unlike Drawable it ignores
  // the redraw flag.
  for (const Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    if (!w->Visible()) {
      return false;
    }
    if (!w->IsChild()) {
      return true;
    }
  }
  return false;
}

bool EnableWindow(Hwnd hwnd, bool enable) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Equal in meaning to "already so": enabling an enabled window compares true with false and
  // returns without sending WM_ENABLE.
  if (enable != wasDisabled) {
    return wasDisabled;
  }
  State& s = GetState();
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Only this window's own focus and capture are dropped; a child that holds either keeps it.
    if (s.focus == hwnd) {
      SetFocus(Hwnd());
    }
    if (s.capture == hwnd) {
      ReleaseCapture();
    }
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  // Looks at the window's own bit and not at its ancestors'.
  return w && !(w->style & WS_DISABLED);
}

}  // namespace rp::platform
