/*
 * Routes clipboard text to the open display or, without one, to a string in the window state,
 * while pictures go to an xclip process or to a slot of their own.
 */
#include "platform/window/clipboard.h"

#include <cstdlib>
#include "platform/display/display.h"

#include "platform/print/command_runner.h"
#include "platform/window/window_state.h"

namespace rp::platform {

bool SetClipboardText(std::u16string_view text) {
  if (Display* display = CurrentDisplay()) {
    return display->SetClipboardText(text);
  }
  detail::GetState().clipboard = std::u16string(text);
  return true;
}

std::optional<std::u16string> GetClipboardText() {
  if (Display* display = CurrentDisplay()) {
    return display->GetClipboardText();
  }
  return detail::GetState().clipboard;
}

bool IsClipboardTextAvailable() {
  return GetClipboardText().has_value();
}

namespace {

std::optional<std::string>& KeptPicture() {
  static std::optional<std::string> picture;
  return picture;
}

// A DISPLAY variable counts even while no display is open; an empty one does not.
bool DesktopNamed() {
  const char* name = std::getenv("DISPLAY");
  return CurrentDisplay() != nullptr || (name != nullptr && *name != '\0');
}

}  // namespace

bool SetClipboardPicture(std::string_view png) {
  if (!DesktopNamed()) {
    KeptPicture() = std::string(png);
    return true;
  }
  // xclip reads the picture whole from its standard input, then serves the selection from a child of its own.
  std::unique_ptr<FedProcess> xclip = FedProcess::Start({"xclip", "-selection", "clipboard", "-t", "image/png"});
  if (!xclip) return false;
  const bool written = xclip->Write(png);
  // Finish stands left of the && so that it runs even when the write failed. Success needs both
  // the whole write and exit code 0.
  return xclip->Finish() == 0 && written;
}

std::optional<std::string> GetClipboardPicture() {
  return KeptPicture();
}

}  // namespace rp::platform
