#pragma once
// The tree style's node table, built from the group runs of the Primary buffer: every row that starts a run of a
// group level has a node of that level (and of every inner level, which an outer break breaks too), and every row
// has its leaf node, the detail row. The collapsed state survives a regroup that keeps the number of rows.
// The layout builds and places the nodes (engine/layout/tree_nodes.h).

#include <cstdint>

namespace rp {

struct RPInstance;

// The tree level of a group level (0 outermost): type 1 counts the group levels from 1, the leaf level then
// being one beyond the number of groups.
std::int32_t rpTreeLevelOfGroup(const RPInstance& instance, std::int32_t groupLevel);

// Whether the instance shows the tree style (the tree or the grid tree).
bool rpShowsTree(const RPInstance& instance);

// Before rows of the Primary buffer move, appear or go: remembers which rows (by row id) the node table stands for,
// so that the next rebuild gives every row that stays the expanded and collapsed states it had, and a new row those
// of the settings. Nothing unless the tree is shown and its nodes match the rows; until the rebuild, a further call
// keeps what the first one remembered.
void rpTreeFollowRows(RPInstance& instance);

}  // namespace rp
