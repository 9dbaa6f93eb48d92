/*
 * Moves the keyboard focus and the active top-level window, both held in the shared window state.
 * Each change is stored before its messages are sent, so handlers see the new state. Those
 * handlers may move focus or activation again, so the code compares the state once more before it
 * tells the gaining window.
 */
#include "platform/window/window_system.h"

#include "platform/window/window_state.h"

namespace rp::platform {

using namespace detail;  // NOLINT(google-build-using-namespace): the window system's inside

Hwnd SetFocus(Hwnd hwnd) {
  State& s = GetState();
  const Hwnd old = s.focus;
  if (hwnd.IsNull()) {
    s.focus = Hwnd();
    if (!old.IsNull()) {
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  const Window* w = Find(hwnd);
  if (!w || w->destroying) {
    return Hwnd();
  }
  const Hwnd top = GetAncestor(hwnd, GA_ROOT);
  if (top != s.active) {
    const bool suppress = s.suppressActivationFocus;
    s.suppressActivationFocus = true;
    try {
      SetActiveWindow(top);
    } catch (...) {
      s.suppressActivationFocus = suppress;
      throw;
    }
    // Puts the earlier value back instead of false, so a nested SetFocus leaves an outer call's
    // suppression in force.
    s.suppressActivationFocus = suppress;
    // Handlers run by the activation may have destroyed the window.
    if (!IsWindow(hwnd)) {
      return Hwnd();
    }
  }
  if (s.focus == hwnd) {
    return s.focus;
  }
  const Hwnd previous = s.focus;
  s.focus = hwnd;
  if (!previous.IsNull()) {
    SendMessage(previous, WM_KILLFOCUS, hwnd.ToParam(), 0);
  }
  // If the WM_KILLFOCUS handler moved the focus elsewhere, this window must not be told it has it.
  if (s.focus == hwnd) {
    SendMessage(hwnd, WM_SETFOCUS, previous.ToParam(), 0);
  }
  return previous;
}

Hwnd GetFocus() {
  return GetState().focus;
}

Hwnd SetActiveWindow(Hwnd hwnd) {
  State& s = GetState();
  const Hwnd top = hwnd.IsNull() ? Hwnd() : GetAncestor(hwnd, GA_ROOT);
  if (!hwnd.IsNull() && top.IsNull()) {
    return Hwnd();
  }
  const Hwnd old = s.active;
  if (old == top) {
    return old;
  }
  s.active = top;
  RaiseWithOwned(top);
  if (!old.IsNull()) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LParam>(top.ToParam()));
    // Clears a focus left inside the deactivated window, unless a handler has already activated
    // another one.
    if (!s.focus.IsNull() && InSubtree(old, s.focus) && s.active == top) {
      const Hwnd lost = s.focus;
      s.focus = Hwnd();
      SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
  }
  if (!top.IsNull() && s.active == top) {
    SendMessage(top, WM_NCACTIVATE, 1, 0);
    SendMessage(top, WM_ACTIVATE, WA_ACTIVE, static_cast<LParam>(old.ToParam()));
  }
  return old;
}

Hwnd GetActiveWindow() {
  return GetState().active;
}

}  // namespace rp::platform
