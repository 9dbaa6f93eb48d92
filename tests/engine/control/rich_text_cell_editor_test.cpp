// A rich-text column edited in its cell: the editor shows the stored value formatted, Ctrl+B makes typed text
// bold, and the accepted value is the edited document, written back by the update.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "../api/engine_fixture.h"
#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/auto_height_measure.h"
#include "platform/controls/edit_messages.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Copies each byte into one UTF-16 unit, so the input has to be ASCII, as the script path,
// definitions and expressions here are expected to be.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer lives as long as the string. A temporary, as in C(Ascii(script)), lasts until the
// end of the full statement and so through the call.
const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Builds a small database from a script, shows it in a control and retrieves it. Row 1 starts with
// a stored RTF document and row 2 with plain text, so the tests can follow both kinds of value
// through editor, buffer and database.
class RichTextCellEditor : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id in the name keeps test processes that run at the same time from writing to
    // one script.
    script = ::testing::TempDir() + "rp-rich-text-cell-" + std::to_string(::getpid()) + ".sql";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the transaction is opened on it.
    std::ofstream(script)
        << "create table note (id integer primary key, body text);\n"
           "insert into note values (1, '{\\rtf1\\ansi Keep {\\i dry}\\par}'), (2, 'Plain & simple');\n";
    transaction = rpOpenTransaction(C(Ascii(script)), nullptr, 0);
    ASSERT_NE(transaction, nullptr);
    // The id is marked as the key and the body as the updatable column of table note, which is
    // what lets a later rpUpdate write an edited body back to its row.
    const std::u16string definition = Ascii(
        "release 11.5;\nrecordpane(units=1 processing=1)\ndetail(height=40)\n"
        "table(column=(type=long name=id dbname=\"note.id\" key=yes)"
        " column=(type=char(4000) name=body dbname=\"note.body\" update=yes)"
        " retrieve=\"select id, body from note order by id\" update=\"note\" updatewhere=0)\n"
        "column(name=id band=detail id=1 x=\"4\" y=\"3\" width=\"32\" height=\"16\" tabsequence=10)\n"
        "column(name=body band=detail id=2 x=\"40\" y=\"3\" width=\"300\" height=\"34\" tabsequence=20"
        " richedit.autoselect=no)");
    object = rpCompile(C(definition), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, 0x50000000u, 0, 0, 400, 200, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    // The transaction has to be attached first, since the retrieve runs its select over it. The 2
    // is the number of rows the script inserted.
    ASSERT_EQ(rpSetTrans(window, transaction), 0);
    ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  }
  // The transaction is closed before the script it was opened on is removed, and the base fixture
  // takes down the rest last.
  void TearDown() override {
    rpCloseTransaction(transaction);
    std::remove(script.c_str());
    EngineFixture::TearDown();
  }

  // Read from the instance at each call, because the control may replace the editor, as it does
  // when rich text is switched off.
  platform::Hwnd Editor() {
    RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    return instance->edit.currentEditor;
  }
  // Reads the body column of a row counted from 1. A failed read gives "?", which no test stores,
  // so it shows up in a comparison instead of passing for an empty value.
  std::u16string Item(int row) {
    RPChar buffer[512] = {0};
    return rpGetItemString(window, row, 2, buffer, 512, 0, 0) == 0
               ? std::u16string(reinterpret_cast<const char16_t*>(buffer))
               : u"?";
  }
  // Puts the key into the input queue rather than sending it to a window, so the caller must set
  // the focus first. Control goes down before the key and up after it, which makes Key('B', true)
  // a Ctrl+B.
  static void Key(unsigned vk, bool control = false) {
    if (control) platform::InjectKey(platform::VK_CONTROL, true);
    platform::InjectKey(vk, true);
    platform::InjectKey(vk, false);
    if (control) platform::InjectKey(platform::VK_CONTROL, false);
    platform::PumpMessages();
  }

  std::string script;
  RPDbTransaction transaction = nullptr;
  ::RPObject object = nullptr;
  RPHwnd window = 0;
};

// Types bold text behind a plain value, leaves the cell to have it accepted, and then checks the
// buffer and, after an update and a new retrieve, the database.
TEST_F(RichTextCellEditor, CtrlBTypesBoldAndTheUpdateWritesTheDocument) {
  platform::ShowWindow(parent, platform::SW_SHOW);
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  platform::PumpMessages();
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetClassName(editor), platform::richtext::kRichEditClassName);
  EXPECT_EQ(platform::GetWindowText(editor), u"Plain & simple");
  platform::SetFocus(editor);
  // The caret has to be at the end with nothing selected, so that Ctrl+B changes the format of the
  // text typed next and leaves the existing text alone.
  Key(platform::VK_END);
  Key('B', true);
  platform::InjectText(u" now");
  platform::PumpMessages();
  // Leaving the cell accepts the text.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  platform::PumpMessages();
  // The stored value is parsed instead of compared as a string, so the test does not depend on how
  // the RTF is spelled.
  const platform::richtext::RichDocument document = platform::richtext::ReadStoredText(Item(2));
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const auto& runs = document.paragraphs[0].runs;
  const std::u16string stored = Item(2);
  // The space belongs to the second run because Ctrl+B came before " now" was typed. The stored
  // text is printed on failure, and the assert guards the two indexed reads below.
  ASSERT_EQ(runs.size(), 2u) << std::string(stored.begin(), stored.end());
  EXPECT_EQ(runs[0].text, u"Plain & simple");
  EXPECT_FALSE(runs[0].format.bold);
  EXPECT_EQ(runs[1].text, u" now");
  EXPECT_TRUE(runs[1].format.bold);
  // The row that was only looked at keeps its value byte for byte.
  EXPECT_EQ(Item(1), u"{\\rtf1\\ansi Keep {\\i dry}\\par}");

  ASSERT_EQ(rpUpdate(window, 0, 1), 0);
  // Retrieving again replaces the buffer with what the database holds, so the next two checks
  // prove that the document was written and not just kept in memory.
  ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_TRUE(platform::richtext::IsRichText(Item(2)));
  EXPECT_EQ(platform::richtext::StoredPlainText(Item(2)), u"Plain & simple now");
}

// Checks the column while rich text is on, switches it off through the host's function table while
// the cell is being edited, and repeats the edit in the plain control.
TEST_F(RichTextCellEditor, SwitchedOffByTheHostTheColumnIsEditedAndMeasuredAsPlainText) {
  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
  ASSERT_NE(x, nullptr);
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  RPObjectRecord* body = instance.presentation->LookupRecord(u"body");
  ASSERT_NE(body, nullptr);
  const std::u16string three = u"{\\rtf1\\ansi one\\par two\\par three\\par}";
  // Row 2 of this call is row 1 of the measure, which counts from 0. The plain value is put back
  // afterwards so that the editing part starts from known text.
  ASSERT_EQ(rpSetItemString(window, 2, 2, C(three)), 0);
  EXPECT_GT(rpColumnRichTextMeasure(instance, *body, 1), 0);
  ASSERT_EQ(rpSetItemString(window, 2, 2, C(u"Plain & simple")), 0);
  // The rich-text editor the control shows already gives way to a plain one.
  platform::ShowWindow(parent, platform::SW_SHOW);
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  platform::PumpMessages();
  // Makes sure that a rich editor is really there before the switch; otherwise the plain one found
  // later would prove nothing.
  ASSERT_EQ(platform::GetClassName(Editor()), platform::richtext::kRichEditClassName);
  ASSERT_EQ(x->table->DisableRichTextEditing(x, object), 1);
  EXPECT_EQ(rpColumnRichTextMeasure(instance, *body, 1), 0);
  platform::PumpMessages();
  // The handle is fetched again after the pump, since the editor that was current before the
  // switch has been replaced.
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetClassName(editor), u"edit");
  // The plain replacement still takes several lines, as the style bit shows.
  EXPECT_NE(platform::GetWindowLongPtr(editor, platform::GWL_STYLE) & platform::ES_MULTILINE, 0);
  EXPECT_EQ(platform::GetWindowText(editor), u"Plain & simple");
  platform::SetFocus(editor);
  Key(platform::VK_END);
  Key('B', true);  // no bold in a plain edit
  platform::InjectText(u" now");
  platform::PumpMessages();
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  platform::PumpMessages();
  // The whole value is compared, so any RTF markup around the text would fail here.
  EXPECT_EQ(Item(2), u"Plain & simple now");
  // The rich value of the other row comes into the plain editor as it is stored.
  EXPECT_EQ(platform::GetWindowText(Editor()), u"{\\rtf1\\ansi Keep {\\i dry}\\par}");
  // A handle that names no object is not handled.
  EXPECT_EQ(x->table->DisableRichTextEditing(x, nullptr), 0);
  x->table->Release(x);
}

// Records the text passed with each edit, error and change event while one value is refused and a
// shortened one accepted. The host should see what the user reads, without the markup.
TEST_F(RichTextCellEditor, TheEditEventsGiveTheHostTheReadableText) {
  constexpr unsigned kItemChanged = 256, kItemError = 512, kEditChanged = 2316;
  rpSetEventFlags(window, 0x200000u | 0x80000u | 0x40000000u, 0, nullptr);
  std::vector<std::pair<unsigned, std::u16string>> seen;
  onEvent = [&](unsigned code) {
    if (code != kItemChanged && code != kItemError && code != kEditChanged) return;
    // The third argument is a pointer to the text, so the text is copied into the list during the
    // event and not read later.
    const intptr_t* args = rpGetNotifyArgs(window, nullptr);
    seen.emplace_back(code, reinterpret_cast<const char16_t*>(args[2]));
    // The failed value is refused without a message.
    if (code == kItemError) rpSetRC(window, 1, nullptr);
  };
  platform::ShowWindow(parent, platform::SW_SHOW);
  // At most 12 readable characters pass.
  ASSERT_EQ(rpSetColumnValidation(window, 2, C(Ascii("len(striprtf(gettext())) <= 12"))), 0);
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  platform::PumpMessages();
  const platform::Hwnd editor = Editor();
  ASSERT_TRUE(platform::IsWindow(editor));
  // Puts an RTF document straight into the editor. Its readable text, "Fish & chips", is exactly
  // 12 characters long, the most the validation allows.
  platform::SetWindowText(editor, u"{\\rtf1\\ansi Fish {\\b & chips}\\par}");
  platform::SetFocus(editor);
  Key(platform::VK_END);
  // Drops the events that loading the text may have raised, so the list starts with the typed
  // character.
  seen.clear();
  // The exclamation mark makes 13 readable characters, one too many. The expression strips the
  // markup before it counts, so the RTF codes do not use up the limit.
  platform::InjectText(u"!");
  platform::PumpMessages();
  // The result is not checked because the move is meant to fail; the unchanged item and the
  // unchanged editor below show that it did.
  rpSetCurrentRowCol(window, 1, 2);
  platform::PumpMessages();
  EXPECT_EQ(Item(2), u"Plain & simple");
  ASSERT_EQ(Editor(), editor);
  platform::SetFocus(editor);
  // Removes the exclamation mark, which brings the text back to 12 characters, so the next move is
  // accepted.
  Key(platform::VK_BACK);
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  platform::PumpMessages();
  EXPECT_EQ(platform::richtext::StoredPlainText(Item(2)), u"Fish & chips");
  // The comparison is exact, so it also fixes the order and shows that no further event of these
  // three kinds came: a change and an error at 13 characters, then a change and an acceptance at
  // 12.
  EXPECT_EQ(seen, (std::vector<std::pair<unsigned, std::u16string>>{{kEditChanged, u"Fish & chips!"},
                                                                    {kItemError, u"Fish & chips!"},
                                                                    {kEditChanged, u"Fish & chips"},
                                                                    {kItemChanged, u"Fish & chips"}}));
}

// Uses the instance's measuring object directly, without an editor on a cell: heights first, then
// the cache, then the conversions.
TEST_F(RichTextCellEditor, TheHiddenWindowMeasuresConvertsAndCachesHeights) {
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  RPRichTextEdit& edit = rpRichTextEdit(instance);
  // The same object comes back each time, so the cache switched on below belongs to the instance
  // and not to one call.
  EXPECT_EQ(&rpRichTextEdit(instance), &edit);
  const std::u16string one = u"{\\rtf1\\ansi Fish}";
  const std::u16string three = u"{\\rtf1\\ansi Fish\\par and\\par chips}";
  // Takes the text, a row from 0, a column from 1, the width and the two resolutions. Width and
  // resolution must be scaled together: 300 at 96 becomes 300 * 600 / 96 = 1875 at 600.
  const std::int32_t oneLine = edit.MeasureCell(one, 0, 2, 300, 96, 96);
  ASSERT_GT(oneLine, 0);
  EXPECT_GT(edit.MeasureCell(three, 0, 2, 300, 96, 96), 2 * oneLine);
  // At the printer's resolution the same text is as many inches high.
  EXPECT_NEAR(edit.MeasureCell(one, 0, 2, 300 * 600 / 96, 600, 600) * 96.0 / 600, oneLine, 2);
  EXPECT_EQ(edit.MeasureCell(u"", 0, 2, 300, 96, 96), 0);

  // With the cache on, a visible row is measured once per column; a row off screen is never kept.
  instance.table->firstRowOnScreen = 0;
  // Both bounds count from 0 and are inclusive, so rows 0 and 1 are on screen and row 5 is not.
  instance.table->lastRowOnScreen = 1;
  edit.SetHeightCache(true);
  // Starts with an empty cache, so the next call has to measure and store.
  edit.ResetHeightCache();
  EXPECT_EQ(edit.MeasureCell(one, 1, 2, 300, 96, 96), oneLine);
  // A three-line text gets the one-line height, because the cache goes by row and column and does
  // not compare the text. A changed text therefore keeps its old height until the entry is
  // dropped.
  EXPECT_EQ(edit.MeasureCell(three, 1, 2, 300, 96, 96), oneLine);
  // Column 1 of the same row is a separate entry, so this text is really measured.
  EXPECT_GT(edit.MeasureCell(three, 1, 1, 300, 96, 96), oneLine);
  EXPECT_GT(edit.MeasureCell(three, 5, 2, 300, 96, 96), oneLine);
  // The column comes first and the row second here, the reverse of MeasureCell. The answer 0 means
  // that nothing is cached.
  EXPECT_EQ(edit.GetCachedHeight(2, 5), 0);
  // Scrolled on, the rows cached before leave the cache at the next store.
  instance.table->firstRowOnScreen = 5;
  instance.table->lastRowOnScreen = 6;
  // Row 5 is now inside the range 5 to 6 and is stored; that store removes row 1, which the next
  // line checks.
  EXPECT_GT(edit.MeasureCell(three, 5, 2, 300, 96, 96), oneLine);
  EXPECT_EQ(edit.GetCachedHeight(2, 1), 0);
  edit.SetHeightCache(false);

  std::u16string html;
  edit.CellToHtml(html, u"{\\rtf1\\ansi Fish {\\b & chips}}");
  EXPECT_TRUE(html.starts_with(u"<div ")) << std::string(html.begin(), html.end());
  EXPECT_TRUE(html.ends_with(u"</div>"));
  EXPECT_NE(html.find(u"style=\"margin:0pt\">"), std::u16string::npos);
  // The ampersand has to be escaped in the HTML, although it stands in the RTF as it is.
  EXPECT_NE(html.find(u"&amp; chips"), std::u16string::npos);
  // Each paragraph break becomes a carriage return and line feed between the lines, with none
  // after the last.
  EXPECT_EQ(instance.presentation->RtfPlainText(three), u"Fish\r\nand\r\nchips");
}

}  // namespace
// The host's editor property slots reach the current column's rich-text editor: what they set is answered back,
// display only and the text limit take effect, and the slots' own numbering of the flags and modes holds.
TEST_F(RichTextCellEditor, TheEditorPropertySlotsReachTheCurrentColumnsEditor) {
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  ASSERT_NE(s, nullptr);
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  // The status starts at 5, which no check expects, so a slot that forgets to write it is noticed.
  int32_t status = 5, value = 0;
  platform::ShowWindow(parent, platform::SW_SHOW);
  // The id column is current: its editor is a plain edit, which has no such properties.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
  platform::PumpMessages();
  // The return value and the status say different things: 1 means the call was handled, while the
  // status tells how it went. Here -1 reports a current editor without these properties.
  EXPECT_EQ(t->GetRichTextMode(s, object, &value, &status), 1);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  platform::PumpMessages();
  const platform::Hwnd editor = Editor();
  ASSERT_EQ(platform::GetClassName(editor), platform::richtext::kRichEditClassName);

  // Flags: set in the slot's order of values, read back by index.
  EXPECT_EQ(t->SetRichTextFlags(s, object, 1, 0, 1, 0, 0, 1, &status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(platform::GetWindowLongPtr(editor, platform::GWL_STYLE) & platform::ES_READONLY) << "display only";
  struct FlagCase {
    int32_t index, flag, status;
  };
  // The values 1, 0, 1, 0, 0, 1 read back by index as 1, 0, 1, 1, 0, 0. Index 3 gives 1 although
  // the fourth argument was 0, so an index is not simply the place in the call.
  for (const FlagCase c : {FlagCase{0, 1, 0}, FlagCase{1, 0, 0}, FlagCase{2, 1, 0}, FlagCase{3, 1, 0},
                           FlagCase{4, 0, 0}, FlagCase{5, 0, 0}, FlagCase{6, 9, -2}, FlagCase{-1, 9, -2}}) {
    // Set to 9 before each read, so the two indexes out of range, 6 and -1, must leave the value
    // untouched and report -2.
    value = 9;
    EXPECT_EQ(t->GetRichTextFlag(s, object, c.index, &value, &status), 1);
    EXPECT_EQ(status, c.status) << c.index;
    EXPECT_EQ(value, c.flag) << c.index;
  }
  // Sets the flags anew with only the fifth on, which has to take the read-only style off the live
  // editor again.
  EXPECT_EQ(t->SetRichTextFlags(s, object, 0, 0, 0, 0, 1, 0, &status), 1);
  EXPECT_FALSE(platform::GetWindowLongPtr(editor, platform::GWL_STYLE) & platform::ES_READONLY);

  // The colour and the text limit: unset they are refused (-2), set they come back.
  EXPECT_EQ(t->GetRichTextValueA(s, object, &value, &status), 1);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(t->SetRichTextValueA(s, object, 0x00E0F0, &status), 1);
  EXPECT_EQ(t->GetRichTextValueA(s, object, &value, &status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 0x00E0F0);
  // The column's width limits the text at first; without a limit the value is refused.
  EXPECT_EQ(t->GetRichTextValueB(s, object, &value, &status), 1);
  EXPECT_EQ(status, 0);
  // The slot and the edit control must agree on the limit, so it is compared with the control's
  // own answer and not with a fixed number.
  EXPECT_EQ(value, platform::SendMessage(editor, platform::EM_GETLIMITTEXT));
  EXPECT_EQ(t->SetRichTextValueB(s, object, 20, &status), 1);
  EXPECT_EQ(t->GetRichTextValueB(s, object, &value, &status), 1);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(platform::SendMessage(editor, platform::EM_GETLIMITTEXT), 20);
  // A value of 0 removes the limit, after which reading it is refused like a property that was not
  // set.
  EXPECT_EQ(t->SetRichTextValueB(s, object, 0, &status), 1);
  EXPECT_EQ(t->GetRichTextValueB(s, object, &value, &status), 1);
  EXPECT_EQ(status, -2);

  // Modes 1 and 2 change places on the way to the editor and back.
  for (const int32_t mode : {0, 1, 2, 3}) {
    EXPECT_EQ(t->SetRichTextMode(s, object, mode, &status), 1);
    // Reads the editor's own property to see the exchange: mode 1 arrives as 2 and mode 2 as 1,
    // while 0 and 3 pass unchanged. A round trip alone would also succeed without any exchange.
    EXPECT_EQ(
        platform::SendMessage(editor, platform::richtext::kGetEditorProperty, platform::richtext::kEditorScrollBars),
        mode == 1   ? 2
        : mode == 2 ? 1
                    : mode);
    value = -1;
    EXPECT_EQ(t->GetRichTextMode(s, object, &value, &status), 1);
    EXPECT_EQ(value, mode);
    EXPECT_EQ(status, 0);
  }
  // Mode 7 lies outside 0 to 3. The call still counts as handled, and the next read reports -2
  // instead of the earlier mode 3.
  EXPECT_EQ(t->SetRichTextMode(s, object, 7, &status), 1);
  EXPECT_EQ(t->GetRichTextMode(s, object, &value, &status), 1);
  EXPECT_EQ(status, -2);

  const RPChar* text = nullptr;
  EXPECT_EQ(t->GetRichTextString(s, object, &text, &status), 1);
  EXPECT_EQ(status, -2);
  const std::u16string name = u"Notes & more";
  EXPECT_EQ(t->SetRichTextString(s, object, C(name), &status), 1);
  EXPECT_EQ(t->GetRichTextString(s, object, &text, &status), 1);
  EXPECT_EQ(status, 0);
  // The string is built from this pointer next, so a null has to stop the test here.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), name);
  s->table->Release(s);
}

// A value the host stores into a cell whose height follows its text makes the row as high as the text, as typing
// it does: the rows below move down.
TEST_F(RichTextCellEditor, AValueTheHostStoresGrowsItsAutosizedRow) {
  // Both the detail band and the body column are set to size themselves to their content; they
  // start at heights of 24 and 18.
  const std::u16string definition = Ascii(
      "release 11.5;\nrecordpane(units=1 processing=1)\ndetail(height=24 height.autosize=yes)\n"
      "table(column=(type=long name=id dbname=\"note.id\" key=yes)"
      " column=(type=char(4000) name=body dbname=\"note.body\" update=yes)"
      " retrieve=\"select id, body from note order by id\")\n"
      "column(name=id band=detail id=1 x=\"4\" y=\"3\" width=\"32\" height=\"16\")\n"
      "column(name=body band=detail id=2 x=\"40\" y=\"3\" width=\"300\" height=\"18\" height.autosize=yes"
      " tabsequence=10 richedit.autoselect=no)");
  ::RPObject grown = rpCompile(C(definition), nullptr, 0, nullptr);
  ASSERT_NE(grown, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(grown));
  // A second control under the same parent, with child id 8 because the fixture's own window
  // already uses 7. It shares the fixture's transaction.
  const RPHwnd shown = rpCreateWindow(nullptr, nullptr, 0x50000000u, 0, 0, 400, 300, H(parent), 8, nullptr, grown);
  ASSERT_NE(shown, 0u);
  ASSERT_EQ(rpSetTrans(shown, transaction), 0);
  ASSERT_EQ(rpRetrieve(shown, nullptr, 0), 2);
  platform::PumpMessages();
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(grown));
  // Row 1 counts from 0 and is the second row. A result of -1 means it has no rectangle, which the
  // check for more than 0 below rules out at the start.
  const auto secondTop = [&] {
    platform::Rect rect;
    return rpGetRowRect(instance, rect, 1) ? rect.top : -1;
  };
  const int before = secondTop();
  ASSERT_GT(before, 0);
  const std::u16string lines = u"{\\rtf1\\ansi One\\par Two\\par Three\\par Four\\par}";
  // Row 1 of this call counts from 1, so the text goes into the first row, above the one being
  // watched.
  ASSERT_EQ(rpSetItemString(shown, 1, 2, C(lines)), 0);
  platform::PumpMessages();
  // The margin of 30 is more than the band's whole designed height of 24, so a small shift in the
  // layout is not enough to pass.
  EXPECT_GT(secondTop(), before + 30) << "four lines of text push the second row down";
}

}  // namespace rp::testing
