#pragma once
// The layout's half of the tree style's node table (engine/core/tree_nodes.h): building it from the rows and their
// group runs, and placing its nodes.

#include <cstdint>

namespace rp {

struct RPInstance;
class RPAggregateCache;
class RPRowGeometry;

// Brings instance.treeNodes up to date with the rows and their group runs (`groups` null without groups). Nothing
// changes unless the tree style is shown; the table is rebuilt only when `groupStamp` or the row count differs
// from what it was built for. Returns whether it was rebuilt.
bool rpSyncTreeNodes(RPInstance& instance, std::int32_t rowCount, const RPAggregateCache* groups,
                     std::int64_t groupStamp);

// The group levels (bit l for group level l) whose header and trailer bands `row` does not show in the tree:
// those of the nodes under a collapsed one. 0 without a node table.
std::uint32_t rpTreeHiddenBands(const RPInstance& instance, std::int32_t row);

// Sets the layout position and height of the nodes of rows first .. last from the row geometry: a group header
// node stands at its header band in the row's slot, the leaf node at the detail row.
void rpPlaceTreeNodes(RPInstance& instance, RPRowGeometry& rows, std::int32_t first, std::int32_t last);

}  // namespace rp
