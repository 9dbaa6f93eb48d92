#pragma once
// The pens and brushes that a graph's colour parts draw with, and the selection of them into a device context for
// a filled shape or a line, put back afterwards. They are values: nothing is cached, and a colour that changed is
// seen by the next paint.
//
// On a two-colour device parts are told apart by black hatches: a colour of the default series palette takes the
// hatch of its position there.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/graph/display_attributes.h"
#include "engine/graph/painter_context.h"
#include "platform/draw/device_context.h"

namespace rp {

// Which colour part a shape or line takes: 0 foreground, 1 background, 2 shade.
using BGRWhichPart = std::int32_t;

// The brush of a colour part filled with `pattern` (0 solid, 1-6 the hatches).
platform::Brush bgrPartBrush(const BGRColorPart& part, BGRFillPattern pattern);
// The same on a colour device; on a two-colour device white for white or a colour asking for transparency, else
// black with the pattern, or without one with the hatch of bgrMonoHatchCode.
platform::Brush bgrPartMonoBrush(const BGRColorPart& part, BGRFillPattern pattern, bool monochrome);
// The hatch (1-6) that tells a colour apart on a two-colour device.
std::int32_t bgrMonoHatchCode(std::uint32_t colour);
// The pen of a line-style word (pen style | width << 8): the part's colour, black on a two-colour device.
platform::Pen bgrPartPen(const BGRColorPart& part, std::int32_t lineStyleWord, bool monochrome);

// For filled shapes: opaque background, the brush of the table of `which` (a hatch's gaps take the chosen part's
// colour, its lines the background part's), and the solid one-pixel pen of the background colour. `attrs` null
// takes the owner's group. 0, or -1 (nothing changed) for `which` outside 0-2 or without a group.
int bgrPrepareShapeDC(const BGRAttrObject& owner, const platform::DeviceContext& reference,
                      platform::DeviceContext& target, BGRDCSaveRecord& save, BGRWhichPart which,
                      const BGRDisplayAttributes* attrs);
void bgrRestoreShapeDC(platform::DeviceContext& target, const BGRDCSaveRecord& save);
// For lines: transparent background and the pen of `which` with the line-style word. 0, or -1 as above.
int bgrPrepareLineDC(const BGRAttrObject& owner, const platform::DeviceContext& reference,
                     platform::DeviceContext& target, BGRDCSaveRecord& save, BGRWhichPart which,
                     std::int32_t lineStyleWord, const BGRDisplayAttributes* attrs);
void bgrRestoreLineDC(platform::DeviceContext& target, const BGRDCSaveRecord& save);
// Fills (x, y, x + cx, y + cy) with the background part's brush and, with `frame`, frames it with the foreground
// part's.
void bgrFillRectAttrs(const BGRDisplayAttributes& attrs, platform::DeviceContext& dc, int x, int y, int cx, int cy,
                      bool frame);
void bgrFillOriginRect(const BGRDisplayAttributes& attrs, platform::DeviceContext& dc, int cx, int cy, bool frame);

// Small mappings of the text painting and the dialogs.
// Text alignment bits: horizontal 0 left, 1 centre, 2 right (others as they are); vertical 1 bottom, 2 baseline.
unsigned bgrTextAlignFlags(std::int32_t horizontal, std::int32_t vertical);
// Pen styles 0-5 as they are, any other 99.
std::int32_t bgrPenStyleCode(std::int32_t code);
// "Left", "Center", "Right" for 0-2; nothing for other codes.
std::optional<std::u16string_view> bgrAlignmentName(std::int32_t code);
// The name of a label rotation in tenths of a degree.
std::u16string_view bgrRotationName(std::int32_t tenths);

}  // namespace rp
