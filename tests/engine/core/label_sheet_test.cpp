/*
 * Checks the arithmetic that places labels on a sheet, without compiling a definition or building
 * an instance. A label index becomes a row and column, the cell becomes bounds, and boxes and
 * lines given relative to a label are moved into the cell and cut to it. The last test covers the
 * text of the visibility expression that a copy gets.
 */
#include "engine/core/label_sheet.h"

#include <gtest/gtest.h>

#include <limits>

namespace rp {
namespace {

// With these sizes cells repeat every 100 + 20 = 120 across and every 50 + 10 = 60 down, which is
// where the expected coordinates below come from.
RPLabelSettings Sheet(std::int16_t rows, std::int16_t columns, bool topDown) {
  RPLabelSettings label;
  label.width = 100;
  label.height = 50;
  label.rowSpacing = 10;
  label.columnSpacing = 20;
  label.rows = rows;
  label.columns = columns;
  label.topDown = topDown;
  return label;
}

TEST(LabelSheet, CellsAndLabelsPerSheet) {
  struct Case {
    std::int16_t rows, columns;
    bool topDown;
    std::int32_t index;
    std::int32_t perSheet;
    RPLabelCell cell;
  };
  // Top-down order fills a column first: index 3 with two rows is column 3 / 2 = 1, row 3 % 2 = 1.
  // A zero count divides as 1, so index 2 with no rows lands in column 2. A negative index gives
  // the first cell, and the largest product, 1073676289, still fits in 32 bits.
  const Case cases[] = {
      {2, 3, true, 3, 6, {.row = 1, .column = 1}},
      {2, 3, false, 3, 6, {.row = 1, .column = 0}},
      {2, 3, false, 5, 6, {.row = 1, .column = 2}},
      // Zero rows or columns never divide by zero and give one label per sheet.
      {0, 3, false, 2, 1, {.row = 0, .column = 2}},
      {0, 3, true, 2, 1, {.row = 0, .column = 2}},
      {4, 0, false, 2, 1, {.row = 2, .column = 0}},
      {4, 0, true, 5, 1, {.row = 1, .column = 1}},
      {-2, 3, false, 0, 1, {.row = 0, .column = 0}},
      {2, 3, false, -7, 6, {.row = 0, .column = 0}},
      {std::numeric_limits<std::int16_t>::max(),
       std::numeric_limits<std::int16_t>::max(),
       false,
       0,
       32767 * 32767,
       {.row = 0, .column = 0}},
  };
  for (const Case& c : cases) {
    const RPLabelSettings label = Sheet(c.rows, c.columns, c.topDown);
    SCOPED_TRACE(::testing::Message() << c.rows << "x" << c.columns << " topdown " << c.topDown << " #" << c.index);
    EXPECT_EQ(rpLabelsPerSheet(label), c.perSheet);
    EXPECT_EQ(rpLabelCellOf(label, c.index), c.cell);
  }
}

// Right and bottom lie one past left + width and top + height: column 2 starts at 240 and ends at
// 240 + 100 + 1 = 341. The sheet height counts the spacing after the last row too, 2 * 60 = 120.
TEST(LabelSheet, CellBoundsAndSheetHeight) {
  const RPLabelSettings label = Sheet(2, 3, false);
  EXPECT_EQ(rpLabelCellBoundsOf(label, {.row = 0, .column = 0}),
            (RPLabelCellBounds{.left = 0, .top = 0, .right = 101, .bottom = 51}));
  EXPECT_EQ(rpLabelCellBoundsOf(label, {.row = 1, .column = 2}),
            (RPLabelCellBounds{.left = 240, .top = 60, .right = 341, .bottom = 111}));
  EXPECT_EQ(rpLabelSheetHeight(label), 120);
  EXPECT_EQ(rpLabelSheetHeight(Sheet(0, 3, false)), 60) << "no rows still hold the sheet's one label";
}

TEST(LabelSheet, BoxesAreMovedAndCutToTheirCell) {
  const RPLabelSettings label = Sheet(2, 3, false);
  struct Case {
    RPLabelCell cell;
    RPLabelBox box, fitted;
  };
  // Cell 1,1 spans 120 to 221 across and 60 to 111 down, so a box at 50,40 moves to 170,100 and
  // keeps 221 - 170 = 51 by 111 - 100 = 11. A box past the right edge gets a negative width, 101 -
  // 150 = -49, which is not raised to zero.
  const Case cases[] = {
      {{.row = 0, .column = 0},
       {.x = 10, .y = 5, .width = 30, .height = 20},
       {.x = 10, .y = 5, .width = 30, .height = 20}},
      {{.row = 1, .column = 1},
       {.x = 10, .y = 5, .width = 30, .height = 20},
       {.x = 130, .y = 65, .width = 30, .height = 20}},
      // Wider and taller than the cell: cut at the cell's right and bottom edges.
      {{.row = 1, .column = 1},
       {.x = 50, .y = 40, .width = 200, .height = 90},
       {.x = 170, .y = 100, .width = 51, .height = 11}},
      // Starting before the cell: moved onto its edge, the part before it cut off.
      {{.row = 0, .column = 1},
       {.x = -10, .y = -5, .width = 30, .height = 20},
       {.x = 120, .y = 0, .width = 20, .height = 15}},
      // Entirely right of the cell: nothing of it is left, so the copy is hidden.
      {{.row = 0, .column = 0},
       {.x = 150, .y = 0, .width = 30, .height = 20},
       {.x = 150, .y = 0, .width = -49, .height = 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.cell.row << "," << c.cell.column << " x " << c.box.x);
    EXPECT_EQ(rpFitLabelBox(label, c.cell, c.box), c.fitted);
  }
}

// Each end is moved by the cell's origin and then clamped by itself: x2 is 500 + 120 = 620, held
// at 221, and y2 is -4 + 60 = 56, raised to 60. Clamping can therefore change the slope of a line.
TEST(LabelSheet, LinesAreClampedIntoTheirCell) {
  const RPLabelSettings label = Sheet(2, 3, false);
  EXPECT_EQ(rpFitLabelLine(label, {.row = 1, .column = 1}, {.x1 = 0, .y1 = 10, .x2 = 500, .y2 = -4}),
            (RPLabelLine{.x1 = 120, .y1 = 70, .x2 = 221, .y2 = 60}));
}

// Text before a tab is the plain value and is kept; without a tab the plain value becomes 1 and
// the whole text serves as the expression. The row test comes first, so cells past the last row
// stay hidden whatever the object's own expression says.
TEST(LabelSheet, CopyVisibilityKeepsTheObjectsOwn) {
  struct Case {
    std::u16string_view own, expected;
  };
  const Case cases[] = {
      {u"", u"1\tif(getrow()>rowcount(),0,1)"},
      {u"0", u"1\tif(getrow()>rowcount(),0,(0))"},
      {u"1\tif(amount>0,1,0)", u"1\tif(getrow()>rowcount(),0,(if(amount>0,1,0)))"},
      {u"0\tstate='x'", u"0\tif(getrow()>rowcount(),0,(state='x'))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpLabelCopyVisibility(c.own), c.expected);
  }
}

}  // namespace
}  // namespace rp
