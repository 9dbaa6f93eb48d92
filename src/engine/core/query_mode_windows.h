#pragma once
// The windows of query mode that stand in for the editors of cells query mode cannot edit with the column's own
// editor: the criteria editor of a protected column and, on the sort row, the text of the sort order with its list
// of orders. The control object makes them (engine/core/control_hooks.h); the model shows and hides them.

namespace rp {

struct RPInstance;

// Makes the three windows unless one exists: false without a control window or when one could not be made.
bool rpCreateQueryModeWindows(RPInstance& instance);
// Takes them off the screen; when one of them was the current editor, the current cell has none until the next
// refresh.
void rpHideQueryModeWindows(RPInstance& instance);

}  // namespace rp
