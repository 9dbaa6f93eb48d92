#pragma once
// The tree style's node table, built from the group runs of the Primary buffer: every row that starts a run of a
// group level has a node of that level (and of every inner level, which an outer break breaks too), and every row
// has its leaf node, the detail row. The collapsed state survives a regroup that keeps the number of rows.
// Defined with the layout (engine/layout/tree_nodes.cpp), which places the nodes.

#include <cstdint>

namespace rp {

struct RPInstance;
class RPAggregateCache;
class RPRowGeometry;

// The tree level of a group level (0 outermost): type 1 counts the group levels from 1, the leaf level then
// being one beyond the number of groups.
std::int32_t rpTreeLevelOfGroup(const RPInstance& instance, std::int32_t groupLevel);

// Brings instance.treeNodes up to date with the rows and their group runs (`groups` null without groups). Nothing
// changes unless the tree style is shown; the table is rebuilt only when `groupStamp` or the row count differs
// from what it was built for. Returns whether it was rebuilt.
bool rpSyncTreeNodes(RPInstance& instance, std::int32_t rowCount, const RPAggregateCache* groups,
                     std::int64_t groupStamp);

// Before rows of the Primary buffer move, appear or go: remembers which rows (by row id) the node table stands for,
// so that the next rebuild gives every row that stays the expanded and collapsed states it had, and a new row those
// of the settings. Nothing unless the tree is shown and its nodes match the rows; until the rebuild, a further call
// keeps what the first one remembered.
void rpTreeFollowRows(RPInstance& instance);

// The group levels (bit l for group level l) whose header and trailer bands `row` does not show in the tree:
// those of the nodes under a collapsed one. 0 without a node table.
std::uint32_t rpTreeHiddenBands(const RPInstance& instance, std::int32_t row);

// Sets the layout position and height of the nodes of rows first .. last from the row geometry: a group header
// node stands at its header band in the row's slot, the leaf node at the detail row.
void rpPlaceTreeNodes(RPInstance& instance, RPRowGeometry& rows, std::int32_t first, std::int32_t last);

}  // namespace rp
