/*
 * Turns the rows and their group runs into a table of tree nodes, keeps that table current and
 * gives its nodes positions in the layout. A sync compares the row count, group stamp, tree
 * settings and group count with those of the last build. A rebuild under the same settings and
 * group count carries node states over through the tree's saved table. Hiding bands and placing
 * nodes only work on a finished table, so the sync has to run before them. Group and tree levels
 * differ by the offset of group 0.
 */
#include "engine/layout/tree_nodes.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/row_geometry.h"

namespace rp {

namespace {

// Adds every row's nodes: the levels whose runs start at the row, outermost first, then the leaf.
void AddNodes(RPTree& tree, const RPInstance& instance, std::int32_t rowCount, const RPAggregateCache* groups) {
  // Without a cache there are no levels, so each row gets a leaf alone and `groups` is never
  // dereferenced.
  const std::size_t levels = groups != nullptr ? instance.groups.size() : 0;
  const std::int32_t offset = rpTreeLevelOfGroup(instance, 0);
  if (levels > 0) groups->RunBreaks();  // the runs as they stand now
  for (std::int32_t row = 0; row < rowCount; ++row) {
    const std::int16_t starting = levels > 0 ? groups->FirstGroupAt(row) : kNoGroup;
    // With three levels and a run starting at level 1, the row gets nodes for levels 1 and 2 and
    // its leaf. Where no group starts, `first` equals `levels` and the loop adds nothing.
    std::size_t first = starting == kNoGroup ? levels : static_cast<std::size_t>(starting);
    // Row 0 always opens every level, whatever the runs say.
    if (row == 0) first = 0;
    for (std::size_t level = first; level < levels; ++level) {
      tree.Add(row, static_cast<std::int32_t>(level) + offset, 0, 0);
    }
    tree.Add(row, tree.LeafLevel(), 0, 0);
  }
}

// Copies the saved states to the rows that were remembered by id: each run of rows that stood together before
// takes the states of its run in one range.
void CopyStatesByRowId(RPTree& tree, const RPDataBuffer& primary, const std::vector<std::uint32_t>& ids) {
  std::unordered_map<std::uint32_t, std::int32_t> before;
  before.reserve(ids.size());
  // emplace keeps the first position if an id occurs twice.
  for (std::size_t i = 0; i < ids.size(); ++i) before.emplace(ids[i], static_cast<std::int32_t>(i));
  const std::int32_t count = std::min(tree.RowCount(), primary.RowCount());
  const auto savedRow = [&](std::int32_t row) {
    const RPRowRecord* record = primary.Row(row);
    const auto found = record != nullptr ? before.find(record->header.id) : before.end();
    // -1 stands for a row without a record or with an id not remembered, such as a new row.
    return found != before.end() ? found->second : -1;
  };
  // With saved ids 10, 11, 12, 13 and rows now 12, 13, 10, 11, the first pass copies saved rows 2
  // to 3 onto rows 0 to 1, the second 0 to 1 onto 2 to 3. An unknown row is a run of one and gets
  // no saved state.
  std::int32_t row = 0;
  while (row < count) {
    const std::int32_t from = savedRow(row);
    std::int32_t end = row + 1;
    while (from >= 0 && end < count && savedRow(end) == from + (end - row)) ++end;
    if (from >= 0) tree.CopyStateRange(from, from + (end - row) - 1, row, end - 1);
    row = end;
  }
}

}  // namespace

bool rpSyncTreeNodes(RPInstance& instance, std::int32_t rowCount, const RPAggregateCache* groups,
                     std::int64_t groupStamp) {
  if (!rpShowsTree(instance)) return false;
  RPLayoutState& state = rpLayoutState(instance);
  const auto groupCount = static_cast<std::int32_t>(instance.groups.size());
  if (instance.treeNodes != nullptr && state.treeBuiltFor.rowCount == rowCount &&
      state.treeBuiltFor.groupStamp == groupStamp && state.treeBuiltFor.settings == instance.tree.get() &&
      state.treeBuiltFor.groupCount == groupCount) {
    return false;
  }
  // Node levels depend on the group count, so states can only be carried over while it and the
  // settings object stay the same.
  const bool sameShape = instance.treeNodes != nullptr && state.treeBuiltFor.settings == instance.tree.get() &&
                         state.treeBuiltFor.groupCount == groupCount;
  if (!sameShape) {
    instance.treeNodes = std::make_unique<RPTree>(instance.tree.get(), groupCount);
    AddNodes(*instance.treeNodes, instance, rowCount, groups);
  } else {
    // Rows that moved keep their states; a regroup over rows that stayed keeps every node's state by position.
    RPTree& tree = *instance.treeNodes;
    // The order matters: the old nodes are set aside, the new ones added, the states copied
    // across, and only then is the saved table freed.
    tree.SaveForRegroup();
    AddNodes(tree, instance, rowCount, groups);
    const RPDataBuffer* primary = instance.table != nullptr ? instance.table->primary.get() : nullptr;
    // Ids are usable only if there is one for each saved row. Otherwise states go by position if
    // the row count is unchanged, and are not copied at all if it differs.
    if (!instance.treeRowIds.empty() && primary != nullptr &&
        instance.treeRowIds.size() == static_cast<std::size_t>(tree.SavedRowCount())) {
      CopyStatesByRowId(tree, *primary, instance.treeRowIds);
    } else if (tree.SavedRowCount() == tree.RowCount()) {
      tree.CopyStateRange(0, rowCount - 1, 0, rowCount - 1);
    }
    tree.FreeSavedTable();
  }
  // The ids describe the rows before this rebuild only; left in place they would be matched
  // against the wrong saved table next time.
  instance.treeRowIds.clear();
  state.treeBuiltFor = {rowCount, groupStamp, instance.tree.get(), groupCount};
  return true;
}

std::uint32_t rpTreeHiddenBands(const RPInstance& instance, std::int32_t row) {
  const RPTree* tree = instance.treeNodes.get();
  if (tree == nullptr) return 0;
  std::uint32_t hidden = 0;
  const std::int32_t offset = rpTreeLevelOfGroup(instance, 0);
  // The mask has 32 bits, so deeper levels are not reported. With three groups and the outermost
  // node collapsed, its own band still shows and the result is binary 110, or 6.
  const auto levels = static_cast<std::int32_t>(std::min<std::size_t>(instance.groups.size(), 32));
  for (std::int32_t group = 0; group < levels; ++group) {
    // A level shows when no node above it in the row's branch is collapsed.
    if (!tree->IsRowLevelShown(row, group + offset)) hidden |= 1u << group;
  }
  return hidden;
}

void rpPlaceTreeNodes(RPInstance& instance, RPRowGeometry& rows, std::int32_t first, std::int32_t last) {
  RPTree* tree = instance.treeNodes.get();
  if (tree == nullptr) return;
  const std::vector<RPRowGroupLevel>& levels = rows.Shape().groups;
  const std::int32_t offset = rpTreeLevelOfGroup(instance, 0);
  // Callers may pass one row past the last on screen, so the range is cut to the rows that both
  // the tree and the geometry have.
  last = std::min({last, tree->RowCount() - 1, rows.RowCount() - 1});
  for (std::int32_t row = std::max(first, 0); row <= last; ++row) {
    const RPRowSpan span = rows.Span(row);
    // Headers stack from the top of the slot: with top 100 and header heights 20 and 16, the nodes
    // stand at 100 and 120. A level without a node at this row takes no space.
    std::int64_t y = span.top;
    for (std::int32_t level = 0; level <= tree->LeafLevel(); ++level) {
      RPTreeNode* node = tree->FindNode(row, level);
      if (node == nullptr) continue;
      if (level == tree->LeafLevel()) {
        node->y = static_cast<std::int32_t>(std::clamp<std::int64_t>(span.detailTop, INT32_MIN, INT32_MAX));
        node->height = span.height;
        continue;
      }
      const std::int32_t group = level - offset;
      // Tree levels above the first group give a negative index and, like levels the shape does
      // not know, get height 0.
      const std::int32_t height =
          group >= 0 && static_cast<std::size_t>(group) < levels.size() ? levels[group].headerHeight : 0;
      node->y = static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
      node->height = height;
      y += height;
    }
  }
}

}  // namespace rp
