#include "engine/paint/objects/drop_down_painter.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

using platform::Point;
using platform::Rect;

TEST(DropDown, ChildBitsReadAsTheListsOwn) {
  EXPECT_EQ(rpDropDownPainterFlags(0x10 | 0x80000000 | 0x200000 | 0x1200),
            0x10u | drop_flags::kAllowEdit | drop_flags::kUseAsBorder);
  EXPECT_EQ(rpDropDownPainterFlags(0x10 | 0x10000000), 0x10u | drop_flags::kShowList);
  EXPECT_EQ(rpDropDownPainterFlags(0x2 | 0x40000000), 0x2u | drop_flags::kAllowEdit);
}

TEST(DropDown, ButtonMetricsByCellHeight) {
  const struct {
    int height;
    int margin;
  } cases[] = {{3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 2}, {40, 2}};
  for (const auto& c : cases) {
    const RPDropDownMetrics m = rpDropDownButtonMetrics({0, 0, 100, c.height}, 1.0, 1.0);
    EXPECT_EQ(m.width, 16);
    EXPECT_EQ(m.height, c.height - 2);
    EXPECT_EQ(m.marginY, c.margin) << c.height;
  }
  EXPECT_EQ(rpDropDownButtonMetrics({0, 0, 100, 20}, 2.0, 2.0).width, 32);
  EXPECT_EQ(rpDropDownButtonMetrics({0, 0, 100, 0}, 0.01, 1.0).width, 1);
}

TEST(DropDown, TextRectAndHits) {
  const Rect cell{0, 0, 100, 20};
  const RPDropDownMetrics m = rpDropDownButtonMetrics(cell, 1.0, 1.0);
  EXPECT_EQ(rpDropDownTextRect(cell, 0x2, false, 0, m), (Rect{0, 0, 84, 20}));
  EXPECT_EQ(rpDropDownTextRect(cell, 0x2, true, 0, m), (Rect{16, 0, 100, 20}));
  EXPECT_EQ(rpDropDownTextRect(cell, 0x2 | drop_flags::kAllowEdit, false, 30, m), (Rect{0, 0, 82, 30}));
  EXPECT_EQ(rpDropDownTextRect(cell, 0x2 | drop_flags::kShowList, false, 0, m), cell);
  // With editing allowed only the button opens the list; without it the whole cell does.
  EXPECT_TRUE(rpDropDownHit(cell, {10, 5}, 0x2, false, 16));
  EXPECT_FALSE(rpDropDownHit(cell, {10, 5}, 0x2 | drop_flags::kAllowEdit, false, 16));
  EXPECT_TRUE(rpDropDownHit(cell, {90, 5}, 0x2 | drop_flags::kAllowEdit, false, 16));
  EXPECT_TRUE(rpDropDownHit(cell, {10, 5}, 0x2 | drop_flags::kAllowEdit, true, 16));
  EXPECT_FALSE(rpDropDownHit(cell, {150, 5}, 0x2, false, 16));
}

TEST(DropDown, ListPlacementStaysOnTheWorkArea) {
  const platform::Size area{1000, 700};
  // Below the cell.
  EXPECT_EQ(rpPlaceDropDownList({100, 100, 200, 122}, 150, 0, 0, false, false, area), (Rect{100, 121, 200, 272}));
  // Above it when the bottom would leave the work area, at 0 at the top of the screen.
  EXPECT_EQ(rpPlaceDropDownList({100, 600, 200, 622}, 150, 0, 0, false, false, area), (Rect{100, 450, 200, 601}));
  EXPECT_EQ(rpPlaceDropDownList({100, 50, 200, 72}, 680, 0, 0, false, false, area), (Rect{100, 0, 200, 681}));
  // One and a half times the cell's width, moved left to fit at the right edge.
  EXPECT_EQ(rpPlaceDropDownList({900, 100, 1000, 122}, 150, 0, 150, false, false, area), (Rect{850, 121, 1000, 272}));
  // Wider than the screen: the screen's width from 0.
  EXPECT_EQ(rpPlaceDropDownList({0, 100, 800, 122}, 150, 0, 200, false, false, area), (Rect{0, 121, 1000, 272}));
  // Right to left: aligned to the cell's right edge.
  EXPECT_EQ(rpPlaceDropDownList({500, 100, 600, 122}, 150, 0, 200, false, true, area), (Rect{400, 121, 600, 272}));
  // A cell lower than the edit's minimum height is raised first.
  EXPECT_EQ(rpPlaceDropDownList({100, 100, 200, 110}, 150, 22, 0, true, false, area).top, 121);
  const Point shown = rpShowDropDownPosition({0, 0, 120, 200}, {50, 50, 600, 600}, {100, 600, 200, 620}, false, area);
  EXPECT_EQ(shown, (Point{98, 399}));  // above the editor
}

TEST(DropDown, ClassicButtonDrawsAnArrowOfShorteningLines) {
  auto dc = platform::DeviceContext::CreateRaster(120, 22);
  dc->FillSolidRect({0, 0, 120, 22}, 0xFFFFFF);
  RPCellPaint paint{.dc = *dc};
  const Rect cell{0, 0, 120, 22};
  const RPDropDownMetrics m = rpDropDownButtonMetrics(cell, 1.0, 1.0);
  const int edge = rpPaintDropDownButton(paint, 0x2, false, cell, m, 0xFFFFFF);
  EXPECT_EQ(edge, 120 - 16 - 1);
  // The arrow's middle column is black a few rows down the inner box; its first line is wider than its last.
  int firstWidth = 0;
  int lastWidth = 0;
  int rows = 0;
  for (int y = 0; y < 22; ++y) {
    int width = 0;
    for (int x = edge; x < 120; ++x) {
      width += dc->GetPixel({x, y}) == 0 ? 1 : 0;
    }
    if (width > 0) {
      lastWidth = width;
      firstWidth = firstWidth == 0 ? width : firstWidth;
      ++rows;
    }
  }
  EXPECT_GE(rows, 3);
  EXPECT_GT(firstWidth, lastWidth);
  EXPECT_EQ(lastWidth, 1);
}

}  // namespace
}  // namespace rp
