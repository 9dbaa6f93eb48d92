#include "platform/display/display.h"

#include <utility>

#include "platform/window/window_state.h"

namespace rp::platform {
namespace {

std::unique_ptr<Display>& Installed() {
  static std::unique_ptr<Display> display;
  return display;
}

}  // namespace

std::unique_ptr<Display> SetDisplay(std::unique_ptr<Display> display) {
  std::unique_ptr<Display> previous = std::exchange(Installed(), std::move(display));
  if (!Installed()) {
    return previous;
  }
  auto& state = detail::GetState();
  for (Hwnd hwnd : std::vector<Hwnd>(state.topLevels.rbegin(), state.topLevels.rend())) {
    if (const detail::Window* w = detail::Find(hwnd); w && w->Visible()) {
      detail::NotifySurfaceShown(*w);
    }
  }
  return previous;
}

Display* CurrentDisplay() {
  return Installed().get();
}

void PresentChangedSurfaces(Display& display) {
  detail::PresentChanged(display);
}

namespace detail {

void NotifySurfaceShown(const Window& w) {
  if (Display* display = CurrentDisplay()) {
    const bool popup = (w.style & WS_POPUP) != 0 || (w.exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) != 0;
    display->ShowSurface(w.self, w.rect, w.text, popup ? SurfaceKind::Popup : SurfaceKind::Overlapped);
  }
}

void NotifySurfaceHidden(const Window& w) {
  if (Display* display = CurrentDisplay()) {
    display->HideSurface(w.self);
  }
}

void NotifySurfaceDestroyed(Hwnd hwnd) {
  if (Display* display = CurrentDisplay()) {
    display->DestroySurface(hwnd);
  }
}

}  // namespace detail
}  // namespace rp::platform
