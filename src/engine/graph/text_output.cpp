#include "engine/graph/text_output.h"

#include "engine/graph/display_attributes.h"
#include "engine/graph/text_measure.h"
#include "platform/text/font.h"

namespace rp {

namespace {

constexpr std::uint32_t kTransparentBackground = 0x20000000;
constexpr std::uint32_t kOwnCode = 88;

}  // namespace

unsigned bgrTextAlignFlags(std::uint32_t horizontal, std::uint32_t vertical) {
  unsigned flags = horizontal;
  switch (horizontal) {
    case bgr_alignment::kLeft:
      flags = platform::text_align::kLeft;
      break;
    case bgr_alignment::kCentre:
      flags = platform::text_align::kCenter;
      break;
    case bgr_alignment::kRight:
      flags = platform::text_align::kRight;
      break;
    default:
      break;
  }
  const auto anchoring = static_cast<BGRAnchoring>(vertical);
  if (anchoring == BGRAnchoring::Bottom) flags |= platform::text_align::kBottom;
  if (anchoring == BGRAnchoring::Baseline) flags |= platform::text_align::kBaseline;
  return flags;
}

BGRTextOutput::BGRTextOutput(const BGRText& text, platform::DeviceContext& target, std::uint32_t horizontal,
                             std::uint32_t vertical, bool orientationFollowsEscapement)
    : target_(target),
      mode_(target.GetBackgroundMode()),
      textColour_(target.TextColour()),
      backgroundColour_(target.BackgroundColour()),
      align_(target.GetTextAlign()) {
  const std::uint32_t background = text.attributes ? text.attributes->Color(BGRColourRole::Background) : 0;
  if ((background & kTransparentBackground) != 0) {
    changedMode_ = true;
    target.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  platform::FontDescription description = bgrMakeTextFont(text)->Description();
  description.escapement = text.font.escapement;
  description.orientation = orientationFollowsEscapement ? text.font.escapement : text.font.orientation;
  font_ = target.SelectFont(platform::Font::Create(description));
  const std::uint32_t foreground = text.attributes ? text.attributes->Color(BGRColourRole::Foreground) : 0;
  const std::uint32_t colour = text.textColourOverride != 0 ? text.textColourOverride : foreground;
  target.SetTextColour(colour & 0xFFFFFF);
  target.SetBackgroundColour(background & 0xFFFFFF);
  target.SetTextAlign(
      bgrTextAlignFlags(horizontal == kOwnCode ? text.alignment : horizontal,
                        vertical == kOwnCode ? static_cast<std::uint32_t>(text.verticalAnchoring) : vertical));
}

BGRTextOutput::~BGRTextOutput() {
  if (changedMode_) target_.SetBackgroundMode(mode_);
  target_.SetTextColour(textColour_);
  target_.SetBackgroundColour(backgroundColour_);
  target_.SetTextAlign(align_);
  target_.SelectFont(font_);
}

}  // namespace rp
