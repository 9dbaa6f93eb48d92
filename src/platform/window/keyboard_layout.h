#pragma once
// The keyboard layout and the input method's state. There is one keyboard, so one current layout: an opaque handle
// whose low word is a language id, US English (0x04090409) at the start. A host activates the layouts its users
// choose; the engine remembers them per field and activates them again. Changes tell the focus window before the
// call returns: a new layout with WM_INPUTLANGCHANGE (lParam the layout), a new open status or mode with
// WM_IME_NOTIFY.

#include <cstdint>
#include <vector>

#include "platform/window/window_types.h"

namespace rp::platform {

using KeyboardLayout = std::uintptr_t;
inline constexpr unsigned KLF_ACTIVATE = 0x1;
// WM_IME_NOTIFY commands (wParam).
inline constexpr WParam IMN_SETCONVERSIONMODE = 0x6, IMN_SETSENTENCEMODE = 0x7, IMN_SETOPENSTATUS = 0x8;

KeyboardLayout GetKeyboardLayout();
// Makes `layout` current; answers the previous one, or 0 (and changes nothing) for the handle 0.
KeyboardLayout ActivateKeyboardLayout(KeyboardLayout layout, unsigned flags = KLF_ACTIVATE);
// The installed layouts. The screen tells this window system of no layouts of its own, so the layouts it knows
// are the one active at the start and every one a host has activated since, in that order.
std::vector<KeyboardLayout> GetKeyboardLayoutList();

// Whether a layout's language reads right to left (Arabic, Hebrew, Urdu, Persian, Syriac, Divehi).
bool LayoutReadsRightToLeft(KeyboardLayout layout);
enum class ReadingDirection { LeftToRight, RightToLeft };
// Makes a layout current that reads in `direction`: the current one when it does, else the first installed one
// that does. Answers whether the current layout now reads so.
bool SelectLayoutByDirection(ReadingDirection direction);

// Whether the input method is open (composing), and its conversion and sentence modes (bits the host's input
// method gives meaning to). Closed with both modes 0 at the start.
bool GetInputMethodOpen();
void SetInputMethodOpen(bool open);
struct InputMethodModes {
  std::uint32_t conversion = 0;
  std::uint32_t sentence = 0;
  friend bool operator==(const InputMethodModes&, const InputMethodModes&) = default;
};
InputMethodModes GetInputMethodModes();
// IMN_SETCONVERSIONMODE and IMN_SETSENTENCEMODE each go out when their mode changed.
void SetInputMethodModes(InputMethodModes modes);

}  // namespace rp::platform
