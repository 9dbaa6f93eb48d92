/*
 * Checks the integer results of RotatePoint against a table, and that a TransparencyLayer changes
 * its target only when composed. The layers live in inner blocks, so they are gone before the
 * target's pixels are read.
 */
#include "platform/draw/transparency_layer.h"

#include <gtest/gtest.h>

#include "platform/draw/point_rotation.h"

namespace rp::platform {
namespace {

// Positive angles turn +x towards +y. For (93, 96) by 45 degrees the offset (-7, -4) becomes about
// (-2.12, -7.78), and 97.88, 92.22 is cut to (97, 92).
TEST(RotatePoint, TurnsWithTheFixedArithmetic) {
  const struct {
    Point point, centre;
    double degrees;
    Point expected;
  } cases[] = {
      {{100, 100}, {100, 100}, 37.0, {100, 100}},  // the centre stays
      {{90, 100}, {100, 100}, 0.0, {90, 100}},
      {{90, 110}, {100, 100}, 0.0, {90, 110}},
      {{100, 90}, {100, 100}, 0.0, {99, 90}},  // the ten-digit pi leaves the cosine a hair below zero
      {{110, 100}, {100, 100}, 90.0, {100, 110}},
      {{100, 110}, {100, 100}, 90.0, {90, 100}},
      {{110, 100}, {100, 100}, 450.0, {100, 110}},
      {{110, 100}, {100, 100}, -90.0, {100, 90}},
      {{93, 96}, {100, 100}, 45.0, {97, 92}},
      {{-7, -3}, {0, 0}, 30.0, {-4, -6}},  // truncation toward zero of negative values
  };
  for (const auto& c : cases) {
    Point p = c.point;
    RotatePoint(p, c.centre, c.degrees);
    EXPECT_EQ(p, c.expected) << c.point.x << "," << c.point.y << " by " << c.degrees;
  }
  // The offset from the centre is 4,000,000,000 on both axes, already more than 32 bits can hold
  // with a sign.
  Point far{2000000000, -2000000000};
  RotatePoint(far, {-2000000000, 2000000000}, 0.0);  // squares beyond 32 bits do not wrap
  EXPECT_GT(far.x, 1999999000);
}

TEST(TransparencyLayer, ComposesWithinItsAreaOrDropsTheDrawing) {
  auto dc = DeviceContext::CreateRaster(20, 20);
  {
    TransparencyLayer layer(*dc, {5, 5, 15, 15});
    EXPECT_EQ(layer.DrawingRect(), (Rect{5, 5, 15, 15}));
    layer.Drawing().FillSolidRect({0, 0, 20, 20}, Rgb(0, 0, 0));
    layer.Compose(50);
    layer.Compose(0);  // only the first composes
  }
  // Black at 50 percent over white gives about 127; the margin of 2 allows for rounding.
  EXPECT_NEAR(RedOf(dc->GetPixel({10, 10})), 127, 2);
  EXPECT_EQ(dc->GetPixel({2, 2}), Rgb(255, 255, 255));
  EXPECT_FALSE(dc->ClipRegion());

  // A layer destroyed without Compose must leave these pixels unchanged.
  const auto before = dc->Pixels();
  {
    TransparencyLayer dropped(*dc, {0, 0, 20, 20});
    dropped.Drawing().FillSolidRect({0, 0, 20, 20}, Rgb(255, 0, 0));
  }
  EXPECT_EQ(dc->Pixels(), before);
  // The argument is transparency in percent, so opacity runs the other way, and values outside 0
  // to 100 are clamped.
  EXPECT_EQ(TransparencyLayer::OpacityOf(0), 255);
  EXPECT_EQ(TransparencyLayer::OpacityOf(100), 0);
  EXPECT_EQ(TransparencyLayer::OpacityOf(250), 0);
  EXPECT_EQ(TransparencyLayer::OpacityOf(-3), 255);
}

}  // namespace
}  // namespace rp::platform
