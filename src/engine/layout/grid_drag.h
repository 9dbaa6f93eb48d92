#pragma once
// Dragging in a grid-like style: a column border (a new width) or a column heading (a new column order). While the
// button is held only an inverted mark is drawn on the control window; the release applies the change to the
// definition. A press on a heading also selects the whole column. The grid layout's grabbed column, heading flag,
// drop column, drop pane and mark x (resize line) describe the drag; the mouse handlers set the grabbed column and
// heading flag (through the pointer test) and clear them when the drag ends.

namespace rp {

struct RPInstance;

// Follows the mouse to window x: `done` false on the press and every move, true when the drag ends (just before
// rpGridEndColumnDrag). Nothing for a negative x or without a layout. A press on a heading without a mark on screen
// selects the column (Shift extends the first range to it, Ctrl adds it). A heading drag marks the drop position,
// a border drag the border's x; a mark already drawn is removed first. When done, the mark goes and its x stays
// for rpGridEndColumnDrag.
void rpGridTrackColumnDrag(RPInstance& instance, int x, bool done);

// Applies the drag that ended: a heading drag moves the grabbed column to the drop position (event 2357 when it
// moved); a border drag gives the grabbed column the width up to the mark's x, moves the later columns by as much
// and raises events 2357 and 2358. A column never gets narrower than nothing; a border dragged left of its
// column's start makes it end where the previous column ends (the first column shrinks to nothing, to 2 pixels in
// the tree styles). Nothing without a layout or a grabbed column.
void rpGridEndColumnDrag(RPInstance& instance);

}  // namespace rp
