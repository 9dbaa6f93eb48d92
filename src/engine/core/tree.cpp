/*
 * Builds and walks the node table of a tree: Add places each node in a pool and links it to its
 * row, parent and siblings, and the other methods follow those links or change the collapsed
 * flags. Expanding and collapsing never move or remove a node; whether a node shows is worked out
 * on demand from the flags of its ancestors. Around a regroup the table is set aside by
 * SaveForRegroup, filled again through Add, given its old flags by CopyStateRange and released by
 * FreeSavedTable. The functions at the end turn a node's level and layout position into window
 * pixels, and HitGlyph goes the other way, from a window point to a node.
 */
#include "engine/core/tree.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"

namespace rp {

RPTree::RPTree(const RPTreeSettings* settings, std::int32_t groupCount) : settings_(settings) {
  // With 2 groups the leaf level is 3 for type 1 and 2 for other types or null settings. It is
  // fixed here, so a later change of the type does not reach an existing table.
  leafLevel_ = settings != nullptr && settings->type == 1 ? groupCount + 1 : groupCount;
}

bool RPTree::StartsCollapsed(std::int32_t level) const {
  // The leaf level is left out because a leaf has nothing below it to hide; CollapseAll and
  // SetRecursive keep the same rule.
  return settings_ != nullptr && !settings_->OpensExpanded(level) && level != leafLevel_;
}

RPTreeNode* RPTree::FindNode(std::int32_t row, std::int32_t level) const {
  // Out-of-range rows give null, so the callers can pass a row on unchecked.
  if (row < 0 || row >= RowCount()) return nullptr;
  for (RPTreeNode* node = rows_[static_cast<std::size_t>(row)]; node != nullptr; node = node->nextInRow) {
    if (node->level == level) return node;
  }
  return nullptr;
}

RPTreeNode* RPTree::Add(std::int32_t row, std::int32_t level, std::int32_t y, std::int32_t height) {
  // Every refusal, here and further down, comes before the pool or the row list is touched, so a
  // refused call leaves the table as it was.
  if (row < 0 || row > RowCount() || level > leafLevel_ || FindNode(row, level) != nullptr) return nullptr;
  RPTreeNode* last = row < RowCount() ? rows_[static_cast<std::size_t>(row)] : nullptr;
  while (last != nullptr && last->nextInRow != nullptr) last = last->nextInRow;
  // Inside a row the levels rise by exactly one, so after a node of level 1 only level 2 is
  // accepted. The walks that go from level to level rely on this.
  if (last != nullptr && last->level != level - 1) return nullptr;

  RPTreeNode* parent = nullptr;
  RPTreeNode* previous = nullptr;
  if (last != nullptr) {
    parent = last;
  } else if (row > 0) {
    RPTreeNode* above = rows_[static_cast<std::size_t>(row - 1)];
    // A row above that holds a single node one level further out is the parent itself: a lone
    // level 1 row followed by a row starting at level 2 makes the second a child of the first.
    if (above != nullptr && above->level == level - 1 && above->nextInRow == nullptr) {
      parent = above;
    } else {
      // The node of the new level among the row above's nodes (or their parents): the new node's sibling.
      RPTreeNode* found = above;
      // The search runs inwards along the row when the row above starts further out, otherwise up
      // through the parents. If that row holds levels 1, 2 and 3, a new level 2 finds its sibling
      // by going in; if it holds only level 3, by going up one parent.
      if (found != nullptr && found->level < level) {
        while (found != nullptr && found->level != level) found = found->nextInRow;
      } else {
        while (found != nullptr && found->level != level) found = found->parent;
      }
      if (found == nullptr) return nullptr;
      previous = found;
      parent = found->parent;
    }
  }
  // A deque keeps its elements in place when it grows at the end, so the pointers held in rows_,
  // in the links and in selected_ stay valid.
  RPTreeNode& node = pool_.emplace_back();
  node.y = y;
  node.level = level;
  node.height = height;
  node.row = row;
  node.collapsed = StartsCollapsed(level);
  node.parent = parent;
  if (previous != nullptr) {
    // The node goes directly behind its sibling, and both directions are linked. The parent's
    // firstChild needs no change, since the sibling is already in that chain.
    node.nextSibling = previous->nextSibling;
    if (node.nextSibling != nullptr) node.nextSibling->previousSibling = &node;
    node.previousSibling = previous;
    previous->nextSibling = &node;
  } else if (parent != nullptr && parent->firstChild == nullptr) {
    parent->firstChild = &node;
  } else if (parent != nullptr) {
    RPTreeNode* child = parent->firstChild;
    while (child->nextSibling != nullptr) child = child->nextSibling;
    child->nextSibling = &node;
    node.previousSibling = child;
  }
  if (last != nullptr) {
    last->nextInRow = &node;
  } else {
    // The slot for a new row is opened empty and filled at once, so a row in the list has a first
    // node as soon as Add returns.
    if (row == RowCount()) rows_.push_back(nullptr);
    rows_[static_cast<std::size_t>(row)] = &node;
  }
  return &node;
}

bool RPTree::IsNodeVisible(std::int32_t row, std::int32_t level) const {
  const RPTreeNode* node = FindNode(row, level);
  if (node == nullptr) return false;
  // The node's own flag is not looked at: a collapsed node still shows itself and hides only what
  // lies beneath it.
  for (const RPTreeNode* up = node->parent; up != nullptr; up = up->parent) {
    if (up->collapsed) return false;
  }
  return true;
}

bool RPTree::IsRowLevelShown(std::int32_t row, std::int32_t level) const {
  const RPTreeNode* leaf = FindNode(row, leafLevel_);
  if (leaf == nullptr) return false;
  std::int32_t shownTo = leafLevel_;
  for (const RPTreeNode* up = leaf->parent; up != nullptr; up = up->parent) {
    // The walk goes from the inside out and overwrites the result, so the outermost collapsed
    // ancestor wins. With leaf level 3 and levels 2 and 1 both collapsed, shownTo ends at 1 and
    // only the row's levels up to 1 show.
    if (up->collapsed) shownTo = up->level;
  }
  return level <= shownTo;
}

std::int32_t RPTree::RowShownHeight(std::int32_t row, bool countLeaves) const {
  if (row < 0 || row >= RowCount()) return 0;
  const RPTreeNode* node = rows_[static_cast<std::size_t>(row)];
  if (node == nullptr || !IsNodeVisible(row, node->level) || (node->level == leafLevel_ && !countLeaves)) return 0;
  std::int64_t height = node->height;
  // A collapsed node counts its own height and ends the sum: heights 20, 18 and 16 with the second
  // node collapsed give 38. The sum is kept in 64 bits and capped on return.
  while (!node->collapsed && node->nextInRow != nullptr) {
    node = node->nextInRow;
    if (node->level != leafLevel_ || countLeaves) height += node->height;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX));
}

RPTreeNode* RPTree::Walkable(std::int32_t row, std::int32_t level) const {
  // The leaf level is shut out here, so the calls that go through this method answer false for a
  // leaf even when its node exists.
  if (level < 0 || level >= leafLevel_) return nullptr;
  return FindNode(row, level);
}

bool RPTree::Expand(std::int32_t row, std::int32_t level) {
  RPTreeNode* node = Walkable(row, level);
  if (node == nullptr) return false;
  node->collapsed = false;
  return true;
}

bool RPTree::Collapse(std::int32_t row, std::int32_t level) {
  RPTreeNode* node = Walkable(row, level);
  if (node == nullptr) return false;
  node->collapsed = true;
  return true;
}

void RPTree::SetRecursive(RPTreeNode* node, bool collapsed) {
  // Children are one level deeper each time, so the depth is bounded by the number of levels; siblings iterate.
  // Leaves stay expanded.
  for (RPTreeNode* child = node->firstChild; child != nullptr; child = child->nextSibling) {
    // The starting node is not changed here; ExpandRecursive and CollapseRecursive set its flag
    // themselves before calling.
    child->collapsed = collapsed && child->level != leafLevel_;
    SetRecursive(child, collapsed);
  }
}

bool RPTree::ExpandRecursive(std::int32_t row, std::int32_t level) {
  RPTreeNode* node = Walkable(row, level);
  if (node == nullptr) return false;
  node->collapsed = false;
  SetRecursive(node, false);
  return true;
}

bool RPTree::CollapseRecursive(std::int32_t row, std::int32_t level) {
  RPTreeNode* node = Walkable(row, level);
  if (node == nullptr) return false;
  node->collapsed = true;
  SetRecursive(node, true);
  return true;
}

bool RPTree::ExpandLevel(std::int32_t level) {
  if (level < 0 || level >= leafLevel_) return false;
  // The whole pool is scanned, so hidden nodes change too. The answer is true for a valid level
  // even if no node has it.
  for (RPTreeNode& node : pool_) {
    if (node.level == level) node.collapsed = false;
  }
  return true;
}

bool RPTree::CollapseLevel(std::int32_t level) {
  if (level < 0 || level >= leafLevel_) return false;
  for (RPTreeNode& node : pool_) {
    if (node.level == level) node.collapsed = true;
  }
  return true;
}

void RPTree::ExpandAll() {
  for (RPTreeNode& node : pool_) node.collapsed = false;
}

void RPTree::CollapseAll() {
  for (RPTreeNode& node : pool_) node.collapsed = node.level != leafLevel_;
}

bool RPTree::GetNodeAtLevel(std::int32_t row, std::int32_t level, bool& expanded) const {
  expanded = false;
  const RPTreeNode* node = Walkable(row, level);
  if (node == nullptr) return false;
  expanded = !node->collapsed;
  return true;
}

RPTreeNode* RPTree::NodeAtY(const RPInstance& instance, std::int32_t y) const {
  if (rows_.empty()) return nullptr;
  // Points above the window's top edge count as y 0.
  y = std::max(y, 0);
  const RPBandRecord* detail = instance.detail.get();
  const auto windowY = [&](const RPTreeNode* node) { return rpBandYToWindow(instance, detail, node->y, true); };
  std::int32_t low = 0, high = RowCount() - 1;
  // Only the rows on screen (and the one partly shown below them) stand where the layout last placed them.
  if (instance.table != nullptr && instance.table->firstRowOnScreen >= 0 && instance.table->lastRowOnScreen >= 0) {
    low = std::clamp(instance.table->firstRowOnScreen, 0, RowCount() - 1);
    high = std::clamp(instance.table->lastRowOnScreen + 1, low, RowCount() - 1);
  }
  const std::int32_t end = high;
  std::int32_t taken = end;
  while (low <= high) {
    const std::int32_t mid = low + (high - low) / 2;
    const RPTreeNode* first = rows_[static_cast<std::size_t>(mid)];
    const std::int32_t top = first != nullptr ? windowY(first) : 0;
    const RPTreeNode* next = mid + 1 <= end ? rows_[static_cast<std::size_t>(mid + 1)] : nullptr;
    // A row is taken when y is not above its top and the next row does not start before y. The
    // last row of the range has no lower bound, so a point below all the rows belongs to it.
    if (y >= top && (mid + 1 > end || (next != nullptr && windowY(next) >= y))) {
      taken = mid;
      break;
    }
    if (y >= top) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  RPTreeNode* node = rows_[static_cast<std::size_t>(taken)];
  while (node != nullptr && node->nextInRow != nullptr) {
    // Within the row, y is compared with the tops of neighbouring nodes, both ends included, so on
    // a shared edge the outer node wins. With tops 100, 120 and 140, y 120 gives the first node
    // and y 150 falls through to the last.
    if (y >= windowY(node) && y <= windowY(node->nextInRow)) return node;
    node = node->nextInRow;
  }
  return node;
}

RPTreeNode* RPTree::NextShownBelow(const RPTreeNode& node) const {
  if (node.firstChild != nullptr && !node.collapsed) return node.firstChild;
  // Without shown children the next node is the next sibling of the node itself or of its nearest
  // ancestor that has one, which skips the whole subtree of a collapsed node.
  for (const RPTreeNode* up = &node; up != nullptr; up = up->parent) {
    if (up->nextSibling != nullptr) return up->nextSibling;
  }
  return nullptr;
}

RPTreeNode* RPTree::NextShownAbove(const RPTreeNode& node) const {
  if (node.parent != nullptr && node.parent->row == node.row) return node.parent;
  if (node.row <= 0 || node.row > RowCount()) return nullptr;
  // For the first node of a row the search starts in the row above. It climbs to an ancestor that
  // shows if that row is hidden, then goes inwards as far as nodes show, which gives the lowest
  // node on display above.
  RPTreeNode* above = rows_[static_cast<std::size_t>(node.row - 1)];
  while (above != nullptr && !IsNodeVisible(above->row, above->level)) above = above->parent;
  while (above != nullptr && above->nextInRow != nullptr && IsNodeVisible(above->row, above->nextInRow->level)) {
    above = above->nextInRow;
  }
  return above;
}

bool RPTree::Select(std::int32_t row, std::int32_t level, bool on) {
  RPTreeNode* node = FindNode(row, level);
  if (node == nullptr) return false;
  if (on) {
    selected_ = node;
  } else if (selected_ == node) {
    selected_ = nullptr;
  }
  return true;
}

bool RPTree::MoveSelection(bool down) {
  if (selected_ == nullptr) return false;
  RPTreeNode* next = down ? NextShownBelow(*selected_) : NextShownAbove(*selected_);
  if (next == nullptr) return false;
  selected_ = next;
  return true;
}

void RPTree::SaveForRegroup() {
  // The selection points into the pool that is about to be put aside, so it is dropped first.
  selected_ = nullptr;
  // Moving a deque hands over its storage, so the row pointers and links that are saved along with
  // it still point at the same nodes. The clears below leave the moved-from containers empty for
  // the next Add.
  savedPool_ = std::move(pool_);
  savedRows_ = std::move(rows_);
  pool_.clear();
  rows_.clear();
}

void RPTree::CopyStateRange(std::int32_t savedFirst, std::int32_t savedLast, std::int32_t first, std::int32_t last) {
  const auto savedCount = static_cast<std::int32_t>(savedRows_.size());
  if (savedLast - savedFirst != last - first || savedLast < savedFirst || savedFirst < 0 || first < 0 ||
      savedLast >= savedCount || last >= RowCount()) {
    return;
  }
  for (std::int32_t i = 0; i <= last - first; ++i) {
    const RPTreeNode* saved = savedRows_[static_cast<std::size_t>(savedFirst + i)];
    // The loop stops before the last node of the row, which keeps the flag that Add gave it.
    for (RPTreeNode* node = rows_[static_cast<std::size_t>(first + i)]; node != nullptr && node->nextInRow != nullptr;
         node = node->nextInRow) {
      // The saved node of the same level, from the saved row's first node.
      const RPTreeNode* match = saved;
      while (match != nullptr && match->level != node->level) {
        // Parent and child are always one level apart, so each step closes the gap by one and the
        // walk ends at a match or at null. Without a match the new node keeps its starting flag.
        match = match->level < node->level ? match->firstChild : match->parent;
      }
      if (match != nullptr) node->collapsed = match->collapsed;
    }
  }
}

void RPTree::FreeSavedTable() {
  savedPool_.clear();
  savedRows_.clear();
}

void RPTree::Reset() {
  // Only the current table is dropped; a saved table stays available to CopyStateRange.
  selected_ = nullptr;
  pool_.clear();
  rows_.clear();
}

namespace {

// Converts with the zooms and the printing scale as they are, after measuring without them.
template <std::int32_t (*ToUnits)(const RPInstance&, std::int32_t),
          std::int32_t (*ToPixels)(const RPInstance&, std::int32_t)>
std::int32_t ZoomPixels(RPInstance& instance, std::int32_t pixels) {
  // The instance is changed for the length of the first conversion only. The zooms and the
  // printing state must be back before ToPixels runs, as it has to work with the real ones: at
  // zoom 200, 16 pixels are measured at 100 and come out as about 32.
  const std::int16_t zoom = instance.zoom, previewZoom = instance.previewZoom;
  const bool printing = instance.state.Has(State::Printing);
  instance.zoom = 100;
  instance.previewZoom = 100;
  instance.state.Clear(State::Printing);
  const std::int32_t units = ToUnits(instance, pixels);
  instance.zoom = zoom;
  instance.previewZoom = previewZoom;
  instance.state.Set(State::Printing, printing);
  return ToPixels(instance, units);
}

constexpr std::int32_t kIconMargin = 16;

}  // namespace

std::int32_t rpZoomPixelsX(RPInstance& instance, std::int32_t pixels) {
  return ZoomPixels<rpPixelsToUnitsX, rpUnitsToPixelsX>(instance, pixels);
}

std::int32_t rpZoomPixelsY(RPInstance& instance, std::int32_t pixels) {
  return ZoomPixels<rpPixelsToUnitsY, rpUnitsToPixelsY>(instance, pixels);
}

std::int32_t rpTreeIndentUnits(RPInstance& instance, std::int32_t level) {
  if (instance.tree == nullptr) return 0;
  const std::int64_t steps = level + (instance.tree->showTreeNodeIcon ? 1 : 0);
  return static_cast<std::int32_t>(steps * instance.tree->indent + 2 * rpZoomPixelsX(instance, kIconMargin));
}

std::int32_t rpTreeIndentPixels(RPInstance& instance, std::int32_t level) {
  if (instance.tree == nullptr) return 0;
  const std::int64_t steps = level + (instance.tree->showTreeNodeIcon ? 1 : 0);
  // The whole indent is multiplied out in 64 bits and converted once, so rounding does not add up
  // from level to level. Only the margin is given in pixels.
  const std::int32_t indent = rpUnitsToPixelsX(instance, static_cast<std::int32_t>(steps * instance.tree->indent));
  return indent + 2 * rpZoomPixelsX(instance, kIconMargin);
}

namespace {

platform::Point GlyphPos(RPInstance& instance, const RPTreeNode& node, std::int32_t level) {
  const RPViewOffsets& view = instance.view;
  const std::int64_t indent = instance.tree != nullptr ? instance.tree->indent : 0;
  std::int64_t x = rpUnitsToPixelsX(
      instance, static_cast<std::int32_t>(std::clamp<std::int64_t>(level * indent, INT32_MIN, INT32_MAX)));
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr) {
    // A nested child's columns start at its own place in the window, so that offset is added
    // before the scroll and margin offsets.
    x += instance.nestedLink->windowX;
  }
  x += std::int64_t{view.marginLeft} - view.previewScrollX - view.hScrollPos;
  x = static_cast<std::int16_t>(rpClampWindowCoordinate(x)) + std::int64_t{rpZoomPixelsX(instance, kIconMargin)};
  const std::int64_t g = rpZoomPixelsY(instance, 9), m = rpZoomPixelsY(instance, 4);
  const std::int64_t top = node.y, height = node.height;
  const std::int16_t align = instance.tree != nullptr ? instance.tree->stateIconAlignMode : 0;
  // The centre of the row is the default. With top 100, height 40, g 9 and m 4 it is 120, mode 1
  // gives 108 and mode 2 gives 132. At height 16 the margin 4 is not below (16 - 9) / 2 = 3, so
  // the glyph stays centred in every mode.
  std::int64_t y = (height + 2 * top) / 2;
  if (m < (height - g) / 2) {
    if (align == 1) y = top + m + g / 2;
    if (align == 2) y = top + height - m - g / 2;
  }
  const std::int64_t windowY = rpBandYToWindow(instance, instance.detail.get(), 0, false) + y;
  return {rpClampWindowCoordinate(x), rpClampWindowCoordinate(windowY)};
}

}  // namespace

platform::Point rpTreeNodeGlyphPos(RPInstance& instance, const RPTreeNode& node) {
  return GlyphPos(instance, node, node.level);
}

platform::Point rpTreeNodeChildGlyphPos(RPInstance& instance, const RPTreeNode& node) {
  const platform::Point own = GlyphPos(instance, node, node.level);
  return {GlyphPos(instance, node, node.level + 1).x, own.y};
}

bool RPTree::HitGlyph(RPInstance& instance, int x, int y, std::int32_t& row, std::int32_t& level) const {
  if (settings_ == nullptr) return false;
  const RPTreeNode* node = NodeAtY(instance, y);
  // NodeAtY looks at positions only, so leaves and nodes under a collapsed ancestor are sorted out
  // here. The row and level of the caller are written only on a hit.
  if (node == nullptr || node->level == leafLevel_ || !IsNodeVisible(node->row, node->level)) return false;
  const platform::Point centre = rpTreeNodeGlyphPos(instance, *node);
  const int width = rpZoomPixelsX(instance, 9), height = rpZoomPixelsY(instance, 9);
  const int left = centre.x - width / 2, top = centre.y - height / 2;
  if (x < left || x > left + width || y < top || y > top + height) return false;
  row = node->row;
  level = node->level;
  return true;
}

}  // namespace rp
