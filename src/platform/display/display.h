#pragma once
// The display: the one door between the in-process window system and a real screen. It shows top-level windows
// (overlapped windows and pop-ups) as surfaces, presents their back buffers, and feeds the user's input into the
// window system through the injection calls of platform/window/input.h. Without a display (the default) the
// window system runs headless: the same code, with nothing shown and input only injected.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/cursor_file.h"
#include "platform/draw/geometry.h"
#include "platform/window/window_system.h"

namespace rp::platform {

enum class SurfaceKind {
  Overlapped,  // a window with its own frame on the desktop
  Popup        // a borderless window that takes no focus: lists, tips, menus
};

class Display {
 public:
  virtual ~Display() = default;

  // A top-level window became visible at `screenRect` (its window rectangle).
  virtual void ShowSurface(Hwnd hwnd, const Rect& screenRect, std::u16string_view title, SurfaceKind kind) = 0;
  virtual void HideSurface(Hwnd hwnd) = 0;
  virtual void MoveSurface(Hwnd hwnd, const Rect& screenRect) = 0;
  virtual void DestroySurface(Hwnd hwnd) = 0;
  virtual void SetTitle(Hwnd hwnd, std::u16string_view title) = 0;
  // Puts the pixels of a top-level window's back buffer on the screen: row-major, 0x00RRGGBB, size.cx a row.
  virtual void Present(Hwnd hwnd, Size size, const std::vector<std::uint32_t>& pixels) = 0;
  // Hands pending events of the screen to the window system (injection) and presents back buffers that changed.
  // Answers whether any event was handed on.
  virtual bool PumpEvents() = 0;
  // Waits up to `timeoutMs` milliseconds for an event of the screen.
  virtual void WaitForEvents(int timeoutMs) = 0;
  virtual void SetCursor(SystemCursor cursor) = 0;
  // Shows a cursor made from a file (platform/draw/cursor_file.h) until the next SetCursor.
  virtual void SetCursorImage(const CursorImage& image) = 0;
  // The desktop's clipboard text; none when it holds no text.
  virtual std::optional<std::u16string> GetClipboardText() = 0;
  virtual bool SetClipboardText(std::u16string_view text) = 0;
};

// Installs the display (none: headless) and answers the one it replaces. Top-level windows that are visible at
// that moment are shown on the new display.
std::unique_ptr<Display> SetDisplay(std::unique_ptr<Display> display);
Display* CurrentDisplay();
// Presents every back buffer that changed since it was last presented (a display calls it from PumpEvents).
void PresentChangedSurfaces(Display& display);

}  // namespace rp::platform
