#pragma once
// The text of a value drawn into a device context and measured there: data-point values, pie labels, marker
// labels, drawn with the font, alignment, rotation and colours of the value's text object.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graph/text.h"
#include "platform/draw/device_context.h"

namespace rp {

class BGRText;
class BGRValue;

// Copies the line at `cursor` of an expanded text (up to a line feed or the end) into `line` and moves the cursor
// past the line feed.
void bgrNextTextLine(std::u16string_view expanded, std::size_t& cursor, std::u16string& line);
// Draws the value's text at (x, y) with the alignment and anchoring (none: the text's own), line after line
// until an empty one; with boxWidth above 0 each line is cut to what fits in the box from its start. The colour
// its display format names becomes the text's colour override.
void bgrDrawShapeText(BGRValue& value, platform::DeviceContext& reference, platform::DeviceContext& target, int x,
                      int y, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int boxX,
                      int boxY, int boxWidth, int boxHeight);
// The same drawing, glyphs turned with the baseline: what a text shape's preparation step uses.
void bgrPrepareShapeText(BGRValue& value, platform::DeviceContext& reference, platform::DeviceContext& target, int x,
                         int y, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int boxX,
                         int boxY, int boxWidth, int boxHeight);
// The block that the value's text occupies when drawn at (x, y). 0; -1 when it cannot be measured. Texts are
// measured with their own font, whatever the contexts.
int bgrMeasureTextBlock(BGRValue& value, platform::DeviceContext& reference, platform::DeviceContext& target, int x,
                        int y, int& left, int& top, int& width, int& height);
int bgrMeasureTextBlock(BGRValue& value, int x, int y, int& left, int& top, int& width, int& height);
// The same block placed by the alignment and anchoring it is drawn with (none: the text's own).
int bgrMeasureTextBlock(BGRValue& value, int x, int y, std::optional<BGRAlignment> horizontal,
                        std::optional<BGRAnchoring> vertical, int& left, int& top, int& width, int& height);
// Whether the text fits width x height: 0 with the box's size; a text that follows the graph size has its font
// scaled down to the box (that result); else -1 when it exceeds the largest size, or 0 with its own size. -2 when
// it cannot be measured.
int bgrFitValueText(BGRValue& value, platform::DeviceContext& reference, platform::DeviceContext& target, int width,
                    int height, int largestWidth, int largestHeight, int& outWidth, int& outHeight);
// The value's text measured with its text object.
int bgrMeasureValueText(BGRValue& value, platform::DeviceContext& reference, platform::DeviceContext& target,
                        int& width, int& height);
// Stores the colour override of a text object.
void bgrSetTextColorOverride(BGRText& text, std::uint32_t colour);

}  // namespace rp
