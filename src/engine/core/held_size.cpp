#include "engine/core/held_size.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/instance_table.h"
#include "engine/core/units.h"
#include "platform/window/message_box.h"
#include "runtime/text/text_basics.h"

namespace rp {

std::int32_t rpHoldPixels(const RPInstance& instance, std::u16string_view what, std::int64_t pixels) {
  if (pixels <= kWindowCoordinateMax) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(pixels, 0));
  }
  // Each instance says it once per size: the same band is measured for every row and every paint.
  static std::set<std::pair<InstanceHandle, std::u16string>> reported;
  if (reported.emplace(HandleOfInstance(&instance), std::u16string(what)).second) {
    const std::u16string text = u"Warning: " + std::u16string(what) + u" is " + runtime::shNumberText(pixels) +
                                u" pixels; it is held at " + runtime::shNumberText(kWindowCoordinateMax) +
                                u" pixels, the largest window coordinate.";
    platform::LogUnshownMessage(text, u"Size held");
  }
  return kWindowCoordinateMax;
}

}  // namespace rp
