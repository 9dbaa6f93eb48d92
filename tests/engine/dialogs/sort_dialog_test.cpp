/*
 * Opens the sort dialog on a control and works it through injected mouse and keyboard input. Each
 * test first hands Script a list of steps and then opens the dialog; the steps run while it is
 * open, and the last one closes it. What the steps read from the windows goes into locals captured
 * by reference, which the test checks after the dialog has returned. The outcome is then compared
 * with the return value, the table's sort keys and, in one test, the order of the rows.
 */
#include "dialog_fixture.h"

#include <optional>

#include "engine/control/recordpane_ctrl.h"

#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "platform/controls/dialog.h"
#include "recordpane/messages.h"

namespace rp::testing {
namespace {

// The first list holds the chosen sort keys and receives the drops; the second offers the columns
// to drag from.
constexpr int kColumnsList = 111, kSourceList = 112;
// The lists' rows are 166 thousandths of an inch high: 16 pixels on the screen.
constexpr int kRowPixels = 166 * 96 / 1000;

class SortDialog : public DialogFixture {
 protected:
  // The screen point in the middle of row `row` (from 1) of a list, at `x` pixels from its left.
  static platform::Point RowPoint(platform::Hwnd dialog, int listId, int row, int x = 20) {
    // Skips the rows above and adds half a row, so the point stays clear of the edges, where a
    // drop could count for the neighbouring row.
    return ClientPoint(platform::GetDlgItem(dialog, listId), x, (row - 1) * kRowPixels + kRowPixels / 2);
  }
  // Each list in the dialog is itself a control with an instance and a table, so its rows are read
  // from there instead of from the screen. Column 1 of the key list holds the expression, column 2
  // its direction.
  static std::vector<std::string> Items(platform::Hwnd dialog, int listId, int column = 1) {
    RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, listId));
    std::vector<std::string> items;
    // Rows count from 1. The null test sits in the condition, so a window without an instance
    // gives an empty vector.
    for (std::int32_t row = 1; list != nullptr && row <= list->presentation->RowCount(); ++row) {
      std::u16string text;
      rpItemString(*list->table, row, column, 0, false, text);
      items.push_back(A(text));
    }
    return items;
  }
  // Without a text in the last parameter the message opens the dialog; with one, as in the tests
  // below, it sets the keys directly. The result is 1 after OK and -1 after a cancel.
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
        // Two pixels from the top is in the upper half of the first row, so the key goes in above
        // it.
        Drag(RowPoint(dialog, kSourceList, 1), ClientPoint(platform::GetDlgItem(dialog, kColumnsList), 20, 2));
      },
      [&](platform::Hwnd dialog) {
        // orderid is dragged out again; a click on price's box clears its Ascending.
        Drag(RowPoint(dialog, kColumnsList, 1), RowPoint(dialog, kSourceList, 1));
      },
      [&](platform::Hwnd dialog) {
        const platform::Hwnd list = platform::GetDlgItem(dialog, kColumnsList);
        // The box's position comes back as text in thousandths of an inch, hence the conversion at
        // 96 pixels per inch; 8 more pixels reach into the box. The "0" stands in for a missing
        // answer, since stoi throws on an empty text.
        const int boxX = std::stoi(A(rpDescribe(list, u"ascending.x").value_or(u"0")));
        // With orderid gone again, price is the second key, so the click goes one and a half rows
        // down.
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
  // The rows are put in the order of the new keys by this message, so it has to come before the
  // names are read.
  platform::SendMessage(control, RPM_SORT);
  EXPECT_EQ(Customers(), (std::vector<std::string>{"adam", "?mile", "Zo?"}));
}

TEST_F(SortDialog, ADoubleClickedKeyIsEditedAndTheDropMarkFollowsTheDrag) {
  OpenOrders();
  // Two keys are set by text beforehand, so that the dialog opens with rows to drop below and to
  // edit.
  ASSERT_EQ(platform::SendMessage(control, RPM_SETSORT, 0, reinterpret_cast<platform::LParam>(u"price d, #4 a")), 1);
  std::vector<std::string> shown, edited;
  std::string editorCaption;
  Script({
      [&](platform::Hwnd dialog) {
        shown = Items(dialog, kColumnsList);
        Snapshot(dialog, "sort-before");
        // The button stays down over the second key's lower half: the mark stands below it.
        const platform::Point from = RowPoint(dialog, kSourceList, 2);
        // The separate moves and the press replace Drag, because the button must still be down
        // when the next step looks at the mark.
        platform::InjectMouseMove(from);
        platform::InjectMouseButton(platform::MouseButton::Left, true, from);
        platform::InjectMouseMove(RowPoint(dialog, kColumnsList, 2, 30));
        // Three pixels above the lower edge of row 2, so within that row's lower half.
        platform::InjectMouseMove(ClientPoint(platform::GetDlgItem(dialog, kColumnsList), 30, 2 * kRowPixels - 3));
      },
      [&](platform::Hwnd dialog) {
        Snapshot(dialog, "sort-dragging");
        const platform::Hwnd list = platform::GetDlgItem(dialog, kColumnsList);
        EXPECT_EQ(A(rpDescribe(list, u"r1.visible").value_or(u"")), "1");
        // Two rows of 166 thousandths of an inch: the mark stands at the lower edge of row 2.
        EXPECT_EQ(A(rpDescribe(list, u"r1.y").value_or(u"")), "332");
        // Releasing at the present cursor position drops the column where the mark stands, which
        // makes customer the third key.
        const platform::Point at = platform::GetCursorPos();
        platform::InjectMouseButton(platform::MouseButton::Left, false, at);
      },
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(A(rpDescribe(platform::GetDlgItem(dialog, kColumnsList), u"r1.visible").value_or(u"")), "0");
        DoubleClick(RowPoint(dialog, kColumnsList, 1));
      },
      [&](platform::Hwnd editor) {
        // The double click opened a second window, so this step receives the expression editor and
        // not the sort dialog.
        editorCaption = A(platform::GetWindowText(editor));
        platform::SetWindowText(platform::GetDlgItem(editor, 110), u"price * 2");
        ClickItem(editor, platform::IDOK);
      },
      [&](platform::Hwnd dialog) {
        edited = Items(dialog, kColumnsList);
        ClickItem(dialog, platform::IDOK);
      },
  });
  EXPECT_EQ(SetSortByDialog(), 1);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(shown, (std::vector<std::string>{"price", "#4"}));
  EXPECT_EQ(editorCaption, "Modify Expression");
  // The edited text replaces the first key in place; the other keys keep their positions.
  EXPECT_EQ(edited, (std::vector<std::string>{"price * 2", "#4", "customer"}));
  ASSERT_EQ(instance->table->sortKeys.size(), 3u);
  EXPECT_EQ(A(instance->table->sortKeys[0].key->source), "price * 2");
}

TEST_F(SortDialog, KeysOfBlanksAreDroppedAndNoKeysGiveOneBlank) {
  OpenOrders();
  ASSERT_EQ(platform::SendMessage(control, RPM_SETSORT, 0, reinterpret_cast<platform::LParam>(u"customer a")), 1);
  const std::u16string blanks = u"   ";
  Script({
      [&](platform::Hwnd dialog) {
        RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, kColumnsList));
        // Writes into the key list's table directly, replacing the key that was set above with
        // blanks.
        rpSetItemFromText(*list->table, 1, 1, &blanks, 0);
        ClickItem(dialog, platform::IDOK);
      },
  });
  // One blank is a result of its own: the optional holds a text, although no key is left.
  EXPECT_EQ(instance->control->SortDialog(), std::optional<std::u16string>(u" "));

  // The unnamed column, dragged in with its database name as a comment, sorts by its number.
  std::vector<std::string> keys;
  Script({
      [&](platform::Hwnd dialog) {
        RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, kColumnsList));
        rpSetItemFromText(*list->table, 1, 1, &blanks, 0);
        Drag(RowPoint(dialog, kSourceList, 4), RowPoint(dialog, kColumnsList, 2));
      },
      [&](platform::Hwnd dialog) {
        keys = Items(dialog, kColumnsList);
        ClickItem(dialog, platform::IDOK);
      },
  });
  // The blank key was still in the list when OK was clicked, as the next check shows, and is
  // dropped only from the result. The comment behind #4 goes too, and the direction and a blank
  // follow the key.
  EXPECT_EQ(instance->control->SortDialog(), std::optional<std::u16string>(u"#4 a "));
  EXPECT_EQ(keys, (std::vector<std::string>{"   ", "#4 /* orders.qty */"}));
}

TEST_F(SortDialog, AnInvalidKeyKeepsTheDialogOnItAndQuietObjectsAreNotAsked) {
  OpenOrders();
  ASSERT_EQ(platform::SendMessage(control, RPM_SETSORT, 0, reinterpret_cast<platform::LParam>(u"customer a")), 1);
  std::int32_t current = 0;
  Script({
      [&](platform::Hwnd dialog) {
        RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, kColumnsList));
        const std::u16string wrong = u"nosuchcolumn + 1";
        rpSetItemFromText(*list->table, 1, 1, &wrong, 0);
        ClickItem(dialog, platform::IDOK);
      },
      [&](platform::Hwnd dialog) {
        // This step runs in the same dialog, which the refused key kept open. The current row
        // counts from 0, hence the 1 added to compare it with the list's rows.
        RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, kColumnsList));
        current = list->table->currentRow + 1;
        Press(platform::VK_ESCAPE);
      },
  });
  EXPECT_EQ(SetSortByDialog(), -1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Sort statement is invalid.");
  EXPECT_EQ(current, 1);
  // The cancelled dialog leaves the table with the key it had before.
  EXPECT_EQ(A(instance->table->sortKeys[0].key->source), "customer");

  // Suppressed prompts: nothing opens (the script is not run), nothing is set.
  instance->state2.Set(State2::NoMessageBoxes);
  bool opened = false;
  Script({[&](platform::Hwnd) { opened = true; }});
  // The caller gets the same -1 as after a cancel.
  EXPECT_EQ(SetSortByDialog(), -1);
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace rp::testing
