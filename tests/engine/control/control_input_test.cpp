// The control's input through its messages: the scroll bar scale, the scroll model and its bars, the scroll
// requests with their events, the navigation commands and keys, mnemonics, the row-height drag, a host that
// destroys the control while it scrolls, and a seeded run of random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/objects/column_painter.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::LParam;
using platform::WParam;

// Rows of 20 pixels; three columns in tab order, the middle one protected; a report 600 pixels wide.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b") column=(type=long name=c dbname="c"))
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="0" height="20" width="100" tabsequence=20 protect="1" name=b)
column(band=detail id=3 x="500" y="0" height="20" width="100" tabsequence=30 name=c)
)";

// The page is the visible share of the whole report on a bar of 10000: 100 of 100 + 900 gives
// 1000. The position is spread over what the page leaves free: 450 of 900 on the remaining 9000
// gives 4500. For a million rows the page rounds down to 0, so the end of the report lies at
// 10000.
TEST(ScrollBarScale, PagePositionAndThumbStayExactForHugeReports) {
  const struct {
    std::int32_t visible, maximum, position;
    int page, bar;
  } cases[] = {
      {100, 0, 0, 0, 0},
      {100, 900, 0, 1000, 0},
      {100, 900, 900, 1000, 9000},
      {100, 900, 450, 1000, 4500},
      // A million rows of 20 pixels: position times 10000 does not fit 32 bits.
      {100, 19'999'900, 19'999'900, 0, 10000},
      {100, 19'999'900, 10'000'000, 0, 5000},
  };
  for (const auto& c : cases) {
    const int page = rpScrollBarPage(c.visible, c.maximum);
    EXPECT_EQ(page, c.page) << c.maximum;
    EXPECT_EQ(rpScrollBarPosition(c.position, c.maximum, page), c.bar) << c.maximum << " " << c.position;
  }
  // Back from the thumb, rounded up: the end of the bar is the end of the report.
  EXPECT_EQ(rpScrollPositionFromThumb(10000, 19'999'900, 0), 19'999'900);
  // The inverse of the second table case: with a page of 1000 the thumb can travel 9000, so a
  // thumb at 9000 means the full 900.
  EXPECT_EQ(rpScrollPositionFromThumb(9000, 900, 1000), 900);
  EXPECT_EQ(rpScrollPositionFromThumb(0, 900, 1000), 0);
  EXPECT_EQ(rpScrollPositionFromThumb(20000, 900, 1000), 900) << "a hostile thumb stays in range";
  // A page of 10000 leaves 10000 - 10000 = 0 for the thumb to travel, which must not become a
  // divisor; the answer is the top.
  EXPECT_EQ(rpScrollPositionFromThumb(500, 900, 10000), 0) << "no room on the bar";
}

// Opens a report with both scroll bars, sends it input as window messages, and records chosen
// events with their first argument so that tests can compare positions and notifications together.
class Scrolling : public EngineFixture {
 protected:
  // The order matters: the control is created on the adopted instance, the rows follow, and the
  // event handler comes last, so the events of the first fill are not recorded by it.
  void Open(std::string_view definition = kDefinition, std::int32_t rows = 50) {
    Compiled compiled = Compile(definition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    control = NewControl(*instance, platform::WS_CHILD | platform::WS_VSCROLL | platform::WS_HSCROLL);
    ASSERT_TRUE(control);
    AddRows(rows);
    onEvent = [this](unsigned code) {
      if (code == 2318 || code == 2317 || code == 2048 || code == 2304 || code == 2307) {
        // The arguments are read inside the handler, while the event is being reported. A missing
        // argument list is recorded as -99, so that it cannot pass for an argument of 0.
        const std::intptr_t* args = rpGetNotifyArgs(H(control), nullptr);
        fired.push_back({code, args != nullptr ? args[0] : -99});
      }
      // The window goes last, because the lines above still read the arguments through its handle.
      // Control then returns into the code that raised the event, with the window already
      // destroyed.
      if (destroyOn == code) platform::DestroyWindow(control);
    };
  }
  // The rows go straight into the buffer and one recalculation follows for all of them, so the
  // scroll maximum is current when this returns, even for a million rows.
  void AddRows(std::int32_t rows) {
    for (std::int32_t i = 0; i < rows; ++i) instance->presentation->InsertRow(0, 0, 0);
    Send(RPM_RECALC);
  }
  platform::LResult Send(unsigned message, WParam wParam = 0, LParam lParam = 0) {
    return platform::SendMessage(control, message, wParam, lParam);
  }
  // The thumb shares wParam with the code and has only 16 bits there, enough for a position on the
  // bar's scale but not for pixels.
  void VScroll(unsigned code, int thumb = 0) { Send(platform::WM_VSCROLL, platform::MakeWParam(code, thumb), 0); }
  // The pixel position travels in lParam, so values such as 65536, which do not fit the high word
  // of wParam, arrive whole.
  void ScrollTo(std::int32_t pixels) { Send(platform::WM_VSCROLL, kScrollToPosition, pixels); }
  void Key(unsigned key) { Send(platform::WM_KEYDOWN, key, 0); }
  std::int32_t Pos() const { return instance->view.vScrollPos; }
  std::int32_t First() const { return instance->table->firstRowOnScreen; }
  // Rows count from 0 here, but RPM_SCROLLTOROW counts from 1: a message for row 4 makes this 3.
  std::int32_t Current() const { return instance->table->currentRow; }

  // Equality covers both members, so comparing two lists checks the number of events, their order
  // and the reported positions.
  struct Fired {
    unsigned code;
    std::intptr_t arg;
    bool operator==(const Fired&) const = default;
  };
  RPInstance* instance = nullptr;
  platform::Hwnd control;
  std::vector<Fired> fired;
  unsigned destroyOn = 0;
};

TEST_F(Scrolling, TheModelFollowsTheRowsAndTheBarAppearsOnlyWhenNeeded) {
  Open(kDefinition, 3);
  // The horizontal bar takes its height from the 100 pixels; the area is a whole number of rows.
  EXPECT_EQ(instance->view.detailAreaHeight, 80);
  // Three rows take 60 pixels and fit into the 80, so there is nothing to scroll.
  EXPECT_EQ(instance->view.vScrollMax, 0);
  EXPECT_FALSE(instance->state2.Has(State2::VScrollShown));
  int low = 0, high = 0;
  platform::GetScrollRange(control, platform::SB_VERT, low, high);
  EXPECT_EQ(high, 0);

  // With the three rows already there this makes 50, or 1000 pixels; less the 80 visible that
  // leaves a maximum of 920.
  AddRows(47);
  // 50 rows of 20 pixels in 80: the last four rows end exactly at the bottom.
  EXPECT_EQ(instance->view.vScrollMax, 920);
  EXPECT_EQ(instance->view.vLineStep, 20);
  EXPECT_TRUE(instance->state2.Has(State2::VScrollShown));
  platform::GetScrollRange(control, platform::SB_VERT, low, high);
  // The window's bar runs on a fixed scale and not in pixels, so its range stays the same however
  // many rows there are.
  EXPECT_EQ(high, kScrollScale);
  // The report is 600 pixels wide in a client area of less than 200.
  EXPECT_GT(instance->view.hScrollMax, 400);
}

TEST_F(Scrolling, ScrollRequestsMoveByRowsPagesAndThumbAndReportTheirPosition) {
  Open();
  ASSERT_EQ(instance->view.detailAreaHeight, 80);
  // The thumb case in numbers: 80 of 1000 pixels visible is a page of 800, so the thumb travels
  // 9200. 4510 of that is 451 of 920 pixels, inside row 22, whose top is 440.
  const struct {
    std::int32_t from;
    unsigned code;
    int thumb;
    std::int32_t to;
  } cases[] = {
      {0, platform::SB_LINEDOWN, 0, 20},
      {40, platform::SB_LINEUP, 0, 20},
      {0, platform::SB_LINEUP, 0, 0},
      {920, platform::SB_LINEDOWN, 0, 920},  // the last screen stays
      {0, platform::SB_PAGEDOWN, 0, 80},
      {300, platform::SB_PAGEUP, 0, 220},
      {880, platform::SB_PAGEDOWN, 0, 920},
      {0, platform::SB_BOTTOM, 0, 920},
      {500, platform::SB_TOP, 0, 0},
      {0, platform::SB_THUMBPOSITION, 4510, 440},  // snapped to a row top
      {0, platform::SB_THUMBTRACK, 5000, 0},       // no live tracking without the style
      {0, 77, 0, 0},                               // an unknown code does nothing
  };
  for (const auto& c : cases) {
    ScrollTo(c.from);
    ASSERT_EQ(Pos(), c.from);
    // Reaching the start position may itself have fired the scroll event, so the list is emptied
    // before the request under test.
    fired.clear();
    VScroll(c.code, c.thumb);
    EXPECT_EQ(Pos(), c.to) << c.code << " from " << c.from;
    // All rows are 20 pixels high and positions rest on row tops, so the division gives the first
    // visible row exactly.
    EXPECT_EQ(First(), c.to / 20);
    // One event with the new position is expected when the view moved and none when it stayed, as
    // with a line up at the top.
    const std::vector<Fired> expected = c.to != c.from ? std::vector<Fired>{{2318, c.to}} : std::vector<Fired>{};
    EXPECT_EQ(fired, expected) << c.code << " from " << c.from;
  }
}

TEST_F(Scrolling, AJumpOfAMultipleOf65536PixelsIsAJump) {
  // 16-pixel rows: row 4096 starts at 65536.
  std::string definition(kDefinition);
  // The 17 is the length of the replaced text. If the definition's detail line changes, the search
  // and this count have to change with it.
  definition.replace(definition.find("detail(height=20)"), 17, "detail(height=16)");
  Open(definition, 5000);
  // The low 16 bits of 65536 are all 0, so a distance cut to 16 bits would look like no movement.
  // 5000 rows of 16 pixels make 80000, which leaves the target within range.
  ScrollTo(65536);
  EXPECT_EQ(Pos(), 65536);
  EXPECT_EQ(First(), 4096);
  EXPECT_EQ(fired, (std::vector<Fired>{{2318, 65536}}));
  ScrollTo(0);
  EXPECT_EQ(First(), 0);
  ScrollTo(-5);
  EXPECT_EQ(Pos(), 0) << "a negative position is the top";
  ScrollTo(INT32_MAX);
  EXPECT_EQ(Pos(), instance->view.vScrollMax) << "a huge one the bottom";
}

TEST_F(Scrolling, HorizontalScrollingMovesByEighthsAndPanesAndStopsAtTheEdges) {
  Open();
  const std::int32_t max = instance->view.hScrollMax;
  // A line is an eighth of the client width but at least 10 pixels, so a narrow window still moves
  // by a noticeable step.
  const std::int32_t line = std::max(instance->view.clientWidth / 8, 10);
  Send(platform::WM_HSCROLL, platform::SB_LINERIGHT, 0);
  EXPECT_EQ(instance->view.hScrollPos, line);
  EXPECT_EQ(fired, (std::vector<Fired>{{2317, line}}));
  Send(platform::WM_HSCROLL, platform::SB_PAGERIGHT, 0);
  EXPECT_EQ(instance->view.hScrollPos, std::min(line + instance->view.paneWidth, max));
  // More pages than the report is wide, so the last requests arrive at the right edge and must not
  // push the position past it.
  for (int i = 0; i < 20; ++i) Send(platform::WM_HSCROLL, platform::SB_PAGERIGHT, 0);
  EXPECT_EQ(instance->view.hScrollPos, max);
  Send(platform::WM_HSCROLL, platform::SB_LINELEFT, 0);
  EXPECT_EQ(instance->view.hScrollPos, max - line);
}

TEST_F(Scrolling, CommandsMoveTheCurrentCellAndKeepItVisible) {
  Open();
  // Next line into the row just below the view scrolls by exactly one row.
  Send(RPM_SCROLLTOROW, 0, 4);
  ASSERT_EQ(Current(), 3);
  EXPECT_EQ(Pos(), 0);
  // Rows 0 to 3 fill the 80 pixels. Row 4 ends at 100, so the view moves by 20, row 1 becomes the
  // first visible one and the answer is 2.
  EXPECT_EQ(Send(RPM_ROWDOWN), 2) << "answers the first visible row + 1";
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(Pos(), 20);
  // Scroll to row: past the end the last row, below 1 the first.
  Send(RPM_SCROLLTOROW, 0, 1000);
  EXPECT_EQ(Current(), 49);
  EXPECT_EQ(Pos(), 920);
  Send(RPM_SCROLLTOROW, 0, -7);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Pos(), 0);
  // Pages.
  Send(RPM_PAGEDOWN);
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(Pos(), 80);
  Send(RPM_PAGEUP);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Pos(), 0);
  // No column is current yet: the last row and column move the view down only.
  Send(RPM_SCROLLBY + 2);
  EXPECT_EQ(instance->view.hScrollPos, 0);
  // With a current column, a column far right scrolls the pane to it.
  Send(RPM_SCROLLBY + 1);
  Send(RPM_SCROLLBY + 2);
  EXPECT_EQ(Current(), 49);
  EXPECT_EQ(instance->table->currentColumn, 3);
  EXPECT_GT(instance->view.hScrollPos, 0);
  // The plain message leads back to the first row and the first column, so the pane has to return
  // to 0 as well.
  Send(RPM_SCROLLBY);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(instance->table->currentColumn, 1);
  EXPECT_EQ(instance->view.hScrollPos, 0);
  // A move to a column by its number; one not in the tab order is refused.
  Send(RPM_SCROLLBYARG, 3);
  EXPECT_EQ(instance->table->currentColumn, 3);
  // No column has the number 9, so the current column must still be the 3 of the move before.
  Send(RPM_SCROLLBYARG, 9);
  EXPECT_EQ(instance->table->currentColumn, 3);
}

TEST_F(Scrolling, TabSkipsProtectedColumnsWrapsAcrossRowsAndStopsAtTheEnd) {
  Open(kDefinition, 2);
  Send(RPM_SCROLLBY);  // row 1, column a
  // Each step starts from the cell the previous one left, so the order of the entries is part of
  // the test. Two rows are enough to reach both the wrap and the last cell.
  const struct {
    unsigned key;
    std::int32_t row;
    int column;
  } steps[] = {
      {platform::VK_TAB, 0, 3},  // b is protected
      {platform::VK_TAB, 1, 1},  // wraps to the next row
      {platform::VK_TAB, 1, 3},
      {platform::VK_TAB, 1, 3},  // the last cell: an edge
  };
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(Current(), s.row);
    EXPECT_EQ(instance->table->currentColumn, s.column);
  }
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.back().code, 2304u) << "Tab at the last cell tells the host";
  // Enter moves down a line; at the last line it reports the edge.
  Send(RPM_SCROLLBY);
  Key(platform::VK_RETURN);
  EXPECT_EQ(Current(), 1);
  // Earlier moves left their own events; after this the list can hold only what Enter at the last
  // line reports.
  fired.clear();
  Key(platform::VK_RETURN);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(fired, (std::vector<Fired>{{2307, 0}}));
}

TEST_F(Scrolling, AHostRefusingTheRowChangeKeepsTheCellAndTheView) {
  Open();
  // This replaces the recording handler of Open. Setting the return code to 1 during event 2050
  // refuses the move, and the refusal must come before the view scrolls: row and position both
  // stay at 0.
  onEvent = [this](unsigned code) {
    if (code == 2050) rpSetRC(H(control), 1, nullptr);
  };
  Send(RPM_SCROLLTOROW, 0, 30);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Pos(), 0);
}

TEST_F(Scrolling, AHostThatDestroysTheControlWhileItScrollsEndsTheScroll) {
  // Two paths are tried: event 2318 comes out of a scroll request, 2048 out of a move to another
  // row. Each round opens a new control, because the one before is destroyed.
  for (const unsigned event : {2318u, 2048u}) {
    Open();
    destroyOn = event;
    if (event == 2318) {
      VScroll(platform::SB_PAGEDOWN);
    } else {
      Send(RPM_SCROLLTOROW, 0, 40);
    }
    // Getting here also matters: the message had to return through the scrolling code after its
    // window was gone.
    EXPECT_FALSE(platform::IsWindow(control)) << event;
  }
}

TEST_F(Scrolling, ARowDragAppliesTheLastAcceptedHeight) {
  Open(kDefinition, 10);
  RPRecordpaneCtrl& ctrl = *instance->control;
  const auto height = [this](std::int32_t row) { return rpDetailRowHeight(*instance, row); };
  // Grow row 2 by 7 pixels.
  ctrl.BeginRowResize(60, 2);
  EXPECT_TRUE(ctrl.TrackRowResize(67));
  ctrl.EndRowResize(67);
  EXPECT_EQ(height(2), 27);
  EXPECT_EQ(height(1), 20);
  EXPECT_TRUE(instance->state2.Has(State2::VariableRowHeight));
  // Shrinking past zero is refused while tracking, and the release keeps the last accepted line: 5 pixels left.
  ctrl.BeginRowResize(100, 3);
  EXPECT_TRUE(ctrl.TrackRowResize(85));
  EXPECT_FALSE(ctrl.TrackRowResize(70));
  ctrl.EndRowResize(40);
  EXPECT_EQ(height(3), 5);
  // A release at the start changes nothing; so does a row outside the buffer.
  ctrl.BeginRowResize(50, 4);
  ctrl.EndRowResize(50);
  EXPECT_EQ(height(4), 20);
  // Only ten rows exist, so row 99 can accept no line; the release must still end the drag.
  ctrl.BeginRowResize(50, 99);
  EXPECT_FALSE(ctrl.TrackRowResize(60));
  ctrl.EndRowResize(60);
  EXPECT_FALSE(ctrl.RowResizing());
}

TEST_F(Scrolling, TheFirstRowDragMakesEditHeightsFollowTheRow) {
  Open(R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=d dbname="d" values="One~t1/Two~t2/")
  column=(type=char(1) name=c dbname="c"))
column(band=detail id=1 x="0" y="1" height="18" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="1" height="18" width="100" tabsequence=20 name=d ddlb.limit=0)
column(band=detail id=3 x="200" y="2" height="15" width="100" tabsequence=30 name=c
  checkbox.text="" checkbox.on="Y" checkbox.off="N")
compute(band=detail x="300" y="0" height="20" width="100" expression="a * 2" name=f)
)",
       5);
  // Finds a detail object by name and returns the text its height was set from. The two fallback
  // texts tell a missing height from a missing object in a failed comparison.
  const auto source = [this](std::u16string_view name) -> std::u16string {
    for (const auto& object : instance->detail->objects) {
      if (object->name != name) continue;
      const AttrRef* slot = rpGeometrySlot(*object, GobGeometry::Height);
      return slot != nullptr && *slot ? (*slot)->source : u"(none)";
    }
    return u"(no object)";
  };
  // Taken before the drag, because the list is checked for being unchanged and not against a fixed
  // text.
  const std::u16string before = source(u"d");
  RPRecordpaneCtrl& ctrl = *instance->control;
  // The drag goes from 30 to 40 with no tracking between, so the release alone has to apply the 10
  // pixels.
  ctrl.BeginRowResize(30, 1);
  ctrl.EndRowResize(40);
  // The old height stays in front of the tab and the expression follows. Its number is the space
  // below the object in the 20-pixel row: 20 - 1 - 18 = 1 for a, 20 - 2 - 15 = 3 for c and 20 - 0
  // - 20 = 0 for f.
  EXPECT_EQ(source(u"a"), u"18\trowheight()-(1)");
  EXPECT_EQ(source(u"c"), u"15\trowheight()-(3)");
  EXPECT_EQ(source(u"f"), u"20\trowheight()-(0)");
  EXPECT_EQ(source(u"d"), before) << "a drop-down list keeps its height";
  // Later drags change only the row's own height.
  ctrl.BeginRowResize(90, 3);
  ctrl.EndRowResize(95);
  // The text is the same as after the first drag: the expression is not wrapped a second time, and
  // it already follows any row height.
  EXPECT_EQ(source(u"a"), u"18\trowheight()-(1)");
  EXPECT_EQ(rpDetailRowHeight(*instance, 1), 30);
  EXPECT_EQ(rpDetailRowHeight(*instance, 3), 25);
}

TEST_F(Scrolling, AnAcceleratorMakesItsColumnCurrentAndOnlyItsOwnCharacterMatches) {
  Open(kDefinition, 3);
  // The definition sets no accelerators, so they are written straight into the column objects of
  // the tab order, found by column number.
  const auto accelerator = [this](int column, char16_t key) {
    for (RPObjectRecord* object : instance->table->tabOrder) {
      if (object->KindPart<RPColumnPart>().column == column) object->KindPart<RPColumnPart>().accelerator = key;
    }
  };
  accelerator(1, u'x');
  accelerator(3, u'\u0430');
  // Starting from column 3 makes the match on column 1 a visible move.
  Send(RPM_SCROLLBYARG, 3);
  ASSERT_EQ(instance->table->currentColumn, 3);
  // The accelerator was set as a small x, so a match on the capital shows that case does not
  // count.
  EXPECT_EQ(Send(RPM_ACCELERATOR, u'X'), 1);
  EXPECT_EQ(instance->table->currentColumn, 1);
  // '0' shares its low byte with the Cyrillic letter of column c.
  EXPECT_EQ(Send(RPM_ACCELERATOR, u'0'), 0);
  EXPECT_EQ(instance->table->currentColumn, 1);
  // 0x0410 is the capital of the letter 0x0430 set above: case is ignored outside ASCII too, while
  // the whole 16-bit character is compared.
  EXPECT_EQ(Send(RPM_ACCELERATOR, 0x0410), 1);
  EXPECT_EQ(instance->table->currentColumn, 3);
}

TEST_F(Scrolling, ButtonTextsOfRadioButtonsAndCheckBoxesAreMnemonicsOfTheirColumns) {
  Open(R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=char(1) name=paid dbname="paid"
  values="&Paid~tY/Unpaid~tN/") column=(type=long name=colour dbname="colour"
  values="&Red~t1/&Green~t2/&Blue~t3/"))
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="0" height="20" width="100" tabsequence=20 name=paid
  checkbox.text="&Paid" checkbox.on="Y" checkbox.off="N")
column(band=detail id=3 x="200" y="0" height="20" width="300" tabsequence=30 name=colour radiobuttons.columns=3)
)",
       3);
  // The edit styles act on the cells that were painted.
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  // The colour column ends at 200 + 300 = 500 pixels, so a width of 600 lets all three columns be
  // painted.
  platform::MoveWindow(control, 0, 0, 600, 200, false);
  platform::UpdateWindow(control);
  // Reads the value stored for the current row, not the button text: Green is "2" in the list of
  // values.
  const auto item = [this](int column) {
    return rpColumnItemText(*instance, column, instance->table->currentRow).value_or(u"(null)");
  };
  // The cases build on each other: a key that matches nothing must leave the colour chosen by the
  // key before it, so x still finds the "3" set by b.
  const struct {
    char16_t key;
    int matched, column;
    std::u16string colour;
  } cases[] = {
      {u'G', 1, 3, u"2"},
      {u'b', 1, 3, u"3"},
      {u'x', 0, 3, u"3"},
      {u'R', 1, 3, u"1"},
      // "Unpaid" carries no mnemonic; only the first text of a check box counts.
      {u'U', 0, 3, u"1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Send(RPM_ACCELERATOR, c.key), c.matched) << static_cast<int>(c.key);
    EXPECT_EQ(instance->table->currentColumn, c.column) << static_cast<int>(c.key);
    EXPECT_EQ(item(3), c.colour) << static_cast<int>(c.key);
  }
  // Read before the key, because the check is only that the value changes, whichever state the box
  // starts in.
  const std::u16string paid = item(2);
  EXPECT_EQ(Send(RPM_ACCELERATOR, u'p'), 1);
  EXPECT_EQ(instance->table->currentColumn, 2);
  EXPECT_NE(item(2), paid) << "the check box made current toggles";
}

TEST_F(Scrolling, ThePositionPropertiesScrollAndAnswerInTheObjectsUnits) {
  Open();
  const auto describe = [this](std::string_view property) {
    return A(rpDescribe(control, U(property)).value_or(u"(none)"));
  };
  // A false answer here stands for a change that was accepted. Position 410 lies within row 20,
  // which starts at 20 * 20 = 400.
  EXPECT_FALSE(rpModify(control, u"recordpane.verticalscrollposition=410"));
  EXPECT_EQ(Pos(), 400) << "snapped to the row's top";
  EXPECT_EQ(describe("recordpane.verticalscrollposition"), "400");
  EXPECT_EQ(describe("recordpane.verticalscrollmaximum"), "920");
  EXPECT_FALSE(rpModify(control, u"recordpane.verticalscrollposition=-50"));
  EXPECT_EQ(Pos(), 0);
  EXPECT_FALSE(rpModify(control, u"recordpane.horizontalscrollposition=90"));
  EXPECT_EQ(instance->view.hScrollPos, 90);
  EXPECT_EQ(describe("recordpane.horizontalscrollposition"), "90");
  // The horizontal position is kept at the exact 90 asked for; unlike the vertical one it is not
  // drawn to the start of a row or column.
  EXPECT_EQ(fired.back(), (Fired{2317, 90}));
}

TEST_F(Scrolling, ASplitStartsWhereTheFirstPaneIsCutAndTheSecondPaneScrollsOnItsOwn) {
  Compiled compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  instance = compiled.instance.get();
  handles.push_back(AdoptInstance(std::move(compiled.instance)));
  // Open is not used here because it creates its control without the extra 0x1 in the style; the
  // assertion on the second bar below depends on that bit.
  control = NewControl(*instance, platform::WS_CHILD | platform::WS_VSCROLL | platform::WS_HSCROLL | 0x1);
  ASSERT_TRUE(control);
  AddRows(30);
  const RPSplitPaneWindows& panes = instance->control->SplitPanes();
  ASSERT_TRUE(panes.secondBar);
  RPScrollService scroll(*instance);
  const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
  scroll.SetSplit(80);
  // The first pane ends one pixel before the requested 80, and the second starts at what follows
  // the dividing frame: frame + 79.
  EXPECT_EQ(instance->view.splitX, 79);
  EXPECT_EQ(instance->view.hScrollPos2, frame + 79);
  EXPECT_EQ(instance->view.paneWidth, 79);
  // The second pane's bar moves only the second pane.
  const std::int32_t first = instance->view.hScrollPos;
  scroll.OnHScroll(panes.secondBar, 0, platform::SB_LINERIGHT);
  EXPECT_EQ(instance->view.hScrollPos, first);
  EXPECT_GT(instance->view.hScrollPos2, frame + 79);
  for (const std::int32_t x : {0, -4, 5000}) {
    // A split is made before each try, so that 0 afterwards means it was removed. 0, a negative
    // place and one far beyond the window all leave no room for two panes.
    scroll.SetSplit(80);
    scroll.SetSplit(x);
    EXPECT_EQ(instance->view.splitX, 0) << x;
  }
}

TEST_F(Scrolling, DraggingTheSplitBoxMovesTheSplitToTheRelease) {
  Compiled compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  instance = compiled.instance.get();
  handles.push_back(AdoptInstance(std::move(compiled.instance)));
  control = NewControl(*instance, platform::WS_CHILD | platform::WS_VSCROLL | platform::WS_HSCROLL | 0x1);
  ASSERT_TRUE(control);
  AddRows(30);
  // The split is kept in the instance's view, not in the service, so a temporary service object
  // here and another one below see the same split.
  RPScrollService(*instance).SetSplit(80);
  const platform::Hwnd separator = instance->control->SplitPanes().separator;
  ASSERT_TRUE(separator);
  const platform::Rect box = platform::GetWindowRect(separator);
  const platform::Rect window = platform::GetWindowRect(control);
  // Both rectangles are in screen coordinates; subtracting the control's corner gives the point
  // relative to the control, at the left edge of the separator and halfway down.
  const int x = box.left - window.left, y = (box.top + box.bottom) / 2 - window.top;
  // Checked first, so that a wrong point fails here and not as a drag that never started.
  ASSERT_TRUE(RPScrollService(*instance).HitSplitBox(x, y));
  Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(x, y));
  // The release stays at least 10 pixels inside the client area, and the assertion below keeps it
  // clearly away from the old split at 79.
  const int release = std::min(200, instance->view.clientWidth - 10);
  ASSERT_GT(release, 90);
  // The last move ends 5 pixels short of the release, so the final split shows which of the two
  // places was used.
  Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(release - 5, y));
  EXPECT_EQ(instance->view.splitX, 79) << "the split waits for the release";
  EXPECT_EQ(instance->view.splitTrackX, release - 5) << "the bar follows the mouse";
  Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(release, y));
  // As with a split set directly, the pane ends one pixel before the given place.
  EXPECT_EQ(instance->view.splitX, release - 1);
  // -1 marks that no bar is being tracked; the mouse capture must be given back as well, or later
  // mouse input would keep going to the control.
  EXPECT_EQ(instance->view.splitTrackX, -1);
  EXPECT_EQ(platform::GetCapture(), platform::Hwnd());
}

TEST_F(Scrolling, AMillionRowsScrollToTheLastRowInFewSteps) {
  Open(kDefinition, 0);
  AddRows(1'000'000);
  EXPECT_EQ(instance->view.vScrollMax, 1'000'000 * 20 - 80);
  // The page of 80 out of 20 million pixels rounds down to 0, so the thumb goes to the very end of
  // the scale and has to reach the last position exactly.
  VScroll(platform::SB_THUMBPOSITION, kScrollScale - rpScrollBarPage(80, instance->view.vScrollMax));
  EXPECT_EQ(Pos(), instance->view.vScrollMax);
  EXPECT_EQ(instance->table->lastRowOnScreen, 999'999);
  Send(RPM_SCROLLTOROW, 0, 500'000);
  EXPECT_EQ(Current(), 499'999);
  EXPECT_EQ(First(), 499'999);
  Key(platform::VK_NEXT);
  // Four rows fit into the 80 pixels, so a page leads from row 499,999 to 500,003.
  EXPECT_EQ(Current(), 500'003);
}

TEST_F(Scrolling, ASeededRunOfRandomInputKeepsTheModelInRange) {
  Open(kDefinition, 120);
  // The fixed seed repeats the same run, and each assertion prints its step, so a failure can be
  // reached again.
  std::mt19937 random(20261228);
  const unsigned keys[] = {platform::VK_TAB,  platform::VK_RETURN, platform::VK_PRIOR,  platform::VK_NEXT,
                           platform::VK_HOME, platform::VK_END,    platform::VK_LEFT,   platform::VK_RIGHT,
                           platform::VK_UP,   platform::VK_DOWN,   platform::VK_ESCAPE, 'A'};
  for (int step = 0; step < 4000; ++step) {
    // x runs from -30 to 229 and y from -30 to 129, so some clicks fall outside the control.
    const int x = static_cast<int>(random() % 260) - 30, y = static_cast<int>(random() % 160) - 30;
    const LParam point = platform::MakeLParam(x, y);
    switch (random() % 10) {
      case 0:
        // The thumb goes up to 11999, past the end of the bar's scale.
        VScroll(random() % 9, static_cast<int>(random() % 12000));
        break;
      case 1:
        Send(platform::WM_HSCROLL, platform::MakeWParam(random() % 9, random() % 12000), 0);
        break;
      case 2:
        ScrollTo(static_cast<std::int32_t>(random()) - 1000);
        break;
      case 3:
        Key(keys[random() % std::size(keys)]);
        break;
      case 4:
        Send(platform::WM_LBUTTONDOWN, 0, point);
        Send(platform::WM_LBUTTONUP, 0, point);
        break;
      case 5:
        // The subtraction wraps in unsigned arithmetic, and the cast keeps its low 16 bits, which
        // gives rotations from -240 to 239.
        Send(platform::WM_MOUSEWHEEL, platform::MakeWParam(0, static_cast<std::uint16_t>(random() % 480 - 240)), point);
        break;
      case 6:
        // Targets run from -100 to 199, while the run starts with 120 rows: below the first row
        // and past the last are both covered.
        Send(RPM_SCROLLTOROW, 0, static_cast<std::int32_t>(random() % 300) - 100);
        break;
      case 7:
        Send(RPM_SCROLLBY + static_cast<unsigned>(random() % 4));
        break;
      case 8:
        // Width and height can be 0, so the model must also hold when nothing is visible.
        platform::MoveWindow(control, 0, 0, static_cast<int>(random() % 300), static_cast<int>(random() % 200), true);
        break;
      case 9:
        // Inserts and deletes are equally likely, so the buffer tends to stay near its first size;
        // row numbers up to 129 also try places past the end.
        if (random() % 2 == 0) {
          Send(RPM_INSERTROW, 0, static_cast<LParam>(random() % 130));
        } else {
          Send(RPM_DELETEROW, 0, static_cast<LParam>(random() % 130));
        }
        break;
    }
    const RPViewOffsets& view = instance->view;
    // In row mode the position is within the maximum; in in-row mode the offset inside the current row is.
    const std::int32_t vertical = instance->state.Has(State::InRowScroll) ? view.vScrollPos2 : view.vScrollPos;
    ASSERT_GE(vertical, 0) << step;
    // A maximum below 0 counts as 0 here, so a report that fits into the view passes with its
    // position at 0.
    ASSERT_LE(vertical, std::max(view.vScrollMax, 0)) << step;
    ASSERT_GE(view.hScrollPos, 0) << step;
    ASSERT_LE(view.hScrollPos, std::max(view.hScrollMax, 0)) << step;
    const std::int32_t rows = instance->table->primary->RowCount();
    // With an empty buffer this demands a last row of -1 or less, so no row that was deleted may
    // still count as visible.
    ASSERT_LE(instance->table->lastRowOnScreen, rows - 1) << step;
    ASSERT_LE(instance->table->firstRowOnScreen, instance->table->lastRowOnScreen) << step;
  }
}

}  // namespace
}  // namespace rp::testing
