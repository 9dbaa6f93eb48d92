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

// A picture on the clipboard as PNG bytes. Headless it is kept in the process; with a display (one open, or a
// DISPLAY named) it is handed to xclip. False when it could not be placed: no xclip, or xclip failed.
bool SetClipboardPicture(std::string_view png);
// The picture kept in the process by the last headless SetClipboardPicture; none when there is none.
std::optional<std::string> GetClipboardPicture();

}  // namespace rp::platform
