/*
 * Turns colour parts, fill patterns and line-style words into brushes and pens, and brackets the
 * drawing of a shape or line with a prepare and a restore call. Prepare finds the attribute group,
 * asks the reference context whether the device is two-colour, selects the tools into the target
 * and fills the caller's save record. Restore reads that record, so it belongs only after a
 * prepare that answered 0.
 */
#include "engine/graph/painter_tools.h"

#include <cstdlib>

#include "engine/graph/colour_word.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::uint32_t kRgb = 0xFFFFFF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kHatchCount = 6;
constexpr int kPaletteSearched = 16;

platform::Brush BrushOf(std::uint32_t colour, BGRFillPattern pattern) {
  if (pattern == 0) return platform::Brush{platform::BrushStyle::Solid, colour & kRgb};
  // A hatch beyond the six makes no brush: the shape is not filled.
  if (pattern > kHatchCount) return platform::Brush{platform::BrushStyle::Null, colour & kRgb};
  return platform::Brush{platform::BrushStyle::Hatched, colour & kRgb, static_cast<platform::Hatch>(pattern - 1)};
}

const BGRDisplayAttributes* GroupOf(const BGRAttrObject& owner, const BGRDisplayAttributes* attrs) {
  return attrs != nullptr ? attrs : owner.Attributes().get();
}

// Every value but 0 and 1 lands on the shade, the 88 of text shapes included, so callers check the
// range first.
BGRColourRole RoleOf(BGRWhichPart which) {
  return which == 0 ? BGRColourRole::Foreground : which == 1 ? BGRColourRole::Background : BGRColourRole::Shade;
}

}  // namespace

platform::Brush bgrPartBrush(const BGRColorPart& part, BGRFillPattern pattern) {
  return BrushOf(part.Color(), pattern);
}

std::int32_t bgrMonoHatchCode(std::uint32_t colour) {
  const std::uint32_t resolved = bgrResolveColor(colour);
  for (int i = 0; i < kPaletteSearched; ++i) {
    // The six hatches repeat along the sixteen colours: position 0 takes hatch 1, position 5 hatch
    // 6 and position 6 hatch 1 again, so colours six apart look alike.
    if (bgrDefaultSeriesColor(i) == resolved) return i % kHatchCount + 1;
  }
  // A colour outside the palette has only its lowest bit to go by: hatch 1 when even, 2 when odd.
  return static_cast<std::int32_t>(resolved & 1) % kHatchCount + 1;
}

platform::Brush bgrPartMonoBrush(const BGRColorPart& part, BGRFillPattern pattern, bool monochrome) {
  if (!monochrome) return bgrPartBrush(part, pattern);
  const std::uint32_t colour = part.Color();
  // Tested before the pattern, so a white or transparent part stays solid white even where a hatch
  // is set.
  if ((colour & bgr_colour_flag::kTransparent) != 0 || (colour & kRgb) == kWhite) return BrushOf(kWhite, 0);
  if (pattern != 0) return BrushOf(kBlack, pattern);
  return BrushOf(kBlack, static_cast<BGRFillPattern>(bgrMonoHatchCode(colour)));
}

platform::Pen bgrPartPen(const BGRColorPart& part, std::int32_t lineStyleWord, bool monochrome) {
  const int style = lineStyleWord & 0xFF;
  // Bits 8 to 23 are read as a signed width and its size is taken: 0x0302 is style 2 with width 3,
  // and 0xFFFF00 gives -1 and so width 1.
  const int width = std::abs(static_cast<std::int16_t>(static_cast<std::uint32_t>(lineStyleWord) >> 8));
  // A style beyond the classic ones makes no pen: the line is not drawn.
  const platform::PenStyle penStyle = style <= static_cast<int>(platform::PenStyle::InsideFrame)
                                          ? static_cast<platform::PenStyle>(style)
                                          : platform::PenStyle::Null;
  return platform::Pen{penStyle, width, monochrome ? kBlack : (part.Color() & kRgb)};
}

int bgrPrepareShapeDC(const BGRAttrObject& owner, const platform::DeviceContext& reference,
                      platform::DeviceContext& target, BGRDCSaveRecord& save, BGRWhichPart which,
                      const BGRDisplayAttributes* attrs) {
  const BGRDisplayAttributes* group = GroupOf(owner, attrs);
  // Everything that answers -1 is checked here, before the record or the target changes.
  if (which < 0 || which > 2 || group == nullptr) return -1;
  save = BGRDCSaveRecord{};
  save.backgroundColour = reference.BackgroundColour();
  save.backgroundMode = target.SetBackgroundMode(platform::BackgroundMode::Opaque);
  const BGRFillPattern pattern = group->Pattern();
  const BGRColorPart& background = group->Part(BGRColourRole::Background);
  const BGRColorPart& chosen = group->Part(RoleOf(which));
  platform::Brush brush;
  if (reference.IsMonochrome()) {
    // With a pattern, or for `which` 1, the background part decides between white and black; an
    // unpatterned foreground or shade goes by its own colour.
    const BGRColorPart& part = (which == 1 || pattern != 0) ? background : chosen;
    brush = bgrPartMonoBrush(part, pattern, true);
    target.SetBackgroundColour(kWhite);
  } else if (pattern != 0) {
    // The hatch's lines in the background part's colour, its gaps in the chosen part's.
    brush = bgrPartBrush(background, pattern);
    target.SetBackgroundColour(chosen.Color() & kRgb);
  } else {
    brush = bgrPartBrush(chosen, 0);
  }
  save.brush = target.SelectBrush(brush);
  // Word 0 is a solid pen of width 0, and the false keeps the part's colour on a two-colour device
  // too.
  save.pen = target.SelectPen(bgrPartPen(background, 0, false));
  return 0;
}

void bgrRestoreShapeDC(platform::DeviceContext& target, const BGRDCSaveRecord& save) {
  target.SelectPen(save.pen);
  target.SelectBrush(save.brush);
  target.SetBackgroundColour(save.backgroundColour & kRgb);
  target.SetBackgroundMode(save.backgroundMode);
}

int bgrPrepareLineDC(const BGRAttrObject& owner, const platform::DeviceContext& reference,
                     platform::DeviceContext& target, BGRDCSaveRecord& save, BGRWhichPart which,
                     std::int32_t lineStyleWord, const BGRDisplayAttributes* attrs) {
  const BGRDisplayAttributes* group = GroupOf(owner, attrs);
  if (which < 0 || which > 2 || group == nullptr) return -1;
  save = BGRDCSaveRecord{};
  save.backgroundColour = reference.BackgroundColour();
  // Transparent, so that the gaps of a dashed line keep the picture beneath them.
  save.backgroundMode = target.SetBackgroundMode(platform::BackgroundMode::Transparent);
  save.pen = target.SelectPen(bgrPartPen(group->Part(RoleOf(which)), lineStyleWord, reference.IsMonochrome()));
  return 0;
}

// Leaves the brush alone: the line prepare selects none, and the record's brush is only the
// default value, which bgrRestoreShapeDC would select.
void bgrRestoreLineDC(platform::DeviceContext& target, const BGRDCSaveRecord& save) {
  target.SelectPen(save.pen);
  target.SetBackgroundColour(save.backgroundColour & kRgb);
  target.SetBackgroundMode(save.backgroundMode);
}

void bgrFillRectAttrs(const BGRDisplayAttributes& attrs, platform::DeviceContext& dc, int x, int y, int cx, int cy,
                      bool frame) {
  const platform::Rect rect{x, y, x + cx, y + cy};
  const platform::Brush fill = bgrPartBrush(attrs.Part(BGRColourRole::Background), attrs.Pattern());
  const platform::Brush previous = dc.SelectBrush(fill);
  dc.FillRect(rect, fill);
  if (frame) dc.FrameRect(rect, bgrPartBrush(attrs.Part(BGRColourRole::Foreground), attrs.Pattern()));
  dc.SelectBrush(previous);
}

void bgrFillOriginRect(const BGRDisplayAttributes& attrs, platform::DeviceContext& dc, int cx, int cy, bool frame) {
  bgrFillRectAttrs(attrs, dc, 0, 0, cx, cy, frame);
}

unsigned bgrTextAlignFlags(std::int32_t horizontal, std::int32_t vertical) {
  namespace ta = platform::text_align;
  // An unknown horizontal code passes through as ready flag bits, and the vertical bits are added
  // to it.
  unsigned flags = static_cast<unsigned>(horizontal);
  if (horizontal == 0) flags = ta::kLeft;
  if (horizontal == 1) flags = ta::kCenter;
  if (horizontal == 2) flags = ta::kRight;
  if (vertical == 1) flags |= ta::kBottom;
  if (vertical == 2) flags |= ta::kBaseline;
  return flags;
}

std::int32_t bgrPenStyleCode(std::int32_t code) {
  return code >= 0 && code <= 5 ? code : 99;
}

std::optional<std::u16string_view> bgrAlignmentName(std::int32_t code) {
  if (code < 0 || code > 2) return std::nullopt;
  // Counts on the three alignment names having consecutive ids in this order.
  return runtime::StringTableText(runtime::string_id::kAlignLeft + code);
}

std::u16string_view bgrRotationName(std::int32_t tenths) {
  // Widened to 64 bits so that adding a turn can't overflow; the turn brings -450 to 3150, which
  // takes offset 3, while 450 takes offset 1.
  const std::int64_t angle = std::llabs((std::int64_t{tenths} + 3600) % 3600);
  int id = runtime::string_id::kRotationNone;
  if (angle >= 1 && angle <= 450) id = runtime::string_id::kRotationNone + 1;
  if (angle >= 451 && angle <= 1800) id = runtime::string_id::kRotationNone + 2;
  if (angle >= 1801 && angle <= 3149) id = runtime::string_id::kRotationNone + 4;
  if (angle >= 3150) id = runtime::string_id::kRotationNone + 3;
  return runtime::StringTableText(id).value_or(u"");
}

}  // namespace rp
