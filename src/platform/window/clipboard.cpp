#include "platform/window/clipboard.h"

#include "platform/display/display.h"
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

}  // namespace rp::platform
