/*
 * Paints a small tree into a raster and reads pixels back to check the plus and minus signs and
 * the connecting lines. The fixture compiles a definition, adds the nodes by hand and fetches the
 * paint service. Each test changes settings first, then calls Paint, which returns the raster and
 * leaves the painter's return value in result.
 */
#include "engine/paint/objects/tree_decorations.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/paint/paint_service.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

constexpr platform::Colour kLine = 0x7A7A7A;

class TreeDecorations : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled = testing::Compile(
        "release 11.5;\nrecordpane(units=1 processing=8)\ndetail(height=20)\n"
        "table(column=(type=char(10) name=a dbname=\"t.a\"))\ntree(indent=20 showconnectlines=yes "
        "defaultexpandtolevel=5)\n");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // instance.
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    instance->tree->showLeafNodeConnectLines = true;
    instance->treeNodes = std::make_unique<RPTree>(instance->tree.get(), 1);
    // Two groups: rows 0 and 1 under the first, row 2 under the second.
    RPTree& tree = *instance->treeNodes;
    // Level 0 nodes are the groups and level 1 nodes their rows. The third argument grows by 20,
    // the fourth, so the nodes stack without gaps.
    ASSERT_NE(tree.Add(0, 0, 0, 20), nullptr);
    ASSERT_NE(tree.Add(0, 1, 20, 20), nullptr);
    ASSERT_NE(tree.Add(1, 1, 40, 20), nullptr);
    ASSERT_NE(tree.Add(2, 0, 60, 20), nullptr);
    ASSERT_NE(tree.Add(2, 1, 80, 20), nullptr);
    tree.FindNode(2, 0)->collapsed = true;
    instance->presentation->EnsureHelperObjects();
    service = instance->presentation->PaintService();
    service->SetClientSize(200, 120);
  }
  std::unique_ptr<platform::DeviceContext> Paint(std::int32_t first, std::int32_t last) {
    auto dc = platform::DeviceContext::CreateRaster(200, 120);
    RPPaintContext context;
    context.dc = dc.get();
    service->SetPaintContext(&context);
    result = rpPaintTreeDecorations(*service, first, last);
    // The context lives on this stack frame, so the service has to let go of it before the return.
    service->SetPaintContext(nullptr);
    return dc;
  }

  // Owns the instance; the raw pointers below only borrow and are filled in by SetUp.
  testing::Compiled compiled;
  RPInstance* instance = nullptr;
  RPPaintService* service = nullptr;
  int result = 0;
};

TEST_F(TreeDecorations, SignsAndConnectingLines) {
  const platform::Point first = rpTreeNodeGlyphPos(*instance, *instance->treeNodes->FindNode(0, 0));
  const platform::Point second = rpTreeNodeGlyphPos(*instance, *instance->treeNodes->FindNode(2, 0));
  const auto dc = Paint(0, 2);
  EXPECT_EQ(result, 1);
  // An expanded group shows a minus, a collapsed one a plus.
  EXPECT_EQ(dc->GetPixel(first), 0u);
  // Two pixels above the centre only the plus has its upright, so this pixel tells the two signs
  // apart.
  EXPECT_EQ(dc->GetPixel({first.x, first.y - 2}), 0xFFFFFFu);
  EXPECT_EQ(dc->GetPixel(second), 0u);
  EXPECT_EQ(dc->GetPixel({second.x, second.y - 2}), 0u);
  // The first group's line runs down from its sign past its first child to its second.
  const platform::Point leaf = rpTreeNodeGlyphPos(*instance, *instance->treeNodes->FindNode(1, 1));
  int dots = 0;
  // Starting five pixels down keeps clear of the sign.
  for (int y = first.y + 5; y <= leaf.y; ++y) {
    dots += dc->GetPixel({first.x, y}) == kLine ? 1 : 0;
  }
  EXPECT_GT(dots, 5);
}

TEST_F(TreeDecorations, WithoutConnectLinesOnlySignsAreDrawn) {
  // showLeafNodeConnectLines stays true from SetUp, so this switch alone has to remove the lines.
  instance->tree->showConnectLines = false;
  const platform::Point first = rpTreeNodeGlyphPos(*instance, *instance->treeNodes->FindNode(0, 0));
  const auto dc = Paint(0, 2);
  EXPECT_EQ(dc->GetPixel(first), 0u);
  const auto pixels = dc->Pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kLine), 0);
}

TEST_F(TreeDecorations, NothingWithoutTreeSettings) {
  // The nodes stay in treeNodes, so the 0 comes from the missing settings; the same call gives 1
  // above.
  instance->tree.reset();
  Paint(0, 2);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace rp
