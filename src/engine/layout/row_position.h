#pragma once
// Where a Primary row lies among the rows that share its line: the rows laid side by side (rows across) have one
// y in the view, and a row whose height is not positive takes no room and shares the y of the row after it.

#include <cstdint>

namespace rp {

struct RPInstance;

struct RPRowPosition {
  std::int32_t row = -1;            // the row asked for (0-based)
  std::int32_t y = -1;              // its y in the instance's view
  std::int32_t lineStart = -1;      // first row of the run of rows with that y
  std::int32_t lineEnd = -1;        // last row of that run (found only when a record is asked for)
  std::int32_t visibleBefore = -1;  // the run's farthest row towards row 0 whose height is positive; -1 none
  std::int32_t visibleAfter = -1;   // the same towards the last row
  bool newKey = false;              // the line start's layout key differs from the row's before it
  bool groupPlaced = false;         // the line start carries the position a regroup gave it
  bool movedUp = false;             // the line is drawn above y
  std::int32_t effectiveY = -1;     // the y where the line is drawn
};

// The y where the line of `row` is drawn, filling `position` when given; -1 for a row outside the Primary buffer
// (the record then keeps its presets, its row field excepted). Without groups that is the row's own y; with groups
// the line start's regrouped position when it has one, else, for a line that begins a new layout key outside the
// tree style, y less the row's height.
std::int32_t rpGetRowLayoutInfo(RPInstance& instance, std::int32_t row, RPRowPosition* position);

// The run of rows whose y equals `y`, searched from `row` towards `limit` (either direction; the rows between are
// ordered by y): its far end, and the farthest row of it whose height is positive (-1 none). A window-less
// instance that neither prints nor previews ends the run at its first row without height.
struct RPRunOfY {
  std::int32_t end = -1;
  std::int32_t visible = -1;
};
RPRunOfY rpFindRunOfY(RPInstance& instance, std::int32_t y, std::int32_t row, std::int32_t limit);

}  // namespace rp
