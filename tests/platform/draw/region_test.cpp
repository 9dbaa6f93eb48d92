/*
 * Checks the set operations and mirroring of Region on small rectangles by comparing rectangle
 * lists, bounds or single points.
 */
#include "platform/draw/region.h"

#include <gtest/gtest.h>

namespace rp::platform {
namespace {

TEST(Region, SetOperationsKeepBandedRectangles) {
  Region a(Rect{0, 0, 10, 10});
  Region b(Rect{5, 5, 15, 15});
  EXPECT_EQ(a.Intersect(b).Rects(), (std::vector<Rect>{{5, 5, 10, 10}}));
  EXPECT_EQ(a.Union(b).Bounds(), (Rect{0, 0, 15, 15}));
  EXPECT_FALSE(a.Subtract(b).Contains({7, 7}));
  EXPECT_TRUE(a.Subtract(b).Contains({2, 7}));
  EXPECT_TRUE(a.Xor(b).Contains({12, 12}));
  EXPECT_FALSE(a.Xor(b).Contains({6, 6}));
  EXPECT_TRUE(a.Subtract(a).IsEmpty());
  // Mirroring in width 10 sends the edges 0 and 4 to 10 and 6.
  EXPECT_EQ(Region(Rect{0, 0, 4, 2}).Mirror(10).Rects(), (std::vector<Rect>{{6, 0, 10, 2}}));
}

}  // namespace
}  // namespace rp::platform
