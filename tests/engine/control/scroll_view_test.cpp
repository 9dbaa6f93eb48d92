// Carrying a scroll out on a shown window: band pixels move while fixed objects stay, the tracking line of edge
// drags, a child's end-of-rows notifications, and scrolling to a row with several rows across.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/control/tracking_line.h"
#include "engine/core/band_record.h"
#include "engine/core/host_events.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/pointer.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"

namespace rp::testing {
namespace {

// A header band, 20-pixel rows and a foreground rectangle over the rows on the right.
constexpr std::string_view kRows = R"(release 11.5;
recordpane(units=1 color=16777215)
header(height=20)
detail(height=20)
table(column=(type=long name=a dbname="a"))
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a)
rectangle(band=foreground x="150" y="30" width="40" height="40")
)";

class ScrollView : public ShownControlFixture {
 protected:
  void Open(std::string_view definition = kRows, std::int32_t rows = 20) {
    OpenShown(definition, 200, 100, rows);
    ASSERT_NE(instance, nullptr);
    platform::UpdateWindow(control);
    rpLayoutBandRects(*instance);
    onEvent = [this](unsigned code) {
      if (code == 2304 || code == 2318) fired.push_back(code);
    };
  }
  // Paints a stripe pattern over the client area: row y of the window gets the colour (y, 0, 0).
  void Stripes(platform::DeviceContext& dc) {
    for (int y = 0; y < 100; ++y) dc.FillSolidRect({0, y, 200, y + 1}, platform::Rgb(y, 0, 0));
  }
  static int Red(platform::Colour colour) { return static_cast<int>(colour & 0xFF); }

  std::vector<unsigned> fired;
};

TEST_F(ScrollView, ABandScrollMovesTheRowsAndLeavesHeadersAndFixedObjectsInPlace) {
  Open();
  platform::DeviceContext* dc = platform::GetDC(control);
  ASSERT_NE(dc, nullptr);
  Stripes(*dc);
  const std::int32_t top = instance->detail->top;
  ASSERT_EQ(top, 21) << "the header band and its separator";
  // The rows move up 10 pixels.
  RPScrollService(*instance).ScrollBand(*dc, *instance->detail, 0, -10, 0);
  const struct {
    int x, y, red;  // the stripe the pixel shows afterwards
  } cases[] = {
      {50, 5, 5},                          // the header does not move
      {50, top, top + 10},                 // the rows do
      {50, 60, 70},        {170, 50, 50},  // the foreground rectangle keeps its pixels
      {140, 50, 60},                       // beside it the rows moved
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Red(dc->GetPixel({c.x, c.y})), c.red) << c.x << "," << c.y;
  }
  EXPECT_TRUE(!dc->ClipRegion() || dc->ClipRegion()->Contains({170, 50})) << "the client area is selected back";
  platform::ReleaseDC(control, dc);
}

TEST_F(ScrollView, AnObjectCoveringTheControlKeepsEveryPixelOfAHorizontalScroll) {
  std::string covered(kRows);
  covered.replace(covered.find("x=\"150\" y=\"30\" width=\"40\" height=\"40\""), 37,
                  "x=\"0\" y=\"0\" width=\"400\" height=\"400\"");
  Open(covered);
  platform::DeviceContext* dc = platform::GetDC(control);
  ASSERT_NE(dc, nullptr);
  RPScrollService scroll(*instance);
  EXPECT_TRUE(scroll.ClipWholeAreaObjects(*dc, {0, 0, 200, 100}));
  dc->SelectClipRegion(std::nullopt);
  for (int x = 0; x < 200; ++x) dc->FillSolidRect({x, 0, x + 1, 100}, platform::Rgb(x, 0, 0));
  scroll.ScrollBand(*dc, *instance->detail, -30, 0, 0);
  EXPECT_EQ(Red(dc->GetPixel({50, 50})), 50) << "nothing moved";
  platform::ReleaseDC(control, dc);
}

TEST_F(ScrollView, WithRedrawOffTheRowsAndTheEventsStillFollow) {
  Open();
  platform::SendMessage(control, platform::WM_SETREDRAW, 0, 0);
  fired.clear();
  platform::SendMessage(control, platform::WM_VSCROLL, kScrollToPosition, 100);
  EXPECT_EQ(instance->view.vScrollPos, 100);
  EXPECT_EQ(instance->table->firstRowOnScreen, 5);
  EXPECT_EQ(fired, (std::vector<unsigned>{2318}));
}

TEST_F(ScrollView, TheTrackingLineShowsOnlyItsLastPositionAndGoesAtTheEnd) {
  Open();
  platform::DeviceContext* dc = platform::GetDC(control);
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect({0, 0, 200, 100}, platform::Rgb(255, 255, 255));
  const auto lit = [&](int x, int y) { return dc->GetPixel({x, y}) != platform::Rgb(255, 255, 255); };
  RPLayoutState& state = rpLayoutState(*instance);
  struct Step {
    const char* what;
    int x, y;
    bool atNew;  // a line across at the new position (never at the one before)
  };
  // A row edge (horizontal lines at y): begin at 40, move to 50, to 60, then twice to 60.
  state.pointerMode = static_cast<std::int16_t>(PointerMode::RowResize);
  rpTrackLineBegin(*instance, 0, 40);
  EXPECT_FALSE(lit(100, 40)) << "Begin draws nothing";
  const Step rows[] = {{"first move", 0, 50, true},
                       {"second move", 0, 60, true},
                       {"the same place removes it", 0, 60, false},
                       {"a move after removing draws", 0, 60, true},
                       {"and moves on", 0, 45, true}};
  int previous = 40;
  for (const Step& s : rows) {
    rpTrackLineMove(*instance, s.x, s.y);
    if (previous != s.y) {
      EXPECT_FALSE(lit(100, previous)) << s.what;
    }
    EXPECT_EQ(lit(100, s.y), s.atNew) << s.what;
    previous = s.y;
  }
  rpTrackLineEnd(*instance);
  EXPECT_FALSE(lit(100, 45)) << "the end removes the line";
  // A left margin drag of print preview draws vertical lines.
  state.pointerMode = 11;
  rpTrackLineBegin(*instance, 30, 80);
  EXPECT_EQ(rpTrackLineStart(*instance), 30);
  rpTrackLineMove(*instance, 35, 80);
  EXPECT_TRUE(lit(35, 10));
  EXPECT_TRUE(lit(35, 90));
  EXPECT_FALSE(lit(100, 80));
  rpTrackLineEnd(*instance);
  EXPECT_FALSE(lit(35, 10));
  state.pointerMode = 0;
  platform::ReleaseDC(control, dc);
}

TEST_F(ScrollView, ARowEdgeDragDrawsTheSharedLineAndRemovesItOnRelease) {
  Open();
  RPRecordpaneCtrl& ctrl = *instance->control;
  rpLayoutState(*instance).pointerMode = static_cast<std::int16_t>(PointerMode::RowResize);
  ctrl.BeginRowResize(41, 0);
  EXPECT_FALSE(rpTrackLineShown(*instance));
  EXPECT_TRUE(ctrl.TrackRowResize(49));
  EXPECT_TRUE(ctrl.TrackRowResize(49)) << "a move that does not move keeps the line";
  EXPECT_TRUE(rpTrackLineShown(*instance));
  EXPECT_EQ(rpTrackLinePosition(*instance), 49);
  EXPECT_FALSE(ctrl.TrackRowResize(10)) << "a negative height is refused";
  EXPECT_EQ(rpTrackLinePosition(*instance), 49);
  ctrl.EndRowResize(10);
  EXPECT_FALSE(rpTrackLineShown(*instance));
  EXPECT_EQ(rpDetailRowHeight(*instance, 0), 28);
}

// Two columns in tab order.
constexpr std::string_view kTwoColumns = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b"))
column(band=detail id=1 x="0" y="0" height="20" width="80" tabsequence=10 name=a)
column(band=detail id=2 x="80" y="0" height="20" width="80" tabsequence=20 name=b)
)";

TEST_F(ScrollView, AChildAtTheEndOfItsRowsMovesTheCurrentCellToTheNextOrPriorColumn) {
  Open(kTwoColumns, 2);
  RPTableRecord& table = *instance->table;
  const struct {
    const char* what;
    std::int32_t row;
    std::uint16_t entry;
    HostEvent code;
    std::int32_t toRow;
    std::uint16_t toEntry;
    platform::LResult answer;
    std::vector<unsigned> events;
  } cases[] = {
      {"next column", 0, 0, HostEvent::NoNextLine, 0, 1, 0, {}},
      {"next line", 0, 1, HostEvent::NoNextLine, 1, 0, 0, {}},
      {"prior column", 1, 1, HostEvent::NoPriorLine, 1, 0, 0, {}},
      {"no next cell", 1, 1, HostEvent::NoNextLine, 1, 1, 1, {2304}},
      {"no prior cell", 0, 0, HostEvent::NoPriorLine, 0, 0, 1, {2304}},
  };
  for (const auto& c : cases) {
    table.currentRow = c.row;
    table.currentEntry = c.entry;
    fired.clear();
    const platform::LResult answer = platform::SendMessage(
        control, platform::WM_COMMAND, platform::MakeWParam(3, static_cast<unsigned>(c.code)), parent.ToParam());
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(table.currentRow, c.toRow) << c.what;
    EXPECT_EQ(table.currentEntry, c.toEntry) << c.what;
    EXPECT_EQ(fired, c.events) << c.what;
  }
}

// Three rows across: the columns a and b repeat in the slots of a line.
constexpr std::string_view kThreeAcross = R"(release 11.5;
recordpane(units=1 rows_per_detail=3)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b"))
column(band=detail id=1 x="0" y="0" height="20" width="30" tabsequence=10 row_in_detail=1 name=a)
column(band=detail id=2 x="30" y="0" height="20" width="30" tabsequence=20 row_in_detail=1 name=b)
column(band=detail id=1 x="60" y="0" height="20" width="30" tabsequence=30 row_in_detail=2 name=a_2)
column(band=detail id=2 x="90" y="0" height="20" width="30" tabsequence=40 row_in_detail=2 name=b_2)
column(band=detail id=1 x="120" y="0" height="20" width="30" tabsequence=50 row_in_detail=3 name=a_3)
column(band=detail id=2 x="150" y="0" height="20" width="30" tabsequence=60 row_in_detail=3 name=b_3)
)";

TEST_F(ScrollView, ScrollingToARowOfALineTakesTheSameColumnInTheRowsSlot) {
  Open(kThreeAcross, 12);
  RPTableRecord& table = *instance->table;
  const auto currentName = [&] { return table.tabOrder[table.currentEntry]->name; };
  const struct {
    std::int32_t row;  // 1-based
    std::uint16_t fromEntry;
    std::int32_t line;
    std::u16string column;
  } cases[] = {
      {6, 1, 3, u"b_3"},  // row 5: the line of rows 3 to 5, slot 2
      {4, 1, 3, u"b"},
      {8, 0, 6, u"a_2"},
  };
  for (const auto& c : cases) {
    table.currentEntry = c.fromEntry;
    platform::SendMessage(control, RPM_SCROLLTOROW, 0, c.row);
    EXPECT_EQ(table.currentRow, c.line) << c.row;
    EXPECT_EQ(currentName(), c.column) << c.row;
    EXPECT_EQ(platform::SendMessage(control, RPM_GETROW, 0, 0), c.row) << "the row of the current column's item";
  }
}

TEST_F(ScrollView, TabFromTheLastCellOfAShortLastLineIsAnEdgeAndTheCellStays) {
  Open(kThreeAcross, 8);  // lines of rows 0-2, 3-5 and 6-7: the last line has no row in its third slot
  RPTableRecord& table = *instance->table;
  platform::SetFocus(control);
  const auto currentName = [&] { return table.tabOrder[table.currentEntry]->name; };
  const auto key = [&](unsigned virtualKey) { platform::SendMessage(control, platform::WM_KEYDOWN, virtualKey, 0); };
  table.currentEntry = 0;
  platform::SendMessage(control, RPM_SCROLLTOROW, 0, 8);
  ASSERT_EQ(table.currentRow, 6);
  ASSERT_EQ(currentName(), u"a_2");
  key(platform::VK_TAB);
  EXPECT_EQ(currentName(), u"b_2");
  EXPECT_TRUE(fired.empty());
  key(platform::VK_TAB);
  EXPECT_EQ(table.currentRow, 6);
  ASSERT_NE(table.currentEntry, 65535) << "the cell stays current";
  EXPECT_EQ(currentName(), u"b_2");
  EXPECT_EQ(fired, std::vector<unsigned>{2304}) << "an edge, as past the last row";
  EXPECT_TRUE(platform::IsWindow(instance->edit.currentEditor)) << "with its editor";
  EXPECT_EQ(platform::SendMessage(control, RPM_GETROW, 0, 0), 8);
  // Down from the third slot of a full line does not go into the short line below, where that slot holds no row.
  platform::SendMessage(control, RPM_SCROLLTOROW, 0, 6);
  ASSERT_EQ(currentName(), u"b_3");
  key(platform::VK_DOWN);
  EXPECT_EQ(table.currentRow, 3);
  EXPECT_EQ(currentName(), u"b_3");
  // End and Ctrl+End take the last column of a slot that holds a row.
  platform::SendMessage(control, RPM_SCROLLTOROW, 0, 7);
  key(platform::VK_END);
  EXPECT_EQ(currentName(), u"b_2");
  platform::SendMessage(control, RPM_SCROLLTOROW, 0, 1);
  ASSERT_EQ(table.currentRow, 0);
  platform::SendMessage(control, RPM_SCROLLBY + 2, 0, 0);  // last row, last column
  EXPECT_EQ(table.currentRow, 6) << "the last line's first row";
  EXPECT_EQ(currentName(), u"b_2");
  EXPECT_EQ(platform::SendMessage(control, RPM_GETROW, 0, 0), 8);
}

TEST_F(ScrollView, TheColumnWalkPassesOverARowWhoseOwnHeightIsZero) {
  Open(kRows, 10);
  platform::SetFocus(control);
  ASSERT_EQ(instance->presentation->SetDetailHeight(4, 5, 0), 0);  // rows 3 and 4 (0-based) out of sight
  RPTableRecord& table = *instance->table;
  const auto Shift = [](bool down) {
    platform::InjectKey(platform::VK_SHIFT, down);
    platform::PumpMessages();
  };
  const struct {
    unsigned key;
    bool shift;
    std::int32_t from, to;
  } cases[] = {
      {platform::VK_TAB, false, 2, 5},
      {platform::VK_TAB, true, 5, 2},
      {platform::VK_RETURN, false, 2, 5},
      {platform::VK_RETURN, true, 5, 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(instance->presentation->SetCurrentRowCol(c.from + 1, 1), 0);
    ASSERT_EQ(table.currentRow, c.from);
    Shift(c.shift);
    platform::SendMessage(control, platform::WM_KEYDOWN, c.key, 0);
    Shift(false);
    EXPECT_EQ(table.currentRow, c.to) << c.key << (c.shift ? " with Shift" : "");
  }
  // A host that makes a hidden row current gets the next row shown.
  ASSERT_EQ(instance->presentation->SetCurrentRowCol(4, 1), 0);
  EXPECT_EQ(table.currentRow, 5);
}

TEST_F(ScrollView, UpOverAProtectedRowAboveTheWindowShowsTheRowItTakes) {
  std::string definition(kRows);
  const std::string column = "tabsequence=10 name=a";
  definition.replace(definition.find(column), column.size(), column + " protect=\"0~tif(getrow() = 5, 1, 0)\"");
  Open(definition, 20);
  platform::SetFocus(control);
  RPTableRecord& table = *instance->table;
  ASSERT_EQ(instance->presentation->SetCurrentRowCol(1, 1), 0);
  platform::SendMessage(control, RPM_SCROLLTOROW, 0, 6);
  platform::UpdateWindow(control);
  ASSERT_EQ(table.currentRow, 5);
  ASSERT_EQ(table.firstRowOnScreen, 5);
  // Row 4 cannot take the cell: Up goes on to row 3, which comes into sight with its editor.
  platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_UP, 0);
  platform::UpdateWindow(control);
  EXPECT_EQ(table.currentRow, 3);
  EXPECT_EQ(table.firstRowOnScreen, 3);
  EXPECT_TRUE(platform::IsWindowVisible(instance->edit.currentEditor));
}

TEST_F(ScrollView, CtrlEndInARowTallerThanTheWindowShowsTheRowsBottom) {
  // A detail band of 200 pixels under a 20-pixel header in a window 100 high: the rows scroll within the row.
  constexpr std::string_view kTall = R"(release 11.5;
recordpane(units=1 color=16777215)
header(height=20)
detail(height=200)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b"))
column(band=detail id=1 x="0" y="10" height="20" width="80" tabsequence=10 name=a)
column(band=detail id=2 x="0" y="170" height="20" width="80" tabsequence=20 name=b)
)";
  Open(kTall, 5);
  platform::SetFocus(control);
  RPTableRecord& table = *instance->table;
  RPViewOffsets& view = instance->view;
  ASSERT_TRUE(instance->state.Has(State::InRowScroll));
  ASSERT_EQ(instance->presentation->SetCurrentRowCol(1, 1), 0);
  ASSERT_EQ(view.vScrollPos2, 0);
  platform::InjectKey(platform::VK_CONTROL, true);
  platform::PumpMessages();
  platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_END, 0);
  platform::InjectKey(platform::VK_CONTROL, false);
  platform::PumpMessages();
  EXPECT_EQ(table.currentRow, 4);
  EXPECT_EQ(table.tabOrder[table.currentEntry]->name, u"b");
  EXPECT_EQ(view.vScrollPos2, 200 - view.detailAreaHeight) << "the bottom of the last row";
  EXPECT_LE(view.vScrollPos2, 170) << "the last cell shows";
  // Ctrl+Home goes back to the top of the first row.
  platform::InjectKey(platform::VK_CONTROL, true);
  platform::PumpMessages();
  platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_HOME, 0);
  platform::InjectKey(platform::VK_CONTROL, false);
  platform::PumpMessages();
  EXPECT_EQ(table.currentRow, 0);
  EXPECT_EQ(view.vScrollPos2, 0);
}

TEST_F(ScrollView, PageUpOverRowsOfTheirOwnHeightsTakesTheRowsThatFitAbove) {
  std::string definition(kRows);
  definition.replace(definition.find("detail(height=20)"), 17, "detail(height=30)");
  Open(definition, 20);
  platform::SetFocus(control);
  ASSERT_EQ(instance->presentation->SetDetailHeight(1, 20, 30), 0);  // 600 pixels of rows of their own, 30 each
  RPTableRecord& table = *instance->table;
  RPViewOffsets& view = instance->view;
  platform::UpdateWindow(control);
  ASSERT_GT(view.detailAreaHeight, 60);
  ASSERT_LT(view.detailAreaHeight, 90);
  platform::SendMessage(control, RPM_SCROLLBY + 2, 0, 0);  // the last row
  platform::UpdateWindow(control);
  ASSERT_EQ(view.vScrollPos, 540);
  ASSERT_EQ(table.firstRowOnScreen, 18);
  // The rows that fit the window above row 18 are 17 and 16; row 15 would push row 18 out of it.
  platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_PRIOR, 0);
  platform::UpdateWindow(control);
  EXPECT_EQ(table.currentRow, 16);
  EXPECT_EQ(view.vScrollPos, 480);
  EXPECT_EQ(table.firstRowOnScreen, 16);
  platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_PRIOR, 0);
  platform::UpdateWindow(control);
  EXPECT_EQ(table.currentRow, 14);
  EXPECT_EQ(view.vScrollPos, 420);
  // At the top Page Up goes to the first row.
  for (int i = 0; i < 8; ++i) platform::SendMessage(control, platform::WM_KEYDOWN, platform::VK_PRIOR, 0);
  EXPECT_EQ(table.currentRow, 0);
  EXPECT_EQ(view.vScrollPos, 0);
}

}  // namespace
}  // namespace rp::testing
