#pragma once
// The screen questions around the grid column arrangement of the grid-like styles: whether grid lines are drawn,
// where column edges lie in the window, which column or border the mouse is over, where a dragged column would be
// inserted, how columns shift, and how far a horizontal scroll moves to land on a column edge.

#include <cstdint>
#include <vector>

#include "platform/window/window_system.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Grid lines now: mode 0 always, 1 never, 2 on screen only, 3 only when printing or in print preview.
bool rpGridLinesVisible(const RPInstance& instance);
// The column index at which a column dropped at window x is inserted; the pane of x is remembered in the grid
// layout unless `keepPane`.
std::int16_t rpGridColumnInsertIndex(RPInstance& instance, int x, bool keepPane);
// The window x of the right edge of column n (from 1; the last column for a larger n); 0 for n below 1.
std::int32_t rpGridColumnRightEdge(RPInstance& instance, int n);
// Moves the x of every object stacked in the columns first .. end - 1 by dx pixels (lines both ends).
void rpGridShiftColumns(RPInstance& instance, std::int32_t dx, std::size_t first, std::size_t end);
// The leading object of the grid column under the point in `row`, or null.
RPObjectRecord* rpGridHitColumn(RPInstance& instance, std::int32_t row, int x, int y);
// The resize cursor when the point is on a column border in the header area (the column then becomes the grid
// layout's grabbed one); SystemCursor::None otherwise. A press on a column body begins a move when columns may move.
platform::SystemCursor rpGridHitBorder(RPInstance& instance, int x, int y);
// Adds to `objects` the leading object of every grid column whose cell in a row from `firstRow` to `lastRow`
// (0-based, shown on screen) overlaps `area` (window coordinates of `pane`; touching edges count). Answers -1 when
// either row is -1, else the number of columns added. A column of width 0 counts only as the first one.
int rpGridCollectColumnsInRect(RPInstance& instance, const platform::Rect& area, std::vector<RPObjectRecord*>& objects,
                               std::int32_t firstRow, std::int32_t lastRow, int pane);

// The horizontal scroll delta in pixels for a scroll code (0 line left, 1 line right, 2 page left, 3 page right,
// 6 the first column, 7 the last column's end) that lands on a column edge; where no edge is near, the default
// step (a positive amount, negated for the leftward codes). `lineStep` is the view's horizontal line step.
std::int32_t rpGridSnapHScroll(RPInstance& instance, int code, int pane, std::int32_t defaultStep,
                               std::int32_t lineStep);

}  // namespace rp
