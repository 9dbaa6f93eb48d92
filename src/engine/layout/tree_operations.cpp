// The tree style's expand, collapse and select operations of the presentation object, with their host events,
// and the view refresh that follows them.

#include <algorithm>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/rows_on_screen.h"

namespace rp {
namespace {

// Both are results handed to the caller: no node table exists, or the table has no node to act on.
constexpr int kNoTree = -16;
constexpr int kNoNode = -5;

enum class TreeAction { Expand, Collapse };

// Raises the refusable event of the action: true when it may go ahead.
bool Allowed(RPInstance& instance, TreeAction action, std::int32_t row, std::int32_t level) {
  return action == TreeAction::Expand ? FireTreeNodeExpanding(instance, row, level)
                                      : FireTreeNodeCollapsing(instance, row, level);
}

void Announce(RPInstance& instance, TreeAction action, std::int32_t row, std::int32_t level) {
  if (action == TreeAction::Expand) {
    FireTreeNodeExpanded(instance, row, level);
  } else {
    FireTreeNodeCollapsed(instance, row, level);
  }
}

// Runs one tree step between its two events: 0 when refused, -5 when the step finds nothing, else 1.
template <class Step>
int RunTreeStep(RPRecordpane& presentation, TreeAction action, std::int32_t row, std::int32_t level, Step step) {
  // Row and level pass to the events just as the caller gave them, while each step does its own
  // conversion for the tree. The refusable event comes before the step, so a refusal leaves the
  // tree untouched, and it is also raised for a node the step then fails to find.
  RPInstance& instance = presentation.Instance();
  if (!instance.treeNodes) {
    return kNoTree;
  }
  if (!Allowed(instance, action, row, level)) {
    return 0;
  }
  if (!step(*instance.treeNodes)) {
    return kNoNode;
  }
  // The view is refreshed before the closing event, so a handler finds the rows on screen already
  // recomputed for the new tree.
  presentation.RefreshView();
  Announce(instance, action, row, level);
  return 1;
}

// Repaints the strip of a node's band row, two pixels more above and below.
void InvalidateStrip(RPInstance& instance, const RPTreeNode* node) {
  // Null is normal here: nothing was selected before.
  if (node == nullptr) {
    return;
  }
  // Node positions are layout positions and have to be mapped to the window first. A node mapped
  // to 40 and 58 repaints 38 to 60 across the client width.
  const int top = rpBandYToWindow(instance, instance.detail.get(), node->y, true);
  const int bottom = rpBandYToWindow(instance, instance.detail.get(), node->y + node->height, true);
  const platform::Rect strip{0, top - 2, instance.view.clientWidth, bottom + 2};
  instance.presentation->RendererInvalidate(instance.window, &strip, true);
}

}  // namespace

void RPRecordpane::RefreshView() {
  RPInstance& own = Instance();
  RPInstance* shown = &own;
  // A nested child is drawn as part of its outer report, so the refresh goes to the root, or to
  // the parent when no root is set.
  if (own.nestedLink != nullptr && own.nestedLink->parent != nullptr) {
    shown = own.nestedLink->root != nullptr ? own.nestedLink->root : own.nestedLink->parent;
  }
  if (shown->presentation == nullptr) {
    return;
  }
  // The layout is invalidated before the visible rows are computed, since those depend on row
  // heights that an expand or collapse changes.
  shown->presentation->InvalidateLayout();
  // In print preview the page shown stays within the pages laid out, and its rows are the rows shown.
  if (RPPageTable* pages = shown->state.Has(State::PrintPreview) ? shown->pages.get() : nullptr;
      pages != nullptr && !pages->entries.empty()) {
    // With 5 pages laid out, a current page of 7 becomes 4, the last index.
    pages->current = std::clamp(pages->current, 0, static_cast<std::int32_t>(pages->entries.size()) - 1);
  }
  rpComputeVisibleRows(*shown);
  // The scroll bars follow; a view that moved shows its new rows.
  const std::int32_t first = shown->table ? shown->table->firstRowOnScreen : -1;
  // Updating the scroll bars can change the first row on screen, so it is compared with the value
  // taken before, and the visible rows are computed a second time only if it moved.
  shown->presentation->UpdateScrollBars();
  if (shown->table && shown->table->firstRowOnScreen != first) rpComputeVisibleRows(*shown);
  shown->presentation->RendererInvalidate(shown->window, nullptr, false);
  shown->presentation->RendererUpdate(shown->window);
  // The editor of a current row whose node a collapse hid goes with it.
  if (IsLiveInstance(shown) && shown->presentation != nullptr && shown->tree != nullptr && shown->table &&
      shown->table->currentRow >= 0 && shown->table->primary != nullptr &&
      shown->table->currentRow < shown->table->primary->RowCount() &&
      rpDetailRowHeight(*shown, shown->table->currentRow) == 0) {
    // Reached only if the instance is still live after the repaint and the current row lies in the
    // buffer with a detail height of 0. A row that kept its height keeps its editor.
    shown->presentation->HideEditControl();
  }
}

// Rows and levels count from 1 here and from 0 in the tree: row 3, level 2 reaches the tree as 2
// and 1, while the events report 3 and 2.
int RPRecordpane::ExpandTreeNode(std::int32_t row, std::int32_t level) {
  return RunTreeStep(*this, TreeAction::Expand, row, level,
                     [&](RPTree& tree) { return tree.Expand(row - 1, level - 1); });
}

int RPRecordpane::CollapseTreeNode(std::int32_t row, std::int32_t level) {
  return RunTreeStep(*this, TreeAction::Collapse, row, level,
                     [&](RPTree& tree) { return tree.Collapse(row - 1, level - 1); });
}

int RPRecordpane::ExpandAllTreeNodes() {
  // The events carry -1 for row and level because no single node is meant. The step always reports
  // success, so the result is 1 even if nothing was collapsed.
  return RunTreeStep(*this, TreeAction::Expand, -1, -1, [](RPTree& tree) {
    tree.ExpandAll();
    return true;
  });
}

int RPRecordpane::CollapseAllTreeNodes() {
  return RunTreeStep(*this, TreeAction::Collapse, -1, -1, [](RPTree& tree) {
    tree.CollapseAll();
    return true;
  });
}

int RPRecordpane::ExpandTreeNodeChildren(std::int32_t row, std::int32_t level) {
  // The whole branch goes through one step, so the host gets one pair of events, for the node
  // named, and the view is refreshed once.
  return RunTreeStep(*this, TreeAction::Expand, row, level,
                     [&](RPTree& tree) { return tree.ExpandRecursive(row - 1, level - 1); });
}

int RPRecordpane::CollapseTreeNodeChildren(std::int32_t row, std::int32_t level) {
  return RunTreeStep(*this, TreeAction::Collapse, row, level,
                     [&](RPTree& tree) { return tree.CollapseRecursive(row - 1, level - 1); });
}

int RPRecordpane::ExpandTreeLevel(std::int32_t level) {
  // The events name the level with row -1, as the step is not tied to a row.
  return RunTreeStep(*this, TreeAction::Expand, -1, level, [&](RPTree& tree) { return tree.ExpandLevel(level - 1); });
}

int RPRecordpane::CollapseTreeLevel(std::int32_t level) {
  return RunTreeStep(*this, TreeAction::Collapse, -1, level,
                     [&](RPTree& tree) { return tree.CollapseLevel(level - 1); });
}

int RPRecordpane::GetTreeNode(std::int32_t row, std::int32_t level, bool& expanded) const {
  // Set first, so the caller reads false whenever no node is found.
  expanded = false;
  const RPInstance& instance = Instance();
  if (!instance.treeNodes) {
    return kNoTree;
  }
  // Unlike the operations, success is 0 here, not 1. Nothing is raised or repainted.
  return instance.treeNodes->GetNodeAtLevel(row - 1, level - 1, expanded) ? 0 : kNoNode;
}

int RPRecordpane::SelectTreeNode(std::int32_t row, std::int32_t level, bool events) {
  RPInstance& instance = Instance();
  if (!instance.treeNodes) {
    return kNoTree;
  }
  // Without `events` the host is neither asked nor told, and the selection cannot be refused.
  if (events && !FireTreeNodeSelecting(instance, row, level)) {
    return 0;
  }
  RPTree& tree = *instance.treeNodes;
  // Taken before Select replaces it, as the old node's strip has to be repainted too.
  const RPTreeNode* previous = tree.Selected();
  if (!tree.Select(row - 1, level - 1, true)) {
    return kNoNode;
  }
  if (events) {
    FireTreeNodeSelected(instance, row, level);
  }
  // Selecting changes no row heights, so two strips are enough and no full refresh is made.
  // Selecting the same node again repaints its strip once.
  InvalidateStrip(instance, previous);
  if (tree.Selected() != previous) {
    InvalidateStrip(instance, tree.Selected());
  }
  return 1;
}

namespace {

bool MoveTreeSelection(RPInstance& instance, bool down) {
  // Moving needs a starting point: without a selected node, nothing is selected in its place.
  if (!instance.treeNodes || instance.treeNodes->Selected() == nullptr) {
    return false;
  }
  RPTree& tree = *instance.treeNodes;
  const RPTreeNode* previous = tree.Selected();
  const RPTreeNode* next = down ? tree.NextShownBelow(*previous) : tree.NextShownAbove(*previous);
  // The tests run in this order so that the host is asked only when there is another node to move
  // to. A node at row 4, level 1 is announced as 5 and 2, but selected as 4 and 1.
  if (next == nullptr || next == previous || !FireTreeNodeSelecting(instance, next->row + 1, next->level + 1) ||
      !tree.Select(next->row, next->level, true)) {
    return false;
  }
  FireTreeNodeSelected(instance, next->row + 1, next->level + 1);
  InvalidateStrip(instance, previous);
  InvalidateStrip(instance, next);
  return true;
}

}  // namespace

bool RPRecordpane::SelectPriorTreeNode() {
  // False covers a missing table or selection, the end of the tree and a refusal alike; the caller
  // cannot tell them apart.
  return MoveTreeSelection(Instance(), false);
}

bool RPRecordpane::SelectNextTreeNode() {
  return MoveTreeSelection(Instance(), true);
}

}  // namespace rp
