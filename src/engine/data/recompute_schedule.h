#pragma once
// When the table-wide, page and group aggregates are computed again: at once, or later.
//
// While redraw is off and no print job runs, a driver only sets the instance's recompute-pending mark, so that a
// burst of changes costs one recompute when redraw comes back; a driver that does the work clears it. A reader of
// an aggregate value catches up on the mark before it reads (aggregate_cache.h), and the switch that turns redraw
// back on runs rpRecomputeAndRepaint.

namespace rp {

struct RPInstance;

// The table-wide results over every Primary row, at once. Nothing without a table-wide list.
void rpRecomputeTableAggregates(RPInstance& instance);
// The page results over the rows on screen, or the pending mark. Nothing without a page list.
void rpRecomputePageAggregates(RPInstance& instance);
// The table-wide results, or the pending mark. Nothing without a page or table-wide list.
void rpRecomputeAggregatesDeferred(RPInstance& instance);
// The table-wide and page results, or the pending mark; also after the selection changed. Nothing without a page
// or table-wide list.
void rpRecomputeSelectionAggregates(RPInstance& instance);
// The table-wide and page results and, with groups, a regroup and a new layout; or the pending mark.
void rpRegroupAndRecompute(RPInstance& instance);
// As rpRegroupAndRecompute, deferring also while the control window is hidden; regroups only when some group has
// aggregates, and repaints the window. Nothing without lists or groups.
void rpRecomputeAndRepaint(RPInstance& instance);

}  // namespace rp
