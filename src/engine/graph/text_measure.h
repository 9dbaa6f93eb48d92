#pragma once
// Measuring and placing the text of a graph text object: multi-line and rotated extents, the output point inside
// a box, the start of a given line, and cutting a text to what fits on one line of a box. Sizes are device pixels
// of the font's own height; lines are measured whole by the text layer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graph/text.h"

namespace rp {

class BGRValue;
namespace platform {
class Font;
}

// Measures the text form of a value (at most 1024 units) with its text object, as bgrMeasureRotatedText.
int bgrMeasureText(BGRValue& value, int& width, int& height);

// The font that draws a text object, unrotated (rotation is applied to the measured extents).
std::shared_ptr<const platform::Font> bgrMakeTextFont(const BGRText& text);

// Height plus external leading of the text's font.
int bgrTextLineHeight(const BGRText& text);
// The widest line and the total height of `input` after expansion. 0; 1 for an empty text (0, 0).
int bgrMeasureTextLines(const BGRText& text, std::u16string_view input, int& width, int& height);
// The extent of the text's bounding box after its rotation (normalised first). 0; 1 for an empty text (0, 0).
int bgrMeasureRotatedText(BGRText& text, std::u16string_view input, int& width, int& height);
// The output point of the text inside the box (x, y, boxWidth, boxHeight), by its alignment, anchoring and
// rotation. 0; 1 for an empty text.
int bgrPlaceText(BGRText& text, std::u16string_view input, int boxWidth, int boxHeight, int& x, int& y);
// Moves a start point to the start of line `line` (1-based) along the text's rotation. 0; -1 below line 1.
int bgrShiftToLine(const BGRText& text, int line, int& x, int& y);
// Expands `inOut` and cuts it to what fits on one line of the box when started at (startX, startY); the first line
// break ends it. 0 (an empty text, or a box without room, gives an empty text); -1 for null.
int bgrClipTextToBox(BGRText& text, int startX, int startY, int boxX, int boxY, int boxWidth, int boxHeight,
                     std::u16string* inOut);

}  // namespace rp
