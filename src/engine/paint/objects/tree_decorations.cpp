/*
 * Draws a tree's connecting lines, signs and icons over a span of rows. The entry function checks
 * that tree data exists and builds a painter for that single call. The painter walks the rows from
 * the outermost node inward and records which levels it met. A last pass uses that record to
 * extend lines of groups that began above the first row and end below the last.
 */
#include "engine/paint/objects/tree_decorations.h"

#include <vector>

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/paint/objects/control_glyphs.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_service.h"

namespace rp {

using platform::Point;
using platform::Rect;

namespace {

constexpr platform::Colour kSignInk = platform::Rgb(0, 0, 0);
constexpr int kIconSize = 16;

// Holds references to the service, tree and settings, so it must not outlive them.
class TreePainter {
 public:
  TreePainter(RPPaintService& service, const RPTree& tree, const RPTreeSettings& settings, std::int32_t first,
              std::int32_t last)
      : service_(service), instance_(service.Instance()), tree_(tree), settings_(settings), first_(first), last_(last) {
    // Fills the vertical limits by reference. They bound lines whose parent or next sibling lies
    // outside the painted rows.
    service.GetDetailAreaExtent(top_, bottom_);
  }

  void Paint() {
    // One flag per level, the leaf level included, hence the added one.
    std::vector<bool> drawn(static_cast<std::size_t>(tree_.LeafLevel()) + 1, false);
    for (std::int32_t row = first_; row <= last_; ++row) {
      for (const RPTreeNode* node = FirstNode(row); node != nullptr; node = node->nextInRow) {
        if (!tree_.IsNodeVisible(row, node->level)) {
          // A hidden node ends the row, so the nodes after it in the chain are skipped as well.
          break;
        }
        if (node->level >= 0 && static_cast<std::size_t>(node->level) < drawn.size()) {
          drawn[static_cast<std::size_t>(node->level)] = true;
        }
        PaintNode(*node);
      }
    }
    // This must wait until the loop has marked every level it painted.
    ContinueAncestors(drawn);
  }

 private:
  bool Leaf(const RPTreeNode& node) const { return node.level >= tree_.LeafLevel(); }

  // The row's outermost node: a row that continues a group starts below level 0.
  const RPTreeNode* FirstNode(std::int32_t row) const {
    // Searching upward from level 0 finds the outermost node that starts in this row; a null
    // answer means the row has none.
    for (std::int32_t level = 0; level <= tree_.LeafLevel(); ++level) {
      if (const RPTreeNode* node = tree_.FindNode(row, level)) {
        return node;
      }
    }
    return nullptr;
  }

  // The point lines meet at: the glyph's centre, or with icons the icon's.
  Point Anchor(const RPTreeNode& node) const {
    return settings_.showTreeNodeIcon ? rpTreeNodeChildGlyphPos(instance_, node) : rpTreeNodeGlyphPos(instance_, node);
  }

  void Line(Point from, Point to, bool leaf) {
    // Leaf lines need both settings; lines to other nodes need only the general one.
    if (!settings_.showConnectLines || (leaf && !settings_.showLeafNodeConnectLines)) {
      return;
    }
    service_.DrawTreeConnectLine(from.x, from.y, to.x, to.y, leaf);
  }

  void PaintNode(const RPTreeNode& node) {
    const bool leaf = Leaf(node);
    // Half the zoomed size of whatever sits at the anchor. An icon of 16 pixels gives 8, so lines
    // stop 8 pixels from its centre.
    const int half =
        (settings_.showTreeNodeIcon ? rpZoomPixelsX(instance_, kIconSize) : rpZoomPixelsX(instance_, kTreeSignSize)) /
        2;
    const Point at = Anchor(node);
    if (node.parent != nullptr) {
      const Point parent = Anchor(*node.parent);
      // A parent above the first row has no visible glyph to start from, so its line enters at the
      // top of the detail area. Otherwise it starts just below the parent's glyph.
      const int startY = node.parent->row < first_ ? top_ : parent.y + half;
      Line({parent.x, startY}, {parent.x, at.y}, leaf);
      // A leaf has no sign, so its horizontal line runs right to the anchor; for other nodes it
      // stops at the glyph's edge.
      Line({parent.x, at.y}, {leaf ? at.x : at.x - half, at.y}, leaf);
      // A sibling below the last row: the parent's line runs on to the bottom of the detail area.
      if (node.nextSibling != nullptr && node.nextSibling->row > last_) {
        Line({parent.x, at.y}, {parent.x, bottom_}, leaf);
      }
    }
    // Sign and icon come after the lines and so lie over any they touch.
    if (!leaf) {
      PaintSign(node);
    }
    if (settings_.showTreeNodeIcon) {
      PaintIcon(node);
    }
  }

  void PaintSign(const RPTreeNode& node) {
    const int size = rpZoomPixelsX(instance_, kTreeSignSize);
    const Point centre = rpTreeNodeGlyphPos(instance_, node);
    // The far edges are the near ones plus the size, which keeps an odd size exact: 9 pixels
    // around 20 run from 16 to 25, where adding half on both sides would give 8.
    const Rect box{centre.x - size / 2, centre.y - size / 2, centre.x - size / 2 + size, centre.y - size / 2 + size};
    platform::DeviceContext& dc = *service_.Context().dc;
    if (!rpPaintsOffscreen(instance_) && !service_.Context().NeedsPaint(box)) {
      return;
    }
    rpDrawTreeSign(dc, box, node.collapsed, kSignInk);
  }

  void PaintIcon(const RPTreeNode& node) {
    // A node whose level has no settings entry gets no icon.
    if (node.level < 0 || static_cast<std::size_t>(node.level) >= settings_.levels.size()) {
      return;
    }
    const RPTreeLevel& level = settings_.levels[static_cast<std::size_t>(node.level)];
    const std::int32_t saved = instance_.evaluationRow;
    // The icon name may be an expression that depends on the row, so the node's row is made
    // current for the evaluation. The old row goes back before the early return below, as later
    // painting relies on it.
    instance_.evaluationRow = node.row;
    const std::u16string name = rpText(instance_, node.collapsed ? level.collapsedIcon : level.expandedIcon);
    instance_.evaluationRow = saved;
    if (name.empty()) {
      return;
    }
    const int size = rpZoomPixelsX(instance_, kIconSize);
    const Point centre = rpTreeNodeChildGlyphPos(instance_, node);
    const Rect box{centre.x - size / 2, centre.y - size / 2, centre.x - size / 2 + size, centre.y - size / 2 + size};
    if (const auto picture =
            rpLoadPicture({.fileName = name, .width = size, .height = size, .libraryList = instance_.libraryList})) {
      service_.Context().dc->DrawPicture(*picture, box);
    }
  }

  // The ancestors of the first row whose levels no painted row showed, and whose next sibling lies below the last
  // row, keep their vertical line through the whole detail area.
  void ContinueAncestors(const std::vector<bool>& drawn) {
    const RPTreeNode* deepest = FirstNode(first_);
    // The innermost node of the first row is the start, because the parent chain from there passes
    // through all the groups the row belongs to.
    while (deepest != nullptr && deepest->nextInRow != nullptr) {
      deepest = deepest->nextInRow;
    }
    for (const RPTreeNode* node = deepest; node != nullptr; node = node->parent) {
      const auto level = static_cast<std::size_t>(node->level);
      // Level 0 has no parent line to continue, and a drawn level got its line in PaintNode. The
      // loop still moves on to the parent, since an outer level may need one.
      if (node->level < 1 || level >= drawn.size() || drawn[level]) {
        continue;
      }
      if (node->parent != nullptr && node->nextSibling != nullptr && node->nextSibling->row > last_) {
        const Point parent = Anchor(*node->parent);
        Line({parent.x, top_}, {parent.x, bottom_}, node->level >= tree_.LeafLevel());
      }
    }
  }

  RPPaintService& service_;
  RPInstance& instance_;
  const RPTree& tree_;
  const RPTreeSettings& settings_;
  std::int32_t first_;
  std::int32_t last_;
  std::int32_t top_ = 0;
  std::int32_t bottom_ = 0;
};

}  // namespace

int rpPaintTreeDecorations(RPPaintService& service, std::int32_t firstRow, std::int32_t lastRow) {
  RPInstance& instance = service.Instance();
  // An empty or negative row span is refused here, so the painter can rely on first_ being at
  // least 0 and not above last_.
  if (!instance.tree || !instance.treeNodes || firstRow < 0 || lastRow < firstRow) {
    return 0;
  }
  TreePainter(service, *instance.treeNodes, *instance.tree, firstRow, lastRow).Paint();
  return 1;
}

}  // namespace rp
