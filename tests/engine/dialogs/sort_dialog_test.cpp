#include "dialog_fixture.h"

#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "platform/controls/dialog.h"
#include "recordpane/messages.h"

namespace rp::testing {
namespace {

constexpr int kColumnsList = 111, kSourceList = 112;
// The lists' rows are 166 thousandths of an inch high: 16 pixels on the screen.
constexpr int kRowPixels = 166 * 96 / 1000;

class SortDialog : public DialogFixture {
 protected:
  // The screen point in the middle of row `row` (from 1) of a list, at `x` pixels from its left.
  static platform::Point RowPoint(platform::Hwnd dialog, int listId, int row, int x = 20) {
    return ClientPoint(platform::GetDlgItem(dialog, listId), x, (row - 1) * kRowPixels + kRowPixels / 2);
  }
  static std::vector<std::string> Items(platform::Hwnd dialog, int listId, int column = 1) {
    RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, listId));
    std::vector<std::string> items;
    for (std::int32_t row = 1; list != nullptr && row <= list->presentation->RowCount(); ++row) {
      std::u16string text;
      rpItemString(*list->table, row, column, 0, false, text);
      items.push_back(A(text));
    }
    return items;
  }
  std::int32_t SetSortByDialog() {
    return static_cast<std::int32_t>(platform::SendMessage(control, RPM_SETSORT, 0, 0));
  }
  std::vector<std::string> Customers() {
    std::vector<std::string> names;
    for (std::int32_t row = 1; row <= instance->presentation->RowCount(); ++row) {
      std::u16string text;
      rpItemString(*instance->table, row, 2, 0, false, text);
      names.push_back(A(text));
    }
    return names;
  }
};

TEST_F(SortDialog, DraggedColumnsBecomeKeysAndTheAscendingBoxSetsTheirOrder) {
  OpenOrders();
  std::vector<std::string> source, keys, orders;
  Script({
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(A(platform::GetWindowText(dialog)), "Specify Sort Columns");
        source = Items(dialog, kSourceList);
        // customer, then price below it, then orderid above both.
        Drag(RowPoint(dialog, kSourceList, 2), RowPoint(dialog, kColumnsList, 1));
      },
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kSourceList, 3), RowPoint(dialog, kColumnsList, 3)); },
      [&](platform::Hwnd dialog) {
        Drag(RowPoint(dialog, kSourceList, 1), ClientPoint(platform::GetDlgItem(dialog, kColumnsList), 20, 2));
      },
      [&](platform::Hwnd dialog) {
        // orderid is dragged out again; a click on price's box clears its Ascending.
        Drag(RowPoint(dialog, kColumnsList, 1), RowPoint(dialog, kSourceList, 1));
      },
      [&](platform::Hwnd dialog) {
        const platform::Hwnd list = platform::GetDlgItem(dialog, kColumnsList);
        const int boxX = std::stoi(A(rpDescribe(list, u"ascending.x").value_or(u"0")));
        Click(ClientPoint(list, boxX * 96 / 1000 + 8, kRowPixels + kRowPixels / 2));
      },
      [&](platform::Hwnd dialog) {
        keys = Items(dialog, kColumnsList);
        orders = Items(dialog, kColumnsList, 2);
        Snapshot(dialog, "sort");
        ClickItem(dialog, platform::IDOK);
      },
  });
  EXPECT_EQ(SetSortByDialog(), 1);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(source, (std::vector<std::string>{"orderid", "customer", "price", "#4 /* orders.qty */", "note", "total"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"customer", "price"}));
  EXPECT_EQ(orders, (std::vector<std::string>{"a", "d"}));
  ASSERT_EQ(instance->table->sortKeys.size(), 2u);
  EXPECT_EQ(instance->table->sortKeys[1].direction, SortDirection::Descending);
  platform::SendMessage(control, RPM_SORT);
  EXPECT_EQ(Customers(), (std::vector<std::string>{"adam", "?mile", "Zo?"}));
}

}  // namespace
}  // namespace rp::testing
