#include "engine/layout/row_geometry.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

RPRowShape Fixed(std::int32_t rows, std::int32_t height) {
  RPRowShape shape;
  shape.rowCount = rows;
  shape.detailHeight = height;
  return shape;
}

TEST(RowGeometry, FixedRowsWithGroupsAreAClosedFormula) {
  RPRowGeometry rows;
  RPRowShape shape = Fixed(6, 20);
  // Outer level breaks at rows 0 and 3, inner one also at 1 (and at 3, which the outer break implies).
  shape.groups = {{10, 5, {0, 3}}, {7, 3, {0, 1}}};
  rows.Reset(shape, nullptr);
  struct Case {
    std::int32_t row;
    std::int64_t top, detailTop;
    std::int32_t trailers;
  };
  // Row 0: headers 10 + 7; ends the inner run (3). Row 1: inner header 7. Row 2: ends both runs (3 + 5).
  const Case cases[] = {{0, 0, 17, 3}, {1, 40, 47, 0}, {2, 67, 67, 8}, {3, 95, 112, 0}, {5, 152, 152, 8}};
  for (const Case& c : cases) {
    const RPRowSpan span = rows.Span(c.row);
    EXPECT_EQ(span.top, c.top) << c.row;
    EXPECT_EQ(span.detailTop, c.detailTop) << c.row;
    EXPECT_EQ(span.trailers, c.trailers) << c.row;
    EXPECT_EQ(rows.RowAt(c.top), c.row);
    EXPECT_EQ(rows.RowAt(span.Bottom() - 1), c.row);
  }
  EXPECT_EQ(rows.TotalHeight(), 180);
  EXPECT_EQ(rows.RowAt(-5), 0);
  EXPECT_EQ(rows.RowAt(10'000), 5);

  const auto header = rows.PartAt(0, 12);
  EXPECT_EQ(header.kind, RPRowGeometry::SlotPart::Header);
  EXPECT_EQ(header.level, 1);
  EXPECT_EQ(header.top, 10);
  const auto trailer = rows.PartAt(2, 67 + 20 + 4);
  EXPECT_EQ(trailer.kind, RPRowGeometry::SlotPart::Trailer);
  EXPECT_EQ(trailer.level, 0);
  EXPECT_EQ(rows.PartAt(2, 70).kind, RPRowGeometry::SlotPart::Detail);
}

TEST(RowGeometry, HiddenBandsTakeNoRoomAndAreNeverHit) {
  // The shape of the formula test, measured line by line, with rows 1 and 2 hiding the inner level (a collapsed
  // outer node) and row 2 also the outer one; hiding changes nothing until a line is measured.
  RPRowShape shape = Fixed(6, 20);
  shape.variableHeights = true;
  shape.groups = {{10, 5, {0, 3}}, {7, 3, {0, 1}}};
  shape.hiddenBands = [](std::int32_t row) -> std::uint32_t { return row == 1 ? 0b10 : row == 2 ? 0b11 : 0; };
  RPRowGeometry rows;
  rows.Reset(shape, [](std::int32_t) { return 20; });
  EXPECT_EQ(rows.TotalHeight(), 180);
  for (std::int32_t row = 0; row < 6; ++row) rows.Span(row);
  // Row 1 loses its inner header (7); row 2 its trailers (3 + 5).
  const struct {
    std::int32_t row;
    std::int64_t top, detailTop;
    std::int32_t headers, trailers;
    std::uint32_t hidden;
  } cases[] = {{0, 0, 17, 17, 3, 0}, {1, 40, 40, 0, 0, 0b10}, {2, 60, 60, 0, 0, 0b11}, {3, 80, 97, 17, 0, 0}};
  for (const auto& c : cases) {
    const RPRowSpan span = rows.Span(c.row);
    EXPECT_EQ(span.top, c.top) << c.row;
    EXPECT_EQ(span.detailTop, c.detailTop) << c.row;
    EXPECT_EQ(span.headers, c.headers) << c.row;
    EXPECT_EQ(span.trailers, c.trailers) << c.row;
    EXPECT_EQ(rows.HiddenBands(c.row), c.hidden) << c.row;
  }
  EXPECT_EQ(rows.TotalHeight(), 180 - 7 - 8);
  EXPECT_EQ(rows.RowAt(41), 1);
  EXPECT_EQ(rows.PartAt(1, 41).kind, RPRowGeometry::SlotPart::Detail);
  EXPECT_EQ(rows.PartAt(2, 80 - 1).kind, RPRowGeometry::SlotPart::Detail);
  // A line measured again asks again.
  rows.InvalidateRow(2);
  EXPECT_EQ(rows.TotalHeight(), 180 - 7);
  EXPECT_EQ(rows.HiddenBands(2), 0b11u);
  EXPECT_EQ(rows.TotalHeight(), 180 - 7 - 8);
  EXPECT_EQ(rows.HiddenBands(-1), 0u);
}

TEST(RowGeometry, EmptyAndHostileShapes) {
  RPRowGeometry rows;
  rows.Reset(Fixed(0, 20), nullptr);
  EXPECT_EQ(rows.RowAt(0), -1);
  EXPECT_EQ(rows.TotalHeight(), 0);
  EXPECT_EQ(rows.Span(3).height, 0);

  RPRowShape shape = Fixed(5, 10);
  shape.rowsAcross = 0;                     // counts as 1
  shape.groups = {{4, 4, {-7, 2, 2, 99}}};  // out of range and repeated starts are ignored
  rows.Reset(shape, nullptr);
  EXPECT_EQ(rows.RowsAcross(), 1);
  EXPECT_EQ(rows.Span(2).top, 4 + 20 + 4);
  EXPECT_EQ(rows.TotalHeight(), 50 + 16);
}

TEST(RowGeometry, RowsAcrossShareALine) {
  RPRowGeometry rows;
  RPRowShape shape = Fixed(7, 30);
  shape.rowsAcross = 3;
  rows.Reset(shape, nullptr);
  EXPECT_EQ(rows.LineCount(), 3);
  EXPECT_EQ(rows.Span(4).top, 30);
  EXPECT_EQ(rows.RowAt(65), 6);
  EXPECT_EQ(rows.TotalHeight(), 90);
}

TEST(RowGeometry, VariableHeightsAreMeasuredOnDemandOnly) {
  RPRowGeometry rows;
  RPRowShape shape = Fixed(1'000'000, 20);
  shape.variableHeights = true;
  int calls = 0;
  rows.Reset(shape, [&](std::int32_t row) {
    ++calls;
    return row % 2 == 0 ? 50 : 0;  // odd rows hidden
  });
  // The end of the buffer costs no more than its top: one line measured each.
  EXPECT_EQ(rows.Span(999'999).top, 999'999LL * 20);
  EXPECT_EQ(rows.Span(0).height, 50);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(rows.Span(0).height, 50);
  EXPECT_EQ(calls, 2);  // kept

  for (std::int32_t r = 0; r < 600; ++r) rows.Span(r);
  EXPECT_EQ(rows.MeasuredLines(), 601);
  // 300 even rows of 50 and 300 hidden odd rows, across two blocks.
  EXPECT_EQ(rows.Span(600).top, 300 * 50);
  EXPECT_EQ(rows.RowAt(300 * 50 - 1), 598);
  EXPECT_EQ(rows.RowAt(300 * 50), 600);
  EXPECT_EQ(rows.TotalHeight(), 300LL * 50 + (1'000'000LL - 602) * 20 + 50 + 0);

  rows.InvalidateRow(0);
  EXPECT_EQ(rows.Span(1).top, 20);  // row 0 counts with its design height until measured again
  EXPECT_EQ(rows.Span(0).height, 50);
  EXPECT_EQ(rows.Span(1).top, 50);
  rows.InvalidateHeights();
  EXPECT_EQ(rows.Span(600).top, 600 * 20);
}

}  // namespace
}  // namespace rp
