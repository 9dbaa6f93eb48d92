#pragma once
// The measure that layout asks for the height of an auto-sizing column, computed field or text: the object's text
// for the row, in its font, broken into lines at the object's width by the same line breaker and with the same
// flags the painter draws with.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The height in pixels of the object's text for the row (0 for a text that is empty or blanks only), or -1 for an
// object kind that has no text of its own or an instance without a paint service.
std::int32_t rpMeasureAutoHeight(RPInstance& instance, RPObjectRecord& object, std::int32_t row);
// The height in pixels that a rich-text column's value needs in a row, laid out at the column's width for the
// device it is drawn on; 0 while the host has switched rich-text editing off.
std::int32_t rpColumnRichTextMeasure(RPInstance& instance, RPObjectRecord& object, std::int32_t row);

// The correction to the line spacing of an auto-sized object's text in a zoomed print preview: the rows were laid
// out at the printer's resolution, so the text keeps the printed line height scaled to the page shown, where the
// zoomed font's own line height (whole pixels) would make it taller or shorter than its row. `lineHeight` is the
// line height of the font selected for the text now. While the rows are laid out for the printer (device output),
// the line height is kept as the object's printed one, and the correction is 0; it is 0 as well outside print
// preview, for objects not measured yet, and where the screen's line breaks are asked for (they space the lines).
double rpPreviewPitchCorrection(RPInstance& instance, const RPObjectRecord& object, int lineHeight);

// The width in pixels of the object's text for the row on one line in its font: what a neighbour that slides left
// closes up to. -1 when its width attribute answers: a kind without text of its own, an alignment other than left,
// a check box or radio buttons, a column whose row is past the last.
std::int32_t rpMeasureAutoWidth(RPInstance& instance, RPObjectRecord& object, std::int32_t row);

// Makes layout measure auto-sized objects with rpMeasureAutoHeight and text widths with rpMeasureAutoWidth; called
// when painters are made.
void rpInstallAutoHeightMeasure();

}  // namespace rp
