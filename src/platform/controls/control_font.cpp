/*
 * Gives controls their fonts and handles the text and font messages that simple controls share. A
 * font travels in these messages as a bare Font pointer, and FontOfSetFont builds a shared
 * reference from its description, so the control does not depend on the sender's object.
 */
#include "platform/controls/control_font.h"

#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp::platform {

std::shared_ptr<const Font> DefaultControlFont() {
  FontDescription description;
  description.face = u"MS Sans Serif";
  description.height = -11;
  return Font::Create(description);
}

std::shared_ptr<const Font> FontOfSetFont(WParam wParam) {
  const auto* font = reinterpret_cast<const Font*>(wParam);
  return font ? Font::Create(font->Description()) : DefaultControlFont();
}

std::optional<LResult> HandleTextAndFontMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam,
                                                std::shared_ptr<const Font>& font) {
  switch (message) {
    case WM_SETTEXT: {
      const LResult r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, true);
      return r;
    }
    case WM_SETFONT:
      font = FontOfSetFont(wParam);
      if (lParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case WM_GETFONT:
      // The pointer is borrowed: `font` still owns the object.
      return reinterpret_cast<LResult>(font.get());
    default:
      return std::nullopt;
  }
}

}  // namespace rp::platform
