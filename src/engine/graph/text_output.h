#pragma once
// Preparing a device context for the text of a graph text object: background mode, font, colours and alignment,
// restored when the output ends.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graph/text.h"
#include "platform/draw/device_context.h"

namespace rp {

// The text-alignment flags of an alignment and an anchoring (top adds nothing to the horizontal part).
unsigned bgrTextAlignFlags(BGRAlignment horizontal, BGRAnchoring vertical);

// Prepares `target` for the text while it lives, with `horizontal` and `vertical` in place of the text's own
// alignment and anchoring when they are given. `orientationFollowsEscapement` turns each glyph with the baseline.
class BGRTextOutput {
 public:
  BGRTextOutput(const BGRText& text, platform::DeviceContext& target, std::optional<BGRAlignment> horizontal,
                std::optional<BGRAnchoring> vertical, bool orientationFollowsEscapement);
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
