/*
 * Turns a colour word into a colour to draw with: bgrSystemColourIndex picks a system colour from
 * the flag bits, and bgrResolveColor looks it up and puts the flags back, so that the word can be
 * resolved again. The default series palette stands apart from this.
 */
#include "engine/graph/colour_word.h"

#include <array>

#include "platform/window/system_metrics.h"

namespace rp {

int bgrSystemColourIndex(std::uint32_t word) {
  using namespace bgr_colour_flag;
  if ((word & kDesktop) != 0) return platform::COLOR_BACKGROUND;
  if ((word & kWindowText) != 0) return platform::COLOR_WINDOWTEXT;
  if ((word & kAppWorkspace) != 0) return platform::COLOR_APPWORKSPACE;
  if ((word & kWindow) != 0) return platform::COLOR_WINDOW;
  if ((word & kButtonFace) != 0) return platform::COLOR_BTNFACE;
  if ((word & kIndexInLowBits) != 0) return static_cast<std::int16_t>(word & 0xFFFF);
  return -1;
}

bool bgrIndexInLowBits(std::uint32_t word) {
  using namespace bgr_colour_flag;
  return (word & (kDesktop | kWindowText | kAppWorkspace | kWindow | kButtonFace)) == 0 &&
         (word & kIndexInLowBits) != 0;
}

std::uint32_t bgrResolveColor(std::uint32_t word, int keptIndex) {
  int index = bgrSystemColourIndex(word);
  if (index == -1) return word;
  // Resolving 0x08000005 overwrites the low bits with system colour 5, so a second pass would read
  // part of that colour as an index; a kept index of 5 prevents this.
  if (keptIndex >= 0 && bgrIndexInLowBits(word)) index = keptIndex;
  return (platform::GetSysColor(index) & 0x00FFFFFFu) | (word & bgr_colour_flag::kTopByte);
}

std::uint32_t bgrDefaultSeriesColor(std::int32_t i) {
  static constexpr std::array<std::uint32_t, 14> kPalette = {0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                             0xFFFF00, 0xFF00FF, 0x000080, 0x008000, 0x800000,
                                                             0x008080, 0x808000, 0x800080, 0xC000C0};
  int slot = i % 14;
  // In C++ the remainder takes the sign of i: -1 gives -1 here and then slot 13.
  if (slot < 0) slot += 14;
  return kPalette[slot];
}

}  // namespace rp
