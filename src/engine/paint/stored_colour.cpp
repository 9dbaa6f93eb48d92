#include "engine/paint/stored_colour.h"

#include "platform/window/system_metrics.h"

namespace rp {

platform::Colour rpResolveColour(std::uint32_t colour) {
  using namespace platform;
  if ((colour & 0x40000000) != 0) {
    return GetSysColor(COLOR_WINDOW);
  }
  if ((colour & 0x10000000) != 0) {
    return GetSysColor(COLOR_APPWORKSPACE);
  }
  if ((colour & 0x20000000) != 0) {
    return GetSysColor(COLOR_WINDOW);
  }
  if ((colour & 0x4000000) != 0) {
    return GetSysColor(COLOR_BTNFACE);
  }
  if ((colour & 0x2000000) != 0) {
    return GetSysColor(COLOR_WINDOWTEXT);
  }
  if ((colour & 0x8000000) != 0) {
    const std::uint32_t index = colour & 0xFFFF;
    if (index < 128) {
      return GetSysColor(static_cast<int>(index));
    }
    switch (index) {
      case 128:
        return 0xFF0000;
      case 129:
        return 0x0000FF;
      case 130:
      case 131:
        return 0x800080;
      default:
        return 0xFFFFFF;
    }
  }
  return colour & 0xFFFFFF;
}

}  // namespace rp
