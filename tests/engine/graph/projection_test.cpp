// The three-dimensional view: projection, scale and the layout's turn toward the viewer.

#include "engine/graph/projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graph/graph.h"
#include "engine/graph/layout.h"
#include "engine/graph/series.h"

namespace rp {
namespace {

BGRView FrontView(std::int16_t perspective) {
  BGRView view;
  view.bodyWidth = 400;
  view.bodyHeight = 300;
  view.depthPixels = 100;
  view.centreX = 200;
  view.centreY = 150;
  view.perspective = perspective;
  return view;
}

TEST(GraphProjection, FacingTheViewerPointsShrinkTowardTheCentreWithDepth) {
  BGRViewProjection projection;
  projection.SetUp(FrontView(2));
  EXPECT_DOUBLE_EQ(projection.GetScale(), 0.8);  // nothing turned leaves the body
  // (cx + s k (x - cx), cy + s k (y - cy)), k = 1 / max(1, 2 (s (z - Dh) + Dh) / D2 * P + 1), P = 0.08.
  struct Case {
    BGRPoint3 world;
    double x, y;
  };
  const Case cases[] = {
      {{200, 150, 0}, 200, 150},
      {{300, 100, 0}, 279, 110},    // k = 1 / 1.008
      {{300, 100, 100}, 275, 113},  // deeper: k = 1 / 1.072
      {{0, 300, -500}, 40, 270},    // in front of the scene: k = 1
  };
  for (const Case& c : cases) {
    const BGRPoint3 p = projection.Project(c.world);
    EXPECT_EQ(p.x, c.x) << c.world.x << " " << c.world.y << " " << c.world.z;
    EXPECT_EQ(p.y, c.y) << c.world.x << " " << c.world.y << " " << c.world.z;
  }

  // A perspective of 0 is taken as 1.0, as 25 would be: a point whose turned depth is Dh is drawn at half its
  // distance from the centre.
  BGRViewProjection none, full;
  none.SetUp(FrontView(0));
  full.SetUp(FrontView(25));
  const BGRPoint3 half = none.Project({300, 150, 50 + 50 / 0.8});
  EXPECT_EQ(half.x, 240);
  EXPECT_EQ(half.y, 150);
  for (const BGRPoint3& world : {BGRPoint3{10, 20, 30}, BGRPoint3{390, 290, 90}}) {
    EXPECT_EQ(none.Project(world).x, full.Project(world).x);
    EXPECT_EQ(none.Project(world).y, full.Project(world).y);
  }

  // A scene without depth is drawn without perspective, rather than collapsing deeper points onto the centre.
  BGRView flat = FrontView(2);
  flat.depthPixels = 0;
  BGRViewProjection shallow;
  shallow.SetUp(flat);
  EXPECT_EQ(shallow.Project({300, 100, 10}).x, 280);
  EXPECT_EQ(shallow.Project({300, 100, 10}).y, 110);

  // Rounding adds a half and truncates toward zero.
  BGRView origin = FrontView(0);
  origin.centreX = origin.centreY = 0;
  BGRViewProjection atOrigin;
  atOrigin.SetUp(origin);
  EXPECT_EQ(atOrigin.Project({-5, 0, -12.5}).x, -3);  // -4 + 0.5
}

TEST(GraphProjection, ScaleKeepsTheTurnedDepthInsideTheBodyExceptForPies) {
  BGRView view = FrontView(2);
  view.depthPixels = 400;
  view.elevation = 20;
  BGRViewProjection projection;
  projection.SetUp(view);
  // The depth turned up by 20 degrees: |sin(-20°) 800 - cos(-20°) 300| = 555.5 > 300.
  const double e = -20 * BGRViewProjection::kRadiansPerDegree;
  const double turned = std::fabs(std::sin(e) * 800 - std::cos(e) * 300);
  EXPECT_NEAR(projection.GetScale(), 300 / turned * 1.3, 1e-12);
  EXPECT_LT(projection.GetScale(), 0.8);
  view.notPie = false;
  view.elevation = -60;
  projection.SetUp(view);
  EXPECT_DOUBLE_EQ(projection.GetScale(), 0.8);
}

TEST(GraphProjection, ThreeDimensionalLayoutTurnsForViewsFromBelowAndFromTheRight) {
  BGRGraph graph(nullptr, 0, 400, 300);
  graph.horizontalMargin = 32;
  graph.verticalMargin = 24;
  bgrCreateSeries(graph, u"Nörth", 0);
  graph.SetType(BGRGraphType::Column3D);
  BGRLayout& l = graph.layout;
  // The bands of a 3D column graph laid out on the default texts of the layout's own tests.
  l.SetArea(2, 10, 40, 380, 244);
  l.SetArea(3, 71, 270, 275, 14);
  l.SetArea(4, 10, 40, 16, 209);
  l.SetArea(5, 355, 40, 25, 209);
  l.SetArea(6, 71, 249, 275, 21);
  l.SetArea(7, 32, 40, 39, 209);
  l.SetArea(8, 346, 40, 29, 209);
  l.SetArea(9, 71, 40, 275, 209);
  graph.plotCentreX = 71 + 137;
  graph.plotCentreY = 40 + 104;
  const BGRLayout before = l;

  // The default view (elevation 20, rotation -20) sees the back above and right of the front: nothing moves.
  EXPECT_TRUE(bgrBackShiftsUp(graph));
  EXPECT_TRUE(bgrBackShiftsRight(graph));
  bgrAdjust3DLayout(graph, 6);
  EXPECT_EQ(l.x, before.x);
  EXPECT_EQ(l.y, before.y);

  graph.elevation = -20;
  graph.rotation = 20;
  EXPECT_FALSE(bgrBackShiftsUp(graph));
  EXPECT_FALSE(bgrBackShiftsRight(graph));
  bgrAdjust3DLayout(graph, 6);
  // From below: title band, label band, then the plot, which every vertical band follows.
  EXPECT_EQ(l.y[3], 40);
  EXPECT_EQ(l.y[6], 54);
  EXPECT_EQ(l.y[9], 75);
  for (int area : {4, 5, 7, 8}) EXPECT_EQ(l.y[area], 75) << area;
  // From the right: series title at the left edge, its labels after it (25 + 9 > 29), then the plot and the
  // vertical labels and title.
  EXPECT_EQ(l.x[5], 10);
  EXPECT_EQ(l.x[8], 10 + 25 + 9 - 29);
  for (int area : {3, 6, 9}) EXPECT_EQ(l.x[area], 15 + 29) << area;
  EXPECT_EQ(l.x[7], 44 + 275);
  EXPECT_EQ(l.x[4], 319 + 39);
  EXPECT_EQ(graph.plotCentreX, 44 + 137);
  EXPECT_EQ(graph.plotCentreY, 75 + 104);

  // Flat graphs and pies are left as they are.
  graph.SetType(BGRGraphType::Column);
  graph.elevation = -20;
  graph.rotation = 20;
  EXPECT_FALSE(bgrBackShiftsUp(graph));
  const BGRLayout flat = l;
  bgrAdjust3DLayout(graph, 6);
  EXPECT_EQ(l.x, flat.x);
  EXPECT_EQ(l.y, flat.y);
}

TEST(GraphProjection, APaintProjectsThroughTheViewOnlyWhenTheGraphIsThreeDimensional) {
  BGRGraph graph(nullptr, 0, 400, 300);
  graph.SetType(BGRGraphType::Column3D);
  graph.layout.SetArea(2, 0, 0, 400, 300);
  graph.layout.SetArea(9, 50, 50, 300, 200);
  graph.plotCentreX = 200;
  graph.plotCentreY = 150;
  BGRPainterContext context(&graph);
  ASSERT_EQ(bgrSetUpProjection(context), 0);
  ASSERT_NE(context.projection, nullptr);
  BGRViewProjection expected;
  expected.SetUp(bgrViewOf(graph));
  EXPECT_EQ(bgrViewOf(graph).depthPixels, 300);
  const BGRPoint3 world{300, 100, 150};
  EXPECT_EQ(context.projection->Project(world).x, expected.Project(world).x);
  EXPECT_NE(context.projection->Project(world).x, 300);

  graph.SetType(BGRGraphType::Column);
  ASSERT_EQ(bgrSetUpProjection(context), 0);
  EXPECT_EQ(context.projection, nullptr);
  BGRPainterContext orphan;
  EXPECT_EQ(bgrSetUpProjection(orphan), -1);
}

}  // namespace
}  // namespace rp
