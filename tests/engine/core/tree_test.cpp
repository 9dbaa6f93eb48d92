/*
 * Checks the tree clause of a definition and the node tree that works from its settings. The
 * clause tests compile a definition, then read, modify or write the settings. RPTree is tested on
 * its own: nodes are added row by row and, within a row, from the outermost new level down to the
 * leaf, and groups start expanded or collapsed according to defaultExpandToLevel. The collapsed
 * states then decide which nodes are shown, and with that the row heights and the selection steps.
 * The glyph tests turn points back into nodes.
 */
#include "engine/core/tree.h"

#include <gtest/gtest.h>

#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;
using testing::Write;

constexpr std::string_view kHead = R"(release 11.5;
recordpane(units=1 processing=8)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a"))
)";

TEST(TreeClause, ReadsAndWritesTheSettingsAndLevels) {
  auto compiled = Compile(std::string(kHead) +
                          "tree(type=1 showconnectlines=yes indent=20 defaultexpandtolevel=0 stateiconalignmode=2 "
                          "rtollayout=yes level=(treenodeiconname=\"open.png\" collapsedtreenodeiconname=\"shut.png\" "
                          "expandedtreenodeicontranscolor=\"255\"))\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  const RPTreeSettings& tree = *compiled.instance->tree;
  EXPECT_EQ(tree.type, 1);
  EXPECT_TRUE(tree.showConnectLines);
  EXPECT_EQ(tree.indent, 20);
  EXPECT_EQ(tree.defaultExpandToLevel, 0);  // written as 0, kept as 0, written back as 1
  ASSERT_EQ(tree.levels.size(), 1u);
  // The attribute treenodeiconname is another name for the expanded icon, so the writer puts it
  // out as expandedtreenodeiconname.
  EXPECT_EQ(tree.levels[0].expandedIcon->source, u"open.png");
  EXPECT_EQ(tree.levels[0].collapsedTransparentColour, nullptr);
  ASSERT_NE(tree.extra, nullptr);
  EXPECT_TRUE(tree.extra->rightToLeft);
  // The match below is exact in letter case, double blanks and line ends. Level attributes without
  // a value, such as the collapsed transparent colour, are left out.
  const std::string written = Write(*compiled.instance);
  EXPECT_NE(written.find("tree(type=1 showconnectlines=yes showleafnodeconnectLines=no  indent=20 showtreenodeicon=no "
                         "defaultexpandtolevel=1 stateiconalignmode=2  selectnodebymouse=no rtollayout=yes \r\n"
                         "level=(expandedtreenodeiconname=\"open.png\" collapsedtreenodeIconname=\"shut.png\" "
                         "expandedtreenodeicontranscolor=\"255\" ) \r\n) "),
            std::string::npos)
      << written;
}

TEST(TreeClause, DescribeAndModifyTheSettings) {
  auto compiled = Compile(std::string(kHead) + "tree(indent=20 showconnectlines=yes)\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance* instance = compiled.instance.get();
  const auto describe = [&](std::string_view request) {
    return testing::A(rpDescribeInstance(instance, testing::U(request)).value_or(u"<none>"));
  };
  // Without extra settings: no selection by mouse, right-to-left 0.
  EXPECT_EQ(describe("recordpane.tree.indent recordpane.tree.showconnectlines recordpane.tree.selectnodebymouse "
                     "recordpane.tree.rtollayout recordpane.tree.defaultexpandtolevel"),
            "20\nyes\nno\n0\n1");
  // A true result means that the request was refused, so EXPECT_FALSE stands for success. The yes
  // given for rtollayout is answered as 1.
  EXPECT_FALSE(rpModifyInstance(
      instance, u"recordpane.tree.indent=35 recordpane.tree.defaultexpandtolevel=3 recordpane.tree.rtollayout=yes"));
  EXPECT_EQ(describe("recordpane.tree.indent recordpane.tree.defaultexpandtolevel recordpane.tree.rtollayout"),
            "35\n3\n1");
  EXPECT_TRUE(rpModifyInstance(instance, u"recordpane.tree.level=1"));
  EXPECT_TRUE(rpModifyInstance(instance, u"recordpane.tree.nosuch=1"));
}

TEST(TreeClause, DescribeAndModifyTheLevels) {
  auto compiled = Compile(std::string(kHead) +
                          "group(level=1 header.height=18 trailer.height=0 by=(\"a\"))\n"
                          "tree(type=1 level=(treenodeiconname=\"open.png\"))\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance* instance = compiled.instance.get();
  const auto describe = [&](std::string_view request) {
    return testing::A(rpDescribeInstance(instance, testing::U(request)).value_or(u"<none>"));
  };
  // Level N beyond the records answers from the last one; a missing icon is an empty text; "leaf" is level 2
  // (one beyond the group), and an attribute the levels do not know is the header's of the group.
  EXPECT_EQ(describe("recordpane.tree.level.1.expandedtreenodeiconname recordpane.tree.level.3.treenodeiconname "
                     "recordpane.tree.leaf.collapsedtreenodeiconname recordpane.tree.level.1.height"),
            "open.png\nopen.png\n\n18");
  // Level numbers start at 1 and must be numeric; a refused request answers with an exclamation
  // mark.
  EXPECT_EQ(describe("recordpane.tree.level.0.treenodeiconname"), "!");
  EXPECT_EQ(describe("recordpane.tree.level.x.treenodeiconname"), "!");
  EXPECT_EQ(describe("recordpane.tree.level.2.height"), "!");  // no second group

  // Modifying level 2 of a tree with one level record appends the record; level numbers stop at the leaf.
  EXPECT_FALSE(rpModifyInstance(instance, u"recordpane.tree.level.2.collapsedtreenodeiconname='shut.png'"));
  ASSERT_EQ(instance->tree->levels.size(), 2u);
  EXPECT_EQ(instance->tree->levels[1].collapsedIcon->source, u"shut.png");
  // With one group the leaf is level 2, so 999999 lands on the record at index 1 and the list does
  // not grow.
  EXPECT_FALSE(rpModifyInstance(instance, u"recordpane.tree.level.999999.treenodeiconname='far.png'"));
  EXPECT_EQ(instance->tree->levels.size(), 2u);
  EXPECT_EQ(describe("recordpane.tree.leaf.treenodeiconname recordpane.tree.level.1.height"), "far.png\n18");
  EXPECT_FALSE(rpModifyInstance(instance, u"recordpane.tree.level.1.height=24"));
  EXPECT_EQ(describe("recordpane.tree.level.1.height"), "24");
  EXPECT_TRUE(rpModifyInstance(instance, u"recordpane.tree.level.0.treenodeiconname='x.png'"));
}

TEST(TreeClause, DescribeWithoutTreeSettingsSucceedsWithNoAnswer) {
  auto compiled = Compile(std::string(kHead));
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  // The answer is empty but present: the request is accepted even though the definition has no
  // tree clause.
  EXPECT_EQ(testing::A(rpDescribeInstance(compiled.instance.get(), u"recordpane.tree.indent").value_or(u"<none>")), "");
}

TEST(TreeClause, RefusesUnknownWordsAndLevelsWithoutParenthesis) {
  for (const char* clause : {"tree(colour=1)\n", "tree(level=treenodeiconname=\"x\")\n",
                             "tree(level=(nosuchname=\"x\"))\n", "tree(indent=)\n"}) {
    EXPECT_EQ(Compile(std::string(kHead) + clause).instance, nullptr) << clause;
  }
}

// Two group levels and detail leaves: rows 0-1 in group (a, x), row 2 in (a, y), row 3 in (b, z).
class TreeNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.defaultExpandToLevel = 1;  // level 0 starts expanded, level 1 collapsed
    tree_ = std::make_unique<RPTree>(&settings_, 2);
    // Row 0 adds levels 0, 1 and 2, row 1 only its leaf, row 2 levels 1 and 2, and row 3 all three
    // again. Nodes are 20 high and a row is given 60, so the node of row 2 at level 1 lies at 2 *
    // 60 + 20 = 140.
    const int breaks[4] = {0, 2, 1, 0};  // the outermost level that breaks at each row (2: none)
    for (int row = 0; row < 4; ++row) {
      for (int level = breaks[row]; level <= 2; ++level) {
        ASSERT_NE(tree_->Add(row, level, row * 60 + level * 20, 20), nullptr) << row << "/" << level;
      }
    }
  }
  // The tree is built on a pointer to these settings; declared first, they are destroyed after it.
  RPTreeSettings settings_;
  std::unique_ptr<RPTree> tree_;
};

TEST_F(TreeNodes, NodesLinkIntoATreeAndRefuseBadAdditions) {
  EXPECT_EQ(tree_->LeafLevel(), 2);
  const RPTreeNode* a = tree_->FindNode(0, 0);
  const RPTreeNode* b = tree_->FindNode(3, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Siblings link groups of one level: a spans rows 0 to 2, so b at row 3 comes next.
  EXPECT_EQ(a->nextSibling, b);
  EXPECT_EQ(tree_->FindNode(2, 1)->parent, a);
  // Row 1 opens no group, so its leaf hangs under the level 1 node that row 0 opened. For the same
  // reason a search for row 1 at level 0 finds nothing.
  EXPECT_EQ(tree_->FindNode(1, 2)->parent, tree_->FindNode(0, 1));
  EXPECT_EQ(tree_->FindNode(1, 0), nullptr);
  EXPECT_EQ(tree_->FindNode(9, 0), nullptr);
  EXPECT_EQ(tree_->Add(3, 2, 0, 0), nullptr);  // already there
  EXPECT_EQ(tree_->Add(6, 2, 0, 0), nullptr);  // beyond the next row
  EXPECT_EQ(tree_->Add(4, 3, 0, 0), nullptr);  // beyond the leaf level
  EXPECT_EQ(tree_->Add(-1, 0, 0, 0), nullptr);
}

TEST_F(TreeNodes, CollapsedNodesHideTheirRows) {
  // Level 1 started collapsed: the leaves are hidden, the level-1 nodes shown.
  EXPECT_TRUE(tree_->IsNodeVisible(0, 1));
  EXPECT_FALSE(tree_->IsNodeVisible(0, 2));
  // Row 0 carries three nodes of 20; with the leaf hidden 40 remain. Row 1 has only a leaf and
  // shrinks to 0.
  EXPECT_EQ(tree_->RowShownHeight(0, true), 40);
  EXPECT_EQ(tree_->RowShownHeight(1, true), 0);
  bool expanded = true;
  EXPECT_TRUE(tree_->GetNodeAtLevel(0, 1, expanded));
  EXPECT_FALSE(expanded);
  EXPECT_FALSE(tree_->GetNodeAtLevel(0, 2, expanded));  // leaves are not expandable

  EXPECT_TRUE(tree_->Expand(0, 1));
  EXPECT_EQ(tree_->RowShownHeight(0, true), 60);
  EXPECT_EQ(tree_->RowShownHeight(0, false), 40);
  EXPECT_EQ(tree_->RowShownHeight(1, true), 20);
  tree_->CollapseAll();
  EXPECT_FALSE(tree_->FindNode(0, 2)->collapsed);  // leaves stay expanded
  EXPECT_FALSE(tree_->IsNodeVisible(2, 1));
  tree_->ExpandAll();
  EXPECT_TRUE(tree_->IsNodeVisible(1, 2));
  // The recursive form reaches the group at row 2 as well, since that is a child of the node at
  // row 0.
  EXPECT_TRUE(tree_->CollapseRecursive(0, 0));
  EXPECT_TRUE(tree_->FindNode(2, 1)->collapsed);
  EXPECT_FALSE(tree_->Collapse(0, 2));
  EXPECT_FALSE(tree_->ExpandLevel(2));
}

TEST_F(TreeNodes, ARowsLevelShowsUpToItsOutermostCollapsedAncestor) {
  // Row 0: a (level 0) expanded, x (level 1) collapsed: its bands show down to level 1.
  const struct {
    std::int32_t row, level;
    bool shown;
  } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {3, 2, false}, {9, 0, false}, {-1, 0, false}};
  // Row 3 opens an expanded level 0 node and a collapsed level 1 node, so its level 2 is hidden.
  // Rows outside the table count as not shown.
  for (const auto& c : cases) EXPECT_EQ(tree_->IsRowLevelShown(c.row, c.level), c.shown) << c.row << "/" << c.level;
  tree_->Collapse(0, 0);
  EXPECT_FALSE(tree_->IsRowLevelShown(2, 1));  // the outermost collapsed ancestor decides
  // Row 2 has no level 0 node of its own; the answer comes from the ancestor that row 0 opened,
  // which is itself still shown.
  EXPECT_TRUE(tree_->IsRowLevelShown(2, 0));
  tree_->ExpandAll();
  EXPECT_TRUE(tree_->IsRowLevelShown(1, 2));
}

TEST_F(TreeNodes, SelectionStepsThroughShownNodes) {
  tree_->ExpandAll();
  const RPTreeNode* a = tree_->FindNode(0, 0);
  EXPECT_EQ(tree_->NextShownBelow(*a), tree_->FindNode(0, 1));
  // The leaf has no child and neither it nor its parent has a next sibling, so the step climbs to
  // a and goes on to b.
  EXPECT_EQ(tree_->NextShownBelow(*tree_->FindNode(2, 2)), tree_->FindNode(3, 0));
  EXPECT_EQ(tree_->NextShownAbove(*tree_->FindNode(0, 1)), a);
  // Upwards the step goes to the last shown descendant of the previous sibling, not to the sibling
  // itself.
  EXPECT_EQ(tree_->NextShownAbove(*tree_->FindNode(3, 0)), tree_->FindNode(2, 2));
  EXPECT_EQ(tree_->NextShownAbove(*a), nullptr);
}

TEST_F(TreeNodes, TheSelectionMovesOverShownNodesAndClearsOnlyItself) {
  EXPECT_FALSE(tree_->MoveSelection(true));  // nothing selected
  ASSERT_TRUE(tree_->Select(0, 0, true));
  ASSERT_TRUE(tree_->MoveSelection(true));
  EXPECT_EQ(tree_->Selected(), tree_->FindNode(0, 1));
  // Level 1 is collapsed: the next shown node below is the next group of level 1.
  ASSERT_TRUE(tree_->MoveSelection(true));
  EXPECT_EQ(tree_->Selected(), tree_->FindNode(2, 1));
  EXPECT_TRUE(tree_->Select(3, 0, false));  // another node: the selection stays
  EXPECT_EQ(tree_->Selected(), tree_->FindNode(2, 1));
  EXPECT_TRUE(tree_->Select(2, 1, false));
  EXPECT_EQ(tree_->Selected(), nullptr);
  EXPECT_FALSE(tree_->Select(9, 0, true));
}

TEST_F(TreeNodes, ARegroupOfTheSameRowsKeepsTheStates) {
  // Both changes go against the defaults: the group at row 2 would start collapsed and the one at
  // row 0 expanded. The checks at the end therefore depend on the copied states.
  tree_->Expand(2, 1);
  tree_->Collapse(0, 0);
  // The old nodes are set aside, which lets Add begin again at row 0. CopyStateRange needs them,
  // so they may be freed only after it.
  tree_->SaveForRegroup();
  const int breaks[4] = {0, 2, 1, 0};
  for (int row = 0; row < 4; ++row) {
    for (int level = breaks[row]; level <= 2; ++level) ASSERT_NE(tree_->Add(row, level, 0, 20), nullptr);
  }
  tree_->CopyStateRange(0, 3, 0, 3);
  tree_->FreeSavedTable();
  EXPECT_TRUE(tree_->FindNode(0, 0)->collapsed);
  EXPECT_FALSE(tree_->FindNode(2, 1)->collapsed);
  EXPECT_TRUE(tree_->FindNode(0, 1)->collapsed);
}

TEST(TreeGlyphs, TheExpandGlyphIsHitInsideItsBoxEdgesIncluded) {
  auto compiled = Compile(std::string(kHead) + "tree(indent=20 defaultexpandtolevel=5)\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPTree tree(instance.tree.get(), 1);
  ASSERT_NE(tree.Add(0, 0, 0, 20), nullptr);
  ASSERT_NE(tree.Add(0, 1, 20, 20), nullptr);
  // The glyph is centred on the node's height, 20 / 2 = 10, and the child's glyph lies one indent
  // further right, 16 + 20 = 36.
  EXPECT_EQ(rpTreeNodeGlyphPos(instance, *tree.FindNode(0, 0)), (platform::Point{16, 10}));
  EXPECT_EQ(rpTreeNodeChildGlyphPos(instance, *tree.FindNode(0, 0)), (platform::Point{36, 10}));
  struct Case {
    int x, y;
    bool hit;
  };
  // The box reaches from 12 to 21 across and from 6 to 15 down, so x 22 and y 16 just miss. The
  // point 36, 30 lies on the leaf, which gives no hit.
  for (const Case c : {Case{16, 10, true}, Case{12, 6, true}, Case{21, 15, true}, Case{22, 10, false},
                       Case{16, 16, false}, Case{36, 30, false}}) {
    std::int32_t row = -1, level = -1;
    EXPECT_EQ(tree.HitGlyph(instance, c.x, c.y, row, level), c.hit) << c.x << "," << c.y;
    if (c.hit) {
      EXPECT_EQ(row, 0);
      EXPECT_EQ(level, 0);
    }
  }
  // With the alignment mode 1 a tall row puts the glyph at its top.
  instance.tree->stateIconAlignMode = 1;
  tree.FindNode(0, 0)->height = 60;
  // Half of the height 60 would give 30; at the top the glyph sits at 8.
  EXPECT_EQ(rpTreeNodeGlyphPos(instance, *tree.FindNode(0, 0)).y, 4 + 4);
}

TEST(TreeGlyphs, OnlyTheRowsOnScreenAreSearchedForAPoint) {
  // Four groups of one row; rows 0 and 1 are on screen (placed at 0 and 40), rows 2 and 3 were never placed.
  auto compiled = Compile(std::string(kHead) + "tree(indent=20 defaultexpandtolevel=5)\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPTree tree(instance.tree.get(), 1);
  for (std::int32_t row = 0; row < 4; ++row) {
    // Rows 2 and 3 keep position 0 and height 0, so positions do not rise over the whole table and
    // a search by y must not rely on those rows.
    const std::int32_t y = row < 2 ? row * 40 : 0;
    ASSERT_NE(tree.Add(row, 0, y, row < 2 ? 20 : 0), nullptr);
    ASSERT_NE(tree.Add(row, 1, row < 2 ? y + 20 : 0, row < 2 ? 20 : 0), nullptr);
  }
  instance.table->firstRowOnScreen = 0;
  instance.table->lastRowOnScreen = 0;  // row 1 is the partly shown row below
  const std::int32_t top = rpBandYToWindow(instance, instance.detail.get(), 0, true);
  // Row 1 lies beyond lastRowOnScreen and must still be searched: its group node covers 40 to 60
  // and its leaf 60 to 80, which puts 45 in the first and 70 in the second.
  EXPECT_EQ(tree.NodeAtY(instance, top + 45), tree.FindNode(1, 0));
  EXPECT_EQ(tree.NodeAtY(instance, top + 5), tree.FindNode(0, 0));
  EXPECT_EQ(tree.NodeAtY(instance, top + 70), tree.FindNode(1, 1));
}

}  // namespace
}  // namespace rp
