#pragma once
// Preparing a device context for the text of a graph text object: background mode, font, colours and alignment,
// restored when the output ends.

#include <cstdint>
#include <memory>

#include "engine/graph/text.h"
#include "platform/draw/device_context.h"

namespace rp {

// The text-alignment flags of a horizontal code (0 left, 1 centre, 2 right; others pass unchanged) and a vertical
// code (1 bottom, 2 baseline, others the horizontal part alone).
unsigned bgrTextAlignFlags(std::uint32_t horizontal, std::uint32_t vertical);

// Prepares `target` for the text while it lives. The horizontal and vertical codes take 88 for the text's own
// alignment and anchoring. `orientationFollowsEscapement` turns each glyph with the baseline.
class BGRTextOutput {
 public:
  BGRTextOutput(const BGRText& text, platform::DeviceContext& target, std::uint32_t horizontal, std::uint32_t vertical,
                bool orientationFollowsEscapement);
  ~BGRTextOutput();
  BGRTextOutput(const BGRTextOutput&) = delete;
  BGRTextOutput& operator=(const BGRTextOutput&) = delete;

 private:
  platform::DeviceContext& target_;
  bool changedMode_ = false;
  platform::BackgroundMode mode_;
  platform::Colour textColour_, backgroundColour_;
  unsigned align_;
  std::shared_ptr<const platform::Font> font_;
};

}  // namespace rp
