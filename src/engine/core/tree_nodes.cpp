/*
 * Records the row ids of the Primary buffer in the instance while its node table still matches
 * them by count, and answers whether the tree style is shown and how group levels are numbered.
 */
#include "engine/core/tree_nodes.h"

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"

namespace rp {

bool rpShowsTree(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

std::int32_t rpTreeLevelOfGroup(const RPInstance& instance, std::int32_t groupLevel) {
  return groupLevel + (instance.tree != nullptr && instance.tree->type == 1 ? 1 : 0);
}

void rpTreeFollowRows(RPInstance& instance) {
  if (!rpShowsTree(instance) || instance.treeNodes == nullptr || instance.table == nullptr ||
      instance.table->primary == nullptr) {
    return;
  }
  const RPDataBuffer& primary = *instance.table->primary;
  // Only counts are compared: with 10 nodes and 11 rows nothing is recorded, since ids listed by
  // row position would not pair with the nodes.
  if (!instance.treeRowIds.empty() || instance.treeNodes->RowCount() != primary.RowCount()) return;
  instance.treeRowIds.reserve(static_cast<std::size_t>(primary.RowCount()));
  for (std::int32_t row = 0; row < primary.RowCount(); ++row)
    instance.treeRowIds.push_back(primary.Row(row)->header.id);
}

}  // namespace rp
