// Drop-down child Recordpanes through the doors a host uses: a column over a database table whose child (loaded
// from the object library) shows each row's display value, retrieves with the parent's connection, searches as
// the user types and, when a row is picked, stores that row's data value.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_service.h"
#include "engine/core/edit_record.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table_record.h"
#include "engine/paint/paint_service.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "support/host_text.h"

namespace rp::testing {
namespace {

// The child: the products by name (ids 1 to 4), 18 pixels a row, no header.
constexpr std::string_view kChild =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
    "table(column=(type=long name=id dbname=\"product.id\") column=(type=char(30) name=name dbname=\"product.name\") "
    "retrieve=\"select id, name from product order by name\")\n"
    "column(name=name band=detail id=2 x=\"0\" y=\"1\" width=\"150\" height=\"16\")\n";

// The parent: orders whose product column (long) shows the child's name for the stored id.
std::string ParentDefinition(std::string_view childName = "dd_product") {
  return "release 11.5;\nrecordpane(units=1)\ndetail(height=22)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=product "
         "dbname=\"orders.product\") retrieve=\"select id, product from orders order by id\")\n"
         "column(name=id band=detail id=1 x=\"0\" y=\"2\" width=\"40\" height=\"18\" tabsequence=0)\n"
         "column(name=product band=detail id=2 x=\"50\" y=\"2\" width=\"150\" height=\"18\" tabsequence=10 "
         "ddrp.name=" +
         std::string(childName) + " ddrp.displaycolumn=name ddrp.datacolumn=id ddrp.autoretrieve=yes)\n";
}

class DropDownChildren : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    library = std::filesystem::temp_directory_path() /
              ("rp_dropdown_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(library);
    std::ofstream(library / "dd_product.rps") << kChild;
    // A child that names itself as its own drop-down child.
    std::ofstream(library / "dd_loop.rps") << ParentDefinition("dd_loop");
    RPChar error[256] = {0};
    transaction = rpOpenTransaction(R(u":memory:"), error, 256);
    ASSERT_NE(transaction, nullptr);
    for (const char* sql :
         {"create table product(id integer primary key, name varchar(30))",
          "insert into product values (1, 'Green tea'), (2, 'Espresso beans'), (3, 'Greek yoghurt'), (4, 'Avocado')",
          "create table orders(id integer primary key, product integer)",
          "insert into orders values (1, 3), (2, 1), (3, 9), (4, null)"}) {
      ASSERT_GE(rpQueryTransaction(transaction, R(U(sql)), nullptr, nullptr, nullptr, 0), 0) << sql;
    }
  }
  void TearDown() override {
    EngineFixture::TearDown();
    rpCloseTransaction(transaction);
    std::filesystem::remove_all(library);
  }

  // Compiles the parent, gives it the library and the connection, opens it in a window (unless window-less) and
  // retrieves.
  void Open(const std::string& definition, bool windowless = false) {
    RPChar error[256] = {0};
    object = rpCompile(R(U(definition)), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << S(error);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const std::u16string path = library.u16string();
    rpSetLibrary(object, R(path));
    window = rpCreateWindow(nullptr, nullptr, windowless ? 0x400u : RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr,
                            object);
    ASSERT_EQ(rpSetTransaction(object, transaction), 1);
    ASSERT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 4);
  }
  // Shows the host and the control, makes the product cell of `row` current and gives its editor the focus;
  // answers the editor.
  platform::Hwnd ShowEditing(std::int32_t row) {
    platform::ShowWindow(parent, platform::SW_SHOW);
    platform::ShowWindow(platform::Hwnd::FromParam(window), platform::SW_SHOW);
    EXPECT_EQ(rpSetCurrentRowCol(window, row, 2), 0);
    const auto editor =
        platform::Hwnd::FromParam(static_cast<std::uintptr_t>(rpwSendMessage(window, RPM_GETEDITHWND, 0, 0)));
    platform::SetFocus(editor);
    return editor;
  }
  RPInstance& Parent() const { return *ResolveInstance(reinterpret_cast<InstanceHandle>(object)); }
  RPInstance* Child() const {
    RPInstance& parent = Parent();
    for (RPEditRecord& record : parent.editRecords) {
      if (record.dropDownChild) return record.dropDownChild.get();
    }
    return nullptr;
  }
  // What a describe request answers (the presentation's door, which a window-less object has too).
  std::string Describe(const std::string& request) const {
    const std::optional<std::u16string> answer = Parent().presentation->DescribeRequest(U(request));
    return answer ? S(R(*answer)) : "!";
  }
  std::string Shown(int row) const {
    return Describe("evaluate('lookupdisplay(product)', " + std::to_string(row) + ")");
  }
  std::optional<std::string> Item(int32_t row, int column) const {
    RPChar text[64] = {0};
    const int code = rpGetItemStringLong(window, row, column, text, 64, RP_BUFFER_PRIMARY, 0);
    if (code == -6) return std::nullopt;
    return S(text);
  }

  std::filesystem::path library;
  RPDbTransaction transaction = nullptr;
  ::RPObject object = nullptr;
  RPHwnd window = 0;
};

TEST_F(DropDownChildren, TheChildShowsTheDisplayValueOfEachStoredValue) {
  for (const bool windowless : {false, true}) {
    SCOPED_TRACE(windowless ? "window-less" : "in a window");
    Open(ParentDefinition(), windowless);
    // A value the child lacks, and a null, show the item itself.
    const struct {
      int row;
      std::string shown;
    } cases[] = {{1, "Greek yoghurt"}, {2, "Green tea"}, {3, "9"}, {4, ""}};
    for (const auto& c : cases) EXPECT_EQ(Shown(c.row), c.shown) << c.row;
    ASSERT_NE(Child(), nullptr);
    EXPECT_EQ(Child()->table->primary->RowCount(), 4) << "the child retrieved with the parent's connection";
    rpFree(object);
    handles.pop_back();
  }
}

TEST_F(DropDownChildren, AChildIsNeverItsOwnDropDown) {
  const std::size_t before = InstanceCount();
  Open(ParentDefinition("dd_loop"));
  EXPECT_EQ(Shown(1), "3") << "dd_loop loads, its own dd_loop column does not";
  ASSERT_NE(Child(), nullptr);
  EXPECT_EQ(InstanceCount(), before + 2) << "the parent and one child";
}

TEST_F(DropDownChildren, ValuesAreMatchedAsValuesOfTheChildsType) {
  // The same products with a number id, and with a computed code (id * 10) as the data column.
  std::string numbered(kChild);
  numbered.replace(numbered.find("type=long"), 9, "type=number");
  std::ofstream(library / "dd_numbered.rps") << numbered;
  std::ofstream(library / "dd_coded.rps")
      << std::string(kChild) +
             "compute(name=code band=detail x=\"150\" y=\"1\" width=\"40\" height=\"16\" expression=\"id * 10\")\n";
  std::string coded = ParentDefinition("dd_coded");
  coded.replace(coded.find("ddrp.datacolumn=id"), 18, "ddrp.datacolumn=code");
  // The child's rows by name: Avocado (4), Espresso beans (2), Greek yoghurt (3), Green tea (1).
  const struct {
    std::string definition;
    std::u16string value;
    std::int32_t row;
  } cases[] = {
      {ParentDefinition("dd_numbered"), u"3", 3},
      {ParentDefinition("dd_numbered"), u"3.00", 3},
      {ParentDefinition("dd_numbered"), u"3.5", 0},
      {ParentDefinition("dd_numbered"), u"three", 0},
      {coded, u"30", 3},
      {coded, u"10.0", 4},
      {coded, u"35", 0},
      {coded, u"x') or (1=1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(S(R(c.value)));
    Open(c.definition);
    RPObjectRecord* product = Parent().presentation->LookupRecord(u"product");
    ASSERT_NE(product, nullptr);
    ASSERT_NE(Child(), nullptr);
    EXPECT_EQ(Parent().presentation->DropDownFindDataRow(*product, c.value, 0), c.row);
    if (c.definition != coded) {
      EXPECT_EQ(Shown(1), "Greek yoghurt") << "a painted long finds the number";
    }
    rpFree(object);
    handles.pop_back();
  }
}

TEST_F(DropDownChildren, ARemadeChildKeepsItsRowsFilterAndTransaction) {
  for (const bool windowless : {false, true}) {
    SCOPED_TRACE(windowless ? "window-less" : "in a window");
    Open(ParentDefinition(), windowless);
    RPInstance* old = Child();
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->presentation->SetFilter(u"id <> 1"), 0);
    ASSERT_EQ(old->presentation->Filter(), 1);
    // The host gives the child a transaction of its own.
    RPTransaction* const transaction = Parent().table->hostTransaction;
    ASSERT_NE(transaction, nullptr);
    old->table->hostTransaction = transaction;
    RPObjectRecord* product = Parent().presentation->LookupRecord(u"product");
    ASSERT_NE(product, nullptr);
    Parent().presentation->CreateEditControl(*product, true);
    RPInstance* fresh = Child();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->table->primary->RowCount(), 3);
    ASSERT_NE(fresh->table->filter, nullptr);
    EXPECT_EQ(fresh->table->filter->RowCount(), 1) << "Green tea is filtered out";
    EXPECT_EQ(fresh->table->hostTransaction, transaction);
    EXPECT_EQ(Shown(1), "Greek yoghurt");
    EXPECT_EQ(Shown(2), "1") << "a filtered row gives no display value";
    rpFree(object);
    handles.pop_back();
  }
}

TEST_F(DropDownChildren, TypingFindsTheRowsThatBeginWithTheText) {
  Open(ParentDefinition());
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  RPInstance* child = Child();
  ASSERT_NE(child, nullptr);
  // The editor shows the display text of the current value, the child that row.
  const auto editor =
      platform::Hwnd::FromParam(static_cast<std::uintptr_t>(rpwSendMessage(window, RPM_GETEDITHWND, 0, 0)));
  EXPECT_EQ(S(platform::GetWindowText(editor)), "Greek yoghurt");
  EXPECT_EQ(child->table->currentRow, 2);
  RPDropDownService service(*Parent().presentation);
  // The child's rows by name: Avocado, Espresso beans, Greek yoghurt, Green tea.
  const struct {
    std::u16string typed;
    std::int32_t row;
  } cases[] = {{u"gre", 3}, {u"GREEN", 4}, {u"e.p", 2}, {u"x", 0}, {u"~') or (1=1) or ('", 0}, {u"~'", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(service.DropDownFindPrefixRow(child->window, c.typed), c.row) << S(R(c.typed));
  }
  EXPECT_EQ(service.DropDownFindPrefixRow({}, u"gre"), 0) << "only the current column's child window is searched";
  // Type-ahead from the selected current row (Greek yoghurt): the same letter moves on to the next row that
  // begins with it, past the last one back to the first.
  EXPECT_EQ(service.DropDownTypeAhead(child->window, u"g"), 1);
  EXPECT_EQ(child->table->currentRow, 3);
  EXPECT_EQ(S(platform::GetWindowText(editor)), "Green tea");
  EXPECT_EQ(service.DropDownTypeAhead(child->window, u"g"), 1);
  EXPECT_EQ(child->table->currentRow, 2) << "wrapped";
  EXPECT_EQ(service.DropDownTypeAhead(child->window, u"e.p"), 0) << "a typed dot matches only a dot";
}

TEST_F(DropDownChildren, PickingARowStoresItsDataValue) {
  Open(ParentDefinition());
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  RPInstance* child = Child();
  ASSERT_NE(child, nullptr);
  const platform::Hwnd childWindow = child->window;
  ASSERT_TRUE(childWindow);
  platform::MoveWindow(childWindow, 0, 0, 200, 120, true);
  // A click on the child's second row (Espresso beans, id 2).
  const platform::LParam point = platform::MakeLParam(20, 18 + 8);
  platform::SendMessage(childWindow, platform::WM_LBUTTONDOWN, 1, point);
  platform::SendMessage(childWindow, platform::WM_LBUTTONUP, 0, point);
  platform::PumpMessages();
  EXPECT_FALSE(platform::IsWindowVisible(childWindow)) << "the child hides after the pick";
  EXPECT_EQ(Item(2, 2), "2");
  EXPECT_EQ(Shown(2), "Espresso beans");
  EXPECT_NE(rpGetItemStatus(window, 2, 2, RP_BUFFER_PRIMARY), 0);
  // A display text typed in full becomes its data value too; an unknown one stays as typed.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
  EXPECT_EQ(rpSetCurrentText(window, R(u"Avocado")), 0);
  EXPECT_EQ(rpwSendMessage(window, RPM_ACCEPTTEXT, 0, 0), 1);
  EXPECT_EQ(Item(1, 2), "4");
}

TEST_F(DropDownChildren, UpAndDownStepThroughTheChildsRowsAndTheCellTakesEachRow) {
  Open(ParentDefinition());
  const platform::Hwnd editor = ShowEditing(1);
  platform::UpdateWindow(platform::Hwnd::FromParam(window));
  // Greek yoghurt (the third of Avocado, Espresso beans, Greek yoghurt, Green tea) is the child's selected row.
  const struct {
    unsigned key;
    const char* shown;
    const char* stored;
  } cases[] = {{platform::VK_DOWN, "Green tea", "1"},
               {platform::VK_DOWN, "Green tea", "1"},  // the last row: Down stays
               {platform::VK_UP, "Greek yoghurt", "3"},
               {platform::VK_UP, "Espresso beans", "2"}};
  for (const auto& c : cases) {
    platform::SendMessage(editor, platform::WM_KEYDOWN, c.key, 0);
    platform::PumpMessages();
    EXPECT_EQ(S(platform::GetWindowText(editor)), c.shown);
    EXPECT_EQ(Item(1, 2), c.stored);
  }
  EXPECT_EQ(Parent().table->currentRow, 0) << "the keys stayed in the drop-down";
}

TEST_F(DropDownChildren, LettersTypedIntoTheCellPickTheRowTheyBeginAndTheCellTakesIt) {
  Open(ParentDefinition());
  const platform::Hwnd editor = ShowEditing(1);
  platform::UpdateWindow(platform::Hwnd::FromParam(window));
  // Avocado, Espresso beans, Greek yoghurt, Green tea: the cell's editor (no allowedit: a static) searches the
  // child as the user types, and each row found becomes the cell's value, its id.
  const struct {
    char16_t key;
    const char* shown;
    const char* stored;
  } cases[] = {{u'a', "Avocado", "4"}, {u'e', "Espresso beans", "2"}, {u'x', "Espresso beans", "2"}};
  for (const auto& c : cases) {
    platform::SendMessage(editor, platform::WM_CHAR, c.key, 0);
    platform::PumpMessages();
    EXPECT_EQ(S(platform::GetWindowText(editor)), c.shown) << static_cast<char>(c.key);
    EXPECT_EQ(Item(1, 2), c.stored) << static_cast<char>(c.key);
  }
  EXPECT_EQ(Shown(1), "Espresso beans");
  EXPECT_NE(rpGetItemStatus(window, 1, 2, RP_BUFFER_PRIMARY), 0);
}

TEST_F(DropDownChildren, AChildsRetrieveRedrawsTheColumnThatShowsIt) {
  Open(ParentDefinition());
  const auto control = platform::Hwnd::FromParam(window);
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  platform::UpdateWindow(control);
  ASSERT_EQ(Shown(1), "Greek yoghurt");
  ASSERT_GE(rpQueryTransaction(transaction, R(u"update product set name = 'Greek yogurt' where id = 3"), nullptr,
                               nullptr, nullptr, 0),
            0);
  ASSERT_NE(Child(), nullptr);
  ASSERT_TRUE(platform::IsWindow(Child()->window));
  platform::Rect update{};
  ASSERT_FALSE(platform::GetUpdateRect(control, update)) << "painted";
  // The host retrieves the child again: the product column shows the new names where it shows on screen.
  Child()->table->hostTransaction = Parent().table->hostTransaction;
  ASSERT_EQ(platform::SendMessage(Child()->window, RPM_RETRIEVE, 1, 0), 4);
  ASSERT_TRUE(platform::GetUpdateRect(control, update));
  EXPECT_LE(update.left, 50);
  EXPECT_GE(update.right, 200);
  EXPECT_LE(update.top, 2);
  EXPECT_GE(update.bottom, 4 * 22);
  EXPECT_EQ(Shown(1), "Greek yogurt");
}

TEST_F(DropDownChildren, TheChildOpensUnderTheCellOrAboveItWhenItDoesNotFit) {
  const platform::Rect screen = platform::GetWorkArea();
  const struct {
    int hostY;
    bool below;
  } cases[] = {{0, true}, {screen.bottom - 60, false}};
  for (const auto& c : cases) {
    platform::MoveWindow(parent, 0, c.hostY, 400, 300, false);
    Open(ParentDefinition());
    const platform::Hwnd control = platform::Hwnd::FromParam(window);
    const platform::Hwnd editor = ShowEditing(1);
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
    ASSERT_TRUE(platform::IsWindowVisible(editor));
    platform::SendMessage(editor, platform::WM_LBUTTONDOWN, 0, 0);
    const platform::Hwnd child = Child()->window;
    ASSERT_TRUE(platform::IsWindowVisible(child));
    const platform::Rect face = platform::GetWindowRect(editor), dropped = platform::GetWindowRect(child);
    int line = 0;
    Parent().presentation->EditService()->ColumnFont(*Parent().table->tabOrder[Parent().table->currentEntry], line);
    EXPECT_EQ(dropped.Height(), 8 * line + 9 + 1) << "eight lines of the column's font and the frame";
    if (c.below) {
      EXPECT_EQ(dropped.top, face.bottom + 1) << "below the cell";
    } else {
      EXPECT_LE(dropped.bottom, face.top + 1) << "above the cell";
    }
    platform::SendMessage(editor, platform::WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(platform::IsWindowVisible(child)) << "a second click closes it";
    rpFree(object);
    handles.pop_back();
  }
}

TEST_F(DropDownChildren, AClickOnTheCurrentCellOpensOrClosesTheChild) {
  Open(ParentDefinition());
  ShowEditing(1);
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  platform::UpdateWindow(control);
  const platform::Hwnd child = Child()->window;
  ASSERT_TRUE(child);
  ASSERT_FALSE(platform::IsWindowVisible(child));
  // Clicks on the control beside the editor, at the product cell's button (x 50 to 200, rows 22 high).
  const struct {
    int y;
    bool open;
    std::int32_t currentRow;  // 0-based, after the click
  } cases[] = {
      {10, true, 0},   // the current cell opens its child
      {10, false, 0},  // and closes it
      {32, true, 1},   // a click that makes a cell current opens its child too
      {32, false, 1},  // the next click on it closes the child
  };
  for (const auto& c : cases) {
    const platform::LParam point = platform::MakeLParam(196, c.y);
    rpwSendMessage(window, platform::WM_LBUTTONDOWN, 1, point);
    rpwSendMessage(window, platform::WM_LBUTTONUP, 0, point);
    platform::PumpMessages();
    EXPECT_EQ(Parent().table->currentRow, c.currentRow) << c.y;
    EXPECT_EQ(platform::IsWindowVisible(child), c.open) << c.y;
  }
}

TEST_F(DropDownChildren, ThePaintServiceTogglesTheCurrentCellsChildAtAPoint) {
  Open(ParentDefinition());
  ShowEditing(1);
  platform::UpdateWindow(platform::Hwnd::FromParam(window));
  RPPaintService* paint = Parent().presentation->PaintService();
  ASSERT_NE(paint, nullptr);
  const platform::Hwnd child = Child()->window;
  ASSERT_TRUE(child);
  // Without allowedit the whole cell (x 50 to 200 of row 1) counts; a point outside only closes an open child.
  const struct {
    int x, y;
    bool open;
  } cases[] = {{60, 10, true}, {196, 10, false}, {300, 10, false}, {196, 10, true}, {300, 100, false}};
  for (const auto& c : cases) {
    paint->ToggleDropDown(c.x, c.y);
    EXPECT_EQ(platform::IsWindowVisible(child), c.open) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace rp::testing
