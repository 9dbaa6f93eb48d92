#pragma once
// The radio-button edit style: one button per code-table entry, laid out in a grid inside the cell that fills the
// first grid column from top to bottom, then the next; the entry whose data value equals the item's is selected.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/data/code_table.h"
#include "engine/paint/objects/cell_paint.h"

namespace rp {

// Option bits of the radio-button style in the edit-style word.
namespace radio_flags {
inline constexpr std::uint32_t kLeftText = 0x80000000;  // radiobuttons.lefttext: text left, button at the right
inline constexpr std::uint32_t kThreeD = 0x40000000;    // radiobuttons.3d
inline constexpr std::uint32_t kScale = 0x20000000;     // radiobuttons.scale
}  // namespace radio_flags

// The grid of a cell. Every divisor is at least 1, so a definition with radiobuttons.columns 0, or a cell smaller
// than its grid, still lays out (the buttons then overlap) instead of dividing by zero.
struct RPRadioGrid {
  int count = 0;    // entries
  int columns = 1;  // grid columns
  int rows = 1;     // grid rows: ceil(count / columns)
  int columnWidth = 1;
  int rowHeight = 1;
  platform::Rect cell;
};
RPRadioGrid rpRadioButtonGrid(int count, int columnsSetting, const platform::Rect& cell);
// The grid box of button `index`.
platform::Rect rpRadioButtonBox(const RPRadioGrid& grid, int index);
// The button under a point of the cell (which may lie beyond the last entry).
int rpRadioButtonAt(const RPRadioGrid& grid, platform::Point point);

// The index of the entry whose data text equals the item's text ("null!" for a null item); the entry count when
// none does.
int rpRadioCurrentIndex(const RPCodeTable& table, std::optional<std::u16string_view> itemText);

// The button a selection request chooses: (-1, -1) the previous one, (-2, -2) the next one, (-3, i) button i, any
// other point the button under it. From no matching value, previous and next choose the first button. Nothing
// when the choice is the current button or no button.
std::optional<int> rpRadioSelection(const RPRadioGrid& grid, int current, platform::Point request);

// The text box of button `index` for a text of the given height and width beside a button of `buttonSize`: the
// grid box's middle line, right of the button (or left of it with lefttext), no wider than the text; mirrored
// inside its grid box for a right-to-left column.
platform::Rect rpRadioButtonTextRect(const RPRadioGrid& grid, int index, int textHeight, int textWidth, int buttonSize,
                                     std::uint32_t flags, bool rightToLeft);

// Draws one button at the left of `rect` (at the right with lefttext): themed, the engine's glyph, or, for the
// scaled flat style and while printing, two circles in `colour`.
void rpDrawRadioButton(const RPCellPaint& paint, std::uint32_t flags, bool selected, int size,
                       const platform::Rect& rect, platform::Colour colour, bool hot);

// Paints a radio-button cell: nothing for a code table of fewer than two entries or a cell outside the update
// region. `buttonSize` is rpEditGlyphSize's answer; texts are drawn with the selected font.
void rpPaintRadioButtons(const RPCellPaint& paint, const RPCodeTable& table, std::optional<std::u16string_view> item,
                         int columnsSetting, std::uint32_t flags, bool rightToLeft, const platform::Rect& cell,
                         int buttonSize);

}  // namespace rp
