// The editor of query mode in a real control: which window edits a criteria cell, typing a criterion into a
// protected column, and picking a sort order on the sort row.

#include <random>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/control/child_controls.h"
#include "engine/control/edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/query_criteria.h"
#include "engine/data/table_record.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Widens byte by byte, one char to one UTF-16 unit, which is correct for ASCII text such as the
// definition and the Modify requests here.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer is borrowed from the string, so the string must outlive the call that gets it; hence
// the named locals at the call sites.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Column 1 id (protected: query mode cannot use its editor), column 2 name, column 3 qty (masked: no criterion
// fits its mask).
constexpr std::string_view kDefinition =
    "release 11.5;\ndetail(height=24)\ntable(column=(type=long name=id dbname=\"t.id\") "
    "column=(type=char(10) name=name dbname=\"t.name\") column=(type=long name=qty dbname=\"t.qty\") "
    "retrieve=\"select id, name, qty from t\")\n"
    "column(band=detail id=1 x=\"10\" y=\"2\" height=\"20\" width=\"80\" tabsequence=10 name=id protect=\"1\")\n"
    "column(band=detail id=2 x=\"100\" y=\"2\" height=\"20\" width=\"120\" tabsequence=20 name=name)\n"
    "column(band=detail id=3 x=\"230\" y=\"2\" height=\"20\" width=\"60\" tabsequence=30 name=qty "
    "editmask.mask=\"###\")\n"
    "data(1, \"b\", 5, 2, \"a\", 6)\n";

// Puts a compiled three-column object with two data rows into a visible, focused control. The
// tests switch query mode through Modify, move with rpSetCurrentRowCol, and compare the window
// that Editor reports with the handles kept in instance->edit.
class QueryModeEditor : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const std::u16string text = U(kDefinition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    ASSERT_NE(object, nullptr);
    // The handle has to be in the list before the instance is looked up, because handles.back()
    // below is this object.
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window =
        rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    instance = ResolveInstance(handles.back());
    ASSERT_NE(instance, nullptr);
    // A child window counts as visible only when its ancestors are, so the parent is shown before
    // a test can expect an editor to be visible.
    platform::ShowWindow(parent, platform::SW_SHOW);
    platform::SetFocus(platform::Hwnd::FromParam(window));
  }
  // Returns 1 if rpModify hands back an error text and 0 if it returns null. The result is worked
  // out before the text is freed, so the pointer is not looked at afterwards.
  int Modify(const std::string& request) {
    const std::u16string text = U(request);
    RPChar* error = ::rpModify(window, R(text));
    const int failed = error != nullptr ? 1 : 0;
    rpStgFree(error);
    return failed;
  }
  // Asks the control each time instead of keeping a handle, because the editing window changes
  // with the current cell and with the mode.
  platform::Hwnd Editor() const {
    return platform::Hwnd::FromParam(static_cast<std::uintptr_t>(rpwSendMessage(window, RPM_GETEDITHWND, 0, 0)));
  }
  // Forces a full repaint and then runs the queued messages. A move to another cell is followed by
  // this call wherever a test needs the editor in its place over the cell.
  void Paint() {
    platform::InvalidateRect(platform::Hwnd::FromParam(window), nullptr, true);
    platform::UpdateWindow(platform::Hwnd::FromParam(window));
    platform::PumpMessages();
  }
  // Rows count from 0 here but from 1 in rpSetCurrentRowCol: the cell set as row 2 is read as row
  // 1, and the sort row is row 0. Columns count from 1 in both.
  const std::u16string& Criterion(int row, int column) const {
    return instance->table->queryCriteria->Text(row, column);
  }

  RPHwnd window = 0;
  RPInstance* instance = nullptr;
};

// Walks through a table of cells, first without and then with the sort row, and checks which
// window the control names as the editor of each.
TEST_F(QueryModeEditor, CellsThatQueryModeCannotEditTakeItsOwnWindows) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), 0);
  const RPEditState& edit = instance->edit;
  ASSERT_TRUE(platform::IsWindow(edit.queryEditor)) << "the first switch on makes the windows";
  ASSERT_TRUE(platform::IsWindow(edit.querySortText));
  ASSERT_TRUE(platform::IsWindow(edit.querySortList));
  // The table copies the handles as they are now, so it has to be built after the switch on. It
  // also means that a window created anew when the sort row is switched would fail the comparison.
  const struct {
    bool sortRow;
    int32_t row;
    int column;
    platform::Hwnd expected;  // null: the column's own editor
  } cases[] = {
      {false, 1, 1, edit.queryEditor},  // protected
      {false, 2, 2, {}},
      {false, 2, 3, edit.queryEditor},   // masked
      {true, 1, 2, edit.querySortText},  // every column of the sort row
      {true, 1, 1, edit.querySortText},
      {true, 2, 1, edit.queryEditor},
      {true, 3, 2, {}},
  };
  for (const auto& c : cases) {
    // Modify runs only when the sort row has to change. With three cases without it followed by
    // four with it, the switch happens once, before the fourth case, and the sort row then stays
    // on to the end.
    const bool sorted = instance->state2.Has(State2::QuerySort);
    if (sorted != c.sortRow) {
      ASSERT_EQ(Modify(c.sortRow ? "recordpane.querysort=yes" : "recordpane.querysort=no"), 0);
    }
    ASSERT_EQ(rpSetCurrentRowCol(window, c.row, c.column), 0) << c.row << "," << c.column;
    Paint();
    const platform::Hwnd editor = Editor();
    // The handle of a column's own editor is not known to the test, so for such a cell it checks
    // that there is an editor and that it is neither query mode's criteria editor nor its sort
    // text.
    if (c.expected) {
      EXPECT_EQ(editor, c.expected) << c.row << "," << c.column;
      EXPECT_TRUE(platform::IsWindowVisible(editor)) << "placed over the cell by the paint";
    } else {
      EXPECT_TRUE(editor) << c.row << "," << c.column;
      EXPECT_NE(editor, edit.queryEditor);
      EXPECT_NE(editor, edit.querySortText);
    }
  }
  // The sort row is still on from the last case, so this one request has to hide the windows of
  // the sort row as well as the criteria editor.
  ASSERT_EQ(Modify("recordpane.querymode=no"), 0);
  for (const platform::Hwnd w : {edit.queryEditor, edit.querySortText, edit.querySortList}) {
    EXPECT_FALSE(platform::IsWindowVisible(w)) << "no window of query mode shows outside it";
  }
  EXPECT_NE(Editor(), edit.queryEditor);
}

// Takes a criterion through both ways in, first set by the host with rpSetCurrentText and then
// typed into the window, for the protected column and the masked one.
TEST_F(QueryModeEditor, ProtectedAndMaskedColumnsTakeCriteria) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), 0);
  for (const int column : {1, 3}) {
    ASSERT_EQ(rpSetCurrentRowCol(window, 2, column), 0);
    Paint();
    ASSERT_EQ(Editor(), instance->edit.queryEditor) << column;
    const std::u16string typed = u"> 1";
    EXPECT_EQ(rpSetCurrentText(window, R(typed)), 0);
    EXPECT_EQ(platform::GetWindowText(instance->edit.queryEditor), typed);
    // The text sits in the editor until it is accepted; a result of 1 means it was taken, and the
    // criteria then hold it.
    EXPECT_EQ(rpwSendMessage(window, RPM_ACCEPTTEXT, 0, 0), 1);
    EXPECT_EQ(Criterion(1, column), typed) << column;
    // Typing goes on in the editor itself.
    platform::SendMessage(instance->edit.queryEditor, platform::EM_SETSEL, 3, 3);
    // The selection 3,3 puts the caret behind the three characters of "> 1", so the typed 0 makes
    // "> 10" and not "0> 1".
    platform::SendMessage(instance->edit.queryEditor, platform::WM_CHAR, u'0', 0);
    EXPECT_EQ(platform::GetWindowText(instance->edit.queryEditor), typed + u"0") << column;
    EXPECT_EQ(rpwSendMessage(window, RPM_ACCEPTTEXT, 0, 0), 1);
    EXPECT_EQ(Criterion(1, column), typed + u"0") << column;
    // Back into the cell: the editor shows the criterion again.
    ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
    ASSERT_EQ(rpSetCurrentRowCol(window, 2, column), 0);
    // There is no paint before this check: the move back into the cell must itself load the
    // criterion into the editor.
    EXPECT_EQ(platform::GetWindowText(Editor()), typed + u"0") << column;
  }
}

// Follows the sort list through opening, picking, closing and leaving the row. Only querysort is
// requested here, without a querymode request before it.
TEST_F(QueryModeEditor, TheSortRowOffersTheOrdersInItsList) {
  ASSERT_EQ(Modify("recordpane.querysort=yes"), 0);
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  Paint();
  const RPEditState& edit = instance->edit;
  ASSERT_EQ(Editor(), edit.querySortText);
  EXPECT_EQ(platform::GetWindowText(edit.querySortText), kNotSortedText);
  // The three entries are indexed from 0. The checks below place the unsorted text at 2 and
  // "Descending" at 1.
  EXPECT_EQ(platform::SendMessage(edit.querySortList, kListCount), 3);
  RPEditService& service = *instance->presentation->EditService();
  // The toggle returns 1 when the current cell is on the sort row, whether it opens or closes the
  // list, and 0 elsewhere, as the last check shows.
  ASSERT_EQ(service.ToggleDropDown(), 1);
  EXPECT_TRUE(platform::IsWindowVisible(edit.querySortList));
  EXPECT_EQ(platform::SendMessage(edit.querySortList, kListSelection), 2) << "the order shown is selected";
  // The user picks "Descending": the list reports it to the control as a list of a column does.
  platform::SendMessage(edit.querySortList, kListSelect, 1);
  // The selection was set by a message, so the test sends the notification itself; the list's
  // handle in the last parameter tells the control which window it comes from.
  platform::SendMessage(platform::Hwnd::FromParam(window), platform::WM_COMMAND, platform::MakeWParam(7, 1),
                        static_cast<platform::LParam>(edit.querySortList.ToParam()));
  platform::PumpMessages();
  EXPECT_EQ(platform::GetWindowText(edit.querySortText), kDescendingText);
  EXPECT_EQ(Criterion(0, 2), kDescendingText) << "the pick is accepted at once";
  // Asserted, because the next line reads element 0 and needs it to exist.
  ASSERT_EQ(instance->table->queryCriteria->Cell(0, 2).size(), 1u);
  EXPECT_EQ(instance->table->queryCriteria->Cell(0, 2)[0].text, kDescendingText);
  ASSERT_EQ(service.ToggleDropDown(), 1);
  EXPECT_FALSE(platform::IsWindowVisible(edit.querySortList)) << "the list was open: the toggle closes it";
  // Leaving the sort row puts the list away with its text.
  ASSERT_EQ(service.ToggleDropDown(), 1);
  EXPECT_TRUE(platform::IsWindowVisible(edit.querySortList));
  // Neither a paint nor a message pump follows, so the list and its text have to be hidden within
  // the move itself.
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  EXPECT_FALSE(platform::IsWindowVisible(edit.querySortList));
  EXPECT_FALSE(platform::IsWindowVisible(edit.querySortText));
  EXPECT_EQ(service.ToggleDropDown(), 0) << "no sort-row cell";
}

// Mixes clicks, keys, characters, mode switches, list picks, moves, accepts and paints for 600
// steps, and checks two invariants after each. The fixed seed lets a failing step be met again
// with the same build.
TEST_F(QueryModeEditor, ASeededRunOfRandomInputKeepsTheWindowsOfQueryModeInStep) {
  std::mt19937 random(20261229);
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  const RPEditState& edit = instance->edit;
  const unsigned keys[] = {platform::VK_TAB, platform::VK_RETURN, platform::VK_UP,     platform::VK_DOWN,
                           platform::VK_F4,  platform::VK_ESCAPE, platform::VK_DELETE, platform::VK_HOME};
  const char* const modifies[] = {"recordpane.querymode=yes", "recordpane.querymode=no", "recordpane.querysort=yes",
                                  "recordpane.querysort=no", "recordpane.queryclear=yes"};
  for (int step = 0; step < 600; ++step) {
    const platform::Hwnd focus = platform::GetFocus();
    // An earlier step may have left the focus nowhere or on a window that is gone; keys and
    // characters then go to the control.
    const platform::Hwnd target = platform::IsWindow(focus) ? focus : control;
    const platform::LParam point =
        platform::MakeLParam(static_cast<int>(random() % 320), static_cast<int>(random() % 200));
    switch (random() % 8) {
      case 0:
        platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, point);
        platform::SendMessage(control, platform::WM_LBUTTONUP, 0, point);
        break;
      case 1:
        platform::SendMessage(target, platform::WM_KEYDOWN, keys[random() % std::size(keys)], 0);
        break;
      case 2:
        // The literal has eight characters, so the index 0 to 7 does not reach its terminator.
        platform::SendMessage(target, platform::WM_CHAR, u"<>=1a 'x"[random() % 8], 0);
        break;
      case 3:
        // The result is dropped on purpose: a refused request is a valid step, and only the state
        // afterwards counts.
        Modify(modifies[random() % std::size(modifies)]);
        break;
      case 4:
        // The list exists only once query mode has been switched on. After that it is picked from
        // even while hidden or away from the sort row, which the control has to bear.
        if (platform::IsWindow(edit.querySortList)) {
          platform::SendMessage(edit.querySortList, kListSelect, random() % 3);
          platform::SendMessage(control, platform::WM_COMMAND, platform::MakeWParam(7, 1),
                                static_cast<platform::LParam>(edit.querySortList.ToParam()));
        }
        break;
      case 5:
        // Rows 1 to 26 go well past the two data rows, so moves to rows that do not exist are
        // tried too, and their result is ignored.
        rpSetCurrentRowCol(window, static_cast<int32_t>(random() % 26) + 1, static_cast<int>(random() % 3) + 1);
        break;
      case 6:
        rpwSendMessage(window, RPM_ACCEPTTEXT, 0, 0);
        break;
      case 7:
        Paint();
        break;
    }
    platform::PumpMessages();
    // The current row counts from 0 and must lie inside the buffer. The maximum with 1 still
    // allows row 0 when the buffer is empty.
    ASSERT_LT(instance->table->currentRow, std::max(instance->table->primary->RowCount(), 1)) << step;
    // Inside query mode the visible window depends on the current cell, so only the state outside
    // it has one fixed answer: none of the three shows.
    if (!instance->state.Has(State::QueryMode)) {
      for (const platform::Hwnd w : {edit.queryEditor, edit.querySortText, edit.querySortList}) {
        ASSERT_FALSE(platform::IsWindowVisible(w)) << "step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace rp::testing
