// In-place editing through the doors a host uses: the current cell, text into the editor, typing into its window,
// and accepting the text (conversion, validation, the item events and their answers).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/edit_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/item_error.h"
#include "engine/data/table_record.h"
#include "engine/gobs/edit_style_options.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/window/keys.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/mask/edit_mask.h"

namespace rp::testing {
namespace {

// Widens each char to one UTF-16 unit without decoding anything, so it gives the right text for
// plain ASCII only. The definitions and typed texts that pass through it here are ASCII.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer reaches into the string it is given, which must outlive the call that uses it. That
// is why callers hold the converted text in a named local first.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Bits of the first word given to rpSetEventFlags. A test passes the complement, as in
// ~(kItemErrorMask), to switch one event off and leave the others on.
constexpr int kItemChangedMask = 0x200000, kItemErrorMask = 0x80000;

// Columns 1 id long, 2 name char(10), 3 qty long with a rule, 4 note char(20) that is null when empty; rows
// (1, "b", 5, null) and (2, "a", 6, "x").
std::string Definition(std::string_view nameStyle = "", std::string_view extra = "") {
  // nameStyle lands inside the parentheses of the name column object, extra goes between the
  // columns and the data. No column object shows id, so name is entry 0 of the tab order although
  // it is table column 2, which is the number rpSetCurrentRowCol takes. The data runs row by row,
  // four values to a row.
  return "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
         "column=(type=char(10) name=name dbname=\"t.name\") "
         "column=(type=long name=qty dbname=\"t.qty\" validation=\"long(gettext()) < 100\") "
         "column=(type=char(20) name=note dbname=\"t.note\") "
         "retrieve=\"select id, name, qty, note from t\" update=\"t\")\n"
         "column(band=detail id=2 x=\"10\" y=\"4\" height=\"20\" width=\"100\" tabsequence=10 name=name " +
         std::string(nameStyle) +
         ")\n"
         "column(band=detail id=3 x=\"120\" y=\"4\" height=\"20\" width=\"60\" tabsequence=20 name=qty)\n"
         "column(band=detail id=4 x=\"190\" y=\"4\" height=\"20\" width=\"60\" tabsequence=30 name=note "
         "edit.nilisnull=yes)\n" +
         std::string(extra) + "data(1, \"b\", 5, null, 2, \"a\", 6, \"x\")\n";
}

// Drives one control through the exported calls and messages. The helpers act on the control
// opened last, and an edit goes through Type while its result is read back with Item, so a test
// compares what the buffer holds and not what the editor shows.
class Editing : public EngineFixture {
 protected:
  // Compiles the definition and puts it in a child window that starts hidden. Tests about a
  // visible editor must show both the parent and the control themselves. The checks are EXPECT
  // because a function that returns a value cannot use ASSERT, so a failed compile is reported and
  // the test runs on.
  RPHwnd Open(const std::string& definition) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    EXPECT_NE(object, nullptr) << definition;
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    EXPECT_NE(window, 0u);
    return window;
  }
  RPLResult Send(unsigned message, RPWParam wParam = 0, RPLParam lParam = 0) const {
    return rpwSendMessage(window, message, wParam, lParam);
  }
  // Row and column count from 1. A null item comes back as nullopt, which keeps it apart from an
  // empty string.
  std::optional<std::string> Item(int32_t row, int column) const {
    RPChar text[64] = {0};
    const int code = rpGetItemStringLong(window, row, column, text, 64, RP_BUFFER_PRIMARY, 0);
    if (code == -6) return std::nullopt;
    // Another failure code becomes a text such as "!-1", so a failed read shows its code in the
    // mismatch instead of passing for an empty item.
    if (code != 0) return "!" + std::to_string(code);
    std::string out;
    for (const RPChar* c = text; *c != 0; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }
  // The --type step: the cell made current, the text put into its editor, the text accepted. A refused text
  // holds the cell, so the typist takes it back (the item's text into the editor) before moving on.
  RPLResult Type(int32_t row, int column, const std::string& text) {
    // The call answers 0 even when a refused text holds the old cell, so this check does not prove
    // the move. Type depends on the previous text having been accepted or taken back.
    EXPECT_EQ(rpSetCurrentRowCol(window, row, column), 0);
    const std::u16string units = U(text);
    EXPECT_EQ(rpSetCurrentText(window, R(units)), 0);
    const RPLResult accepted = Send(RPM_ACCEPTTEXT);
    // Only the answer 0 means refused. A negative answer, as from a control destroyed on the way,
    // leaves nothing to restore.
    if (accepted == 0) Send(RPM_APPLYEDITTEXT);
    return accepted;
  }
  // Asked afresh on each call, because the window can change with the current cell: plain columns
  // may share one editor, masked columns do not.
  platform::Hwnd Editor() const {
    return platform::Hwnd::FromParam(static_cast<std::uintptr_t>(Send(RPM_GETEDITHWND)));
  }
  // Events seen by code, and the answer given to each code.
  std::vector<unsigned> seen;
  void Answer(unsigned code, int32_t answer) {
    onEvent = [this, code, answer](unsigned event) {
      seen.push_back(event);
      if (event == code) rpSetRC(window, answer, nullptr);
    };
  }

  // Replaced by each Open, so in a test that opens several controls the helpers reach only the
  // newest one.
  RPHwnd window = 0;
};

// The cases run in order on one control and build on each other: "42" is stored first, then
// "forty" fails the conversion and "250" fails the rule (250 < 100 is false), so both must still
// find 42.
TEST_F(Editing, ATypedTextIsConvertedValidatedAndStored) {
  Open(Definition());
  struct Case {
    int32_t row;
    int column;
    std::string text;
    RPLResult accepted;
    std::optional<std::string> stored;
  } cases[] = {
      {1, 2, "zed", 1, "zed"},          {1, 3, "42", 1, "42"},
      {1, 3, "forty", 0, "42"},          // no number: refused, the item keeps its value
      {1, 3, "250", 0, "42"},            // the validation rule fails
      {1, 2, "NULL!", 1, std::nullopt},  // the sentinel in any case stores null
      {2, 4, "", 1, std::nullopt},       // nilisnull: an empty text is null
      {2, 2, "eleven chars", 0, "a"},    // longer than char(10)
  };
  rpSetEventFlags(window, ~(kItemErrorMask), ~0u, nullptr);  // no item error event: the quiet message stands
  for (const Case& c : cases) {
    EXPECT_EQ(Type(c.row, c.column, c.text), c.accepted) << c.text;
    EXPECT_EQ(Item(c.row, c.column), c.stored) << c.text;
  }
  // Column 0 asks for the status of the whole row, any other number for that of one item.
  EXPECT_NE(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 0) << "an accepted edit marks the row";
  // Row 2 did change in its note column, which the empty text set to null. Only the name item,
  // whose 12 characters exceed char(10), must still be unmarked.
  EXPECT_EQ(rpGetItemStatus(window, 2, 2, RP_BUFFER_PRIMARY), 0) << "a refused edit changes nothing";
}

// Event 256 comes before a converted value is stored, event 512 when a text is refused. The answer
// set with rpSetRC during the event decides both the stored value and the result of the accept,
// and the two are independent: an accept can answer 1 and store nothing.
TEST_F(Editing, TheItemEventsAnswersDecide) {
  Open(Definition());
  struct Case {
    unsigned event;
    int32_t answer;
    std::string text;
    RPLResult accepted;
    std::string stored;
  } cases[] = {
      {256, 0, "7", 1, "7"},  // take the value
      {256, 2, "8", 1, "7"},  // keep the old value, the focus moves on
      {256, 1, "9", 0, "7"},  // refused; the item error follows (answered 1 below: no message)
      {512, 2, "x", 1, "7"},  // the host takes a text that is no number: the item keeps its value
      {512, 3, "x", 1, "7"},  // refused silently, the focus may move
      {512, 1, "x", 0, "7"},  // refused silently, the focus stays
  };
  // Only the first case stores its text. Each later one has to leave that 7 alone, so the order of
  // the table matters.
  for (const Case& c : cases) {
    seen.clear();
    // Set anew for each case, as the handler holds the current case by reference.
    onEvent = [&](unsigned event) {
      seen.push_back(event);
      if (event == c.event) rpSetRC(window, c.answer, nullptr);
      // Refusing event 256 raises event 512 in turn. Answering that one as well keeps the "9" case
      // from ending in a message.
      if (event == 512 && c.event == 256) rpSetRC(window, 1, nullptr);
    };
    EXPECT_EQ(Type(1, 3, c.text), c.accepted) << c.event << "/" << c.answer;
    EXPECT_EQ(Item(1, 3), c.stored) << c.event << "/" << c.answer;
  }
}

TEST_F(Editing, TheItemChangedEventSeesTheRowColumnAndText) {
  Open(Definition());
  std::vector<std::intptr_t> args;
  std::u16string text;
  onEvent = [&](unsigned event) {
    if (event != 256) return;
    // The slots are copied while the event is being handled, so the checks after Type do not
    // depend on how long the control keeps them. Slot 2 holds a pointer to the typed text, which
    // is copied for the same reason.
    const intptr_t* slots = rpGetNotifyArgs(window, nullptr);
    args.assign(slots, slots + 4);
    text = reinterpret_cast<const char16_t*>(slots[2]);
  };
  EXPECT_EQ(Type(2, 2, "new"), 1);
  // An event that never came leaves args empty, and the indexing below would then read past its
  // end.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], 2) << "the row counts from 1";
  EXPECT_EQ(args[3], 2) << "the column number";
  EXPECT_EQ(text, u"new");
}

TEST_F(Editing, LeavingAnEmptyRequiredCellIsAnItemError) {
  std::string definition = Definition();
  // 18 is the length of the replaced "edit.nilisnull=yes"; the new text may have another length.
  // The note column now demands a value where it used to turn an empty text into null.
  definition.replace(definition.find("edit.nilisnull=yes"), 18, "edit.required=yes");
  Open(definition);
  std::vector<unsigned> events512;
  onEvent = [&](unsigned event) {
    if (event == 512) {
      events512.push_back(event);
      // Answer 1 refuses without a message and keeps the focus in the cell.
      rpSetRC(window, 1, nullptr);
    }
  };
  // The empty cell comes last: its refused item holds the cell.
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 4), 0);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1) << "a value stands: nothing to refuse";
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 4), 0);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 0) << "the null item of a required column is refused without typing";
  // Exactly one event: the filled note of row 2 raised none, the null note of row 1 raised one.
  EXPECT_EQ(events512.size(), 1u);
  RPInstance* instance = ResolveInstance(handles.back());
  ASSERT_NE(instance, nullptr);
  // The wording is checked by calling the function directly, since the handler above suppresses
  // the message. A missing text is shown as null!, and a long one is cut: of 100 characters 80
  // remain.
  const struct {
    std::optional<std::u16string> text;
    bool required;
    std::u16string message;
  } messages[] = {
      {std::nullopt, true, u"Value required for this item."},
      {std::nullopt, false, u"Item 'null!' does not pass the validation test."},
      {std::u16string(100, u'x'), false,
       u"Item '" + std::u16string(80, u'x') + u"' does not pass the validation test."},
  };
  for (const auto& m : messages) EXPECT_EQ(rpItemErrorMessage(*instance, m.text, 4, 0, m.required), m.message);
}

TEST_F(Editing, NothingIsAcceptedWhileReadOnlyOrUnchanged) {
  Open(Definition());
  EXPECT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1) << "nothing typed: nothing to accept";
  EXPECT_EQ(Item(1, 2), "b");
  const std::u16string modify = u"recordpane.readonly=yes";
  ::rpModify(window, R(modify));
  // Both the setting of the text and the accept report success on a read-only control, so the
  // answer 1 alone does not mean that something was stored. The item has to be read back.
  EXPECT_EQ(Type(1, 2, "zzz"), 1) << "read-only: neither converted nor stored";
  EXPECT_EQ(Item(1, 2), "b");
}

TEST_F(Editing, AnEventHandlerThatRetrievesOrDestroysEndsTheAccept) {
  Open(Definition());
  // The control is destroyed while its own accept is still running and waiting for the answer to
  // this event. Once the handler returns, the accept must not go on to store the text.
  onEvent = [&](unsigned event) {
    if (event == 256) platform::DestroyWindow(platform::Hwnd::FromParam(window));
  };
  const std::u16string units = u"gone";
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  ASSERT_EQ(rpSetCurrentText(window, R(units)), 0);
  // A negative answer stands apart from 0 for a refused text and 1 for an accepted one.
  EXPECT_LT(Send(RPM_ACCEPTTEXT), 0) << "the destroyed control answers through the recovery point";
  EXPECT_FALSE(platform::IsWindow(platform::Hwnd::FromParam(window)));
}

// A move first accepts the text of the cell being left. If that is refused, neither the row nor
// the column changes, and the typed text stays for the user to correct.
TEST_F(Editing, MakingAnotherCellCurrentAcceptsTheOldCellsTextFirst) {
  Open(Definition());
  rpSetEventFlags(window, ~(kItemErrorMask), ~0u, nullptr);
  const struct Case {
    int32_t fromRow;
    int fromColumn;
    std::string typed;
    int32_t toRow;
    int toColumn;
    std::string stored;  // the old cell's item afterwards
    bool moved;
  } cases[] = {
      {1, 2, "zz", 2, 3, "zz", true},    // another row and column
      {2, 2, "yy", 2, 4, "yy", true},    // another column of the row
      {1, 2, "xx", 2, 0, "xx", true},    // the row alone
      {1, 3, "250", 2, 2, "5", false},   // the validation rule refuses: the cell and the typing stay
      {1, 3, "many", 1, 2, "5", false},  // no number
  };
  for (const Case& c : cases) {
    ASSERT_EQ(rpSetCurrentRowCol(window, c.fromRow, c.fromColumn), 0) << c.typed;
    const std::u16string units = U(c.typed);
    ASSERT_EQ(rpSetCurrentText(window, R(units)), 0);
    // The answer is 0 for a refused move too, so the position is read back below to learn whether
    // the cell changed.
    EXPECT_EQ(rpSetCurrentRowCol(window, c.toRow, c.toColumn), 0) << c.typed;
    EXPECT_EQ(Item(c.fromRow, c.fromColumn), c.stored) << c.typed;
    int32_t row = 0;
    int column = 0;
    ASSERT_EQ(rpGetCurrentRowCol(window, &row, &column), 0);
    EXPECT_EQ(row, c.moved ? c.toRow : c.fromRow) << c.typed;
    // The condition covers both tests before the question mark. Moving to row 2, column 0 from
    // column 2 therefore expects row 2 and still column 2, while a refused move expects the old
    // column with the old row.
    const int expectedColumn = !c.moved || c.toColumn == 0 ? c.fromColumn : c.toColumn;
    EXPECT_EQ(column, expectedColumn) << c.typed;
    if (!c.moved) {
      EXPECT_EQ(platform::GetWindowText(Editor()), units) << "the refused text stays in the editor";
      // Puts the item's text back into the editor. Otherwise the next case's first move would meet
      // the same refused text and be held as well.
      Send(RPM_APPLYEDITTEXT);
    }
  }
}

TEST_F(Editing, TheCurrentCellHasAnEditorWindowThatTypingReaches) {
  Open(Definition());
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetWindowText(editor), u"a") << "the item's text is loaded";
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(rpGetItemStatus(window, 2, 0, RP_BUFFER_PRIMARY), 0) << "loading the text is no typing";
  // Selects the whole text, so that the typed letters replace "a" instead of being added to it.
  platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
  for (char16_t c : std::u16string(u"qq")) platform::SendMessage(editor, platform::WM_CHAR, c, 0);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(Item(2, 2), "qq");
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 3), 0);
  // The same window now serves another cell, so its handle does not tell which cell is being
  // edited. Its text has to be loaded again at each move, here the 5 of qty.
  EXPECT_EQ(Editor(), editor) << "plain columns of one style and colour share their editor";
  EXPECT_EQ(platform::GetWindowText(editor), u"5");
}

TEST_F(Editing, TheEditorAppearsOverItsCellThroughAPaint) {
  Open(Definition());
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  // A window counts as visible only when its parents are visible too, so the host is shown along
  // with the control.
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 3), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  // Making a cell current creates and fills the editor but does not place it. Placing and showing
  // are left to the paint.
  EXPECT_FALSE(platform::IsWindowVisible(editor)) << "no paint yet";
  // The paint shows the editor because it has the focus; the end of this test takes the focus away
  // and the next paint hides it.
  platform::SetFocus(editor);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  platform::Rect cell;
  RPInstance* instance = ResolveInstance(handles.back());
  ASSERT_NE(instance, nullptr);
  // Rows count from 0 here, so row 0 is the row 1 given to rpSetCurrentRowCol. The column is given
  // by its place in the tab order and not by its number.
  ASSERT_TRUE(rpGetEditCellRect(*instance, cell, 0, static_cast<std::int16_t>(instance->table->currentEntry), true));
  const platform::Rect placed = platform::MapWindowRect(editor, control, platform::GetClientRect(editor));
  int line = 0;
  instance->presentation->EditService()->ColumnFont(*instance->table->tabOrder[instance->table->currentEntry], line);
  // For instance, a cell from 4 to 14 with a font line of 16 would get an editor from 4 to 20,
  // while a taller cell is covered exactly.
  EXPECT_EQ(placed, (platform::Rect{cell.left, cell.top, cell.right, std::max(cell.bottom, cell.top + line)}))
      << "the editor lies over the cell, at least one line of its font high";
  platform::SetFocus(parent);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  EXPECT_FALSE(platform::IsWindowVisible(editor)) << "without the focus and without typing the editor hides";
}

TEST_F(Editing, KeysThatMoveBetweenCellsGoToTheControl) {
  Open(Definition());
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  std::vector<unsigned> keys;
  rpSetEventFlags(window, ~0u, ~0u, nullptr);
  onEvent = [&](unsigned event) {
    // The first slot of this event carries the key code.
    if (event == 2326) keys.push_back(static_cast<unsigned>(rpGetNotifyArgs(window, nullptr)[0]));
  };
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_LEFT, 0);
  platform::SendMessage(editor, platform::WM_CHAR, u'\t', 0);
  // The list holds the Left key alone, so the Tab character sent after it raised no such event.
  EXPECT_EQ(keys, std::vector<unsigned>{platform::VK_LEFT}) << "a key that stays in the editor is reported";
  EXPECT_EQ(platform::GetWindowText(editor), u"b") << "Tab never types into the editor";
  // The answer tells a dialog's message loop which keys it has to leave to the editor.
  EXPECT_EQ(platform::SendMessage(editor, platform::WM_GETDLGCODE), 7);
}

TEST_F(Editing, AMaskedColumnIsTypedThroughItsMask) {
  Open(
      "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=date name=born dbname=\"t.born\") column=(type=number name=qty dbname=\"t.qty\"))\n"
      "column(band=detail id=2 x=\"10\" y=\"4\" height=\"20\" width=\"100\" tabsequence=10 name=born "
      "editmask.mask=\"yyyy-mm-dd\")\n"
      "column(band=detail id=3 x=\"120\" y=\"4\" height=\"20\" width=\"60\" tabsequence=20 name=qty "
      "editmask.mask=\"###\")\n"
      "data(1, 2020-01-02, 5)\n");
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetClassName(editor), u"KFEDIT115");
  EXPECT_EQ(platform::GetWindowText(editor), u"2020-01-02") << "the item shows through the mask";
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  // The mask formats the item when it is loaded. If that counted as typing, merely visiting the
  // cell would mark it as changed.
  EXPECT_EQ(rpGetItemStatus(window, 1, 2, RP_BUFFER_PRIMARY), 0) << "loading the item is no typing";
  // From the first place the eight digits overwrite the old date, and the mask steps over its
  // dashes: 19990304 becomes 1999-03-04.
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_HOME, 0);
  for (char16_t c : std::u16string(u"19990304")) platform::SendMessage(editor, platform::WM_CHAR, c, 0);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(Item(1, 2), "1999-03-04");
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 3), 0);
  const platform::Hwnd number = Editor();
  ASSERT_TRUE(platform::IsWindow(number));
  EXPECT_NE(number, editor) << "masked columns never share an editor";
  // With the caret behind the 5, the 7 is appended and gives 57, which still fits the three places
  // of the mask.
  platform::SendMessage(number, platform::WM_KEYDOWN, platform::VK_END, 0);
  platform::SendMessage(number, platform::WM_CHAR, u'7', 0);
  platform::SendMessage(number, platform::WM_CHAR, u'x', 0);  // no digit: refused by the mask
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(Item(1, 3), "57");
}

TEST_F(Editing, AMaskedDateReachesItsMaskWhateverTheDisplayFormat) {
  // The display format puts the day first and names the month: the mask still gets the date itself.
  for (const char* format : {"dd/mm/yyyy", "mmm d, yy", "[general]"}) {
    // Each format gets a control of its own. Both columns have a display format and a mask, and
    // only the mask may decide what the editor shows.
    Open(std::string("release 11.5;\ndetail(height=80)\ntable(column=(type=date name=born dbname=\"t.born\") "
                     "column=(type=datetime name=seen dbname=\"t.seen\"))\n"
                     "column(band=detail id=1 x=\"10\" y=\"4\" height=\"20\" width=\"100\" tabsequence=10 "
                     "name=born format=\"") +
         format +
         "\" editmask.mask=\"yyyy-mm-dd\")\n"
         "column(band=detail id=2 x=\"120\" y=\"4\" height=\"20\" width=\"160\" tabsequence=20 "
         "name=seen format=\"" +
         format +
         "\" editmask.mask=\"yyyy-mm-dd hh:mm\")\n"
         "data(2020-01-02, 2021-03-04 05:06:07)\n");
    ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
    EXPECT_EQ(platform::GetWindowText(Editor()), u"2020-01-02") << format;
    ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
    // The item also holds 07 seconds, for which the mask has no place, so the editor text is
    // shorter than the value.
    EXPECT_EQ(platform::GetWindowText(Editor()), u"2021-03-04 05:06") << format;
    EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
    // The move to the second column has accepted the date cell on the way. Its status is still 0,
    // so showing the date through the mask was not taken for an edit.
    EXPECT_EQ(rpGetItemStatus(window, 1, 1, RP_BUFFER_PRIMARY), 0) << format;
  }
}

TEST_F(Editing, EnterBreaksTheLineOnlyInATallTextCellUnlessTheHostRefuses) {
  Open(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=300)\ntable(column=(type=char(40) name=a dbname=\"t.a\") "
      "column=(type=char(40) name=b dbname=\"t.b\"))\n"
      "column(band=detail id=1 x=\"10\" y=\"4\" height=\"16\" width=\"100\" tabsequence=10 name=a)\n"
      "column(band=detail id=2 x=\"120\" y=\"4\" height=\"200\" width=\"100\" tabsequence=20 name=b)\n"
      "data(\"x\", \"y\")\n");
  // Puts the caret behind the single character of the cell, sends Enter and answers the text that
  // results.
  const auto enter = [&](int column) {
    EXPECT_EQ(rpSetCurrentRowCol(window, 1, column), 0);
    const platform::Hwnd editor = Editor();
    // Both columns get an editor of the same size, so the different results come from the height
    // of the cell (16 against 200) and not from that of the window.
    platform::MoveWindow(editor, 0, 0, 100, 200, false);  // as the placement after a paint would
    platform::SendMessage(editor, platform::EM_SETSEL, 1, 1);
    platform::SendMessage(editor, platform::WM_CHAR, u'\r', 0);
    return platform::GetWindowText(editor);
  };
  EXPECT_EQ(enter(1), u"x") << "a cell one line high: Enter is the control's";
  EXPECT_EQ(enter(2), u"y\r\n") << "a cell many lines high takes the line break";
  Send(RPM_APPLYEDITTEXT);  // the break is taken back, or making the cell current again would store it
  // From here on the host answers 1 to the event raised before a line break goes in, which forbids
  // it.
  onEvent = [&](unsigned event) {
    if (event == 2308) rpSetRC(window, 1, nullptr);
  };
  EXPECT_EQ(enter(2), u"y") << "the host refused the line break";
}

// Checks the function that turns edit style flags, reading direction and alignment into a window
// class and style bits; no window is created. The last digit shows the alignment: for a mask,
// alignment 1 ends in 6 and alignment 2 in 5. The password case keeps no alignment bit although
// alignment 1 is asked for, and check boxes and radio buttons get an empty class name and no
// style.
TEST(EditorWindowStyle, EachEditStyleGetsItsClassAndStyles) {
  namespace eo = edit_options;
  struct Case {
    std::uint32_t flags;
    bool rtl;
    int alignment;
    std::u16string_view className;
    std::uint32_t style;
  } cases[] = {
      {eo::kEdit, false, 0, u"edit", 0x46000004},
      {eo::kEdit, true, 1, u"edit", 0x46000006 | 0x2},
      {eo::kEdit | eo::kEditUpper | eo::kEditAutoHScroll, false, 2, u"edit", 0x46000004 | 0x8 | 0x80 | 0x1},
      {eo::kEdit | eo::kEditPassword, false, 1, u"edit", 0x46000000 | 0x20},  // single line, left, password
      {eo::kDdlb | eo::kDdlbAllowEdit, false, 0, u"edit", 0x46000004},
      {eo::kDdlb, false, 0, u"kfrpst115", 0x46000000},
      {eo::kEditMask, false, 1, u"KFEDIT115", 0x46000086},
      {eo::kEditMask, false, 2, u"KFEDIT115", 0x46000085},
      {eo::kCheckBox, false, 0, u"", 0},
      {eo::kRadioButtons, false, 0, u"", 0},
  };
  for (const Case& c : cases) {
    const RPEditorWindowStyle style = rpEditorWindowStyle(c.flags, c.rtl, c.alignment);
    EXPECT_EQ(style.className, c.className) << std::hex << c.flags;
    EXPECT_EQ(style.style, c.style) << std::hex << c.flags;
  }
  EXPECT_EQ(rpEditorWindowStyle(eo::kDdlb | eo::kDdlbSorted | eo::kDdlbShowList, false, 0).companionStyle, 0x80800003u);
  // A value carrying the 0x08000000 bit is translated into a real colour, while a plain colour, as
  // in the next check, comes back unchanged.
  EXPECT_EQ(rpEditResolveColor(0x08000000 | 129), 0x0000FFu);
  EXPECT_EQ(rpEditResolveColor(0x123456), 0x123456u);
}

// The required and null bits count only together with the style they belong to: a list's required
// bit on a plain edit style has no effect.
TEST(EditStyleRules, RequiredAndNullableFollowEachStylesBits) {
  namespace eo = edit_options;
  EXPECT_TRUE(eo::RequiresValue(eo::kEdit | eo::kEditRequired));
  EXPECT_FALSE(eo::RequiresValue(eo::kEdit | eo::kDdlbRequired));
  EXPECT_TRUE(eo::RequiresValue(eo::kEditMask | eo::kMaskRequired));
  EXPECT_TRUE(eo::EmptyIsNull(eo::kDdrp | eo::kDdrpNilIsNull));
  EXPECT_FALSE(eo::EmptyIsNull(eo::kEditMask | 0x00100000));
  // With no style flag set, the presence of a values list decides between an editable list and a
  // plain edit field.
  EXPECT_EQ(eo::Effective(0, true), eo::kDdlb | eo::kDdlbAllowEdit) << "a values list gives an editable list";
  EXPECT_EQ(eo::Effective(0, false), eo::kEdit);
}

TEST_F(Editing, TheMaskedFieldTypesThroughItsMask) {
  // The class must be registered before a window of it can be created.
  ASSERT_TRUE(platform::RegisterMaskEditClass());
  runtime::EditMaskCreateInfo info;
  info.mask = u"###-##";
  info.kind = runtime::EditMaskKind::String;
  const platform::Hwnd field = platform::CreateWindowEx(0, platform::kMaskEditClassName, u"", platform::WS_CHILD, 0, 0,
                                                        80, 20, parent, 12, reinterpret_cast<platform::LParam>(&info));
  ASSERT_TRUE(field);
  runtime::EditMask* mask = platform::MaskEditOf(field);
  ASSERT_NE(mask, nullptr);
  // Drops what the creation may have reported, so that only the typing below can fill the list.
  events.clear();
  // The "a" is refused at the third place, which the 3 then takes. The dash is stepped over and 45
  // fills the rest.
  for (char16_t c : std::u16string(u"12a345")) platform::SendMessage(field, platform::WM_CHAR, c, 0);
  EXPECT_EQ(platform::GetWindowText(field), u"123-45") << "a letter does not fit a digit place";
  EXPECT_EQ(platform::SendMessage(field, platform::EM_GETMODIFY), 1);
  EXPECT_FALSE(events.empty()) << "changes are reported to the parent";
  // Character 8 is Backspace. The emptied place shows as a blank, so the text keeps the length of
  // its mask.
  platform::SendMessage(field, platform::WM_CHAR, 8, 0);
  EXPECT_EQ(platform::GetWindowText(field), u"123-4 ");
  EXPECT_EQ(platform::MaskEditOf(parent), nullptr);
}

TEST_F(Editing, AnEditorWhoseRowIsNotOnScreenHidesUntilTheRowIsShown) {
  std::string definition = Definition();
  // Drops the two standard rows and writes 30 new ones, named n1 to n30, so that the later rows
  // lie below the visible part.
  definition.erase(definition.find("data("));
  definition += "data(";
  for (int i = 1; i <= 30; ++i) {
    definition += (i > 1 ? ", " : "") + std::to_string(i) + ", \"n" + std::to_string(i) + "\", 1, null";
  }
  definition += ")\n";
  Open(definition);
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  const platform::Hwnd editor = Editor();
  platform::SetFocus(editor);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  // Read through this pointer again after the scroll, the fields give the new range of visible
  // rows.
  const RPInstance* instance = ResolveInstance(handles.back());
  ASSERT_LT(instance->table->lastRowOnScreen, 19) << "row 20 lies below the view";
  // The host makes row 20 current: its editor must not stand over row 1 with row 20's text.
  ASSERT_EQ(rpSetCurrentRowCol(window, 20, 2), 0);
  // Hidden at once by the move, without waiting for a paint.
  EXPECT_FALSE(platform::IsWindowVisible(editor));
  EXPECT_NE(platform::GetFocus(), editor) << "typing must not reach a row the user cannot see";
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  EXPECT_FALSE(platform::IsWindowVisible(editor)) << "a paint keeps it hidden while the row is not shown";
  // A key typed now scrolls the row into view and goes into its editor, over its own cell.
  platform::SendMessage(platform::GetFocus(), platform::WM_CHAR, u'z', 0);
  // Carries out the paint that the scroll left pending, which places the editor over the row's new
  // position.
  platform::UpdateWindow(control);
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  // Visible rows count from 0, so 19 is the row 20 made current above.
  EXPECT_GE(19, instance->table->firstRowOnScreen);
  EXPECT_LE(19, instance->table->lastRowOnScreen);
  platform::Rect cell;
  ASSERT_TRUE(rpGetEditCellRect(*ResolveInstance(handles.back()), cell, 19,
                                static_cast<std::int16_t>(instance->table->currentEntry), true));
  EXPECT_EQ(platform::MapWindowRect(editor, control, platform::GetClientRect(editor)).top, cell.top);
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1);
  // The item is "z" and not "n20z": the first key typed replaces the loaded text.
  EXPECT_EQ(Item(20, 2), "z");
  // Row 1, over which the editor stood before the move, has not received the key.
  EXPECT_EQ(Item(1, 2), "n1");
}

TEST_F(Editing, AModifiedCaseReachesTheEditorThatExists) {
  Open(Definition());
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  // All three requests go to one control in turn, so each must also undo the case set before it;
  // with "any" the letters must stay as typed.
  const struct {
    const char* request;
    std::u16string typed;
    std::string stored;
  } cases[] = {
      {"name.edit.case=upper", u"Ab", "AB"},
      {"name.edit.case=lower", u"Ab", "ab"},
      {"name.edit.case=any", u"Ab", "Ab"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
    platform::SetFocus(Editor());
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
    // The editor has to be on screen before the property changes, or the test would only show that
    // a newly made editor picks up the setting.
    ASSERT_TRUE(platform::IsWindowVisible(Editor())) << c.request;
    const std::u16string request = U(c.request);
    RPChar* error = ::rpModify(window, R(request));
    // Success is either no text or an empty one.
    ASSERT_TRUE(error == nullptr || *error == 0) << c.request;
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
    // Asked for again after the change, so the test holds whether the editor was adjusted or
    // replaced.
    const platform::Hwnd editor = Editor();
    ASSERT_TRUE(platform::IsWindowVisible(editor)) << c.request;
    platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
    for (char16_t ch : c.typed) platform::SendMessage(editor, platform::WM_CHAR, ch, 0);
    EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1) << c.request;
    EXPECT_EQ(Item(1, 2), c.stored) << c.request;
  }
}

}  // namespace
}  // namespace rp::testing
