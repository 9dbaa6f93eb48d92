// The table layout: cells in layout units, overlaps separated, shared columns, band rows and the matrix.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/gobs/object_record.h"
#include "engine/web/sgml_table.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Lays out small boxes as an HTML-style table and compares the result as short strings. Make turns
// boxes into a compiled definition, and Lay takes it through BindInstance, BuildCells and
// AssignColumns before a region of the detail band runs Prepare and is drawn as text by Picture.
// That order matters, because the region's matrix is built on the columns the renderer has already
// assigned. Render is empty since the tests read the matrix and never produce markup.
class Region : public RPSGMLTableRegion {
 public:
  using RPSGMLTableRegion::RPSGMLTableRegion;
  void Render(std::int32_t, bool, std::int32_t) override {}

  // The matrix as text: a cell by its object's name, "-" a column span, "|" a row span, "." empty, "_" the empty
  // first column.
  std::string Picture() {
    // Rows are joined by "/", with none at the end. A cell's name stands only at its top left
    // corner, so a cell two columns wide and two rows high reads "a-" in its first row and "||" in
    // the second.
    std::string picture;
    for (std::int32_t r = 0; r < matrixRows; ++r) {
      if (r > 0) picture += "/";
      for (std::int32_t c = 0; c < matrixColumns; ++c) {
        switch (At(r, c).mark) {
          case MatrixMark::Cell:
            picture += A(CellAt(r, c)->object->name);
            break;
          case MatrixMark::ColumnSpan:
            picture += "-";
            break;
          case MatrixMark::RowSpan:
            picture += "|";
            break;
          case MatrixMark::EmptyFirstColumn:
            picture += "_";
            break;
          case MatrixMark::Empty:
            picture += ".";
            break;
        }
      }
    }
    return picture;
  }
};

// Texts named by one letter; positions in layout units (1/8 inch; the definition is in thousandths).
struct Box {
  // The letter serves as both the text and the object name, and the object name is what Picture
  // prints.
  char name;
  int x, y, width, height;
};

// One unit is 125 thousandths of an inch, so a width of 10 is written as 1250 and the default
// detail height of 10 as 1250 too.
std::unique_ptr<RPInstance> Make(const std::vector<Box>& boxes, int detailHeight = 10) {
  std::string text = "release 11.5;\nrecordpane(units=2)\nheader[1](height=1000)\ndetail(height=" +
                     std::to_string(detailHeight * 125) + ")\ntable(column=(type=long name=id dbname=\"t.id\"))\n";
  for (const Box& b : boxes) {
    text += "text(band=detail x=\"" + std::to_string(b.x * 125) + "\" y=\"" + std::to_string(b.y * 125) +
            "\" width=\"" + std::to_string(b.width * 125) + "\" height=\"" + std::to_string(b.height * 125) +
            "\" text=\"" + b.name + "\" name=" + b.name + ")\n";
  }
  Compiled compiled = Compile(text);
  // ASSERT cannot be used in a function that returns a value, so a failed compile is only reported
  // here; the null pointer goes back and the callers must test it.
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  return std::move(compiled.instance);
}

struct Layout {
  // Every pair is followed by a space, the last one too, so two columns read "0-10 10-20 ".
  std::string columns;  // each column's start and end
  std::string matrix;
  std::string inactive;
};

Layout Lay(const std::vector<Box>& boxes, int detailHeight = 10) {
  auto instance = Make(boxes, detailHeight);
  if (instance == nullptr) return {};
  // With 8 units per inch in both directions, the layout works in the same unit as the boxes, so
  // the expected columns can be read straight against their x and width.
  RPSGMLTableRenderer layout(-1, -1, 8, 8, true);
  layout.BindInstance(*instance);
  layout.BuildCells();
  layout.AssignColumns();
  Layout result;
  for (const RPTableColumn& c : layout.Columns()) {
    result.columns += std::to_string(c.startX) + "-" + std::to_string(c.endX) + " ";
  }
  for (const RPTableCell& cell : layout.Cells()) {
    if (!cell.active) result.inactive += A(cell.object->name);
  }
  Region region(layout, *instance->detail, true);
  region.Prepare();
  result.matrix = region.Picture();
  return result;
}

TEST(SgmlTable, LaysCellsOutOnSharedColumnsAndRows) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    Layout expected;
  };
  // Moved cells keep their size: b at 6 with width 10 overlaps a, starts at 10 instead and ends at
  // 20. In the downward case b starts at row 4 inside a, which ends at 6, so it goes below; its
  // width of 12 then covers columns 0-10 and 10-12, giving "b-". In the spanning case the edges at
  // 3 and 6 cut three rows, and e, from 10 to 25, covers the last two columns.
  const Case cases[] = {
      {"touching cells do not overlap", {{'a', 0, 0, 10, 5}, {'b', 10, 0, 10, 5}}, {"0-10 10-20 ", "ab", ""}},
      {"a first cell away from 0 leaves an empty column 0", {{'a', 4, 0, 6, 5}}, {"0-4 4-10 ", "_a", ""}},
      {"a cell one unit right of a boundary joins its column",
       {{'a', 0, 0, 10, 5}, {'b', 0, 5, 10, 5}, {'c', 11, 0, 9, 5}},
       {"0-10 10-20 ", "ac/b.", ""}},
      {"a right edge one unit past a boundary stays in the column on its left",
       {{'a', 0, 0, 10, 5}, {'b', 0, 5, 11, 5}},
       {"0-10 ", "a/b", ""}},
      {"unless its cell is one unit wide", {{'a', 0, 0, 10, 5}, {'c', 10, 5, 1, 5}}, {"0-10 10-11 ", "a./_c", ""}},
      {"a cell spanning two columns and two rows",
       {{'a', 0, 0, 20, 6}, {'b', 20, 0, 5, 3}, {'c', 20, 3, 5, 3}, {'d', 0, 6, 10, 4}, {'e', 10, 6, 15, 4}},
       {"0-10 10-20 20-25 ", "a-b/||c/de-", ""}},
      {"of two identical rectangles the second loses", {{'a', 0, 0, 10, 5}, {'b', 0, 0, 10, 5}}, {"0-10 ", "b", "b"}},
      {"a cell overlapping the right part of another moves right",
       {{'a', 0, 0, 10, 5}, {'b', 6, 0, 10, 5}},
       {"0-10 10-20 ", "ab", ""}},
      {"a cell overlapping the lower part of another moves down",
       {{'a', 0, 0, 10, 6}, {'b', 0, 4, 12, 4}},
       {"0-10 10-12 ", "a./b-", ""}},
  };
  for (const Case& c : cases) {
    const Layout got = Lay(c.boxes);
    EXPECT_EQ(got.columns, c.expected.columns) << c.what;
    EXPECT_EQ(got.matrix, c.expected.matrix) << c.what;
    EXPECT_EQ(got.inactive, c.expected.inactive) << c.what;
  }
}

TEST(SgmlTable, ALowBandHasNoRows) {
  for (int height : {0, 1}) {
    auto instance = Make({{'a', 0, 0, 10, 5}}, height);
    ASSERT_NE(instance, nullptr);
    // The height is set directly to 0 or 1 after compiling, before the layout reads it. The band
    // still holds a cell 5 units high, so it is the band's height and not a lack of cells that
    // leaves it without rows.
    instance->detail->height = height;
    RPSGMLTableRenderer layout(-1, -1, 8, 8, true);
    layout.BindInstance(*instance);
    layout.BuildCells();
    layout.AssignColumns();
    Region region(layout, *instance->detail, true);
    region.Prepare();
    EXPECT_EQ(region.rowCount, 0) << height;
  }
}

TEST(SgmlTable, TheResolutionsComeBackAfterTheCellsAreBuilt) {
  auto instance = Make({{'a', 0, 0, 10, 5}});
  ASSERT_NE(instance, nullptr);
  // This is a copy, so it keeps the values from before BuildCells whatever happens to the instance
  // afterwards.
  const RPResolution before = instance->resolution;
  // The vertical figure is 6 instead of 8, so rows and columns have different sizes and the
  // rounded bottom edge shows that it was really used.
  RPSGMLTableRenderer layout(-1, -1, 8, 6, true);
  layout.BindInstance(*instance);
  layout.BuildCells();
  EXPECT_EQ(layout.Cells().at(0).bottom, 4);  // 5/8 inch at 6 rows per inch, rounded
  EXPECT_EQ(instance->resolution.screenDpiX, before.screenDpiX);
  EXPECT_EQ(instance->resolution.screenDpiY, before.screenDpiY);
}

}  // namespace
}  // namespace rp::testing
