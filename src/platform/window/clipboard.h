#pragma once
// The clipboard's text. With a display it is the desktop's clipboard; headless it lives in the process.

#include <optional>
#include <string>
#include <string_view>

namespace rp::platform {

bool SetClipboardText(std::u16string_view text);
// None when the clipboard holds no text.
std::optional<std::u16string> GetClipboardText();
bool IsClipboardTextAvailable();

}  // namespace rp::platform
