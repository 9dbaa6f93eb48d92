// What a shown control does after a script wrote its rows by dot path: the editor of the current cell shows the
// written value, a view that shares the rows follows, and the current row stays among the rows that remain.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/rows_on_screen.h"
#include "recordpane/recordpane.h"
#include "recordpane/script.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Borrows the string's storage. A literal passed here makes a temporary string that lives to the
// end of the full expression, so use the result as a call argument and do not keep it.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Three rows of two columns, with the data listed row by row: id, then who. In paths and cell
// positions who is column 2, so row 2, column 2 holds "Bruno".
constexpr char16_t kOrders[] =
    uR"rps(release 11.5;
recordpane(units=1 color=16777215 processing=1)
header(height=20)
detail(height=22)
summary(height=0)
footer(height=0)
table(column=(type=long name=id dbname="t.id") column=(type=char(20) name=who dbname="t.who"))
column(name=id band=detail id=1 x="4" y="3" width="40" height="16" tabsequence=10 edit.limit=0)
column(name=who band=detail id=2 x="50" y="3" width="100" height="16" tabsequence=20 edit.limit=0)
data(1, "Ada", 2, "Bruno", 3, "Chiara")
)rps";

// Rows that size to their note.
constexpr char16_t kNotes[] =
    uR"rps(release 11.5;
recordpane(units=1 color=16777215 processing=0)
header(height=0)
detail(height=22 height.autosize=yes)
summary(height=0)
footer(height=0)
table(column=(type=long name=id dbname="t.id") column=(type=char(200) name=note dbname="t.note"))
column(name=id band=detail id=1 x="4" y="3" width="40" height="16" tabsequence=10 edit.limit=0)
column(name=note band=detail id=2 x="50" y="3" width="120" height="16" height.autosize=yes tabsequence=20
 edit.limit=0 edit.autovscroll=yes)
data(1, "short", 2, "short")
)rps";

// Adds a script context to the engine fixture and keeps the storage roots the tests open, so that
// they can be released in the right order.
class PropertyWriteCatchUp : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    context = rpScriptContextCreate();
  }
  // The order matters: the roots go first, while their windows and the context still exist, then
  // the base fixture's instances, and last the context that the objects were compiled with.
  void TearDown() override {
    for (RPScriptRoot* root : roots) {
      rpScriptRootFree(root);
    }
    EngineFixture::TearDown();
    rpScriptContextFree(context);
  }

  // A shown control of the orders; its instance and its root reference.
  RPInstance* Open(RPHwnd& window, RPScriptRoot*& root, int x = 0, const char16_t* definition = kOrders) {
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(reinterpret_cast<const RPChar*>(definition), error, 256, context);
    // A fatal assertion cannot be used in a function that returns a value, so callers must check
    // the returned pointer themselves.
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    // A child with the visible style appears only once its parent is shown.
    platform::ShowWindow(parent, platform::SW_SHOW);
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, x, 0, 190, 200, parent.ToParam(), 7, nullptr,
                            object);
    root = rpCreateObjectStorage(window, rpScriptHostObjectCreate(context), context);
    roots.push_back(root);
    return rpWindowInstance(platform::Hwnd::FromParam(window));
  }

  // Makes the cell current with its editor up.
  static void EditCell(RPInstance& instance, RPHwnd window, std::int32_t row, int column) {
    // Row and column count from 1. A fatal assertion here leaves only this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    platform::SetFocus(platform::Hwnd::FromParam(window));
    ASSERT_EQ(instance.presentation->SetCurrentRowCol(row, column), 0);
    ASSERT_TRUE(instance.edit.currentEditor);
  }
  static std::u16string EditorText(const RPInstance& instance) {
    return platform::GetWindowText(instance.edit.currentEditor);
  }

  // Writes one text value by path and returns the code, 0 on success. The script value is freed on
  // failure too, because the code is kept and not asserted here.
  int SetText(RPScriptRoot* root, const std::u16string& path, const std::u16string& text) {
    RPScriptValue value;
    rpScriptText(context, R(text), &value);
    RPChar error[128] = {0};
    const int code = rpScriptSetPath(context, root, R(path), &value, error, 128);
    rpScriptValueFree(context, &value);
    return code;
  }

  RPScriptContext* context = nullptr;
  std::vector<RPScriptRoot*> roots;
};

TEST_F(PropertyWriteCatchUp, TheEditorOfTheWrittenCellShowsTheNewValue) {
  RPHwnd window = 0;
  RPScriptRoot* root = nullptr;
  RPInstance* instance = Open(window, root);
  ASSERT_NE(instance, nullptr);
  ASSERT_NO_FATAL_FAILURE(EditCell(*instance, window, 2, 2));
  ASSERT_EQ(EditorText(*instance), u"Bruno");
  // One item, and the same cell through the data with two indices.
  ASSERT_EQ(SetText(root, u"who[2]", u"Bruno & Söhne"), 0);
  EXPECT_EQ(EditorText(*instance), u"Bruno & Söhne");
  ASSERT_EQ(SetText(root, u"data[2,2]", u"Berta"), 0);
  EXPECT_EQ(EditorText(*instance), u"Berta");
  // Another row's item leaves the editor alone.
  ASSERT_EQ(SetText(root, u"who[3]", u"Carla"), 0);
  EXPECT_EQ(EditorText(*instance), u"Berta");
}

TEST_F(PropertyWriteCatchUp, AViewSharingTheRowsFollowsTheWrite) {
  RPHwnd masterWindow = 0, clientWindow = 0;
  RPScriptRoot* masterRoot = nullptr;
  RPScriptRoot* clientRoot = nullptr;
  RPInstance* master = Open(masterWindow, masterRoot);
  // Each control is 190 wide, so an offset of 200 keeps the two side by side without overlap.
  RPInstance* client = Open(clientWindow, clientRoot, 200);
  ASSERT_TRUE(master != nullptr && client != nullptr);
  ASSERT_EQ(master->presentation->ShareData(*client), 0);
  // The editor is opened in the client while the write goes through the master's root, so the new
  // value must cross from one instance to the other.
  ASSERT_NO_FATAL_FAILURE(EditCell(*client, clientWindow, 1, 2));
  ASSERT_EQ(EditorText(*client), u"Ada");
  ASSERT_EQ(SetText(masterRoot, u"who[1]", u"Ada Lovelace"), 0);
  EXPECT_EQ(EditorText(*client), u"Ada Lovelace");
}

// The current row starts as the last of three, and the write leaves only one, so the old position
// no longer exists.
TEST_F(PropertyWriteCatchUp, TheCurrentRowStaysAmongTheRowsAWriteLeaves) {
  RPHwnd window = 0;
  RPScriptRoot* root = nullptr;
  RPInstance* instance = Open(window, root);
  ASSERT_NE(instance, nullptr);
  ASSERT_NO_FATAL_FAILURE(EditCell(*instance, window, 3, 2));
  // The whole data becomes one row.
  RPScriptValue rows, row, item;
  // An array of one row, which is itself an array of two items. The inner array is filled before
  // it is put into the outer one, and each local value is freed once it has been set.
  ASSERT_EQ(rpScriptArrayCreate(context, 1, &rows), 0);
  ASSERT_EQ(rpScriptArrayCreate(context, 2, &row), 0);
  RPScriptValue id{};
  // A long is held in the value itself, so this one needs no free.
  id.kind = RP_SCRIPT_LONG;
  id.value.whole = 9;
  ASSERT_EQ(rpScriptArraySet(context, &row, 1, &id), 0);
  rpScriptText(context, R(u"Dora"), &item);
  ASSERT_EQ(rpScriptArraySet(context, &row, 2, &item), 0);
  rpScriptValueFree(context, &item);
  ASSERT_EQ(rpScriptArraySet(context, &rows, 1, &row), 0);
  rpScriptValueFree(context, &row);
  RPChar error[128] = {0};
  const int code = rpScriptSetPath(context, root, R(u"data"), &rows, error, 128);
  rpScriptValueFree(context, &rows);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(instance->table->primary->RowCount(), 1);
  // The table counts rows from 0 and the presentation from 1, so 0 and 1 both name the one
  // remaining row.
  EXPECT_EQ(instance->table->currentRow, 0);
  EXPECT_EQ(instance->presentation->GetCurrentRow(), 1);
}

TEST_F(PropertyWriteCatchUp, RowsThatSizeToAWrittenColumnAreLaidOutAgain) {
  RPHwnd window = 0;
  RPScriptRoot* root = nullptr;
  RPInstance* instance = Open(window, root, 0, kNotes);
  ASSERT_NE(instance, nullptr);
  platform::Rect first, second;
  ASSERT_TRUE(rpGetRowRect(*instance, first, 0));
  ASSERT_TRUE(rpGetRowRect(*instance, second, 1));
  // Taken before the write, as the measure for the growth checked below. rpGetRowRect counts rows
  // from 0, unlike the paths.
  const int height = first.Height();
  ASSERT_EQ(SetText(root, u"note[1]", u"one\r\ntwo\r\nthree\r\nfour"), 0);
  // The first row grew to its four lines, and the second moved down with it.
  platform::Rect grown, moved;
  ASSERT_TRUE(rpGetRowRect(*instance, grown, 0));
  ASSERT_TRUE(rpGetRowRect(*instance, moved, 1));
  // Three line breaks make four lines, so three more lines must add more than 20 to the height.
  EXPECT_GT(grown.Height(), height + 20);
  // The rows stay stacked without a gap: the second begins exactly where the first now ends.
  EXPECT_EQ(moved.top, grown.bottom);
  EXPECT_GT(moved.top, second.top);
}

// A letter of the rich-text style over two rows.
constexpr char16_t kLetter[] =
    uR"rps(release 11.5;
recordpane(units=2 processing=7)
detail(text="{\rtf1\ansi Dear {\field{\*\fldinst RPFIELD name}{\fldrslt name}}.\par}")
table(column=(type=long name=id dbname="t.id") column=(type=char(30) name=name dbname="t.name"))
column(name=name id=2 width="2000" tabsequence=10)
data(1, "Ada", 2, "Bruno")
)rps";

// A write to a rich-text letter tells its window of each item it stored, by column and row.
TEST_F(PropertyWriteCatchUp, TheRichTextWindowHearsOfEachWrite) {
  RPHwnd window = 0;
  RPScriptRoot* root = nullptr;
  RPInstance* instance = Open(window, root, 0, kLetter);
  ASSERT_NE(instance, nullptr);
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  std::vector<std::array<std::intptr_t, 3>> heard;
  // Declared apart from its assignment because the lambda captures it by reference and needs the
  // old procedure, which is known only when SetWindowProc returns.
  platform::WindowProc previous;
  previous = platform::SetWindowProc(
      control,
      [&](platform::Hwnd hwnd, unsigned message, platform::WParam wParam,
          platform::LParam lParam) -> platform::LResult {
        if (message == 0x0C1E) {
          heard.push_back({static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(wParam),
                           static_cast<std::intptr_t>(lParam)});
        }
        // Each message still reaches the control's own procedure, so listening does not change
        // what the control does.
        return platform::CallWindowProc(previous, hwnd, message, wParam, lParam);
      });
  const auto heardOf = [&](std::intptr_t message, std::intptr_t wParam, std::intptr_t lParam) {
    return std::find(heard.begin(), heard.end(), std::array<std::intptr_t, 3>{message, wParam, lParam}) != heard.end();
  };
  ASSERT_EQ(SetText(root, u"name[2]", u"Chiara"), 0);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), (std::array<std::intptr_t, 3>{0x0C1E, 2, 2}));
  // Forgets the first write, so that the search below can match only messages from the second.
  heard.clear();
  ASSERT_EQ(SetText(root, u"data[1,2]", u"Dora"), 0);
  // The path gives the row first and the message gives the column first: data[1,2] is row 1,
  // column 2, and arrives as 2, 1. The write to name[2] could not show this, since both numbers
  // were 2.
  EXPECT_TRUE(heardOf(0x0C1E, 2, 1));
  // The lambda refers to locals of this test, so the old procedure must be back before they go out
  // of scope and the window is torn down.
  platform::SetWindowProc(control, previous);
}

}  // namespace
}  // namespace rp::testing
