#pragma once
// Which rows of the Primary buffer are on screen, and the window rectangles of rows and items.
//
// Window coordinates are pixels of the control window, clamped to -32767 .. 32767.

#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Recomputes the table's first and last row on screen (both -1 without rows) from the vertical scroll position
// and the visible height of the detail area. A row only partly visible at the bottom does not count as on screen.
// When either changed, the page aggregates are marked for recomputing. A nested child keeps its values.
void rpComputeVisibleRows(RPInstance& instance);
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

}  // namespace rp
