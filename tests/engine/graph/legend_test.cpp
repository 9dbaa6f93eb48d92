// The legend model: its defaults and the geometry of its entries.

#include <gtest/gtest.h>

#include "engine/graph/legend.h"

namespace rp {
namespace {

TEST(GraphLegend, StartsAtTheBottomWithACopyOfTheDefaultText) {
  BGRText defaults;
  defaults.font.faceName = u"Arial";
  BGRLegend legend(defaults);
  EXPECT_EQ(legend.position, bgr_legend_position::kBottom);
  EXPECT_EQ(legend.legendText.font.faceName, u"Arial");
  legend.SetFontHeight(-11);
  EXPECT_EQ(legend.legendText.font.height, -11);
  legend.legendText.autosize = 0;
  legend.SetFontHeight(-30);
  EXPECT_EQ(legend.legendText.font.height, -11);
  EXPECT_EQ(defaults.font.height, bgrGetDefaultFont().height);  // the copy is the legend's own
}

TEST(GraphLegend, EntryGeometryOfAListOnTheLeftAndAlongTheBottom) {
  BGRLegend legend{BGRText()};
  legend.position = bgr_legend_position::kLeft;
  BGRLegendGeometry g = legend.Geometry(10, 20, 100, 200, 4, 400, 300, 32, false);
  EXPECT_EQ(g.padding, 16);
  EXPECT_EQ(g.rowStep, 44);
  EXPECT_EQ(g.keyWidth, 16);
  EXPECT_EQ(g.keyHeight, 12);
  EXPECT_EQ(g.firstRowBottom, 20 + 44);
  EXPECT_EQ(g.keyX, 10 + 10);
  EXPECT_EQ(g.textX, 10 + 20 + 16);
  EXPECT_EQ(g.columnStep, 0);

  legend.position = bgr_legend_position::kBottom;
  g = legend.Geometry(0, 250, 400, 50, 5, 400, 300, 32, true);  // line keys are 7/8 as big
  EXPECT_EQ(g.columnStep, (400 - 30) / 5);
  EXPECT_EQ(g.keyWidth, 14);
  EXPECT_EQ(g.keyHeight, 10);
  EXPECT_EQ(g.rowStep, 0);
  EXPECT_EQ(g.firstRowBottom, 250 + 50 - 3 * 4);
  EXPECT_EQ(g.textWidth, 74 - (14 + 10));

  g = legend.Geometry(0, 250, 100, 50, 10, 400, 300, 32, false);  // narrow columns: narrow keys
  EXPECT_EQ(g.columnStep, 7);
  EXPECT_EQ(g.keyWidth, 1);
}

}  // namespace
}  // namespace rp
