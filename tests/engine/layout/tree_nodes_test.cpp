#include "engine/core/tree_nodes.h"
#include "engine/layout/tree_nodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

// Two nested groups over columns g and h; the tree type is filled in.
std::string Definition(int type, int processing = 8) {
  return "release 11.5;\nrecordpane(units=1 processing=" + std::to_string(processing) +
         ")\nheader(height=20)\ndetail(height=18)\n"
         "table(column=(type=long name=g dbname=\"t.g\") column=(type=long name=h dbname=\"t.h\"))\n"
         "group(level=1 header.height=24 trailer.height=0 by=(\"g\"))\n"
         "group(level=2 header.height=16 trailer.height=0 by=(\"h\"))\n"
         "tree(type=" +
         std::to_string(type) + " indent=20 showconnectlines=yes defaultexpandtolevel=9)\n";
}

class TreeNodeTable : public ::testing::Test {
 protected:
  // Rows of (g, h): groups g = 1 (h 1, 1, 2) and g = 2 (h 1).
  void Load(int type, int processing = 8) {
    compiled = testing::Compile(Definition(type, processing));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    rpMakeBuffers(*instance->table);
    Fill({{1, 1}, {1, 1}, {1, 2}, {2, 1}});
  }
  void Fill(const std::vector<std::pair<int, int>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      instance->table->primary->StoreItemAt(static_cast<std::int32_t>(r), 1, std::int32_t{rows[r].first});
      instance->table->primary->StoreItemAt(static_cast<std::int32_t>(r), 2, std::int32_t{rows[r].second});
    }
    rpInstanceAggregates(*instance).MarkDirty();
  }
  // Each row's node levels, outermost first.
  std::vector<std::vector<int>> Levels() {
    std::vector<std::vector<int>> rows;
    const RPTree& tree = *instance->treeNodes;
    for (std::int32_t row = 0; row < tree.RowCount(); ++row) {
      std::vector<int> levels;
      for (int level = 0; level <= tree.LeafLevel(); ++level) {
        if (tree.FindNode(row, level) != nullptr) levels.push_back(level);
      }
      rows.push_back(levels);
    }
    return rows;
  }

  // The laid-out height of all rows, every row measured.
  std::int64_t Height() {
    RPRowGeometry& rows = rpRowGeometry(*instance);
    for (std::int32_t row = 0; row < rows.RowCount(); ++row) rows.Span(row);
    return rows.TotalHeight();
  }

  testing::Compiled compiled;
  RPInstance* instance = nullptr;
};

TEST_F(TreeNodeTable, EveryGroupRunStartsANodeAndEveryRowHasItsLeaf) {
  // Type 1 counts the group levels from 1; the other types from 0.
  const struct {
    int type;
    std::vector<std::vector<int>> levels;
  } cases[] = {
      {0, {{0, 1, 2}, {2}, {1, 2}, {0, 1, 2}}},
      {1, {{1, 2, 3}, {3}, {2, 3}, {1, 2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Load(c.type);
    rpRowGeometry(*instance);
    ASSERT_NE(instance->treeNodes, nullptr);
    EXPECT_EQ(Levels(), c.levels);
    const RPTree& tree = *instance->treeNodes;
    const int outer = rpTreeLevelOfGroup(*instance, 0), leaf = tree.LeafLevel();
    // Rows 0 .. 2 hang under the first outer node, row 3 under its sibling; row 2 opens a second inner group.
    const RPTreeNode* first = tree.FindNode(0, outer);
    EXPECT_EQ(first->nextSibling, tree.FindNode(3, outer));
    EXPECT_EQ(tree.FindNode(2, outer + 1)->parent, first);
    EXPECT_EQ(tree.FindNode(1, leaf)->parent, tree.FindNode(0, outer + 1));
    EXPECT_EQ(tree.FindNode(0, leaf)->nextSibling, tree.FindNode(1, leaf));
  }
}

TEST_F(TreeNodeTable, ThePresentationsTreeOperationsCountFromOne) {
  Load(0);
  rpRowGeometry(*instance);
  RPRecordpane& presentation = *instance->presentation;
  const std::int64_t open = Height();
  bool expanded = false;
  EXPECT_EQ(presentation.CollapseTreeNode(1, 1), 1);  // the first outer node
  EXPECT_EQ(presentation.GetTreeNode(1, 1, expanded), 0);
  EXPECT_FALSE(expanded);
  EXPECT_LT(Height(), open);  // the layout follows at once
  EXPECT_EQ(presentation.ExpandAllTreeNodes(), 1);
  EXPECT_EQ(presentation.GetTreeNode(1, 1, expanded), 0);
  EXPECT_TRUE(expanded);
  EXPECT_EQ(Height(), open);
  EXPECT_EQ(presentation.CollapseTreeNode(2, 1), -5);  // row 2 starts no outer group
  EXPECT_EQ(presentation.GetTreeNode(2, 1, expanded), -5);
  EXPECT_EQ(presentation.CollapseTreeLevel(2), 1);
  EXPECT_EQ(presentation.GetTreeNode(3, 2, expanded), 0);
  EXPECT_FALSE(expanded);
  EXPECT_EQ(presentation.ExpandTreeLevel(2), 1);
  // The selection: the leaf of row 1, then the next shown node below it.
  EXPECT_EQ(presentation.SelectTreeNode(1, 3, true), 1);
  EXPECT_TRUE(presentation.SelectNextTreeNode());
  ASSERT_NE(instance->treeNodes->Selected(), nullptr);
  EXPECT_EQ(instance->treeNodes->Selected()->row, 1);
  EXPECT_EQ(presentation.SelectTreeNode(9, 3, false), -5);
  // Without the tree style every operation answers -16.
  Load(0, 0);
  rpRowGeometry(*instance);
  EXPECT_EQ(instance->presentation->ExpandTreeNode(1, 1), -16);
  EXPECT_FALSE(instance->presentation->SelectNextTreeNode());
  EXPECT_EQ(instance->presentation->GetTreeNode(1, 1, expanded), -16);
}

TEST_F(TreeNodeTable, OnlyTheTreeStylesHaveNodes) {
  Load(0, 0);
  rpRowGeometry(*instance);
  EXPECT_EQ(instance->treeNodes, nullptr);
  Load(0, 9);
  rpRowGeometry(*instance);
  EXPECT_NE(instance->treeNodes, nullptr);
}

TEST_F(TreeNodeTable, CollapsingHidesTheRowsAndARegroupKeepsTheState) {
  Load(0);
  const std::int64_t open = Height();
  ASSERT_TRUE(instance->treeNodes->Collapse(0, 1));
  rpInvalidateLayout(*instance);
  // The first inner group's two detail rows take no room.
  EXPECT_EQ(Height(), open - 2 * 18);

  // The same rows grouped again: a new table with the collapsed node where it was.
  Fill({{1, 1}, {1, 1}, {1, 2}, {2, 1}});
  const RPTree* before = instance->treeNodes.get();
  rpRowGeometry(*instance);
  ASSERT_EQ(instance->treeNodes.get(), before);
  EXPECT_TRUE(instance->treeNodes->FindNode(0, 1)->collapsed);
  EXPECT_FALSE(instance->treeNodes->FindNode(2, 1)->collapsed);
  EXPECT_EQ(Height(), open - 2 * 18);
}

TEST_F(TreeNodeTable, NodeStatesFollowRowsThatAreInsertedDeletedOrMoved) {
  // The second outer group (g = 2, row 4) is collapsed; after each change it stays collapsed where its row went
  // and the first one stays expanded.
  const struct {
    const char* change;
    std::function<std::int32_t(RPRecordpane&)> apply;
    std::int32_t firstRow, secondRow;  // the rows of the two outer groups' nodes afterwards, from 1
  } cases[] = {
      {"insert before row 1", [](RPRecordpane& p) { return p.InsertRow(1, 0, 0) > 0 ? 0 : -1; }, 2, 5},
      {"delete row 1", [](RPRecordpane& p) { return p.DeleteRow(1, 0) == 1 ? 0 : -1; }, 1, 3},
      {"discard rows 1 .. 2", [](RPRecordpane& p) { return p.RowsDiscard(1, 2, 0); }, 1, 2},
      {"move row 4 to the top", [](RPRecordpane& p) { return p.RowsMove(4, 4, 0, nullptr, 1, 0, 1); }, 2, 1},
  };
  for (const auto& c : cases) {
    Load(0);
    rpRowGeometry(*instance);
    RPRecordpane& presentation = *instance->presentation;
    ASSERT_EQ(presentation.CollapseTreeNode(4, 1), 1) << c.change;
    ASSERT_EQ(c.apply(presentation), 0) << c.change;
    rpRowGeometry(*instance);
    bool expanded = true;
    EXPECT_EQ(presentation.GetTreeNode(c.secondRow, 1, expanded), 0) << c.change;
    EXPECT_FALSE(expanded) << c.change;
    EXPECT_EQ(presentation.GetTreeNode(c.firstRow, 1, expanded), 0) << c.change;
    EXPECT_TRUE(expanded) << c.change;
  }
}

TEST_F(TreeNodeTable, ACollapsedOuterNodeHidesTheInnerHeadersToo) {
  Load(0);
  rpRowGeometry(*instance);
  ASSERT_NE(instance->treeNodes, nullptr);
  ASSERT_TRUE(instance->treeNodes->Collapse(0, 0));
  rpInvalidateLayout(*instance);
  // Rows 0 .. 2 show only the outer header (24); row 3's slot is whole.
  EXPECT_EQ(Height(), 24 + (24 + 16 + 18));
  RPRowGeometry& rows = rpRowGeometry(*instance);
  EXPECT_EQ(rows.Span(2).headers, 0);
  EXPECT_EQ(rows.HiddenBands(2), 0b10u);
  EXPECT_EQ(rows.Span(3).top, 24);
  ASSERT_TRUE(instance->treeNodes->Expand(0, 0));
  rpInvalidateLayout(*instance);
  EXPECT_EQ(rpRowGeometry(*instance).HiddenBands(2), 0u);
}

TEST_F(TreeNodeTable, RowsOnScreenReachPastALongCollapsedGroup) {
  // 500 rows in the first outer group, one in the second; the first collapsed, the screen shows both headers and
  // the second group's row, not a screenful of hidden rows.
  Load(0);
  std::vector<std::pair<int, int>> rows(500, {1, 1});
  rows.push_back({2, 1});
  Fill(rows);
  rpRowGeometry(*instance);
  ASSERT_TRUE(instance->treeNodes->Collapse(0, 0));
  rpInvalidateLayout(*instance);
  instance->view.clientHeight = 300;
  instance->view.detailAreaHeight = 200;
  rpComputeVisibleRows(*instance);
  EXPECT_EQ(instance->table->firstRowOnScreen, 0);
  EXPECT_EQ(instance->table->lastRowOnScreen, 500);
  EXPECT_LT(rpRowGeometry(*instance).MeasuredLines(), 600);
}

TEST_F(TreeNodeTable, NodesStandAtTheirBandsInTheRowSlots) {
  Load(0);
  RPRowGeometry& rows = rpRowGeometry(*instance);
  rpPlaceTreeNodes(*instance, rows, 0, 3);
  const RPTree& tree = *instance->treeNodes;
  // Row 0's slot: the outer header (24), the inner header (16), then the detail row.
  const RPRowSpan zero = rows.Span(0);
  EXPECT_EQ(tree.FindNode(0, 0)->y, zero.top);
  EXPECT_EQ(tree.FindNode(0, 0)->height, 24);
  EXPECT_EQ(tree.FindNode(0, 1)->y, zero.top + 24);
  EXPECT_EQ(tree.FindNode(0, 1)->height, 16);
  EXPECT_EQ(tree.FindNode(0, 2)->y, zero.detailTop);
  // Row 2 opens only the inner group: its header stands at the slot's top.
  const RPRowSpan two = rows.Span(2);
  EXPECT_EQ(tree.FindNode(2, 1)->y, two.top);
  EXPECT_EQ(tree.FindNode(2, 2)->y, two.detailTop);
  EXPECT_EQ(tree.FindNode(2, 2)->height, 18);
}

}  // namespace
}  // namespace rp
