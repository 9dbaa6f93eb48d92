#pragma once
// The node table of the tree style (RPTree): for the rows of the current grouping, each row's nodes from its
// outermost group level down to its own level, linked into a tree of parents, children and siblings, with the
// collapsed state of every node. Nodes are added row by row as the rows are laid out (Add); painting, hit
// testing, pagination and ISEXPANDED read it.

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPTreeSettings;

struct RPTreeNode {
  RPTreeNode* parent = nullptr;
  RPTreeNode* nextSibling = nullptr;
  RPTreeNode* firstChild = nullptr;
  RPTreeNode* nextInRow = nullptr;  // the row's node one level further in
  RPTreeNode* previousSibling = nullptr;
  std::int32_t y = 0;  // top of the node's band row in the layout, pixels
  std::int32_t level = 0;
  bool collapsed = false;
  std::int32_t height = 0;  // height of the node's band row
  std::int32_t row = 0;
};

class RPTree {
 public:
  // `settings` may be null (no tree clause): every node starts expanded.
  RPTree(const RPTreeSettings* settings, std::int32_t groupCount);

  std::int32_t LeafLevel() const { return leafLevel_; }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(rows_.size()); }

  // Adds the node of `level` to `row` (rows are added in order: a row equal to the row count opens a new row).
  // Null when refused: the row already has that level, the level is beyond the leaf level, the row is negative
  // or beyond the count, the level does not follow the row's last node, or no node of the level can be found in
  // the row above to be its sibling.
  RPTreeNode* Add(std::int32_t row, std::int32_t level, std::int32_t y, std::int32_t height);

  // The row's node of the level, or null.
  RPTreeNode* FindNode(std::int32_t row, std::int32_t level) const;
  // The row has a node of the level and no ancestor of it is collapsed.
  bool IsNodeVisible(std::int32_t row, std::int32_t level) const;
  // Whether the row's band of `level` shows: the level is at most that of the outermost collapsed ancestor of the
  // row's leaf node (the leaf level when none is collapsed). False when the row has no leaf node.
  bool IsRowLevelShown(std::int32_t row, std::int32_t level) const;
  // The shown height of a row: its first node's height and that of every further node down to the first
  // collapsed one (leaves only when `countLeaves`); 0 when the first node is hidden, or is a leaf not counted.
  std::int32_t RowShownHeight(std::int32_t row, bool countLeaves) const;

  // Expand and collapse: false for a missing node or a level outside 0 .. leaf level - 1.
  bool Expand(std::int32_t row, std::int32_t level);
  bool Collapse(std::int32_t row, std::int32_t level);
  bool ExpandRecursive(std::int32_t row, std::int32_t level);
  bool CollapseRecursive(std::int32_t row, std::int32_t level);
  bool ExpandLevel(std::int32_t level);
  bool CollapseLevel(std::int32_t level);
  void ExpandAll();
  // Every node except the leaves.
  void CollapseAll();
  // 1 when the node exists and is expanded, through `expanded` (cleared first); false for a missing node.
  bool GetNodeAtLevel(std::int32_t row, std::int32_t level, bool& expanded) const;

  // The node whose band row holds window y (the first nodes of the rows on screen searched by halves, as only they
  // stand where the layout placed them); null without rows.
  RPTreeNode* NodeAtY(const RPInstance& instance, std::int32_t y) const;
  // Whether window point (x, y) lies on the expand glyph of a visible node that is not a leaf: then its row and
  // level. The glyph is 9 by 9 pixels at the current zoom, around rpTreeNodeGlyphPos.
  bool HitGlyph(RPInstance& instance, int x, int y, std::int32_t& row, std::int32_t& level) const;
  // The next shown node below and above a visible node; null when there is none.
  RPTreeNode* NextShownBelow(const RPTreeNode& node) const;
  RPTreeNode* NextShownAbove(const RPTreeNode& node) const;

  // The selected node: Select(row, level, true) selects the row's node of the level (the leaf level too);
  // Select(row, level, false) clears the selection when it is that node. False for a missing node.
  RPTreeNode* Selected() const { return selected_; }
  bool Select(std::int32_t row, std::int32_t level, bool on);
  void ClearSelection() { selected_ = nullptr; }
  // Moves the selection to the next shown node below or above; false when there is none (the selection stays).
  bool MoveSelection(bool down);

  // Before a regroup the table is saved; CopyStateRange then copies the collapsed flags of equal-length row ranges
  // from the saved table (ranges of unequal length, reversed or outside either table are ignored).
  void SaveForRegroup();
  void CopyStateRange(std::int32_t savedFirst, std::int32_t savedLast, std::int32_t first, std::int32_t last);
  void FreeSavedTable();
  std::int32_t SavedRowCount() const { return static_cast<std::int32_t>(savedRows_.size()); }
  // Drops every node.
  void Reset();

 private:
  bool StartsCollapsed(std::int32_t level) const;
  RPTreeNode* Walkable(std::int32_t row, std::int32_t level) const;
  void SetRecursive(RPTreeNode* node, bool collapsed);

  const RPTreeSettings* settings_;
  std::int32_t leafLevel_ = 0;
  std::deque<RPTreeNode> pool_;
  std::vector<RPTreeNode*> rows_;  // the first node of each row
  RPTreeNode* selected_ = nullptr;
  std::deque<RPTreeNode> savedPool_;
  std::vector<RPTreeNode*> savedRows_;
};

// The horizontal indent of a level in pixels: the level (one more with the tree-node icon) times the indent,
// plus twice the 16-pixel icon margin at the current zoom; 0 without tree settings. The Units twin keeps the
// indent in the definition's units.
std::int32_t rpTreeIndentPixels(RPInstance& instance, std::int32_t level);
std::int32_t rpTreeIndentUnits(RPInstance& instance, std::int32_t level);
// The window position of the centre of a node's expand glyph: one indent per level right of the report's left
// edge plus the icon margin; vertically centred on the node's row, or placed by the alignment mode (1 top, 2
// bottom) when the row is tall enough. The child twin is one level further right.
platform::Point rpTreeNodeGlyphPos(RPInstance& instance, const RPTreeNode& node);
platform::Point rpTreeNodeChildGlyphPos(RPInstance& instance, const RPTreeNode& node);
// A pixel length at the current zoom and resolution.
std::int32_t rpZoomPixelsX(RPInstance& instance, std::int32_t pixels);
std::int32_t rpZoomPixelsY(RPInstance& instance, std::int32_t pixels);

}  // namespace rp
