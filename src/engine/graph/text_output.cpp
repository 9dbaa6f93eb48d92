/*
 * Sets a device context up for one text object and puts it back when the object goes out of scope.
 * The constructor saves the old state before changing it, and the destructor restores it, so
 * outputs on the same context must end in reverse order and the context must outlive them.
 */
#include "engine/graph/text_output.h"

#include "engine/graph/display_attributes.h"
#include "engine/graph/text_measure.h"
#include "platform/text/font.h"

namespace rp {

namespace {

// This bit lies above the 24 colour bits, so masking the colour removes it.
constexpr std::uint32_t kTransparentBackground = 0x20000000;

}  // namespace

unsigned bgrTextAlignFlags(BGRAlignment horizontal, BGRAnchoring vertical) {
  unsigned flags = platform::text_align::kLeft;
  switch (horizontal) {
    case BGRAlignment::Left:
      flags = platform::text_align::kLeft;
      break;
    case BGRAlignment::Centre:
      flags = platform::text_align::kCenter;
      break;
    case BGRAlignment::Right:
      flags = platform::text_align::kRight;
      break;
  }
  if (vertical == BGRAnchoring::Bottom) flags |= platform::text_align::kBottom;
  if (vertical == BGRAnchoring::Baseline) flags |= platform::text_align::kBaseline;
  return flags;
}

BGRTextOutput::BGRTextOutput(const BGRText& text, platform::DeviceContext& target,
                             std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical,
                             bool orientationFollowsEscapement)
    : target_(target),
      mode_(target.GetBackgroundMode()),
      textColour_(target.TextColour()),
      backgroundColour_(target.BackgroundColour()),
      align_(target.GetTextAlign()) {
  const std::uint32_t background = text.attributes ? text.attributes->Color(BGRColourRole::Background) : 0;
  // Without the bit the context keeps the background mode it already has, and the destructor
  // leaves the mode alone.
  if ((background & kTransparentBackground) != 0) {
    changedMode_ = true;
    target.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  // The measuring font is unrotated, so its description is copied and the angles are added here.
  platform::FontDescription description = bgrMakeTextFont(text)->Description();
  description.escapement = text.font.escapement;
  description.orientation = orientationFollowsEscapement ? text.font.escapement : text.font.orientation;
  // SelectFont hands back the font it replaces, which is kept for the destructor.
  font_ = target.SelectFont(platform::Font::Create(description));
  const std::uint32_t foreground = text.attributes ? text.attributes->Color(BGRColourRole::Foreground) : 0;
  // An override of 0 counts as none.
  const std::uint32_t colour = text.textColourOverride != 0 ? text.textColourOverride : foreground;
  target.SetTextColour(colour & 0xFFFFFF);
  target.SetBackgroundColour(background & 0xFFFFFF);
  target.SetTextAlign(
      bgrTextAlignFlags(horizontal.value_or(text.alignment), vertical.value_or(text.verticalAnchoring)));
}

BGRTextOutput::~BGRTextOutput() {
  if (changedMode_) target_.SetBackgroundMode(mode_);
  target_.SetTextColour(textColour_);
  target_.SetBackgroundColour(backgroundColour_);
  target_.SetTextAlign(align_);
  target_.SelectFont(font_);
}

}  // namespace rp
