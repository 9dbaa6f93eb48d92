#pragma once
// Input: the display or a test injects mouse, keyboard and text events; the queue turns each into messages when it
// reaches it. A mouse event is hit-tested (WM_NCHITTEST; HTTRANSPARENT passes it to the parent), a press in an
// inactive top-level window first asks WM_MOUSEACTIVATE, and WM_SETCURSOR precedes every mouse message that is
// not captured. Presses within the double-click time and distance on a window whose class has CS_DBLCLKS become
// double clicks. Keys go to the focus window: with Alt held (or for F10) as WM_SYSKEYDOWN/WM_SYSKEYUP, otherwise as
// WM_KEYDOWN/WM_KEYUP; TranslateMessage makes their characters. Text from an input method arrives as a sequence of
// WM_CHAR messages, one per UTF-16 code unit (a surrogate pair as two).

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/draw/cursor_file.h"
#include "platform/window/window_system.h"

namespace rp::platform {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

void InjectMouseMove(Point screen);
void InjectMouseButton(MouseButton button, bool down, Point screen);
// A wheel turn of `delta` (WHEEL_DELTA per notch, positive away from the user), for the focus window.
void InjectMouseWheel(int delta, Point screen);
struct KeyOptions {
  // The key's characters come separately through InjectText (a display with its own text input): TranslateMessage
  // makes no character for it.
  bool charactersFollow = false;
};
void InjectKey(unsigned virtualKey, bool down, KeyOptions options = {});
void InjectText(std::u16string_view text);

// Key state as of the input last handed to the queue: bit 15 down, bit 0 toggled (Caps Lock, Num Lock).
std::int16_t GetKeyState(unsigned virtualKey);
// The cursor in screen coordinates.
Point GetCursorPos();

// The window that receives all mouse input in client coordinates; WM_CAPTURECHANGED tells the old one.
Hwnd SetCapture(Hwnd hwnd);
bool ReleaseCapture();
Hwnd GetCapture();

// TME_LEAVE: WM_MOUSELEAVE is posted once when the cursor leaves the window's client area; TME_CANCEL stops it.
bool TrackMouseEvent(unsigned flags, Hwnd hwnd);

// Shows a standard cursor and answers the one shown before (None when that was a cursor image).
SystemCursor SetCursor(SystemCursor cursor);
// Shows a cursor made from a file; null shows the arrow.
void SetCursor(std::shared_ptr<const CursorImage> image);
SystemCursor GetCursor();
// The cursor image shown, or null while a standard cursor is.
std::shared_ptr<const CursorImage> GetCursorImage();
unsigned GetDoubleClickTime();

}  // namespace rp::platform
