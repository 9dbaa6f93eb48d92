// The rich-text document: what its control asks of the object through the exported functions, and typing into its
// input fields in the document window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/control/richtext/rich_text_pages.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/rich_text_settings.h"
#include "engine/paint/print_document.h"
#include "engine_fixture.h"
#include "platform/controls/edit_messages.h"
#include "platform/draw/paged_target.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/report.h"
#include "recordpane/richtext.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Each byte becomes one UTF-16 unit, with no UTF-8 decoding, so this holds for plain ASCII alone.
// Texts with letters such as Å are written as u"" literals instead, and the temporary directory's
// path, which passes through here too, must be ASCII.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// Borrows the string's buffer without a copy. A temporary such as C(Ascii(...)) lives until the
// end of the call it is an argument of; a pointer that is needed longer must come from a named
// string.
const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// Copies up to the terminating zero, so the result outlives the engine's buffer. Null becomes
// "(null)", which lets a comparison with u"" tell an empty text from no text at all.
std::u16string Text(const RPChar* text) {
  return text == nullptr ? u"(null)" : std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Event code that the typing test filters on; events with other codes pass its handler without
// being recorded or answered.
constexpr unsigned kItemChanged = 256;

// Gives every test a database of its own with two rows, a compiled document and a child window
// that has already retrieved them. Row 1 holds 'Åsa & Co', 1234.5 and 3; row 2 holds 'Bo', a null
// total and 7. Tests may change rows freely, since nothing carries over to the next one.
class RichTextDocument : public EngineFixture {
 protected:
  // The steps depend on each other: the script must exist before the transaction opens it, the
  // object before the window that shows it, and the transaction must be set before the retrieve. A
  // failed ASSERT ends the setup, so later steps never run on a null handle.
  void SetUp() override {
    EngineFixture::SetUp();
    // Test name and process id together keep tests that run side by side from writing to the same
    // file.
    script = ::testing::TempDir() + "rp-rich-text-exports-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()) +
             ".sql";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // transaction reads the file.
    std::ofstream(script) << "create table customer (id integer primary key, name varchar(30), total numeric(12,2),"
                             " orders integer, photo blob);\n"
                             "insert into customer values (1, 'Åsa & Co', 1234.5, 3, x'89504e47'),"
                             " (2, 'Bo', null, 7, null);\n";
    transaction = rpOpenTransaction(C(Ascii(script)), nullptr, 0);
    ASSERT_NE(transaction, nullptr);
    // The columns differ on purpose, and the tests lean on it. Column 1 (id) has no column() entry
    // and so no field; name, total and orders have tab sequences 10, 20 and 30; photo has a field
    // but no tab sequence; page_no is computed and belongs to no table column. Only total carries
    // a format.
    const std::u16string definition = Ascii(
        "release 11.5;\nrecordpane(units=2 processing=7)\n"
        "detail(text=\"{\\rtf1\\ansi Dear {\\field{\\*\\fldinst RPFIELD name}{\\fldrslt name}}, you owe"
        " {\\b{\\field{\\*\\fldinst RPFIELD total}{\\fldrslt total}}} for"
        " {\\field{\\*\\fldinst RPFIELD orders}{\\fldrslt orders}} orders.\\par}\")\n"
        "table(column=(type=long name=id dbname=\"customer.id\" key=yes)"
        " column=(type=char(30) name=name dbname=\"customer.name\" update=yes)"
        " column=(type=decimal(2) name=total dbname=\"customer.total\" update=yes)"
        " column=(type=long name=orders dbname=\"customer.orders\" update=yes)"
        " column=(type=blob name=photo dbname=\"customer.photo\")"
        " retrieve=\"select id, name, total, orders, photo from customer order by id\""
        " update=\"customer\" updatewhere=0)\n"
        "column(name=name id=2 width=\"2000\" tabsequence=10)\n"
        "column(name=total id=3 width=\"1000\" format=\"#,##0.00\" tabsequence=20)\n"
        "column(name=orders id=4 width=\"500\" tabsequence=30)\n"
        "column(name=photo id=5 width=\"500\")\n"
        "compute(band=detail name=page_no expression=\"'Page ' + page() + ' of ' + pagecount()\" width=\"1200\")");
    object = rpCompile(C(definition), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(rpSetTrans(window, transaction), 0);
    // The retrieve answers the number of rows, here the two inserted by the script.
    ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  }
  // Undoes the setup backwards: the transaction is closed before its script is deleted, and the
  // base fixture, set up first, is torn down last.
  void TearDown() override {
    rpCloseTransaction(transaction);
    std::remove(script.c_str());
    EngineFixture::TearDown();
  }

  // Reads an item as the control would show it. Row and column count from 1, and the exported
  // function takes the column before the row. The call has to answer 1 even for a row or column
  // that does not exist, which shows as an empty text. The length starts at -1, so a call that
  // leaves it unset fails the comparison.
  std::u16string Field(int row, int column) {
    const RPChar* text = nullptr;
    int32_t length = -1;
    EXPECT_EQ(rprte_format_column(nullptr, object, static_cast<int16_t>(column), row, &length, &text), 1);
    const std::u16string value = Text(text);
    EXPECT_EQ(static_cast<std::size_t>(length), value.size());
    return value;
  }

  // Path of this test's database script; two tests also append a suffix to it to name further
  // files of their own.
  std::string script;
  RPDbTransaction transaction = nullptr;
  RPObject object = nullptr;
  RPHwnd window = 0;
};

TEST_F(RichTextDocument, AFieldShowsItsColumnInItsFormatAndABlobShowsNothing) {
  struct Case {
    int row, column;
    std::u16string expected;
  };
  // Besides plain values these cover the edges: 1234.5 under "#,##0.00" gives "1,234.50", orders
  // has no format and gives a bare "7", row 3 lies past the two rows, and column 9 past the five
  // columns.
  const Case cases[] = {
      {1, 2, u"Åsa & Co"}, {1, 3, u"1,234.50"}, {2, 4, u"7"}, {2, 3, u""},  // null
      {1, 5, u""},                                                          // a blob is no text
      {3, 2, u""},         {1, 9, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Field(c.row, c.column), c.expected) << c.row << "," << c.column;

  const RPChar* text = nullptr;
  int32_t length = -1;
  // Without an object the call answers 0 and leaves the length alone, so the -1 set above
  // survives.
  EXPECT_EQ(rprte_format_column(nullptr, nullptr, 2, 1, &length, &text), 0);
  EXPECT_EQ(length, -1);
}

// The argument before the out pointer decides about the page number: 1 leaves the placeholder
// $$PAGENO$$ in the text, 0 puts the number in. The name is passed in capitals although the
// definition writes it small, so the lookup ignores case.
TEST_F(RichTextDocument, AComputedFieldKeepsThePageFieldForTheDocument) {
  const RPChar* text = nullptr;
  const std::u16string name = u"PAGE_NO";
  ASSERT_EQ(rprte_expr_compute(nullptr, object, C(name), 1, 1, &text), 1);
  // "Page " is 5 characters, the placeholder 10 and " of " 4, which makes the 19 compared. The
  // page count after them is left out of the check.
  EXPECT_EQ(Text(text).substr(0, 19), u"Page $$PAGENO$$ of ");
  ASSERT_EQ(rprte_expr_compute(nullptr, object, C(name), 1, 0, &text), 1);
  EXPECT_EQ(Text(text).substr(0, 8), u"Page 1 o");
  const std::u16string unknown = u"nothing";
  ASSERT_EQ(rprte_expr_compute(nullptr, object, C(unknown), 1, 1, &text), 1);
  // An unknown name is no failure: the call still answers 1 and hands out an empty text, not null,
  // which would read "(null)" here.
  EXPECT_EQ(Text(text), u"");
}

TEST_F(RichTextDocument, TypedTextIsStoredOnlyOnceTheColumnAndTheHostAcceptIt) {
  rpSetEventFlags(window, 0x200000u, 0, nullptr);
  // Captured by reference below, so assigning to it later changes what the host replies to the
  // next event.
  int32_t answer = 0;
  std::vector<std::u16string> seen;
  // Plays the host. The new text arrives as a pointer in the third argument and is copied at once;
  // rpSetRC then hands the reply back to the engine while the event is still being handled.
  onEvent = [&](unsigned code) {
    if (code != kItemChanged) return;
    const intptr_t* args = rpGetNotifyArgs(window, nullptr);
    seen.push_back(Text(reinterpret_cast<const RPChar*>(args[2])));
    rpSetRC(window, answer, nullptr);
  };
  int32_t result = -7;
  const std::u16string twelve = u"12", word = u"many", nine = u"9";
  // Accepted: stored, cleared first or not.
  EXPECT_EQ(rprte_update_inputfield(nullptr, object, 1, 4, C(twelve), 1, 1, &result), 1);
  // Two answers are in play: the return value says whether the object was found, and result says
  // what became of the text. Here 0 comes with a stored value.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Field(1, 4), u"12");
  // A text that is no number leaves the item as it was, although it was to be cleared first.
  EXPECT_EQ(rprte_update_inputfield(nullptr, object, 1, 4, C(word), 1, 1, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Field(1, 4), u"12");
  // The host refuses (1: result 0) or keeps the old value (2: result 1); the item stays either way.
  for (const auto& [hostAnswer, expected] : {std::pair{1, 0}, std::pair{2, 1}}) {
    answer = hostAnswer;
    EXPECT_EQ(rprte_update_inputfield(nullptr, object, 1, 4, C(nine), 1, 1, &result), 1);
    // A result of 0 does not prove that the text was stored: after the host's refusal it is 0 as
    // well, and the field has to be read to see that 12 is still there.
    EXPECT_EQ(result, expected);
    EXPECT_EQ(Field(1, 4), u"12");
  }
  // "many" is in the list, so the host is asked even about a text that the column cannot take. "9"
  // appears twice, once for each of the two replies.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"12", u"many", u"9", u"9"}));
  // Without notifying, the host is not asked.
  EXPECT_EQ(rprte_update_inputfield(nullptr, object, 1, 4, C(nine), 0, 0, &result), 1);
  EXPECT_EQ(result, 0);
  // The reply is still 2 from the loop, which would have kept the old value; that 9 is stored
  // shows that the reply was not consulted.
  EXPECT_EQ(Field(1, 4), u"9");
  EXPECT_EQ(seen.size(), 4u);
  // No row, no object.
  EXPECT_EQ(rprte_update_inputfield(nullptr, object, 5, 4, C(nine), 0, 0, &result), 1);
  // The object is valid, so the call answers 1, and the row past the end shows as a negative
  // result.
  EXPECT_LT(result, 0);
  // Set to a value other than 0, so that the 0 checked below must have been written by the call.
  result = 5;
  EXPECT_EQ(rprte_update_inputfield(nullptr, nullptr, 1, 4, C(nine), 0, 0, &result), 0);
  EXPECT_EQ(result, 0);
  // The handler refers to locals of this test, so it is removed before they go out of scope; an
  // event during teardown would otherwise reach dead variables.
  onEvent = nullptr;
}

TEST_F(RichTextDocument, RowsAndPrintSettingsGoThroughTheObject) {
  int32_t result = -7;
  // Row 0 means the end of the rows: with two rows present the new one becomes row 3, which is the
  // number handed back.
  EXPECT_EQ(rprte_insert_row(nullptr, object, 0, &result), 1);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(rpGetRowCount(object, 0), 3);
  EXPECT_EQ(rprte_delete_row(nullptr, object, 1, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rpGetRowCount(object, 0), 2);
  // With row 1 gone the rows after it move up, so 'Bo', formerly row 2, is now read as row 1.
  EXPECT_EQ(Field(1, 2), u"Bo");
  result = 9;
  EXPECT_EQ(rprte_insert_row(nullptr, nullptr, 0, &result), 0);
  EXPECT_EQ(result, 0);

  // The order counts: the first entry is read back below as marginLeft and the last as
  // marginBottom.
  const int32_t margins[4] = {500, 600, 700, 800};
  EXPECT_EQ(rprte_print_info_set_margins(nullptr, object, margins), 1);
  RPRichTextPrintInfo info{};
  const std::u16string name = u"Letters";
  info.documentName = C(name);
  info.orientation = 2;
  info.paperSize = 9;
  info.prompt = 0;
  // The margin members of this record are zero, yet the margins set before are still read back as
  // 500 and 800. Setting the record thus leaves them alone; they change through their own call.
  EXPECT_EQ(rprte_print_info_set(nullptr, object, &info), 1);
  // A second, zeroed record, so that what is compared must have come from the object.
  RPRichTextPrintInfo read{};
  EXPECT_EQ(rprte_print_info(nullptr, object, &read), 1);
  EXPECT_EQ(Text(read.documentName), u"Letters");
  EXPECT_EQ(read.marginLeft, 500);
  EXPECT_EQ(read.marginBottom, 800);
  EXPECT_EQ(read.orientation, 2);
  EXPECT_EQ(read.paperSize, 9);
}

// Clicks the field on the page that the window shows first, at its top left.
platform::Hwnd ClickField(RPObject object, RPHwnd window, std::u16string_view name) {
  // The window handle and the object are two ways to the same document: the instance tells which
  // page is shown and where its fields lie, and the window receives the click.
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  // Pages count from 1; a current page below that is taken as the first.
  const int page = std::max(instance->richText->currentPage, 1);
  const RPRichTextPages pages(*instance);
  for (const RPRichTextPages::Field& field : pages.Fields(page)) {
    if (field.name != name) continue;
    // The page is centred in the client area but never closer than 8 pixels to the left edge. In a
    // client area 400 wide, a page 300 wide starts at 50, while one 816 wide would start at -208
    // and is held at 8. This has to match the window's own placing, or the click misses the field.
    const int left = std::max(8, (platform::GetClientRect(hwnd).Width() - pages.Paper().cx) / 2);
    // Aims at the middle of the field. Field rectangles are relative to the page, hence the page's
    // left edge and the 8 pixels above it are added; no scroll offset is taken into account.
    const platform::Point at{left + (field.rect.left + field.rect.right) / 2,
                             8 + (field.rect.top + field.rect.bottom) / 2};
    platform::SendMessage(hwnd, platform::WM_LBUTTONDOWN, 0, platform::PointToLParam(at));
    // The field's editor is the child with id 10. When the click opened none, as in a read-only
    // document, the handle returned is not a window, so callers test it with IsWindow.
    return platform::GetDlgItem(hwnd, 10);
  }
  // No field of that name on the page: an empty handle, and nothing was clicked.
  return {};
}

// The message goes straight to the editor and is handled before SendMessage returns, so the caller
// can check the effect on the next line. The editor may no longer exist by then.
void Key(platform::Hwnd editor, unsigned key) {
  platform::SendMessage(editor, platform::WM_KEYDOWN, key, 0);
}

// Follows typed text all the way: from the editor into the row, from the row into the database by
// the update, and back by a new retrieve.
TEST_F(RichTextDocument, TypingIntoFieldsStoresTheirValuesAndTheUpdateWritesThem) {
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  platform::Hwnd editor = ClickField(object, window, u"name");
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetWindowText(editor), u"Åsa & Co");
  platform::SetWindowText(editor, u"Åsa Berg & Co");
  // Tab stores the text and goes on to the next field in the tab order.
  Key(editor, platform::VK_TAB);
  // Leaving a field destroys its editor, and the next field gets a new one with the same id. The
  // old handle is dead after Tab, so the editor has to be fetched again.
  EXPECT_FALSE(platform::IsWindow(editor));
  EXPECT_EQ(Field(1, 2), u"Åsa Berg & Co");
  editor = platform::GetDlgItem(hwnd, 10);
  ASSERT_TRUE(platform::IsWindow(editor));
  // Tab sequence 20 follows 10, so this is total. The editor opens with the formatted text, not
  // with the bare 1234.5.
  EXPECT_EQ(platform::GetWindowText(editor), u"1,234.50");
  // Typed with a thousands separator, which is accepted: the number is read from the text and
  // formatted again when the field is shown.
  platform::SetWindowText(editor, u"2,000.25");
  Key(editor, platform::VK_RETURN);
  // Return stores like Tab but stops there: no editor opens on the next field.
  EXPECT_FALSE(platform::IsWindow(platform::GetDlgItem(hwnd, 10)));
  EXPECT_EQ(Field(1, 3), u"2,000.25");
  // Escape drops what was typed; a text that is no number leaves the item as it was.
  editor = ClickField(object, window, u"orders");
  ASSERT_TRUE(platform::IsWindow(editor));
  platform::SetWindowText(editor, u"99");
  Key(editor, platform::VK_ESCAPE);
  EXPECT_EQ(Field(1, 4), u"3");
  editor = ClickField(object, window, u"orders");
  platform::SetWindowText(editor, u"lots");
  Key(editor, platform::VK_RETURN);
  EXPECT_EQ(Field(1, 4), u"3");

  // The retrieve reads the rows anew, so the two texts below can come only from what the update
  // wrote to the database.
  ASSERT_EQ(rpUpdate(window, 0, 1), 0);
  ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(Field(1, 2), u"Åsa Berg & Co");
  EXPECT_EQ(Field(1, 3), u"2,000.25");
}

// Each row is a letter on a page of its own, so paging moves from row to row. shownRow counts from
// 0, whereas Field and the exported functions count rows from 1: 'Bo' is row 2 there and 1 here.
TEST_F(RichTextDocument, TheWheelAndThePagingKeysShowTheOtherLetters) {
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  // Reads the member at every call, so each check sees the state after the message just sent.
  const auto shownRow = [&] { return instance->richText->shownRow; };
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_NEXT, 0);
  EXPECT_EQ(shownRow(), 1);
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_NEXT, 0);  // the last page stays
  EXPECT_EQ(shownRow(), 1);
  // The wheel's movement sits in the high word; a positive delta turns it away from the user and
  // goes back one page.
  platform::SendMessage(hwnd, platform::WM_MOUSEWHEEL, platform::MakeWParam(0, platform::WHEEL_DELTA), 0);
  EXPECT_EQ(shownRow(), 0);
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_END, 0);
  EXPECT_EQ(shownRow(), 1);
  // The field clicked on the page shown is that row's.
  const platform::Hwnd editor = ClickField(object, window, u"name");
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetWindowText(editor), u"Bo");
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_HOME, 0);
  EXPECT_EQ(shownRow(), 0);
}

// Moves the pointer over a field, over the text below it and over the top of the page, and
// compares the object and the band reported for each place.
TEST_F(RichTextDocument, TheFieldAndTheSectionUnderTheCursorAreAnswered) {
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  // The pointer is moved in screen coordinates, so the document has to be visible to receive it,
  // and a child window shows only along with its parent.
  platform::ShowWindow(parent, platform::SW_SHOW);
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  const RPRichTextPages pages(*instance);
  platform::Rect name;
  for (const RPRichTextPages::Field& field : pages.Fields(1)) {
    if (field.name == u"name") name = field.rect;
  }
  // The same placing of the page as in ClickField, again for a page that is not scrolled.
  const int left = std::max(8, (platform::GetClientRect(hwnd).Width() - pages.Paper().cx) / 2);
  const auto answers = [&](platform::Point inPage) {
    // The injected move waits in the queue until the messages are pumped; without the pump the
    // answers would still describe the place before.
    platform::InjectMouseMove(platform::ClientToScreen(hwnd, {left + inPage.x, 8 + inPage.y}));
    platform::PumpMessages();
    RPChar objectName[64] = {0}, band[64] = {0};
    EXPECT_EQ(rpGetObjectUnderMouse(window, objectName), 1);
    EXPECT_EQ(rpGetBandUnderMouse(window, band), 1);
    return Text(objectName) + u"|" + Text(band);
  };
  // Both answers carry a tab and the row number after the name: "name\t1" is the field name in row
  // 1.
  EXPECT_EQ(answers({(name.left + name.right) / 2, (name.top + name.bottom) / 2}), u"name\t1|detail\t1");
  // 40 pixels below the field is still inside the detail band but on no field, so the object's
  // name is empty while the band is reported.
  EXPECT_EQ(answers({name.left, name.bottom + 40}), u"|detail\t1");
  EXPECT_EQ(answers({name.left, 2}), u"|header\t1");  // above the detail: the page's top margin and its (empty) header
}

// One document goes through a series of changes from the host's side, and each step starts from
// the page that the step before left showing.
TEST_F(RichTextDocument, TheWindowFollowsTheRowsTheHostMovesAndInserts) {
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  // The row made current is the row of the page shown first.
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 0), 0);
  EXPECT_EQ(instance->richText->shownRow, 1);
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  EXPECT_EQ(instance->richText->shownRow, 0);
  // Any column goes to the document's window, which shows the row's page.
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 99), 0);
  EXPECT_EQ(instance->richText->shownRow, 1);
  // A document that ends sharing its rows shows its first page again.
  {
    // The second object repeats the document's five columns with the same types in the same order,
    // because it is to show the document's rows. It has no retrieve of its own.
    const std::u16string grid = Ascii(
        "release 11.5;\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"customer.id\")"
        " column=(type=char(30) name=name dbname=\"customer.name\") column=(type=decimal(2) name=total"
        " dbname=\"customer.total\") column=(type=long name=orders dbname=\"customer.orders\")"
        " column=(type=blob name=photo dbname=\"customer.photo\"))\n"
        "column(band=detail id=2 x=\"0\" y=\"0\" height=\"20\" width=\"100\" name=name)\n");
    RPObject other = rpCompile(C(grid), nullptr, 0, nullptr);
    ASSERT_NE(other, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(other));
    const RPHwnd otherWindow =
        rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 0, nullptr, other);
    ASSERT_NE(otherWindow, 0u);
    ASSERT_EQ(rpShareData(window, otherWindow), 0);
    // Starting to share does not move the document: row 2, made current above, is still shown.
    // Ending it is what goes back to the first page.
    EXPECT_EQ(instance->richText->shownRow, 1);
    ASSERT_EQ(rpShareDataOff(window), 0);
    EXPECT_EQ(instance->richText->shownRow, 0);
  }
  // A field being typed into keeps its text in its own row when a row is inserted before it.
  const platform::Hwnd editor = ClickField(object, window, u"name");
  ASSERT_TRUE(platform::IsWindow(editor));
  // The text is left in the open editor, with no Tab or Return to store it. The insert that
  // follows has to take care of it.
  platform::SetWindowText(editor, u"Åsa Berg");
  int32_t result = 0;
  ASSERT_EQ(rprte_insert_row(nullptr, object, 1, &result), 1);
  EXPECT_EQ(result, 1);
  // The insert closes the editor and stores its text before the rows shift. The typed name goes to
  // the old row 1, which then becomes row 2, and the new row 1 is empty. In the other order the
  // name would land in the new row.
  EXPECT_FALSE(platform::IsWindow(platform::GetDlgItem(hwnd, 10)));
  EXPECT_EQ(Field(1, 2), u"");
  EXPECT_EQ(Field(2, 2), u"Åsa Berg");
  // The pages were laid out again: a letter for each row.
  EXPECT_EQ(instance->richText->documentPages, 3);
  // Print preview goes through the window, which keeps the page it shows.
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_END, 0);
  EXPECT_EQ(instance->richText->shownRow, 2);
  // rpModify answers null on success and an error text otherwise.
  EXPECT_EQ(rpModify(window, C(Ascii("recordpane.print.preview=yes"))), nullptr);
  EXPECT_TRUE(instance->state.Has(State::PrintPreview));
  EXPECT_EQ(instance->richText->shownRow, 2);
  EXPECT_EQ(rpModify(window, C(Ascii("recordpane.print.preview=no"))), nullptr);
  EXPECT_FALSE(instance->state.Has(State::PrintPreview));
}

// Goes through the callbacks by which the control talks back to its object: event arguments, the
// questions about which fields take typing, the 64-byte save area and the cleanup after printing.
TEST_F(RichTextDocument, TheControlRaisesEventsAndKeepsItsSaveAreaWithTheObject) {
  std::vector<std::pair<unsigned, std::vector<intptr_t>>> seen;
  // Copies all eight argument slots at the time of the event, because they are cleared afterwards.
  // The 42 set here is what rprte_notify hands back as its result.
  onEvent = [&](unsigned code) {
    const intptr_t* args = rpGetNotifyArgs(window, nullptr);
    seen.emplace_back(code, std::vector<intptr_t>(args, args + 8));
    rpSetRC(window, 42, nullptr);
  };
  int32_t result = -7;
  // Slots count from 1, so slot 1 arrives as args[0] and slot 8 as args[7].
  EXPECT_EQ(rprte_set_notifyarg(nullptr, object, 1, 11, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rprte_set_notifyarg(nullptr, object, 8, 88, &result), 1);
  // Slots outside the eight are refused; nothing is written.
  for (const int32_t slot : {0, 9, -1}) {
    // Reset on each pass, so that the 0 expected below is written by this very call and is not
    // left from the one before.
    result = -7;
    EXPECT_EQ(rprte_set_notifyarg(nullptr, object, slot, 99, &result), 1);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(rprte_notify(nullptr, object, 3000, &result), 1);
  EXPECT_EQ(result, 42);
  // The arguments went with that event.
  EXPECT_EQ(rprte_notify(nullptr, object, 3001, &result), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<unsigned, std::vector<intptr_t>>{3000, {11, 0, 0, 0, 0, 0, 0, 88}}));
  // Raising an event empties the slots: 11 and 88 went out with event 3000, and 3001 carries zeros
  // throughout.
  EXPECT_EQ(seen[1], (std::pair<unsigned, std::vector<intptr_t>>{3001, {0, 0, 0, 0, 0, 0, 0, 0}}));
  result = -7;
  EXPECT_EQ(rprte_notify(nullptr, nullptr, 3000, &result), 0);
  EXPECT_EQ(result, 0);
  // An argument may be a reference to a column's field; a column without field leaves the slot as it was.
  EXPECT_EQ(rprte_set_notifyarg(nullptr, object, 2, 77, &result), 1);
  EXPECT_EQ(rprte_set_notifyarg(nullptr, object, 3, 55, &result), 1);
  EXPECT_EQ(rprte_set_notifyarg_rpo(nullptr, object, 2, 3, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rprte_set_notifyarg_rpo(nullptr, object, 3, 1, &result), 1);
  // Column 1 has no field. The result is 1 all the same, but slot 3 keeps its 55, so the result
  // tells about the slot and not about the column.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rprte_set_notifyarg_rpo(nullptr, object, 9, 3, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rprte_notify(nullptr, object, 3002, &result), 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].first, 3002u);
  // The reference's value cannot be known beforehand; the check is that it took the place of 77.
  EXPECT_NE(seen[2].second[1], 77);
  EXPECT_EQ(seen[2].second[2], 55);

  // Which fields the user may type into: those in the tab order.
  const auto updateable = [&](int16_t column) {
    int32_t answer = -7;
    EXPECT_EQ(rprte_column_updateable(nullptr, object, column, &answer), 1);
    return answer;
  };
  EXPECT_EQ(updateable(2), 1);
  EXPECT_EQ(updateable(5), 0);  // the photo stands outside the tab order
  EXPECT_EQ(updateable(1), 0);  // the key shows in no field
  // The same question asked by field name, whose case does not matter. A computed field and an
  // unknown name both answer 0.
  const auto typed = [&](std::u16string name) {
    int32_t answer = -7;
    EXPECT_EQ(rprte_check_gobcol_update(nullptr, object, C(name), &answer), 1);
    return answer;
  };
  EXPECT_EQ(typed(u"NAME"), 1);
  EXPECT_EQ(typed(u"photo"), 0);
  EXPECT_EQ(typed(u"page_no"), 0);
  EXPECT_EQ(typed(u"nothing"), 0);

  uint8_t area[64];
  // Filled with a value other than zero, so that the zeros afterwards prove that the call clears
  // the area when nothing has been saved yet.
  std::fill(std::begin(area), std::end(area), 0xEE);
  EXPECT_EQ(rprte_terminate_check(nullptr, object, area, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::all_of(std::begin(area), std::end(area), [](uint8_t b) { return b == 0; }));
  // 64 different bytes, 1 to 64, so that a shifted or shortened copy would show in the comparison.
  for (int i = 0; i < 64; ++i) area[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(rprte_terminate_save(nullptr, object, area), 1);
  uint8_t back[64] = {};
  EXPECT_EQ(rprte_terminate_check(nullptr, object, back, &result), 1);
  EXPECT_TRUE(std::equal(std::begin(area), std::end(area), std::begin(back)));
  EXPECT_EQ(rprte_terminate_check(nullptr, nullptr, back, &result), 0);
  // The cleanup after the control printed frees the print driver's texts of the job.
  RPPrintSettings& print = ResolveInstance(reinterpret_cast<InstanceHandle>(object))->print;
  print.driver = u"driver";
  print.device = u"device";
  print.port = u"port";
  EXPECT_EQ(rprte_print_cleanup(nullptr, object), 1);
  // The joined text is empty only if all three parts are.
  EXPECT_EQ(print.driver + print.device + print.port, u"");
  EXPECT_EQ(rprte_print_cleanup(nullptr, nullptr), 0);
}

// Uses a table of 40 rows and counts how many have been fetched after each step, to show that
// paging is what brings them in.
TEST_F(RichTextDocument, RetrievedAsNeededTheRowsComeAsThePagesReachThem) {
  std::ofstream(script, std::ios::app) << "";
  RPDbTransaction many = nullptr;
  const std::string path = script + ".many.sql";
  {
    // The inner block closes the stream, so the file is complete when the transaction opens it.
    std::ofstream out(path);
    out << "create table customer (id integer primary key, name varchar(30), total numeric(12,2), orders integer,"
           " photo blob);\n";
    for (int i = 1; i <= 40; ++i)
      out << "insert into customer values (" << i << ", 'C" << i << "', 1, " << i << ", null);\n";
  }
  many = rpOpenTransaction(C(Ascii(path)), nullptr, 0);
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(rpSetTrans(window, many), 0);
  ASSERT_EQ(rpModify(window, C(Ascii("recordpane.retrieve.asneeded=yes"))), nullptr);
  const platform::Hwnd hwnd = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  // A 300-pixel window shows one page: that row and one more come first.
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(rpGetRowCount(object, 0), 2);
  // From the first letter two steps forward lead to the third, shownRow 2, which the first
  // retrieve of two rows had not fetched.
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_NEXT, 0);
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_NEXT, 0);
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  EXPECT_EQ(instance->richText->shownRow, 2);
  EXPECT_GE(rpGetRowCount(object, 0), 3);
  // Going two pages on must not fetch everything; the rows still to come are what makes the step
  // to the end below worth testing.
  EXPECT_LT(rpGetRowCount(object, 0), 40);
  // The last page is known only when all rows are there, so End fetches the rest: 40 rows, the
  // last shown as index 39.
  platform::SendMessage(hwnd, platform::WM_KEYDOWN, platform::VK_END, 0);
  EXPECT_EQ(rpGetRowCount(object, 0), 40);
  EXPECT_EQ(instance->richText->shownRow, 39);
  EXPECT_EQ(Field(40, 2), u"C40");
  // The window gets the fixture's transaction back before this one is closed, so that it is not
  // left holding a closed transaction.
  rpSetTrans(window, transaction);
  rpCloseTransaction(many);
  std::remove(path.c_str());
}

TEST_F(RichTextDocument, TheControlReadsItsFieldsByName) {
  // Walks the fields as the control does: null asks for the first name, each name asks for the one
  // after it, and a null answer ends the chain.
  const auto chain = [&](bool computes) {
    std::vector<std::u16string> names;
    const RPChar* next = nullptr;
    std::u16string at;
    // The bound ends the walk if a call kept handing out names; the definition has at most four of
    // a kind.
    for (int guard = 0; guard < 10; ++guard) {
      // The name is kept in a string of its own, because next is overwritten by the very call that
      // reads the previous name.
      const RPChar* from = names.empty() ? nullptr : C(at);
      EXPECT_EQ((computes ? rprte_next_compute : rprte_next_column)(nullptr, object, from, &next), 1);
      if (next == nullptr) break;
      at = Text(next);
      names.push_back(at);
    }
    return names;
  };
  // id is a column of the table but has no field, so the chain starts at name.
  EXPECT_EQ(chain(false), (std::vector<std::u16string>{u"name", u"total", u"orders", u"photo"}));
  EXPECT_EQ(chain(true), (std::vector<std::u16string>{u"page_no"}));
  // Starts as something other than null, so that the null checked below has to come from the call.
  const RPChar* next = C(u"x");
  EXPECT_EQ(rprte_next_column(nullptr, object, C(u"nothing"), &next), 1);
  EXPECT_EQ(next, nullptr);

  RPRichTextFieldInfo info{};
  int32_t result = -7;
  ASSERT_EQ(rprte_column(nullptr, object, C(u"Total"), &info, &result), 1);
  EXPECT_EQ(result, 1);
  // Asked for as "Total" and answered as the definition spells it.
  EXPECT_EQ(Text(info.name), u"total");
  EXPECT_EQ(Text(info.format), u"#,##0.00");
  EXPECT_EQ(info.expression, nullptr);
  EXPECT_EQ(info.column, 3);
  EXPECT_EQ(info.width, 96);  // an inch, in pixels
  EXPECT_EQ(info.flags, RP_RICHTEXT_FIELD_TYPED | RP_RICHTEXT_FIELD_VISIBLE | RP_RICHTEXT_FIELD_FIXEDWIDTH);
  ASSERT_EQ(rprte_column(nullptr, object, C(u"photo"), &info, &result), 1);
  EXPECT_EQ(info.flags & RP_RICHTEXT_FIELD_TYPED, 0);
  ASSERT_EQ(rprte_compute(nullptr, object, C(u"page_no"), &info, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Text(info.expression), u"'Page ' + page() + ' of ' + pagecount()");
  // A computed field's width comes back in the definition's own figure, unlike a column's, where
  // 1000 became 96 pixels above.
  EXPECT_EQ(info.width, 1200);
  // Columns count from 1, so 0 says that the field belongs to none.
  EXPECT_EQ(info.column, 0);
  // A name of the other kind, or of no field, is no answer.
  info = RPRichTextFieldInfo{};
  EXPECT_EQ(rprte_column(nullptr, object, C(u"page_no"), &info, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info.name, nullptr);
  EXPECT_EQ(rprte_compute(nullptr, object, C(u"name"), &info, &result), 1);
  EXPECT_EQ(result, 0);

  const RPChar* name = nullptr;
  EXPECT_EQ(rprte_column_name(nullptr, object, 4, &name), 1);
  EXPECT_EQ(Text(name), u"orders");
  EXPECT_EQ(rprte_column_name(nullptr, object, 1, &name), 1);
  // Column 1 exists but has no field, so the call answers 1 with a null name.
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(rprte_column_name(nullptr, nullptr, 4, &name), 0);
}

// The document's window lays its computed fields out with the texts it was told of (message 3095): when the object
// is prepared, and again after a change of the definition. The fields' objects stand in a background band of
// their own, which the definition does not show.
TEST_F(RichTextDocument, TheWindowLaysItsComputedFieldsOutWithTheTextsItWasToldOf) {
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  // Asks for the text in the first row, whose orders is 3, on page 1; that is where the figures
  // below come from.
  const auto shown = [&] { return rpRichTextFieldText(instance, u"page_no", 0, 1); };
  EXPECT_TRUE(shown().starts_with(u"Page 1 of "));
  // The window receives just the address of this record and reads it by position, so the order of
  // the members and the two unused pointers between expression and format must stay.
  struct Notice {
    const char16_t* name;
    const char16_t* expression;
    const void* unused[2];
    const char16_t* format;
  };
  struct Case {
    Notice notice;
    RPLResult answer;
    std::u16string expected;
  };
  // The cases run in order on the same window and build on each other. orders * 2 is 6, shown as
  // "6.00" under the format "0.00"; the next notice has a null format and drops it again, giving
  // "6". The last two change nothing, so "6" stays. An unknown name is still answered 1, a null
  // name 0.
  const Case cases[] = {
      {{u"page_no", u"'Sheet ' + page()", {}, nullptr}, 1, u"Sheet 1"},
      {{u"page_no", u"orders * 2", {}, u"0.00"}, 1, u"6.00"},  // the format is the window's too
      {{u"page_no", u"orders * 2", {}, nullptr}, 1, u"6"},
      {{nullptr, u"orders * 3", {}, nullptr}, 0, u"6"},  // no name, no field
      {{u"nothing", u"orders * 3", {}, nullptr}, 1, u"6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpSendMessage(window, 3095, 0, reinterpret_cast<RPLParam>(&c.notice)), c.answer);
    EXPECT_EQ(shown(), c.expected) << std::string(c.expected.begin(), c.expected.end());
  }
  // A change of the definition prepares the object again: the window is told the field's texts anew.
  EXPECT_EQ(rpModify(window, C(Ascii("page_no.expression=\"'Leaf ' + page() + '/' + pagecount()\""))), nullptr);
  // The new expression takes the place of the one sent by message. Two rows make two letters,
  // hence page 1 of 2.
  EXPECT_EQ(shown(), u"Leaf 1/2");
  EXPECT_EQ(rpModify(window, C(Ascii("page_no.format=\"[general]\""))), nullptr);
  // Changing the format prepares the object once more, and the changed expression comes through
  // that.
  EXPECT_EQ(shown(), u"Leaf 1/2");

  // The definition's bands are as they were.
  RPChar* bands = rpDescribe(window, C(Ascii("recordpane.bands")));
  EXPECT_EQ(Text(bands), u"header\tdetail\tsummary\tfooter");
  // The text returned by rpDescribe belongs to the caller and is freed with rpStgFree.
  rpStgFree(bands);
  // A field destroyed goes with its object.
  EXPECT_EQ(rpModify(window, C(Ascii("destroy page_no"))), nullptr);
  // With the computed field gone, asking for its text gives back the bare name.
  EXPECT_EQ(shown(), u"page_no");
}

// The same click is made twice, with the option set and then cleared, so the first one fails to
// open an editor because of the option and not because it missed the field.
TEST_F(RichTextDocument, AReadOnlyDocumentOpensNoEditor) {
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  instance->richText->options.Set(RichTextOption::ReadOnly);
  EXPECT_FALSE(platform::IsWindow(ClickField(object, window, u"name")));
  instance->richText->options.Clear(RichTextOption::ReadOnly);
  EXPECT_TRUE(platform::IsWindow(ClickField(object, window, u"name")));
}

// The host's call-in slots 149 to 176 are the control's callbacks: the same answers, the same refusal of a handle
// that names nothing.
TEST_F(RichTextDocument, TheCallInSlotsAreTheControlsCallbacks) {
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  ASSERT_NE(s, nullptr);
  // The functions are reached through the table, and each takes the interface itself as its first
  // argument, where the direct exports above are given null.
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  const RPChar* text = nullptr;
  int32_t length = -1, result = -1;
  EXPECT_EQ(t->rprte_format_column(s, object, 3, 1, &length, &text), 1);
  EXPECT_EQ(Text(text), u"1,234.50");
  // "1,234.50" is 8 characters; the terminating zero is not counted.
  EXPECT_EQ(length, 8);
  EXPECT_EQ(t->rprte_expr_compute(s, object, C(u"page_no"), 1, 1, &text), 1);
  EXPECT_TRUE(Text(text).starts_with(u"Page $$PAGENO$$ of ")) << std::string(Text(text).begin(), Text(text).end());
  EXPECT_EQ(t->rprte_next_column(s, object, nullptr, &text), 1);
  EXPECT_EQ(Text(text), u"name");
  EXPECT_EQ(t->rprte_column_updateable(s, object, 2, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(t->rprte_check_tblcol_compute(s, object, 2, &result), 1);
  EXPECT_EQ(result, 0);
  RPRichTextFieldInfo info{};
  EXPECT_EQ(t->rprte_column(s, object, C(u"TOTAL"), &info, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(info.column, 3);
  const int32_t margins[4] = {100, 200, 300, 400};
  EXPECT_EQ(t->rprte_print_info_set_margins(s, object, margins), 1);
  RPRichTextPrintInfo print{};
  EXPECT_EQ(t->rprte_print_info(s, object, &print), 1);
  // The third entry of the array is the top margin.
  EXPECT_EQ(print.marginTop, 300);
  EXPECT_EQ(t->rprte_update_inputfield(s, object, 2, 2, C(u"Bo & Åke"), 0, 0, &result), 1);
  EXPECT_EQ(Field(2, 2), u"Bo & Åke");

  // A freed or forged handle: 0, and the out values that are cleared first say 0.
  for (RPObject none : {static_cast<RPObject>(nullptr), reinterpret_cast<RPObject>(&result)}) {
    result = 7;
    EXPECT_EQ(t->rprte_insert_row(s, none, 0, &result), 0);
    EXPECT_EQ(result, 0);
    result = 7;
    EXPECT_EQ(t->rprte_notify(s, none, 1, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t->rprte_printingmore_off(s, none), 0);
    EXPECT_EQ(t->rprte_print_info(s, none, &print), 0);
  }
  // None of the refused inserts reached the real object.
  EXPECT_EQ(rpGetRowCount(object, 0), 2);
  s->table->Release(s);
}

// A print into a caller's document leaves the object's pages open there: the control reads that in the print
// settings, further pages go into the caller's document, no job of the object's own starts meanwhile, and the
// control ends it.
TEST_F(RichTextDocument, APrintIntoACallersDocumentStaysOpenUntilTheControlEndsIt) {
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  const std::string pdf = script + ".pdf";
  // At 96 dots per inch, 816 by 1056 pixels is a page of 8.5 by 11 inches.
  auto dc = platform::CreatePagedContext(platform::PagedFormat::Pdf, 96, 96, {816, 1056});
  ASSERT_GT(dc->StartDocument(u"caller", pdf), 0);
  RPRichTextPrintInfo print{};
  ASSERT_EQ(rprte_print_info(nullptr, object, &print), 1);
  EXPECT_EQ(print.pagesToCome, 0);
  EXPECT_EQ(rpPrint(instance, false, dc.get()), 0);
  ASSERT_EQ(rprte_print_info(nullptr, object, &print), 1);
  // Both letters are printed, yet the object still counts as printing, because the caller's
  // document has not been ended.
  EXPECT_EQ(print.pagesToCome, 1);
  // Without a context the object would have to start a job of its own, which is refused while its
  // pages are open elsewhere.
  EXPECT_EQ(rpPrint(instance, false), -1) << "the caller's document is still being filled";
  EXPECT_EQ(rpPrint(instance, false, dc.get()), 0);
  // Ends the object's part alone. The file itself is finished by the caller through EndDocument,
  // as the caller started it.
  EXPECT_EQ(rprte_printingmore_off(nullptr, object), 1);
  ASSERT_EQ(rprte_print_info(nullptr, object, &print), 1);
  EXPECT_EQ(print.pagesToCome, 0);
  ASSERT_GT(dc->EndDocument(), 0);
  // Counts the pages with the external tool pdfinfo. If the tool cannot be run, the line stays
  // empty and the check below fails.
  const std::string command = "pdfinfo '" + pdf + "' | grep '^Pages:'";
  std::string pages;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[128] = {0};
    if (std::fgets(line, sizeof line, pipe) != nullptr) pages = line;
    ::pclose(pipe);
  }
  EXPECT_NE(pages.find(" 4"), std::string::npos) << pages << " (two letters, twice)";
  std::remove(pdf.c_str());
}

// The host's external slots: the settings record in the words of the window's creation record, and a window of
// the presentation's class that the host made itself, which then shows the object.
TEST_F(RichTextDocument, TheHostReadsTheSettingsAndAttachesAWindowOfItsOwn) {
  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
  ASSERT_NE(x, nullptr);
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  RPInstance& instance = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  // The options are set to a mixture of on and off, so that the ones and zeros in the record can
  // be told apart.
  instance.richText->options.Set(RichTextOption::WordWrap);
  instance.richText->options.Clear(RichTextOption::HeaderFooter);
  instance.richText->options.Set(RichTextOption::ToolBar);
  instance.richText->backColour = 0x00FFEEDD;
  instance.print.marginTop = 250;
  instance.print.paperSize = 9;
  RPRichTextSettingsRecord record;
  // Prefilled with 77, so that a 0 in the record means that it was written and not merely left
  // over.
  std::fill(std::begin(record.words), std::end(record.words), 77);
  ASSERT_EQ(t->GetRichTextSettings(x, object, &record), 1);
  // Offsets are given in bytes and the record is an array of 4-byte words: offset 52 is words[13].
  const auto word = [&](int offset) { return record.words[offset / 4]; };
  EXPECT_EQ(word(16), 1);  // word wrap
  EXPECT_EQ(word(52), 1);  // tool bar
  EXPECT_EQ(word(56), 0);  // header and footer
  EXPECT_EQ(word(80), 0x00FFEEDD);
  EXPECT_EQ(word(108), 1000);
  EXPECT_EQ(word(112), 1);
  EXPECT_EQ(word(128), 250);
  EXPECT_EQ(word(144), 9);
  EXPECT_EQ(word(4), 0);
  EXPECT_EQ(word(76), 0) << "no pointer in the record";
  EXPECT_EQ(t->GetRichTextSettings(x, nullptr, &record), 0);
  EXPECT_EQ(t->GetRichTextSettings(x, object, nullptr), 0);

  // A second rich-text object, compiled without a window, is shown by a window the host made.
  const std::u16string definition = Ascii(
      "release 11.5;\nrecordpane(units=2 processing=7)\n"
      "detail(text=\"{\\rtf1\\ansi Hello {\\field{\\*\\fldinst RPFIELD name}{\\fldrslt name}}\\par}\")\n"
      "table(column=(type=char(30) name=name dbname=\"customer.name\")"
      " retrieve=\"select name from customer order by id\")\n"
      "column(name=name id=1 width=\"2000\" tabsequence=10)");
  RPObject other = rpCompile(C(definition), nullptr, 0, nullptr);
  ASSERT_NE(other, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(other));
  // The host makes a bare window of the class; it shows no object until it is attached below.
  const platform::Hwnd hostMade =
      platform::CreateWindowEx(0, u"KFRTC115RP", u"", platform::WS_CHILD, 0, 0, 400, 300, parent, 9, 0);
  ASSERT_TRUE(platform::IsWindow(hostMade));
  const RPHwnd made = static_cast<RPHwnd>(hostMade.ToParam());
  // The three refusals come before the valid call, while both the object and the window are still
  // free. Each has one thing wrong: a window in use, an object that already has one, a window of
  // another class.
  EXPECT_EQ(t->AttachRichTextWindow(x, other, window), 0) << "the window shows another object";
  EXPECT_EQ(t->AttachRichTextWindow(x, object, made), 0) << "the object has its window";
  EXPECT_EQ(t->AttachRichTextWindow(x, other, static_cast<RPHwnd>(parent.ToParam())), 0) << "another class";
  ASSERT_EQ(t->AttachRichTextWindow(x, other, made), 1);
  // Once attached, the host's own window serves as the handle for transaction and retrieve like
  // one made by rpCreateWindow.
  EXPECT_EQ(rpSetTrans(made, transaction), 0);
  EXPECT_EQ(rpRetrieve(made, nullptr, 0), 2);
  EXPECT_EQ(rpGetRowCount(other, 0), 2);
  const RPChar* text = nullptr;
  int32_t length = 0;
  EXPECT_EQ(rprte_format_column(nullptr, other, 1, 2, &length, &text), 1);
  EXPECT_EQ(Text(text), u"Bo");
  // The host made this window and destroys it itself.
  platform::DestroyWindow(hostMade);
  t->Release(x);
}

// A Recordpane rebuilt from a rich-text object's state image in its place takes the old window's style.
TEST_F(RichTextDocument, ARebuiltDocumentTakesTheStyleOfTheWindowItReplaces) {
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  ASSERT_NE(s, nullptr);
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  const platform::Hwnd old = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  // The border is added after the window was created, so the rebuilt window can have it only by
  // taking over the old window's style as it is now.
  platform::SetWindowLongPtr(old, platform::GWL_STYLE,
                             platform::GetWindowLongPtr(old, platform::GWL_STYLE) | platform::WS_BORDER);
  void* image = nullptr;
  int32_t out = 0, length = 0, result = 0;
  // The image and its length are all that CreateRecordpane gets of the content; the object passed
  // along names the one to be replaced.
  ASSERT_EQ(t->SaveStateToBlob(s, object, &image, &out, &length), 1);
  ASSERT_NE(image, nullptr);
  RPStorageHandle storage = nullptr;
  RPObject made = nullptr;
  RPHwnd madeWindow = 0;
  ASSERT_EQ(t->CreateRecordpane(s, object, 0, image, length, 0, nullptr, 0, 0, &storage, &made, &madeWindow, &result),
            1);
  ASSERT_NE(made, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(made));
  ASSERT_NE(madeWindow, 0u);
  const platform::Hwnd shown = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(madeWindow));
  EXPECT_EQ(platform::GetClassName(shown), u"KFRTC115RP");
  const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(shown, platform::GWL_STYLE));
  EXPECT_TRUE(style & platform::WS_CHILD);
  EXPECT_TRUE(style & platform::WS_BORDER);
  // No retrieve was made for the new object, so its two rows came out of the state image.
  EXPECT_EQ(rpGetRowCount(made, 0), 2);
  // The storage and the new window are given back one by one; the object itself was entered in the
  // fixture's handle list above.
  rpReleaseStorage(storage);
  platform::DestroyWindow(shown);
  s->table->Release(s);
}

}  // namespace
}  // namespace rp::testing
