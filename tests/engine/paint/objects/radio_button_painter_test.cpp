#include "engine/paint/objects/radio_button_painter.h"

#include <gtest/gtest.h>

#include "platform/text/font.h"

namespace rp {
namespace {

using platform::Point;
using platform::Rect;

RPCodeTable Table(int entries) {
  std::u16string values;
  for (int i = 0; i < entries; ++i) {
    values += u"Choice " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u"\t" +
              std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"/";
  }
  return rpParseCodeTable(values, false, nullptr);
}

TEST(RadioButtons, FillTheFirstGridColumnFirst) {
  const RPRadioGrid grid = rpRadioButtonGrid(5, 2, {0, 0, 200, 90});
  EXPECT_EQ(grid.rows, 3);
  EXPECT_EQ(grid.columnWidth, 100);
  EXPECT_EQ(grid.rowHeight, 30);
  const Point origins[] = {{0, 0}, {0, 30}, {0, 60}, {100, 0}, {100, 30}};
  for (int i = 0; i < 5; ++i) {
    const Rect box = rpRadioButtonBox(grid, i);
    EXPECT_EQ((Point{box.left, box.top}), origins[i]) << i;
    EXPECT_EQ(rpRadioButtonAt(grid, {box.left + 5, box.top + 5}), i);
  }
}

TEST(RadioButtons, ZeroColumnsAndTinyCellsStillLayOut) {
  const struct {
    int columns;
    Rect cell;
  } cases[] = {{0, {0, 0, 100, 40}}, {2, {0, 0, 1, 1}}, {-4, {5, 5, 5, 5}}, {30000, {0, 0, 10, 10}}};
  for (const auto& c : cases) {
    const RPRadioGrid grid = rpRadioButtonGrid(3, c.columns, c.cell);
    EXPECT_GE(grid.columns, 1);
    EXPECT_GE(grid.columnWidth, 1);
    EXPECT_GE(grid.rowHeight, 1);
    rpRadioButtonAt(grid, {c.cell.left + 50, c.cell.top + 50});
    rpRadioButtonTextRect(grid, 2, 13, 40, 13, 0, true);
  }
}

TEST(RadioButtons, SelectionRequests) {
  const RPRadioGrid grid = rpRadioButtonGrid(3, 1, {0, 0, 100, 60});
  const RPCodeTable table = Table(3);
  EXPECT_EQ(rpRadioCurrentIndex(table, u"1"), 1);
  EXPECT_EQ(rpRadioCurrentIndex(table, std::nullopt), 3);  // a null item matches no entry
  struct Case {
    int current;
    Point request;
    std::optional<int> chosen;
  };
  const Case cases[] = {
      {3, {-2, -2}, 0},             // next from no value: the first
      {3, {-1, -1}, 0},             // previous from no value: the first
      {0, {-1, -1}, std::nullopt},  // nothing before the first
      {2, {-2, -2}, std::nullopt},  // nothing after the last
      {1, {-2, -2}, 2},
      {1, {-3, 0}, 0},
      {1, {-3, 7}, std::nullopt},   // no such button
      {1, {50, 25}, std::nullopt},  // a click on the selected button changes nothing
      {1, {50, 45}, 2},
      {1, {50, 500}, std::nullopt},  // below the last button
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpRadioSelection(grid, c.current, c.request), c.chosen)
        << c.current << " " << c.request.x << "," << c.request.y;
  }
}

TEST(RadioButtons, TextBoxBesideTheButton) {
  const RPRadioGrid grid = rpRadioButtonGrid(2, 2, {0, 0, 200, 20});
  // Without lefttext the text starts one and a half buttons in; with it the button takes the right edge.
  EXPECT_EQ(rpRadioButtonTextRect(grid, 1, 14, 40, 12, 0, false), (Rect{118, 3, 158, 17}));
  EXPECT_EQ(rpRadioButtonTextRect(grid, 1, 14, 400, 12, radio_flags::kLeftText, false), (Rect{100, 3, 176, 17}));
  // Right to left: the text at the right of its grid column.
  EXPECT_EQ(rpRadioButtonTextRect(grid, 0, 14, 40, 12, 0, true), (Rect{60, 3, 100, 17}));
  // A text taller than the cell is kept inside it.
  EXPECT_EQ(rpRadioButtonTextRect(grid, 0, 40, 40, 12, 0, false).top, 0);
  EXPECT_EQ(rpRadioButtonTextRect(grid, 0, 40, 40, 12, 0, false).bottom, 20);
}

TEST(RadioButtons, PaintsOneButtonPerEntryAndNothingForOneEntry) {
  auto dc = platform::DeviceContext::CreateRecorder();
  dc->SelectFont(platform::Font::Create({.face = u"Liberation Sans", .height = -12}));
  RPCellPaint paint{.dc = *dc, .printing = true, .textColour = 0, .backgroundColour = 0xFFFFFF};
  const Rect cell{0, 0, 240, 20};
  rpPaintRadioButtons(paint, Table(1), u"0", 1, 0, false, cell, 12);
  EXPECT_TRUE(dc->Recorded().empty());
  rpPaintRadioButtons(paint, Table(3), u"1", 3, 0, false, cell, 12);
  int ellipses = 0;
  int texts = 0;
  for (const auto& call : dc->Recorded()) {
    ellipses += call.name == "Ellipse" ? 1 : 0;
    texts += call.name == "DrawText" ? 1 : 0;
  }
  EXPECT_EQ(texts, 3);
  EXPECT_EQ(ellipses, 4);  // three circles and the selected button's dot
  // Outside the update region nothing is drawn.
  auto skipped = platform::DeviceContext::CreateRecorder();
  const platform::Region elsewhere(Rect{500, 500, 510, 510});
  RPCellPaint away{.dc = *skipped, .updateRegion = &elsewhere};
  rpPaintRadioButtons(away, Table(3), u"1", 3, 0, false, cell, 12);
  EXPECT_TRUE(skipped->Recorded().empty());
}

TEST(RadioButtons, TheSelectedButtonShowsItsDotOnTheScreen) {
  auto dc = platform::DeviceContext::CreateRaster(200, 20);
  dc->SelectFont(platform::Font::Create({.face = u"Liberation Sans", .height = -11}));
  RPCellPaint paint{.dc = *dc, .textColour = platform::Rgb(0, 0, 128), .backgroundColour = 0xFFFFFF};
  rpPaintRadioButtons(paint, Table(2), u"1", 2, 0, false, {0, 0, 200, 20}, 13);
  // Buttons sit three pixels in from their grid column, at the text's top.
  const int top = 10 - dc->GetTextMetrics().height / 2;
  EXPECT_EQ(dc->GetPixel({100 + 3 + 6, top + 6}), platform::Rgb(0, 0, 128));
  EXPECT_EQ(dc->GetPixel({3 + 6, top + 6}), platform::Rgb(255, 255, 255));
}

}  // namespace
}  // namespace rp
