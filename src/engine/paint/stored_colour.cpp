/*
 * Turns a stored colour value into an RGB value by testing its flag bits one after another; the
 * first one set decides and later ones are ignored.
 */
#include "engine/paint/stored_colour.h"

#include "platform/window/system_metrics.h"

namespace rp {

platform::Colour rpResolveColour(std::uint32_t colour) {
  using namespace platform;
  if ((colour & kColourWindow) != 0) {
    return GetSysColor(COLOR_WINDOW);
  }
  if ((colour & kColourAppWorkspace) != 0) {
    return GetSysColor(COLOR_APPWORKSPACE);
  }
  if ((colour & kColourTransparent) != 0) {
    return GetSysColor(COLOR_WINDOW);
  }
  if ((colour & kColourButtonFace) != 0) {
    return GetSysColor(COLOR_BTNFACE);
  }
  if ((colour & kColourWindowText) != 0) {
    return GetSysColor(COLOR_WINDOWTEXT);
  }
  if ((colour & kColourSystemIndex) != 0) {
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
  // No flag is set here, and bits outside the RGB value are dropped: 0x010000FF gives 0x0000FF,
  // which is red.
  return colour & kColourRgb;
}

}  // namespace rp
