/*
 * Turns injected events into window messages in two stages. The Inject functions stamp raw events
 * and append them to a queue; CookInput later takes one event, brings the key table up to date,
 * finds the target window and appends the finished message to the input list. Key state therefore
 * follows the events cooked so far, while the cursor position moves as soon as a mouse move or
 * button is injected. Cooking a mouse event also sends messages straight to windows, whose
 * handlers may destroy windows or change the capture, so handles are looked up again afterwards.
 */
#include "platform/window/input.h"

#include <cstdlib>
#include <utility>

#include "platform/display/display.h"
#include "platform/window/clock.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using detail::Find;
using detail::GetState;
using detail::RawInput;

namespace {

constexpr unsigned kDoubleClickTime = 500;

// The time is taken at injection, so the double-click test measures the gap between the events
// themselves, however late the queue reaches them.
void Queue(RawInput event) {
  event.time = CurrentClock().Now();
  GetState().raw.push_back(std::move(event));
}

bool Down(unsigned vk) {
  return (GetState().keyState[vk & 0xFF] & 0x80) != 0;
}

// Bit 7 is down and bit 0 the toggle. From 0x00 a press gives 0x81, the release 0x01 and the next
// press 0x80; a repeated down finds bit 7 set and leaves the toggle alone.
void SetKey(unsigned vk, bool down) {
  auto& state = GetState().keyState;
  std::uint8_t& k = state[vk & 0xFF];
  if (down && !(k & 0x80)) {
    k ^= 0x01;  // each press flips the toggle
  }
  k = static_cast<std::uint8_t>(down ? (k | 0x80) : (k & ~0x80));
}

// Keeps a generic modifier and its left and right keys in step; answers the key the messages carry.
unsigned ApplyKey(unsigned vk, bool down) {
  struct Pair {
    unsigned generic, left, right;
  };
  constexpr Pair kPairs[] = {
      {VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};
  for (const Pair& pair : kPairs) {
    // A generic modifier is recorded as its left key, so the pair below has a side to combine.
    if (vk == pair.generic) {
      vk = pair.left;
    }
    if (vk == pair.left || vk == pair.right) {
      SetKey(vk, down);
      // The generic key stays down while either side is: releasing left Shift with right Shift
      // held leaves VK_SHIFT down.
      SetKey(pair.generic, Down(pair.left) || Down(pair.right));
      return pair.generic;
    }
  }
  SetKey(vk, down);
  return vk;
}

unsigned MouseKeyFlags() {
  unsigned flags = 0;
  if (Down(VK_LBUTTON)) {
    flags |= MK_LBUTTON;
  }
  if (Down(VK_RBUTTON)) {
    flags |= MK_RBUTTON;
  }
  if (Down(VK_MBUTTON)) {
    flags |= MK_MBUTTON;
  }
  if (Down(VK_SHIFT)) {
    flags |= MK_SHIFT;
  }
  if (Down(VK_CONTROL)) {
    flags |= MK_CONTROL;
  }
  return flags;
}

void QueueInput(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam, const RawInput& event,
                bool translateText = true) {
  auto& s = GetState();
  detail::QueuedMessage queued;
  queued.msg = {hwnd, message, wParam, lParam, event.time, event.pt};
  // Key and text events carry no position of their own, so their messages take the current cursor
  // position.
  if (event.kind != RawInput::Kind::MouseMove && event.kind != RawInput::Kind::MouseButton &&
      event.kind != RawInput::Kind::Wheel) {
    queued.msg.pt = s.cursor;
  }
  queued.translateText = translateText;
  s.input.push_back(queued);
}

// The window under the point after hit testing, and its hit code.
std::pair<Hwnd, int> HitTarget(Point screen) {
  Hwnd target = WindowFromPoint(screen);
  // A disabled window is not asked for a hit code. It is still returned as the target, so that
  // CookMouse can notice that the mouse left the tracked window before it drops the event.
  if (const detail::Window* w = Find(target); w && (w->style & WS_DISABLED)) {
    return {target, HTERROR};
  }
  while (const detail::Window* w = Find(target)) {
    const int hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, PointToLParam(screen)));
    if (hit != HTTRANSPARENT) {
      return {target, hit};
    }
    // The search climbs through child windows; a transparent top-level window ends it with no
    // target.
    target = w->IsChild() ? w->parent : Hwnd();
  }
  return {Hwnd(), HTNOWHERE};
}

void CookMouse(const RawInput& event) {
  auto& s = GetState();
  // While a bar is being dragged, moves and the left release go to its tracking alone. The release
  // must be recorded here because the return skips the key update below.
  if (s.barTracking && (event.kind == RawInput::Kind::MouseMove ||
                        (event.kind == RawInput::Kind::MouseButton && event.button == 0 && !event.down))) {
    if (event.kind == RawInput::Kind::MouseButton) {
      SetKey(VK_LBUTTON, false);
    }
    detail::TrackOwnBar(event);
    return;
  }
  // Indexed by the button number, so the order must match MouseButton.
  constexpr unsigned kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  if (event.kind == RawInput::Kind::MouseButton) {
    // Done before messages are sent, so handlers that ask GetKeyState see this press or release.
    SetKey(kButtonKeys[event.button], event.down);
  }

  const bool captured = IsWindow(s.capture);
  Hwnd target;
  // With capture there is no hit test, and the event counts as a client-area one wherever the
  // cursor is.
  int hit = HTCLIENT;
  if (captured) {
    target = s.capture;
  } else {
    std::tie(target, hit) = HitTarget(event.pt);
  }
  const detail::Window* w = Find(target);
  // Moving onto the window's own frame counts as leaving too. Clearing the handle makes this a
  // single notice until TrackMouseEvent is called again.
  if (IsWindow(s.mouseLeaveTracked) && (s.mouseLeaveTracked != target || hit != HTCLIENT)) {
    PostMessage(s.mouseLeaveTracked, WM_MOUSELEAVE);
    s.mouseLeaveTracked = Hwnd();
  }
  if (!w || (w->style & WS_DISABLED)) {
    return;
  }

  const bool press = event.kind == RawInput::Kind::MouseButton && event.down;
  // Each button has three consecutive messages: down, up, double click. A right release is
  // WM_LBUTTONDOWN + 3 + 1 = 0x0205, WM_RBUTTONUP.
  const unsigned clientMessage = event.kind == RawInput::Kind::MouseMove
                                     ? WM_MOUSEMOVE
                                     : WM_LBUTTONDOWN + 3 * static_cast<unsigned>(event.button) + (event.down ? 0 : 1);
  bool eat = false;
  if (press && !captured) {
    const Hwnd top = GetAncestor(target, GA_ROOT);
    if (top != s.active) {
      // The answer decides two things separately: whether the top-level window is activated, and
      // whether the press is eaten or still delivered.
      const LResult answer =
          SendMessage(target, WM_MOUSEACTIVATE, top.ToParam(), MakeLParam(hit, static_cast<int>(clientMessage)));
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        SetActiveWindow(top);
      }
      eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
    }
  }
  if (!captured && IsWindow(target)) {
    SendMessage(target, WM_SETCURSOR, target.ToParam(), MakeLParam(hit, static_cast<int>(clientMessage)));
  }
  // The handlers just called may have destroyed the target, so the window is looked up again
  // before its class is read.
  if (eat || (w = Find(target)) == nullptr) {
    return;
  }

  const bool client = captured || hit == HTCLIENT;
  // The non-client messages run in the same order as the client ones, so the distance from
  // WM_MOUSEMOVE carries over: 0x0201 - 0x0200 + 0x00A0 = 0x00A1, WM_NCLBUTTONDOWN.
  unsigned message = client ? clientMessage : clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
  if (press) {
    auto& last = s.lastClick;
    const int dx = std::abs(event.pt.x - last.pt.x), dy = std::abs(event.pt.y - last.pt.y);
    // The second press must match the first in window, button and client or frame area, and lie
    // within half the metric on either side.
    const bool again = last.hwnd == target && last.button == event.button && last.client == client &&
                       event.time - last.time <= kDoubleClickTime && dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (again && (w->windowClass->definition.style & CS_DBLCLKS)) {
      message += 2;  // the double-click message follows the up message
      // Forgetting the click makes a third quick press an ordinary one that can start a new pair.
      last = {};
    } else {
      last = {target, event.button, client, event.pt, event.time};
    }
  }
  // Client messages carry the key flags and client coordinates; frame messages carry the hit code
  // and screen coordinates.
  if (client) {
    QueueInput(target, message, MouseKeyFlags(), PointToLParam(ScreenToClient(target, event.pt)), event);
  } else {
    QueueInput(target, message, static_cast<WParam>(hit), PointToLParam(event.pt), event);
  }
}

void CookKey(const RawInput& event) {
  auto& s = GetState();
  // Read before ApplyKey overwrites it; it becomes the previous-state bit below.
  const bool wasDown = Down(event.vk);
  const unsigned vk = ApplyKey(event.vk, event.down);
  Hwnd target = s.focus;
  bool system = false;
  // With no focus window the active window gets the key, as a system key.
  if (!IsWindow(target)) {
    target = s.active;
    system = true;
  }
  if (!IsWindow(target)) {
    return;
  }
  // When Alt itself is released the table already shows it up, so the second test keeps that
  // release marked as an Alt key.
  const bool alt = Down(VK_MENU) || (vk == VK_MENU && !event.down);
  // Ctrl together with Alt does not make a system key, which leaves such combinations as ordinary
  // WM_KEYDOWN and WM_KEYUP.
  system = system || (alt && !Down(VK_CONTROL)) || vk == VK_F10;
  const unsigned message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  constexpr unsigned kExtended[] = {VK_PRIOR, VK_NEXT,   VK_END,    VK_HOME,   VK_LEFT,     VK_UP,    VK_RIGHT,
                                    VK_DOWN,  VK_INSERT, VK_DELETE, VK_DIVIDE, VK_RCONTROL, VK_RMENU, VK_APPS};
  bool extended = false;
  for (unsigned k : kExtended) {
    // Compares the key as injected, because vk no longer tells right Ctrl or right Alt from the
    // left ones.
    extended = extended || k == event.vk;
  }
  // Starts from a repeat count of 1. Releasing the Left arrow without Alt sets bits 24, 30 and 31
  // as well, which gives 0xC1000001.
  std::uint32_t data = 1;
  if (extended) {
    data |= 1u << 24;
  }
  if (alt) {
    data |= 1u << 29;
  }
  if (wasDown) {
    data |= 1u << 30;
  }
  if (!event.down) {
    data |= 1u << 31;
  }
  QueueInput(target, message, vk, static_cast<LParam>(static_cast<std::int32_t>(data)), event, event.translateText);
}

}  // namespace

namespace detail {

void CookInput(const RawInput& event) {
  auto& s = GetState();
  switch (event.kind) {
    case RawInput::Kind::MouseMove:
    case RawInput::Kind::MouseButton:
      CookMouse(event);
      break;
    case RawInput::Kind::Wheel: {
      // The wheel follows the focus, then the active window; the window under the cursor is the
      // last resort.
      Hwnd target = IsWindow(s.focus) ? s.focus : s.active;
      if (!IsWindow(target)) {
        target = WindowFromPoint(event.pt);
      }
      if (IsWindow(target)) {
        QueueInput(target, WM_MOUSEWHEEL, MakeWParam(MouseKeyFlags(), static_cast<unsigned>(event.wheelDelta)),
                   PointToLParam(event.pt), event);
      }
      break;
    }
    case RawInput::Kind::Key:
      CookKey(event);
      break;
    case RawInput::Kind::Text:
      // Text that arrives while no window has the focus is dropped.
      if (IsWindow(s.focus)) {
        for (char16_t unit : event.text) {
          QueueInput(s.focus, WM_CHAR, unit, 1, event);
        }
      }
      break;
  }
}

// Reads the key table as it stands at the call, so it must run before later key events are cooked.
// Answers 0 for a key that makes no character.
char16_t CharacterForKey(unsigned vk) {
  const bool shift = Down(VK_SHIFT);
  const bool control = Down(VK_CONTROL);
  const bool alt = Down(VK_MENU);
  if (control && alt) {
    return 0;
  }
  if (vk >= 'A' && vk <= 'Z') {
    if (control) {
      // Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3.
      return static_cast<char16_t>(vk - 'A' + 1);
    }
    // Shift and Caps Lock cancel each other: with both on, the A key gives 'a'.
    const bool upper = shift != ((GetState().keyState[VK_CAPITAL] & 0x01) != 0);
    return static_cast<char16_t>(upper ? vk : vk - 'A' + 'a');
  }
  if (control) {
    return vk == VK_RETURN ? u'\n' : 0;
  }
  if (vk >= '0' && vk <= '9') {
    return shift ? u")!@#$%^&*("[vk - '0'] : static_cast<char16_t>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    // With Num Lock off the pad digits make no character.
    return (GetState().keyState[VK_NUMLOCK] & 0x01) ? static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0)) : 0;
  }
  struct Mapping {
    unsigned vk;
    char16_t plain, shifted;
  };
  constexpr Mapping kKeys[] = {
      {VK_SPACE, u' ', u' '},     {VK_RETURN, u'\r', u'\r'},  {VK_BACK, u'\b', u'\b'},     {VK_TAB, u'\t', u'\t'},
      {VK_ESCAPE, 0x1B, 0x1B},    {VK_MULTIPLY, u'*', u'*'},  {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'},
      {VK_DECIMAL, u'.', u'.'},   {VK_DIVIDE, u'/', u'/'},    {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'},
      {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
      {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},     {VK_OEM_5, u'\\', u'|'},     {VK_OEM_6, u']', u'}'},
      {VK_OEM_7, u'\'', u'"'},
  };
  for (const Mapping& m : kKeys) {
    if (m.vk == vk) {
      return shift ? m.shifted : m.plain;
    }
  }
  return 0;
}

}  // namespace detail

void InjectMouseMove(Point screen) {
  GetState().cursor = screen;
  Queue({.kind = RawInput::Kind::MouseMove, .pt = screen});
}

void InjectMouseButton(MouseButton button, bool down, Point screen) {
  GetState().cursor = screen;
  Queue({.kind = RawInput::Kind::MouseButton, .pt = screen, .button = static_cast<int>(button), .down = down});
}

// Unlike moves and buttons, a wheel event leaves the stored cursor where it was.
void InjectMouseWheel(int delta, Point screen) {
  Queue({.kind = RawInput::Kind::Wheel, .pt = screen, .wheelDelta = delta});
}

void InjectKey(unsigned virtualKey, bool down, KeyOptions options) {
  Queue(
      {.kind = RawInput::Kind::Key, .down = down, .vk = virtualKey & 0xFF, .translateText = !options.charactersFollow});
}

void InjectText(std::u16string_view text) {
  if (!text.empty()) {
    Queue({.kind = RawInput::Kind::Text, .text = std::u16string(text)});
  }
}

// Moves the down bit from bit 7 of the table to bit 15, so a key that is down reads as negative.
std::int16_t GetKeyState(unsigned virtualKey) {
  const std::uint8_t k = GetState().keyState[virtualKey & 0xFF];
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

Point GetCursorPos() {
  return GetState().cursor;
}

Hwnd SetCapture(Hwnd hwnd) {
  auto& s = GetState();
  // A null or dead handle leaves the present capture in place; ReleaseCapture is the way to end
  // it.
  if (!IsWindow(hwnd)) {
    return Hwnd();
  }
  const Hwnd old = s.capture;
  s.capture = hwnd;
  if (IsWindow(old) && old != hwnd) {
    SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LParam>(hwnd.ToParam()));
  }
  return old;
}

bool ReleaseCapture() {
  auto& s = GetState();
  const Hwnd old = s.capture;
  // Cleared before the message goes out, so a handler that asks GetCapture sees none.
  s.capture = Hwnd();
  if (IsWindow(old)) {
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  }
  return true;
}

Hwnd GetCapture() {
  return GetState().capture;
}

bool TrackMouseEvent(unsigned flags, Hwnd hwnd) {
  auto& s = GetState();
  if (!IsWindow(hwnd) || !(flags & TME_LEAVE)) {
    return false;
  }
  if (flags & TME_CANCEL) {
    if (s.mouseLeaveTracked == hwnd) {
      s.mouseLeaveTracked = Hwnd();
    }
    return true;
  }
  const bool inside = WindowFromPoint(s.cursor) == hwnd && GetClientRect(hwnd).Contains(ScreenToClient(hwnd, s.cursor));
  // A window that asks while the cursor is already outside gets its notice at once, since no later
  // crossing would produce one.
  if (!inside) {
    return PostMessage(hwnd, WM_MOUSELEAVE);
  }
  s.mouseLeaveTracked = hwnd;
  return true;
}

SystemCursor SetCursor(SystemCursor cursor) {
  auto& s = GetState();
  const SystemCursor old = s.cursorShape;
  s.cursorShape = cursor;
  s.cursorImage.reset();
  // A cursor image sets the shape to None, so going back to a standard cursor counts as a change
  // and reaches the display.
  if (old != cursor) {
    if (Display* display = CurrentDisplay()) {
      display->SetCursor(cursor);
    }
  }
  return old;
}

void SetCursor(std::shared_ptr<const CursorImage> image) {
  if (!image) {
    SetCursor(SystemCursor::Arrow);
    return;
  }
  auto& s = GetState();
  // The same image object is not sent to the display again; an equal image in another object is.
  if (s.cursorImage == image) return;
  s.cursorShape = SystemCursor::None;
  s.cursorImage = std::move(image);
  if (Display* display = CurrentDisplay()) {
    display->SetCursorImage(*s.cursorImage);
  }
}

SystemCursor GetCursor() {
  return GetState().cursorShape;
}

std::shared_ptr<const CursorImage> GetCursorImage() {
  return GetState().cursorImage;
}

unsigned GetDoubleClickTime() {
  return kDoubleClickTime;
}

}  // namespace rp::platform
