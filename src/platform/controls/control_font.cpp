#include "platform/controls/control_font.h"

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

}  // namespace rp::platform
