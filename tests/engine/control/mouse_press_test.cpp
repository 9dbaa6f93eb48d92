// The control's mouse presses and focus through its messages: button objects pressed and released, the
// right-button events, check boxes toggled by a click, the text typed into the editor reported and kept when the
// focus leaves, objects resized by a drag, pages turned in print preview, and a seeded run of random input over
// every edit style.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/child_controls.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/paint/paint_service.h"
#include "platform/draw/device_context.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::LParam;
using platform::WParam;

// A header of 30 pixels with an Append button (x 0..80, y 4..24) and a resizeable rectangle; rows of 20 pixels
// with a text column (x 0..100), a check box (x 100..140) and a drop-down list (x 140..240).
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
header(height=30)
detail(height=20)
table(column=(type=char(20) name=a dbname="a") column=(type=long name=b dbname="b")
 column=(type=long name=c dbname="c" values="one~t1/two~t2/three~t3/"))
button(name=append band=header x="0" y="4" width="80" height="20" text="Append" action="11")
rectangle(name=box band=header x="300" y="2" width="40" height="20" moveable=1 resizeable=1)
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="0" height="20" width="40" tabsequence=20 name=b
 checkbox.text="" checkbox.on="1" checkbox.off="0")
column(band=detail id=3 x="140" y="0" height="20" width="100" tabsequence=30 name=c ddlb.limit=0)
)";

// Feeds mouse, key, scroll and focus messages straight to a shown control of 400 by 200 pixels and
// compares the instance's state afterwards. The events that the control sends to its host gather
// in fired, and the text of event 2316 also in typed. Messages are sent and not posted, so their
// handling is over when Send returns, while painting waits for UpdateWindow. Rows count from 1 in
// events and in Item, but from 0 in the table's currentRow and on-screen rows. The header takes
// the first 30 pixels, so row n starts at y 30 + 20 * (n - 1).
class MousePresses : public ShownControlFixture {
 protected:
  void Open(std::int32_t rows = 5) {
    OpenShown(kDefinition, 400, 200, rows);
    if (instance == nullptr) return;
    platform::UpdateWindow(control);
    // Set only after the first paint, so fired starts without the events of opening.
    onEvent = [this](unsigned code) {
      const std::intptr_t* args = rpGetNotifyArgs(H(control), nullptr);
      fired.push_back({code, args != nullptr ? args[2] : -99, args != nullptr && args[3] != 0});
      // For this event the third argument is the address of the text and not a row. The text is
      // copied during the notification, so typed does not depend on how long the host's pointer
      // stays valid.
      if (code == 2316 && args != nullptr && args[2] != 0) {
        typed.emplace_back(reinterpret_cast<const char16_t*>(args[2]));
      }
    };
  }
  platform::LResult Send(unsigned message, WParam wParam = 0, LParam lParam = 0) {
    return platform::SendMessage(control, message, wParam, lParam);
  }
  void Click(int x, int y) {
    Send(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(x, y));
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
    // Brings the painting up to date, so that the next step meets a control with no paint
    // outstanding.
    platform::UpdateWindow(control);
  }
  std::int32_t Rows() const { return instance->table->primary->RowCount(); }
  // Reads the cell through the expression evaluator: row 2 of column b becomes evaluate('b', 2). A
  // request without an answer shows as "(none)", which differs from an empty cell.
  std::u16string Item(std::int32_t row, const char* column) {
    return Text(instance->presentation->DescribeRequest(u"evaluate('" + Utf16(column) + u"', " +
                                                        Utf16(std::to_string(row)) + u")"));
  }
  // Widens byte by byte, so it suits ASCII text only.
  static std::u16string Utf16(const std::string& text) { return {text.begin(), text.end()}; }
  static std::u16string Text(const std::optional<std::u16string>& text) { return text.value_or(u"(none)"); }
  std::vector<unsigned> Codes() const {
    std::vector<unsigned> codes;
    for (const Fired& f : fired) codes.push_back(f.code);
    return codes;
  }

  struct Fired {
    unsigned code;
    // Holds the third argument as it came, which for event 2316 is an address.
    std::intptr_t row;
    bool object;
  };
  std::vector<Fired> fired;
  std::vector<std::u16string> typed;
};

TEST_F(MousePresses, AButtonRunsItsActionOnlyWhenReleasedOverIt) {
  Open(2);
  const struct {
    int releaseX, releaseY;
    // The total after the case. All cases share one control that starts with 2 rows, so their
    // order matters: 2 becomes 3, stays 3 twice, then becomes 4.
    std::int32_t rows;
  } cases[] = {
      {40, 14, 3},   // pressed and released on the button: one row appended
      {200, 14, 3},  // released beside it: nothing
      {40, 60, 3},   // released over a row: nothing
      {79, 23, 4},   // released on its last pixel
  };
  for (const auto& c : cases) {
    Send(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(40, 14));
    EXPECT_EQ(instance->control->PressedButton() != nullptr, true);
    EXPECT_TRUE(instance->control->PressedButtonShown());
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(c.releaseX, c.releaseY));
    EXPECT_EQ(Rows(), c.rows) << c.releaseX << "," << c.releaseY;
    // A release ends the press wherever it happens, so the next case starts with no button held.
    EXPECT_EQ(instance->control->PressedButton(), nullptr);
  }
}

TEST_F(MousePresses, TheClickedButtonShowsTheFocusedLookWhileTheControlHasTheFocus) {
  const struct {
    bool mnemonic;  // held by Alt with its mnemonic, else by a press of the mouse
    bool focus;
    // Focus rectangles expected within the button's own bounds.
    std::size_t focusRects;
  } cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 1}, {true, false, 0}};
  for (const auto& c : cases) {
    // Each case opens the control anew, so no focus or held button carries over.
    Open(2);
    // The ampersand makes A the button's mnemonic; the definition's plain "Append" has none for
    // ActivateMnemonic to find.
    ASSERT_FALSE(instance->presentation->ModifyRequest(u"append.text='&Append'").has_value());
    // Comes before the press, since the look painted below depends on who has the focus at that
    // time.
    platform::SetFocus(c.focus ? control : parent);
    if (c.mnemonic) {
      EXPECT_TRUE(instance->control->ActivateMnemonic(u'a'));
    } else {
      Send(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(40, 14));
    }
    // Records the drawing calls with their arguments as text, so the look can be checked without
    // comparing pixels.
    auto dc = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = dc.get();
    instance->presentation->PaintWithContext(context);
    std::size_t inButton = 0;
    for (const auto& call : dc->Recorded()) {
      // The arguments are left, top, right and bottom. The button spans y 4 to 24 and ends at x
      // 80, so the focus rectangle of a cell, which starts at y 30 or lower, is not counted.
      if (call.name == "DrawFocusRect" && std::stoi(call.arguments[1]) >= 4 && std::stoi(call.arguments[3]) <= 24 &&
          std::stoi(call.arguments[2]) <= 80) {
        ++inButton;
      }
    }
    EXPECT_EQ(inButton, c.focusRects) << c.mnemonic << c.focus;
    // A held button shows pressed only while the mouse holds it down.
    Send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(41, 14));
    // The point 41,14 is still on the button, so the pointer's place cannot explain the difference
    // between the cases.
    EXPECT_EQ(instance->control->PressedButtonShown(), !c.mnemonic) << c.mnemonic << c.focus;
    // Released away from the button, which ends the hold without running the append action.
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(200, 100));
    EXPECT_EQ(instance->control->PressedButton(), nullptr);
  }
}

TEST_F(MousePresses, TheRightButtonReportsTheRowAndTheObjectUnderThePoint) {
  Open(3);
  const struct {
    unsigned message;
    int x, y;
    unsigned code;
    // Counted from 1, and 0 where no row lies under the point. For y 75, (75 - 30) / 20 rounds
    // down to 2, which is row 3.
    std::intptr_t row;
    int column;  // of the clicked column (RPM_GETCLICKEDCOLUMN); 0 for any other object or none
  } cases[] = {
      {platform::WM_RBUTTONDOWN, 50, 30 + 20 + 5, 2314, 2, 1},  // the text column of row 2
      {platform::WM_RBUTTONUP, 120, 30 + 5, 2315, 1, 2},        // the check box of row 1
      {platform::WM_RBUTTONDOWN, 40, 14, 2314, 0, 0},           // the header's button: no row
      {platform::WM_RBUTTONDOWN, 390, 190, 2314, 0, 0},         // below the rows, over nothing
      {platform::WM_RBUTTONDBLCLK, 50, 30 + 45, 1282, 3, 1},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the size check proves that one message fires exactly one event.
    fired.clear();
    Send(c.message, 0, platform::MakeLParam(c.x, c.y));
    ASSERT_EQ(fired.size(), 1u) << c.code;
    EXPECT_EQ(fired[0].code, c.code);
    EXPECT_EQ(fired[0].row, c.row) << c.code << " at " << c.x << "," << c.y;
    // Asked after every message, so the two cases with 0 also show that the column of an earlier
    // click does not linger.
    EXPECT_EQ(Send(RPM_GETCLICKEDCOLUMN), c.column) << c.code << " at " << c.x << "," << c.y;
  }
  // The double click was the last message, and it hit row 3.
  EXPECT_EQ(Send(RPM_GETCLICKEDROW), 3);
}

TEST_F(MousePresses, AClickOnACheckBoxCellMakesItCurrentAndTogglesIt) {
  Open(3);
  const int y = 30 + 20 + 10;  // row 2
  EXPECT_EQ(Item(2, "b"), u"0");
  Click(120, y);
  // Row 2 is index 1 here, while the column keeps its number from 1.
  EXPECT_EQ(instance->table->currentRow, 1);
  EXPECT_EQ(instance->table->currentColumn, 2);
  // One click does both: it moves to the cell and toggles the box, with no second click needed.
  EXPECT_EQ(Item(2, "b"), u"1");
  Click(120, y);
  EXPECT_EQ(Item(2, "b"), u"0");
  // A click on another row's text column moves there and leaves the box alone.
  Click(50, 30 + 10);
  EXPECT_EQ(instance->table->currentRow, 0);
  EXPECT_EQ(instance->table->currentColumn, 1);
  EXPECT_EQ(Item(2, "b"), u"0");
}

TEST_F(MousePresses, TypedTextIsReportedAndKeptWhenTheFocusLeavesTheControl) {
  Open(3);
  platform::SetFocus(control);
  Click(50, 30 + 20 + 10);
  platform::UpdateWindow(control);
  // The click on column a in row 2 opened this editor, which takes the focus from the control's
  // window.
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_TRUE(platform::IsWindow(editor));
  ASSERT_EQ(platform::GetFocus(), editor);
  // Stands in for typing: the changed text of the editor reaches the host as one event 2316.
  platform::SetWindowText(editor, u"typed");
  EXPECT_EQ(typed, std::vector<std::u16string>{u"typed"});
  EXPECT_EQ(Item(2, "a"), u"") << "nothing is accepted while the focus stays";
  // Focus moving to the control's own window keeps it inside.
  platform::SetFocus(control);
  EXPECT_EQ(Item(2, "a"), u"");
  // Drops what came before, so the event looked for below must come from the focus leaving.
  fired.clear();
  platform::SetFocus(parent);
  // Text is accepted only once the focus goes to a window outside the control, here its parent.
  EXPECT_EQ(Item(2, "a"), u"typed");
  EXPECT_FALSE(instance->state.Has(State::Focus));
  const std::vector<unsigned> codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 2309u), codes.end()) << "the host hears the focus go";
}

TEST_F(MousePresses, TypingIntoAnEditableDropDownListFindsItsEntry) {
  Open(3);
  instance->presentation->ModifyRequest(u"c.ddlb.allowedit=yes");
  // The result of the request above is not looked at, so this reading back is what proves that the
  // list became editable.
  ASSERT_EQ(Text(instance->presentation->DescribeRequest(u"c.ddlb.allowedit")), u"yes");
  platform::SetFocus(control);
  Click(190, 30 + 10);
  platform::UpdateWindow(control);
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_TRUE(platform::IsWindow(editor));
  const std::int16_t index = instance->edit.currentRecord;
  // The index must be checked before it is used below, as a negative one means that no record is
  // current.
  ASSERT_TRUE(index >= 0 && static_cast<std::size_t>(index) < instance->editRecords.size());
  // Points into the instance's own records, so it holds only as long as that collection is not
  // changed.
  const RPEditRecord* record = &instance->editRecords[static_cast<std::size_t>(index)];
  ASSERT_TRUE(platform::IsWindow(record->companion));
  // The list holds one, two, three.
  const struct {
    std::u16string_view text;
    // The index of the entry that equals the whole text without regard to case, or -1. "TWO" finds
    // entry 1, while "thr" is only the start of "three" and finds none. Each miss follows a hit,
    // so a selection left standing would be noticed.
    platform::LResult selected;
  } cases[] = {{u"three", 2}, {u"thr", -1}, {u"TWO", 1}, {u"", -1}, {u"one", 0}, {u"x", -1}};
  for (const auto& c : cases) {
    platform::SetWindowText(editor, c.text);
    EXPECT_EQ(platform::SendMessage(record->companion, kListSelection), c.selected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(MousePresses, DraggingAnObjectsCornerResizesItAndAMoveStopsAtTheWindowEdge) {
  Open(1);
  const auto describe = [this](std::u16string_view what) {
    return Text(instance->presentation->DescribeRequest(u"box." + std::u16string(what)));
  };
  // Hovers over the start, presses there, moves in four equal steps and releases at the end. The
  // steps matter because the control sees only these points: from x 300 to -100 they are 200, 100,
  // 0 and -100. Multiplying before dividing makes the fourth step land exactly on the end.
  const auto drag = [this](int x0, int y0, int x1, int y1) {
    Send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x0, y0));
    Send(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(x0, y0));
    for (int step = 1; step <= 4; ++step) {
      Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
           platform::MakeLParam(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4));
    }
    Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x1, y1));
  };
  // The bottom-right corner, 10 right and 5 down: x and y stay.
  drag(341, 23, 351, 28);
  EXPECT_EQ(describe(u"x"), u"300");
  EXPECT_EQ(describe(u"y"), u"2");
  // The box started 40 wide and 20 high with its corner at 340,22, and the drag adds 10 and 5. The
  // press at 341,23 shows that the grip reaches a pixel past the corner.
  EXPECT_EQ(describe(u"width"), u"50");
  EXPECT_EQ(describe(u"height"), u"25");
  const std::vector<unsigned> codes = Codes();
  // Event 2357 has to be among those fired by the resize; its position and number do not matter.
  EXPECT_NE(std::find(codes.begin(), codes.end(), 2357u), codes.end());
  // A move 20 left and 1 up; then a move far to the left stops at the last place where the left edge was still
  // inside the window.
  drag(320, 12, 300, 11);
  EXPECT_EQ(describe(u"x"), u"280");
  EXPECT_EQ(describe(u"y"), u"1");
  drag(300, 12, -100, 12);
  // The press at x 300 holds the box 20 pixels from its left edge at 280. The steps would put that
  // edge at 180, 80, -20 and -120, and 80 is the last one inside the window.
  EXPECT_EQ(describe(u"x"), u"80");
  EXPECT_EQ(describe(u"width"), u"50");
}

TEST_F(MousePresses, PrintPreviewTurnsThePagesOfThePageTable) {
  Open(60);
  // The preview shows pages of 100 pixels.
  instance->state.Set(State::PrintPreview);
  // The sizes must be set before rpPaginate, which builds the page table for them. Pages of 100
  // pixels split 60 rows of 20 pixels over several pages.
  instance->view.pageHeight = 100;
  instance->view.previewRowsHeight = 100;
  instance->view.pageWidth = 400;
  rpPaginate(*instance);
  ASSERT_NE(instance->pages, nullptr);
  const auto pages = static_cast<std::int32_t>(instance->pages->entries.size());
  // The steps below need a second page, as entries[1] is read without another check.
  ASSERT_GE(pages, 2);
  const auto page = [this] { return instance->pages->current; };
  const auto firstRow = [this] { return instance->table->firstRowOnScreen; };
  Send(platform::WM_KEYDOWN, platform::VK_NEXT);
  EXPECT_EQ(page(), 1);
  // Turning a page must move the table along with it, so the first row on screen has to agree with
  // the page's entry.
  EXPECT_EQ(firstRow(), instance->pages->entries[1].firstRowArgument);
  Send(platform::WM_VSCROLL, platform::SB_PAGEUP);
  EXPECT_EQ(page(), 0);
  Send(platform::WM_VSCROLL, platform::SB_PAGEUP);
  EXPECT_EQ(page(), 0) << "nothing before the first page";
  Send(platform::WM_VSCROLL, platform::SB_BOTTOM);
  EXPECT_EQ(page(), pages - 1);
  // Rows count from 0 here, so 59 is the last of the 60 rows.
  EXPECT_EQ(instance->table->lastRowOnScreen, 59);
  // Sent from the last page, so a jump back to the first page is really needed to show this row.
  Send(RPM_SCROLLTOROW, 0, 1);
  EXPECT_EQ(page(), 0);

  // Dragging the thumb shows the sheet under it and a tip with its page; releasing it takes the tip away.
  RPScrollService scroll(*instance);
  scroll.UpdateScrollBars();
  ASSERT_GT(instance->view.vScrollMax, 0) << "the bar counts the sheets";
  scroll.OnVScroll(platform::Hwnd(), kScrollScale, platform::SB_THUMBTRACK);
  // Whole sheets before the end of the range, counted from 0. A range of 1100 with pages of 100
  // would give sheet 11, and the tip would read "Page: 12".
  const std::int32_t sheet = instance->view.vScrollMax / instance->view.pageHeight;  // under the end of the bar
  EXPECT_EQ(page(), sheet);
  ASSERT_TRUE(instance->scrollTipWindow);
  const std::string number = std::to_string(sheet + 1);
  EXPECT_EQ(platform::GetWindowText(instance->scrollTipWindow),
            u"Page: " + std::u16string(number.begin(), number.end()));
  // The end of the drag, here at the top of the bar, must remove the tip.
  scroll.OnVScroll(platform::Hwnd(), 0, platform::SB_THUMBPOSITION);
  EXPECT_FALSE(instance->scrollTipWindow);
}

TEST_F(MousePresses, ASeededRunOfRandomClicksAndKeysStaysConsistent) {
  Open(40);
  platform::SetFocus(control);
  // A fixed seed lets a failing step, whose number is printed with each check, come back when the
  // same build runs again.
  std::mt19937 random(20261229);
  const unsigned keys[] = {platform::VK_TAB,  platform::VK_RETURN, platform::VK_PRIOR,  platform::VK_NEXT,
                           platform::VK_HOME, platform::VK_END,    platform::VK_LEFT,   platform::VK_RIGHT,
                           platform::VK_UP,   platform::VK_DOWN,   platform::VK_ESCAPE, platform::VK_F4};
  const unsigned buttons[] = {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP,     platform::WM_RBUTTONDOWN,
                              platform::WM_RBUTTONUP,   platform::WM_LBUTTONDBLCLK, platform::WM_RBUTTONDBLCLK,
                              platform::WM_MOUSEMOVE};
  for (int step = 0; step < 3000; ++step) {
    // x runs from -20 to 419 and y from -20 to 219, so points also fall up to 20 pixels outside
    // the 400 by 200 window on every side.
    const int x = static_cast<int>(random() % 440) - 20, y = static_cast<int>(random() % 240) - 20;
    const LParam point = platform::MakeLParam(x, y);
    switch (random() % 8) {
      case 0:
      case 1:
        Click(x, y);
        break;
      case 2:
        // A single message without its partner: a press may stay without a release, a release may
        // come unasked, and a move may claim a button that was never pressed.
        Send(buttons[random() % std::size(buttons)], random() % 2 != 0 ? platform::MK_LBUTTON : 0, point);
        break;
      case 3:
        Send(platform::WM_KEYDOWN, keys[random() % std::size(keys)]);
        break;
      case 4:
        // The editor comes and goes with the clicks and focus changes of other steps, so it is
        // looked up each time and skipped when there is none.
        if (platform::IsWindow(instance->edit.currentEditor)) {
          // Gives the characters from '0' (48) to 'W' (87): digits, some punctuation and capitals.
          const char16_t c = static_cast<char16_t>(u'0' + random() % 40);
          platform::SendMessage(instance->edit.currentEditor, platform::WM_CHAR, c, 0);
        }
        break;
      case 5:
        // Leaving the control can accept or refuse whatever the editor holds at that moment, and
        // the checks below must hold either way.
        platform::SetFocus(random() % 2 != 0 ? parent : control);
        break;
      case 6:
        Send(platform::WM_VSCROLL, platform::MakeWParam(random() % 8, static_cast<int>(random() % 10000)));
        break;
      case 7:
        platform::UpdateWindow(control);
        // Posted messages are handled only in this branch, so they may pile up over several other
        // steps first.
        platform::PumpMessages();
        break;
    }
    ASSERT_TRUE(platform::IsWindow(control)) << step;
    // Read again after every step, because a click on the Append button adds a row. The count may
    // therefore grow past 40 but must not fall below it.
    const std::int32_t rows = Rows();
    ASSERT_GE(rows, 40) << step;
    // The index counts from 0, so it must stay below the number of rows; a value that stands for
    // no current row is let through.
    ASSERT_LT(instance->table->currentRow, rows) << step;
    ASSERT_LE(instance->table->lastRowOnScreen, rows - 1) << step;
  }
  // The run may end with the button still down, so a last release closes any open drag before the
  // check.
  Send(platform::WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(instance->control->ObjectDragging());
}

}  // namespace
}  // namespace rp::testing
