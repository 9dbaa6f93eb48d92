#include <gtest/gtest.h>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace rp::platform {
namespace {

// The region holds exactly the pixels that the drawing left non-white.
void ExpectSamePixels(const Region& region, const DeviceContext& dc, const char* name) {
  const Size size = dc.DeviceSize();
  int mismatches = 0;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const bool drawn = dc.GetPixel({x, y}) != Rgb(255, 255, 255);
      if (drawn != region.Contains({x, y})) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0) << name;
}

TEST(RegionShapes, MatchTheShapesThatContextsDraw) {
  const Rect boxes[] = {{2, 3, 30, 20}, {0, 0, 7, 7}, {5, 5, 6, 9}, {1, 1, 40, 2}, {3, 30, 37, 39}};
  for (const Rect& box : boxes) {
    auto ellipse = DeviceContext::CreateRaster(40, 40);
    ellipse->SelectBrush(Brush{BrushStyle::Solid, Rgb(255, 0, 0)});
    ellipse->Ellipse(box);
    ExpectSamePixels(Region::Ellipse(box), *ellipse, "ellipse");
    auto rounded = DeviceContext::CreateRaster(40, 40);
    rounded->SelectBrush(Brush{BrushStyle::Solid, Rgb(255, 0, 0)});
    rounded->RoundRect(box, 9, 6);
    ExpectSamePixels(Region::RoundRect(box, 9, 6), *rounded, "round rectangle");
  }
  // A polygon region holds the pixels whose centres lie inside, as the fill of a polygon drawn with no pen.
  const std::vector<Point> star = {{20, 2}, {30, 36}, {2, 14}, {38, 14}, {10, 36}};
  for (bool winding : {false, true}) {
    auto dc = DeviceContext::CreateRaster(40, 40);
    dc->SelectPen(Pen{PenStyle::Null});
    dc->SelectBrush(Brush{BrushStyle::Solid, 0});
    dc->Polygon(star, winding);
    ExpectSamePixels(Region::Polygon(star, winding), *dc, winding ? "winding star" : "alternate star");
  }
  EXPECT_FALSE(Region::Polygon(star, false).Contains({20, 20}));  // the centre is covered twice
  EXPECT_TRUE(Region::Polygon(star, true).Contains({20, 20}));
}

TEST(RegionShapes, DegenerateInputGivesEmptyRegions) {
  EXPECT_TRUE(Region::Ellipse({5, 5, 5, 20}).IsEmpty());
  EXPECT_TRUE(Region::Polygon({{0, 0}, {10, 10}}, false).IsEmpty());
  EXPECT_TRUE(Region::Polygon({{0, 0}, {10, 0}, {20, 0}}, true).IsEmpty());
  // Reversed corners are the same rectangle.
  EXPECT_EQ(Region::Ellipse({10, 10, 0, 0}), Region::Ellipse({0, 0, 10, 10}));
  // Corners larger than the rectangle are cut to it: the shape becomes an ellipse.
  EXPECT_EQ(Region::RoundRect({0, 0, 12, 8}, 100, 100), Region::Ellipse({0, 0, 12, 8}));
}

}  // namespace
}  // namespace rp::platform
