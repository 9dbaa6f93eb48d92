#pragma once
// Which rows of the Primary buffer are on screen, and the window rectangles of rows and items.
//
// Window coordinates are pixels of the control window, clamped to -32767 .. 32767.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Recomputes the table's first and last row on screen (both -1 without rows) from the vertical scroll position
// and the visible height of the detail area. A row only partly visible at the bottom does not count as on screen.
// When either changed, the page aggregates are marked for recomputing. A nested child keeps its values.
void rpComputeVisibleRows(RPInstance& instance);
// Sets the table's first and last row on screen; when either changes, the page aggregates follow those rows.
void rpSetRowsOnScreen(RPInstance& instance, std::int32_t first, std::int32_t last);
// The first row of the line whose slot holds detail-area y (negative counts as 0); -1 without rows.
std::int32_t rpRowFromY(RPInstance& instance, std::int64_t y);
// The first row whose slot starts below y; the row count when there is none.
std::int32_t rpRowAfterY(RPInstance& instance, std::int64_t y);
// Whether a row may be asked for its rectangle: its line lies from the first row on screen to one past the last.
bool rpRowIsShown(const RPInstance& instance, std::int32_t row);
// The window rectangle of a detail row across the client width; nothing for a row not shown.
bool rpGetRowRect(RPInstance& instance, platform::Rect& rect, std::int32_t row);
// The window rectangle of a column, table blob or ink picture in a row (the row rectangle without an object);
// false for other kinds or a row not shown.
bool rpGetItemRect(RPInstance& instance, platform::Rect& rect, std::int32_t row, RPObjectRecord* object, int pane);
// The label cell of a row (label style); false for a row out of range.
bool rpGetRowBounds(RPInstance& instance, platform::Rect& rect, std::int32_t row);

// Whether a point (in the window, for `row` and `pane`) lies on an object's item: a column, table blob or ink
// picture visible in the row (a column's row offset added).
bool rpPointInItem(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int x, int y, int pane);

// The row (from 1; 0 for none) and the item object (null for none) under a window point of the detail area.
struct RPRowColHit {
  std::int32_t row = 0;
  RPObjectRecord* object = nullptr;
};
// `withinBand`: the point must also lie within the detail band's extent. The instance keeps what was found as its
// hit row and hit object.
RPRowColHit rpHitTestRowCol(RPInstance& instance, int x, int y, bool withinBand);
// The editable cell under a point: the row of its line and the object's index in the tab order. False when no
// editable column item of a row on screen lies there: out of the tab order, past the last row, or protected and
// not the current cell.
bool rpEditCellAtPoint(RPInstance& instance, int x, int y, std::int32_t& row, std::int32_t& tabIndex);

// The display text of a column object's item in a Primary row, with the object's display format; empty for a row
// out of range or a null item.
std::u16string rpGetGobItemText(RPInstance& instance, std::int32_t row, RPObjectRecord& column);
// The neutral text of an item (a column counted from 1).
std::u16string rpItemEditText(RPInstance& instance, std::int32_t row, std::int16_t column);
// The text the in-place editor shows for the current cell: the edit text for a drop-down child presentation,
// else the display text; a null item shows the code table's display value for "null!" when there is one.
// Nothing without rows, a current row or a current column in the tab order.
std::optional<std::u16string> rpCurrentItemEditText(RPInstance& instance);

}  // namespace rp
