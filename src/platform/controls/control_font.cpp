#include "platform/controls/control_font.h"

namespace rp::platform {

std::shared_ptr<const Font> DefaultControlFont() {
  FontDescription description;
  description.face = u"MS Sans Serif";
  description.height = -11;
  return Font::Create(description);
}

}  // namespace rp::platform
