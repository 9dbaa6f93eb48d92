#include "platform/window/window_system.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_state.h"

namespace rp::platform {
namespace detail {

State& GetState() {
  static State state;
  return state;
}

Window* Find(Hwnd hwnd) {
  if (hwnd.IsNull()) {
    return nullptr;
  }
  State& s = GetState();
  const std::uint32_t slot = hwnd.Slot();
  if (slot >= s.slots.size() || !s.slots[slot] || s.generations[slot] != hwnd.Generation()) {
    return nullptr;
  }
  return s.slots[slot].get();
}

namespace {

struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Insets FrameInsets(const Window& w) {
  int frame = 0;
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
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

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

void SetUpdate(Window& w, Region update, bool frameDirty) {
  State& s = GetState();
  const bool before = !w.update.IsEmpty() || w.frameDirty;
  w.update = std::move(update);
  w.frameDirty = frameDirty;
  const bool after = !w.update.IsEmpty() || w.frameDirty;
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

char16_t FoldAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

std::shared_ptr<detail::ClassRecord> FindClass(std::u16string_view name) {
  for (const auto& c : GetState().classes) {
    if (SameName(c->definition.name, name)) {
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
  return {w.rect.left + c.left, w.rect.top + c.top};
}

std::vector<Hwnd>& SiblingList(const Window& w) {
  if (w.IsChild()) {
    if (Window* parent = Find(w.parent)) {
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
  for (Hwnd other : std::vector<Hwnd>(GetState().topLevels)) {
    if (const Window* o = Find(other); o && o->owner == top) {
      Unlink(*o);
      LinkOnTop(*o);
    }
  }
}

bool InSubtree(Hwnd root, Hwnd hwnd) {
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
    InvalidateTree(*c, clipped.Intersect(Region(c->rect)).Offset(-origin.x, -origin.y), erase);
  }
}

void InvalidateWhole(Window& w) {
  if (!Drawable(w)) {
    return;
  }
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
  for (Hwnd child : std::vector<Hwnd>(w->children)) {
    if (Window* c = Find(child); c && !c->destroying) {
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
  detail::SetUpdate(*w, Region(), false);
  Unlink(*w);
  if (!w->IsChild()) {
    detail::NotifySurfaceDestroyed(hwnd);
  }
  w->windowClass->windows--;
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
  s.generations[slot]++;
  auto record = std::move(s.slots[slot]);  // destroyed last: the back buffer and the procedure go with it
  s.freeSlots.push_back(slot);
}

void FreeSubtree(Hwnd hwnd) {
  for (;;) {
    const Window* w = Find(hwnd);
    if (!w || w->children.empty()) {
      break;
    }
    FreeSubtree(w->children.front());
  }
  Free(hwnd);
}

void SendNcDestroyBottomUp(Hwnd hwnd) {
  for (;;) {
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

std::optional<Rect> CaptionRectInWindow(const Window& w) {
  if ((w.style & WS_CAPTION) != WS_CAPTION) {
    return std::nullopt;
  }
  const Rect client = ClientRectInWindow(w);
  return Rect{client.left, client.top - GetSystemMetrics(SM_CYCAPTION), w.rect.Width() - client.left, client.top - 1};
}

std::optional<Rect> CloseBoxRectInWindow(const Window& w) {
  const std::optional<Rect> caption = CaptionRectInWindow(w);
  if (!caption || !(w.style & WS_SYSMENU)) {
    return std::nullopt;
  }
  // A square button two pixels inside the caption's right end, as wide as a caption button allows.
  const int side = std::min(GetSystemMetrics(SM_CXSIZE) - 2, caption->Height() - 4);
  const Rect box{caption->right - 2 - side, caption->top + 2, caption->right - 2, caption->top + 2 + side};
  if (side <= 0 || box.left <= caption->left) {
    return std::nullopt;
  }
  return box;
}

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
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL) && p.x >= client.right && p.y >= client.bottom &&
      p.x < client.right + GetSystemMetrics(SM_CXVSCROLL) && p.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL)) {
    return (w.style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
  }
  if (const auto box = detail::CloseBoxRectInWindow(w); box && box->Contains(p)) {
    return HTCLOSE;
  }
  if ((w.style & WS_CAPTION) == WS_CAPTION && p.y >= client.top - GetSystemMetrics(SM_CYCAPTION) && p.y < client.top &&
      p.x >= client.left && p.x < w.rect.Width() - (client.left)) {
    return HTCAPTION;
  }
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

void SendSizeAndMove(Hwnd hwnd, bool sized, bool moved) {
  if (sized) {
    if (const Window* w = Find(hwnd)) {
      const Size size = ClientSize(*w);
      SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(size.cx, size.cy));
    }
  }
  if (moved) {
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
  detail::SetUpdate(w, w.update, true);
  const Size now = ClientSize(w);
  const Rect client{0, 0, now.cx, now.cy};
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
  RepaintResized(*w, oldClient);
  if (ClientSize(*w) != oldClient) {
    SendSizeAndMove(hwnd, true, false);
  }
}

}  // namespace detail

using namespace detail;  // NOLINT(google-build-using-namespace): the helpers above

// ---- Classes ----

bool RegisterClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || !windowClass.proc || FindClass(windowClass.name)) {
    return false;
  }
  auto record = std::make_shared<detail::ClassRecord>();
  record->definition = windowClass;
  GetState().classes.push_back(std::move(record));
  return true;
}

bool UnregisterClass(std::u16string_view name) {
  auto record = FindClass(name);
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
  State& s = GetState();
  auto windowClass = FindClass(className);
  if (!windowClass) {
    return Hwnd();
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !Find(parent)) {
    return Hwnd();
  }
  if (!parent.IsNull() && !Find(parent)) {
    return Hwnd();
  }
  if (x == CW_USEDEFAULT) {
    x = y = child ? 0 : 100;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : 640;
    height = child ? 0 : 480;
  }

  std::uint32_t slot;
  if (!s.freeSlots.empty()) {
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
  record->proc = std::make_shared<const WindowProc>(windowClass->definition.proc);
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  if (child) {
    record->parent = parent;
    record->id = id;
  } else if (!parent.IsNull()) {
    record->owner = GetAncestor(parent, GA_ROOT);
  }
  record->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  const Hwnd hwnd = record->self;
  Window& w = *record;
  s.slots[slot] = std::move(record);
  windowClass->windows++;
  LinkOnTop(w);

  CreateStruct cs{createParam, parent, id, height, width, y, x, style, windowName, className, exStyle};
  bool created = false;
  try {
    created = SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LParam>(&cs)) != 0 && IsWindow(hwnd) &&
              SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LParam>(&cs)) != -1 && IsWindow(hwnd);
  } catch (...) {
    if (Find(hwnd)) {
      FreeSubtree(hwnd);  // a window that failed to be made leaves nothing behind
    }
    throw;
  }
  if (!created) {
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
  if (!w || w->destroying) {
    return false;
  }
  w->destroying = true;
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
        InvalidateTree(*p, Region(w->rect), true);
      }
    } else {
      detail::NotifySurfaceHidden(*w);
    }
  }
  if (!child && s.active == hwnd) {
    const Window* owner = Find(parent);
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
    if (!DestroyWindow(top)) {
      Free(top);
    }
  }
  s = detail::State();
}

// ---- Messages ----

LResult SendMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  const std::shared_ptr<const WindowProc> proc = w->proc;  // lives on if the window goes during the call
  State& s = GetState();
  const std::size_t paintDepth = s.paintDepth;
  try {
    return (*proc)(hwnd, message, wParam, lParam);
  } catch (...) {
    // A paint that the exception left open gives its device context back.
    if (s.paintDepth > paintDepth) {
      EndPaintsAbove(paintDepth);
    }
    throw;
  }
}

LResult CallWindowProc(const WindowProc& proc, Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  State& s = GetState();
  Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      if (cs) {
        w->text.assign(cs->name);
      }
      return 1;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      w->text = text ? std::u16string(text) : std::u16string();
      if (Display* display = CurrentDisplay(); display && !w->IsChild()) {
        display->SetTitle(hwnd, w->text);
      }
      if ((w->style & WS_CAPTION) == WS_CAPTION) {
        InvalidateFrame(hwnd);
      }
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) {
        return 0;
      }
      const std::size_t count = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(buffer, w->text.data(), count * sizeof(char16_t));
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:  // BeginPaint and EndPaint: erases and validates
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_PRINTCLIENT:
      return DefaultPaintMessage(hwnd, message, wParam, lParam);
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      if (!w->redraw) {
        ClearUpdateTree(*w);  // nothing is painted meanwhile; drawing on again invalidates what it needs
      }
      return 0;
    case WM_NCHITTEST:
      return HitTest(*w, PointFromLParam(lParam));
    case WM_MOUSEACTIVATE:
      if (w->IsChild()) {
        if (LResult r = SendMessage(w->parent, message, wParam, lParam)) {
          return r;
        }
      }
      return (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_SETCURSOR:
      if (w->IsChild() && SendMessage(w->parent, message, wParam, lParam)) {
        return 1;
      }
      SetCursor(CursorForHit(static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam))),
                             Hwnd::FromParam(wParam)));
      return 1;
    case WM_ACTIVATE:
      if (LoWord(wParam) != WA_INACTIVE && !s.suppressActivationFocus && !InSubtree(hwnd, s.focus)) {
        SetFocus(hwnd);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        detail::BeginOwnBarTracking(hwnd, static_cast<int>(wParam), PointFromLParam(lParam));
      }
      return 0;
    case WM_RBUTTONUP: {
      const Point screen = ClientToScreen(hwnd, PointFromLParam(lParam));
      SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), PointToLParam(screen));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), lParam);
      return 0;
    case WM_NCLBUTTONUP:
      if (wParam == HTCLOSE) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) {
        SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), MakeLParam(-1, -1));
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
        PostMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), MakeLParam(-1, -1));
      }
      return 0;
    case WM_SYSCHAR:
      if (wParam == u' ' && w->IsChild()) {
        return SendMessage(w->parent, message, wParam, lParam);
      }
      SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LParam>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(hwnd, WM_CLOSE);
      }
      return 0;  // no window menus: SC_KEYMENU does nothing
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      if (w->IsChild()) {
        return SendMessage(w->parent, message, wParam, lParam);
      }
      return 0;
    case WM_CANCELMODE:
      if (s.capture == hwnd) {
        ReleaseCapture();
      }
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
    default:
      return 0;
  }
}

WindowProc SetWindowProc(Hwnd hwnd, WindowProc proc) {
  Window* w = Find(hwnd);
  if (!w || !proc) {
    return {};
  }
  WindowProc previous = *w->proc;
  w->proc = std::make_shared<const WindowProc>(std::move(proc));
  return previous;
}

WindowProc GetWindowProc(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  return w ? *w->proc : WindowProc();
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
    return w->IsChild() ? w->parent : Hwnd();
  }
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

// ---- Geometry ----

bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(hwnd, Hwnd(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, unsigned flags) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  if (!(flags & SWP_NOZORDER)) {
    Unlink(*w);
    auto& list = SiblingList(*w);
    const auto after = std::find(list.begin(), list.end(), insertAfter);
    if (insertAfter.IsNull() || after == list.end()) {
      LinkOnTop(*w);
    } else {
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
  if (!(flags & SWP_NOSIZE)) {
    now.right = now.left + std::max(width, 0);
    now.bottom = now.top + std::max(height, 0);
  }
  const Size oldClient = ClientSize(*w);
  const Point oldOrigin = ClientOriginInParent(*w);
  if (now != old) {
    const bool moved = now.left != old.left || now.top != old.top;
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

Point MapWindowPoint(Hwnd from, Hwnd to, Point p) {
  const Point screen = from.IsNull() ? p : ClientToScreen(from, p);
  return to.IsNull() ? screen : ScreenToClient(to, screen);
}

Rect MapWindowRect(Hwnd from, Hwnd to, const Rect& r) {
  const Point a = MapWindowPoint(from, to, {r.left, r.top});
  return {a.x, a.y, a.x + r.Width(), a.y + r.Height()};
}

namespace {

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
      return (w->style & WS_DISABLED) ? top : DeepestChildAt(*w, screen);
    }
  }
  return Hwnd();
}

// ---- Visibility and enabling ----

bool ShowWindow(Hwnd hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) {
    return false;
  }
  const bool wasVisible = w->Visible();
  const bool show = command != SW_HIDE;
  const bool activate = show && !w->IsChild() && !(w->exStyle & WS_EX_NOACTIVATE) && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE;
  if (show != wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if ((w = Find(hwnd)) == nullptr) {
      return wasVisible;
    }
    if (show) {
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
  if (enable != wasDisabled) {
    return wasDisabled;
  }
  State& s = GetState();
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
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
  return w && !(w->style & WS_DISABLED);
}

}  // namespace rp::platform
