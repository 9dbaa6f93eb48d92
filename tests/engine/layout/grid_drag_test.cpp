// Dragging in a grid through the control's mouse messages: a column border gives the column a new width and moves
// the later columns, a heading moves its column and selects it, a modify re-sorts the columns by position, and a
// nested grid child is arranged across the pages of its parent for a row.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Three columns under a 20 pixel header, arranged at 2 (50 wide), 54 (80) and 136 (60); five rows.
constexpr std::string_view kGrid = R"(release 11.5;
recordpane(units=1 processing=1)
header(height=20)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b") column=(type=long name=c dbname="c"))
text(name=a_t band=header x="2" y="2" width="50" height="16" text="A")
text(name=b_t band=header x="54" y="2" width="80" height="16" text="B")
text(name=c_t band=header x="136" y="2" width="60" height="16" text="C")
column(name=a band=detail id=1 x="2" y="2" width="50" height="16" tabsequence=10)
column(name=b band=detail id=2 x="54" y="2" width="80" height="16" tabsequence=20)
column(name=c band=detail id=3 x="136" y="2" width="60" height="16" tabsequence=30)
data(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)
)";

class GridDrag : public ShownControlFixture {
 protected:
  void Open(std::string_view definition = kGrid) {
    OpenShown(definition, 400, 200, 0);
    ASSERT_NE(instance, nullptr);
    platform::UpdateWindow(control);
    ASSERT_NE(instance->gridLayout, nullptr);
    fired.clear();
    // The events of drags and moves (clicks and releases are reported too, and are not looked at here).
    onEvent = [this](unsigned code) {
      if (code == 2049 || code == 2357 || code == 2358) fired.push_back(code);
    };
  }
  platform::LResult Send(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
    return platform::SendMessage(control, message, wParam, lParam);
  }
  void Drag(int fromX, int toX, int y = 10) {
    Send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(fromX, y));
    Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(fromX, y));
    Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam((fromX + toX) / 2, y));
    Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(toX, y));
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(toX, y));
  }
  // A click at x in the header area with a modifier key held.
  void ClickHolding(unsigned key, int x) {
    platform::InjectKey(key, true);
    platform::PumpMessages();
    Drag(x, x);
    platform::InjectKey(key, false);
    platform::PumpMessages();
  }
  RPObjectRecord& Object(std::u16string_view name) { return *instance->presentation->LookupRecord(name); }
  std::int32_t X(std::u16string_view name) { return rpGeometryValue(*instance, Object(name), GobGeometry::X); }
  std::int32_t Width(std::u16string_view name) { return rpGeometryValue(*instance, Object(name), GobGeometry::Width); }
  static std::u16string Utf16(const std::string& text) { return {text.begin(), text.end()}; }
  std::string Order() const {
    std::string names;
    for (std::size_t i = 0; i < instance->gridLayout->InUse(); ++i) {
      for (const char16_t c : instance->gridLayout->ObjectAt(i)->name) names += static_cast<char>(c);
    }
    return names;
  }
  std::string Selected() {
    const std::optional<std::u16string> answer = instance->presentation->DescribeRequest(u"recordpane.selected");
    std::string out;
    for (const char16_t c : answer.value_or(u"?")) out += static_cast<char>(c);
    return out;
  }

  std::vector<unsigned> fired;
};

TEST_F(GridDrag, ABorderDragResizesTheColumnAndMovesTheLaterOnes) {
  struct Case {
    const char* what;
    int from, to;
    std::int32_t a, b, c;  // widths after the drag
    std::int32_t bX, cX;
  };
  const Case cases[] = {
      {"a wider by 20", 52, 72, 70, 80, 60, 74, 156},
      {"released where pressed", 52, 52, 50, 80, 60, 54, 136},
      // Left of its start, a later column ends where the previous one ends; it cannot get narrower than nothing.
      {"b left of its start", 134, 40, 50, 0, 60, 54, 56},
      {"a left of its start", 52, 1, 0, 80, 60, 4, 86},
  };
  for (const Case& c : cases) {
    Open();
    Drag(c.from, c.to);
    EXPECT_EQ(Width(u"a"), c.a) << c.what;
    EXPECT_EQ(Width(u"b"), c.b) << c.what;
    EXPECT_EQ(Width(u"c"), c.c) << c.what;
    EXPECT_EQ(X(u"b"), c.bX) << c.what;
    EXPECT_EQ(X(u"c"), c.cX) << c.what;
    // The heading texts follow their columns.
    EXPECT_EQ(X(u"c_t"), c.cX) << c.what;
    EXPECT_EQ(fired, (std::vector<unsigned>{2357, 2358})) << c.what;
    EXPECT_TRUE(instance->state.Has(State::SyntaxModified)) << c.what;
    EXPECT_FALSE(instance->gridLayout->pressed);
    EXPECT_EQ(instance->gridLayout->resizeLine, -1);
    EXPECT_EQ(platform::GetCapture(), platform::Hwnd{});
    // The definition says what the drag made.
    EXPECT_EQ((*rpGeometrySlot(Object(u"a"), GobGeometry::Width))->source, Utf16(std::to_string(c.a))) << c.what;
  }
}

TEST_F(GridDrag, AHeadingDragSelectsTheColumnAndMovesIt) {
  Open();
  instance->state2.Set(State2::GridColumnMove);
  // A press and release on a heading only selects its column; the column stays.
  Drag(160, 160);
  EXPECT_EQ(Order(), "abc");
  EXPECT_EQ(Selected(), "1/5/c");
  EXPECT_TRUE(fired.empty());
  // Dragged onto the first column's left half it moves before it.
  Drag(160, 10);
  EXPECT_EQ(Order(), "cab");
  EXPECT_EQ(X(u"c"), 2);
  EXPECT_EQ(X(u"c_t"), 2);
  EXPECT_EQ(X(u"a"), 64);
  EXPECT_EQ(fired, std::vector<unsigned>{2357});
  EXPECT_TRUE(instance->state.Has(State::SyntaxModified));
  // Without column moves a press on the heading's body starts nothing.
  instance->state2.Clear(State2::GridColumnMove);
  fired.clear();
  Drag(30, 300);
  EXPECT_EQ(Order(), "cab");
  EXPECT_TRUE(fired.empty());
}

TEST_F(GridDrag, TheEditorFollowsItsColumnToItsNewPlace) {
  Open();
  instance->state2.Set(State2::GridColumnMove);
  Drag(160, 160, 30);  // the first row's c cell becomes current, with its editor
  ASSERT_EQ(instance->table->tabOrder[instance->table->currentEntry], &Object(u"c"));
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_TRUE(platform::IsWindow(editor));
  const auto left = [&] { return platform::MapWindowRect(editor, control, platform::GetClientRect(editor)).left; };
  EXPECT_GE(left(), 136);
  Drag(160, 10);
  ASSERT_EQ(Order(), "cab");
  EXPECT_EQ(instance->table->currentEntry, 0);
  EXPECT_LT(left(), 54) << "the editor stands over c's new place";
  // A modify that sorts the columns again moves it as well, without a paint.
  EXPECT_EQ(instance->presentation->ModifyRequest(u"c.x=400"), std::nullopt);
  ASSERT_EQ(Order(), "abc");
  EXPECT_EQ(instance->table->currentEntry, 2);
  EXPECT_GE(left(), 136) << "the editor stands over c's new place";
}

TEST_F(GridDrag, ShiftOnAHeadingSelectsFromTheFirstRangesColumn) {
  Open();
  instance->state2.Set(State2::GridColumnMove);
  Drag(20, 20);
  ASSERT_EQ(Selected(), "1/5/a");
  ClickHolding(platform::VK_SHIFT, 160);
  // The first range reaches over every row, and the new one takes every column from the first range's to the
  // third; ranges over the same rows are one range.
  EXPECT_EQ(Selected(), "1/5/a/b/c");
  // With Ctrl the column is added as a range of its own.
  ClickHolding(platform::VK_CONTROL, 100);
  EXPECT_EQ(Selected(), "1/5/a/b/c");
  // Without a modifier the column alone is selected.
  Drag(100, 100);
  EXPECT_EQ(Selected(), "1/5/b");
}

TEST_F(GridDrag, AModifiedPositionSortsTheColumnsAgain) {
  Open();
  const struct {
    std::u16string modify;
    std::string order;
    std::int32_t aX, bX;
  } cases[] = {
      {u"a.x=400", "bca", 146, 2},
      {u"a.x=0", "abc", 2, 54},
      {u"c.width=100", "abc", 2, 54},  // a new width arranges, the order stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(instance->presentation->ModifyRequest(c.modify), std::nullopt);
    EXPECT_EQ(Order(), c.order) << std::string(c.modify.begin(), c.modify.end());
    // Every arrangement starts at 2, one gap between the columns.
    EXPECT_EQ(X(u"a"), c.aX) << std::string(c.modify.begin(), c.modify.end());
    EXPECT_EQ(X(u"b"), c.bX) << std::string(c.modify.begin(), c.modify.end());
    EXPECT_EQ(X(u"a_t"), c.aX) << std::string(c.modify.begin(), c.modify.end());
  }
  EXPECT_EQ(Width(u"c_t"), 100);
}

TEST_F(GridDrag, APressOutsideEveryColumnOfARowDoesNothingMore) {
  // Rows start below the 20 pixel header and its line: row 3 spans y 61 to 81.
  const struct {
    int x, y;
    platform::LResult answer;
    std::int32_t currentRow;
  } cases[] = {
      {300, 70, 1, 0},  // right of the last column
      {53, 70, 1, 0},   // between columns a and b
      {100, 70, 0, 2},  // on the cell of column b
  };
  for (const auto& c : cases) {
    Open();
    EXPECT_EQ(Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(c.x, c.y)), c.answer)
        << c.x << "," << c.y;
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(c.x, c.y));
    EXPECT_EQ(instance->table->currentRow, c.currentRow) << c.x << "," << c.y;
  }
  // Without a current column only a column led by a computed field answers; with a current column bound to no
  // table column, none does (a grid's hit area lies 3 pixels inside its cells, rows start at 21).
  Open(R"(release 11.5;
recordpane(units=1 processing=1)
header(height=20)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b"))
column(name=a band=detail id=1 x="2" y="2" width="50" height="16" tabsequence=0)
compute(name=s band=detail x="54" y="2" width="80" height="16" expression="a + b")
data(1, 2, 3, 4)
)");
  ASSERT_EQ(instance->table->currentEntry, kNoCurrentEntry);
  EXPECT_EQ(rpGridHitColumn(*instance, 0, 20, 26), nullptr);
  EXPECT_EQ(rpGridHitColumn(*instance, 0, 60, 26), &Object(u"s"));
  instance->table->tabOrder.push_back(&Object(u"a"));
  instance->table->currentEntry = 0;
  EXPECT_EQ(rpGridHitColumn(*instance, 0, 20, 26), &Object(u"a"));
  std::int16_t& bound = Object(u"a").KindPart<RPColumnPart>().column;
  const std::int16_t column = std::exchange(bound, 32766);
  EXPECT_EQ(rpGridHitColumn(*instance, 0, 20, 26), nullptr);
  EXPECT_EQ(rpGridHitColumn(*instance, 0, 60, 26), nullptr);
  bound = column;
}

TEST_F(GridDrag, DragModeMovesTheCurrentRowWithTheMouseAndScrollsPastTheEdges) {
  Open();
  instance->style.Set(InstanceStyle::DragMode);
  Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(30, 50));
  EXPECT_EQ(platform::GetCapture(), control);
  // The row under the mouse becomes current (rows start below the 20 pixel header).
  Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(30, 70));
  EXPECT_EQ(instance->table->currentRow, 2);
  // Above the window each tick of timer 2 moves one row up, until the first row.
  const platform::Point above = platform::ClientToScreen(control, {30, -20});
  platform::InjectMouseMove(above);
  for (const std::int32_t expected : {1, 0, 0}) {
    Send(platform::WM_TIMER, kAutoScrollTimerId);
    EXPECT_EQ(instance->table->currentRow, expected);
  }
  fired.clear();
  Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(30, -20));
  EXPECT_EQ(platform::GetCapture(), platform::Hwnd{});
  EXPECT_EQ(fired, std::vector<unsigned>{2049});
  // The timer is gone: a late tick moves nothing.
  const platform::Point below = platform::ClientToScreen(control, {30, 500});
  platform::InjectMouseMove(below);
  Send(platform::WM_TIMER, kAutoScrollTimerId);
  EXPECT_EQ(instance->table->currentRow, 0);
  // A line key reports its end in drag mode, at the first row too.
  fired.clear();
  Send(platform::WM_KEYDOWN, platform::VK_DOWN);
  Send(platform::WM_KEYDOWN, platform::VK_UP);
  Send(platform::WM_KEYDOWN, platform::VK_UP);
  EXPECT_EQ(instance->table->currentRow, 0);
  EXPECT_EQ(fired, (std::vector<unsigned>{2049, 2049, 2049}));
}

// Horizontal line and page scrolls of a narrow grid land on column edges when one is near.
TEST_F(GridDrag, HorizontalScrollsStopAtColumnEdges) {
  OpenShown(kGrid, 100, 200, 0);
  ASSERT_NE(instance->gridLayout, nullptr);
  ASSERT_GT(instance->view.hScrollMax, 0);
  const struct {
    std::int32_t from;
    unsigned code;
    std::int32_t to;
  } cases[] = {
      {0, platform::SB_LINERIGHT, 12},   // no edge within two lines: one line (an eighth of 100, at least 10)
      {40, platform::SB_LINERIGHT, 52},  // the edge between a and b is near
      {60, platform::SB_LINELEFT, 52},
      {70, platform::SB_TOP, 0},
  };
  for (const auto& c : cases) {
    Send(platform::WM_HSCROLL, kScrollToPosition, c.from);
    ASSERT_EQ(instance->view.hScrollPos, c.from);
    Send(platform::WM_HSCROLL, c.code, 0);
    EXPECT_EQ(instance->view.hScrollPos, c.to) << c.code << " from " << c.from;
  }
}

// The columns of a nested grid child for one parent row, on pages `available` pixels wide.
TEST_F(GridDrag, ANestedGridChildIsArrangedAcrossThePages) {
  Open();
  const struct {
    const char* what;
    std::int64_t available, childX, pageOffset;
    std::int64_t aX, bX, cX, movedChildX;
  } cases[] = {
      // Without an available width (no client area) there are no pages and no page offset.
      {"no width", 0, 30, 0, 2, 54, 136, 30},
      {"room for all", 400, 0, 0, 2, 54, 136, 0},
      // A column that does not fit into the rest of the page starts the next one.
      {"narrow pages", 120, 0, 0, 2, 122, 242, 0},
      // The first column does not fit behind the child's start: the child starts on the next page.
      {"late start", 120, 100, 100, 2, 122, 242, 120},
  };
  for (const auto& c : cases) {
    RPNestedGridPages pages;
    pages.available = c.available;
    std::int64_t childX = c.childX, pageOffset = c.pageOffset;
    const std::int64_t widest = instance->gridLayout->ArrangeForNestedRow(pages, childX, pageOffset);
    EXPECT_EQ(X(u"a"), c.aX) << c.what;
    EXPECT_EQ(X(u"b"), c.bX) << c.what;
    EXPECT_EQ(X(u"c"), c.cX) << c.what;
    EXPECT_EQ(X(u"c_t"), c.cX) << c.what;
    EXPECT_EQ(Width(u"b"), 80) << c.what;
    EXPECT_EQ(childX, c.movedChildX) << c.what;
    EXPECT_EQ(widest, c.cX + 60) << c.what;
  }
}

}  // namespace
}  // namespace rp::testing
