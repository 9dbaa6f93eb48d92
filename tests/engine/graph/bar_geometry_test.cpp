// Bar, group, gap and depth-row sizes.

#include "engine/graph/bar_geometry.h"

#include <gtest/gtest.h>

#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"

namespace rp {
namespace {

// A graph of `type` with `categories` categories and `series` series, the first `overlays` of them overlays.
void Fill(BGRGraph& graph, BGRGraphType type, int categories, int series, int overlays = 0) {
  graph.SetType(type);
  // Four months and four names bound what can be asked for: a count above 4 in either would read
  // past the arrays.
  const char16_t* months[] = {u"Jan", u"Feb", u"Mär", u"Apr"};
  for (int c = 0; c < categories; ++c) graph.Categories().InsertText(months[c], 0, true);
  const char16_t* names[] = {u"North", u"South", u"East", u"West"};
  for (int s = 0; s < series; ++s) bgrCreateSeries(graph, names[s], 0);
  // Series are numbered from 1, not from 0 like the arrays above.
  for (int s = 1; s <= overlays; ++s) graph.Series(s)->overlay = true;
}

TEST(GraphBarGeometry, WidthsOfBarsGroupsAndGaps) {
  using enum BGRGraphType;
  // One row of the width table: overlap and gap are ratios of a bar's width, length is the room
  // along the axis, and bar, group and gapWidth are the expected sizes.
  struct Case {
    const char* what;
    BGRGraphType type;
    int categories, series, overlays;
    double overlap, gap, length;
    double bar, group, gapWidth;
  };
  // The bar keeps its fraction while the group is a whole number, and the gaps share what the
  // groups leave. With half overlap, two bars take 1.5 widths, so the bar is 100 / (3 * 1.5 + 4),
  // and three groups of 17 leave 49 for four gaps. Stacked bars share one slot: 100 / (3 + 4). The
  // row of 3D objects ignores its overlap of 0.5.
  const Case cases[] = {
      // 100 / (2 * 3 + 4): the groups of two bars fill 60, the four gaps share 40.
      {"flat", Column, 3, 2, 0, 0.0, 1.0, 100, 10, 20, 10},
      {"overlay series take no slot", Column, 3, 3, 1, 0.0, 1.0, 100, 10, 20, 10},
      {"half overlap", Column, 3, 2, 0, 0.5, 1.0, 100, 100.0 / 8.5, 11 + 6, (100 - 3 * 17) / 4.0},
      {"stacked: one bar a slot", StackedColumn, 3, 2, 0, 0.0, 1.0, 100, 100.0 / 7, 14, (100 - 42) / 4.0},
      {"three-dimensional", Column3D, 3, 2, 0, 0.0, 1.0, 100, 100.0 / 7, 14, (100 - 42) / 4.0},
      {"3D objects: bars side by side", Column3DObjects, 3, 2, 0, 0.5, 1.0, 100, 10, 20, 10},
      {"no gap: groups fill the length", Column, 1, 1, 0, 0.0, 0.0, 100, 100, 100, 0},
      {"a rest of 0.1 is no gap", Column, 1, 1, 0, 0.0, 0.0, 100.1, 100.1, 100, 0},
      {"a larger rest is shared", Column, 1, 1, 0, 0.0, 0.0, 100.5, 100.5, 100, 0.25},
  };
  for (const Case& c : cases) {
    BGRGraph graph(nullptr, 0, 400, 300);
    Fill(graph, c.type, c.categories, c.series, c.overlays);
    graph.overlapRatio = c.overlap;
    graph.gapRatio = c.gap;
    EXPECT_DOUBLE_EQ(bgrGetBarWidth(graph, c.length), c.bar) << c.what;
    EXPECT_DOUBLE_EQ(bgrGetCategoryGroupWidth(graph, c.length), c.group) << c.what;
    EXPECT_NEAR(bgrGetCategoryGapWidth(graph, c.length), c.gapWidth, 1e-9) << c.what;
    // The pitch is the distance from one group to the next, so group and gap must add up to it in
    // each row.
    EXPECT_NEAR(bgrGetCategoryPitch(graph, c.length), c.group + c.gapWidth, 1e-9) << c.what;
  }
}

TEST(GraphBarGeometry, EmptyGraphsAndDepthRows) {
  BGRGraph empty(nullptr, 0, 400, 300);
  // With no data there is no width to compute, and the sizes answer -1. The count of bar series
  // still answers 1.
  EXPECT_EQ(bgrGetBarWidth(empty, 100), -1.0);
  EXPECT_EQ(bgrGetSeriesDepthUnit(empty, 100), -1.0);
  EXPECT_EQ(bgrCountBarSeries(empty), 1);

  BGRGraph graph(nullptr, 0, 400, 300);
  Fill(graph, BGRGraphType::Column3D, 3, 3);
  graph.gapRatio = 1.0;
  // 100 / (4 + 3) thick, (1 + 1) * u + 0.5 apart; the last row at trunc(100 - 1 - (u + 0.5) - u).
  const BGRDepthRows rows = bgrDepthRows(graph, 100.7, false);
  // The length of 100.7 is cut to 100 before it is divided.
  EXPECT_DOUBLE_EQ(rows.unit, 100.0 / 7);
  EXPECT_EQ(rows.spacing, 29);
  EXPECT_EQ(rows.lastZ, 70);
  EXPECT_EQ(rows.Z(3), 70);
  // Rows are counted back from the last one: series 3 of 3 sits at 70 and series 1 two spacings
  // before it, at 12.
  EXPECT_EQ(rows.Z(1), 70 - 2 * 29);  // series 1 is the front row
  const BGRDepthRows pie = bgrDepthRows(graph, 100, true);
  EXPECT_EQ(pie.lastZ, 85 - 14 - 1);
  EXPECT_EQ(bgrScaleByGap(graph, 10.2), 20);
}

TEST(GraphBarGeometry, DepthOffsetOfThreeDimensionalObjects) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Fill(graph, BGRGraphType::Bar3DObjects, 3, 2);
  graph.layout.SetArea(9, 0, 0, 50, 100);  // bars run across: the plot's height counts
  double offset = -1;
  bgrGet3DObjectDepthOffset(graph, offset);
  // With three groups of two bars the bar is 100 / 10 = 10, and half its square is 50. The root,
  // 7.07, is cut to 7, and integer division by 2 gives 3, not 3.5.
  EXPECT_EQ(offset, 3.0);  // bar 10: (int)sqrt(50) / 2 in integers
  graph.SetType(BGRGraphType::Column);
  bgrGet3DObjectDepthOffset(graph, offset);
  // A flat type has no depth, and the 3 from the call before must be overwritten with 0.
  EXPECT_EQ(offset, 0.0);
  graph.SetType(BGRGraphType::Column3DObjects);
  bgrGet3DObjectDepthOffset(graph, offset);
  EXPECT_EQ(offset, 1.0);  // across 50: bar 5, (int)sqrt(12.5) / 2
}

}  // namespace
}  // namespace rp
