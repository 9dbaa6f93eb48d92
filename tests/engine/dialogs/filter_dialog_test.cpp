/*
 * Drives the filter dialog that the control opens when it is sent a set-filter message without a
 * text. The message returns after the dialog has closed, 0 for an accepted filter and -1 for a
 * cancelled one, so the steps are queued beforehand. Setting a filter and applying it are separate
 * messages, and the tests send the second before they count rows. The row counts rest on the three
 * orders of the fixture, with prices 12.50, 7.25 and 30.00.
 */
#include "dialog_fixture.h"

#include "engine/data/filter_buffer.h"
#include "platform/controls/dialog.h"
#include "platform/controls/list_box_control.h"
#include "recordpane/messages.h"

namespace rp::testing {
namespace {

constexpr int kEdit = 103, kVerify = 104, kFunctions = 105, kColumns = 106, kGreater = 108;

class FilterDialog : public DialogFixture {
 protected:
  // Clicks line `index` of a list box of the dialog.
  static void ClickLine(platform::Hwnd dialog, int listId, int index) {
    const platform::Hwnd list = platform::GetDlgItem(dialog, listId);
    platform::Rect item;
    platform::SendMessage(list, platform::LB_GETITEMRECT, static_cast<platform::WParam>(index),
                          reinterpret_cast<platform::LParam>(&item));
    // The item rectangle is in the list's client coordinates while input takes screen coordinates,
    // hence the conversion. Nothing here scrolls the list, so the line has to be in view.
    Click(ClientPoint(list, item.left + 4, (item.top + item.bottom) / 2));
  }
  static int LineOf(platform::Hwnd dialog, int listId, std::u16string_view text) {
    const platform::Hwnd list = platform::GetDlgItem(dialog, listId);
    const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      // The comparison is exact, blanks included, and the first match wins; -1 means that no line
      // has the text.
      if (platform::ListBoxText(list, i) == text) return i;
    }
    return -1;
  }
  std::int32_t SetFilterByDialog() {
    // The zero last parameter makes the control ask; a pointer to a text there sets the filter
    // without a dialog.
    return static_cast<std::int32_t>(platform::SendMessage(control, RPM_SETFILTER, 0, 0));
  }
};

TEST_F(FilterDialog, TemplatesAndColumnsInsertAtTheCaretAndAVerifiedFilterFilters) {
  OpenOrders();
  int functionCount = -1;
  std::vector<std::string> columnLines;
  Script({
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(A(platform::GetWindowText(dialog)), "Specify Filter");
        functionCount = static_cast<int>(platform::SendDlgItemMessage(dialog, kFunctions, platform::LB_GETCOUNT));
        const platform::Hwnd columns = platform::GetDlgItem(dialog, kColumns);
        // The nameless column is listed as "#4=qty" here, while the expression editor lists it as
        // "#4".
        for (int i = 0; i < 4; ++i) columnLines.push_back(A(platform::ListBoxText(columns, i)));
        // "abs( x )" goes in with its x selected, so that typing replaces it.
        ClickLine(dialog, kFunctions, LineOf(dialog, kFunctions, u"abs( x )"));
      },
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(Text(dialog, kEdit), "abs( x )");
        // The list drops its selection once the line has been inserted.
        EXPECT_EQ(platform::SendDlgItemMessage(dialog, kFunctions, platform::LB_GETCURSEL), -1);
        Type("price");
        // The typed word replaced the selection together with its blanks, giving "abs(price)" with
        // the caret before the closing parenthesis. Without End the comparison sign would land
        // inside the call.
        Press(platform::VK_END);
        ClickItem(dialog, kGreater);
      },
      [&](platform::Hwnd dialog) {
        Type("10 and ");
        ClickLine(dialog, kColumns, 3);  // the column without a name
      },
      [&](platform::Hwnd dialog) {
        // Two blanks follow "and": one was typed, the other comes with the inserted " #4 ", which
        // also brings the blank before the "<" typed next.
        EXPECT_EQ(Text(dialog, kEdit), "abs(price) > 10 and  #4 ");
        Type("< 5");
        ClickItem(dialog, kVerify);
      },
      [&](platform::Hwnd dialog) {
        Snapshot(dialog, "filter");
        ClickItem(dialog, platform::IDOK);
      },
  });
  EXPECT_EQ(SetFilterByDialog(), 0);
  EXPECT_TRUE(ScriptDone());
  // An exact count, so adding or removing a template in the list means changing this number.
  EXPECT_EQ(functionCount, 124);
  EXPECT_EQ(columnLines, (std::vector<std::string>{"orderid", "customer", "price", "#4=qty"}));
  EXPECT_EQ(boxes, std::vector<std::string>{"Filter is OK."});
  platform::SendMessage(control, RPM_FILTER);
  // The orders at 12.50 with quantity 2 and at 30.00 with quantity 1 pass; the one at 7.25 with
  // quantity 10 fails both conditions.
  EXPECT_EQ(platform::SendMessage(control, RPM_ROWCOUNT), 2);  // above 10, fewer than 5 ordered
}

TEST_F(FilterDialog, AFilterThatDoesNotVerifyKeepsTheDialogAndTheOldFilter) {
  OpenOrders();
  ASSERT_EQ(platform::SendMessage(control, RPM_SETFILTER, 0, reinterpret_cast<platform::LParam>(u"price > 8")), 0);
  std::string shownFirst;
  Script({
      [&](platform::Hwnd dialog) {
        shownFirst = Text(dialog, kEdit);
        // An aggregate is refused by Verify with a box but no beep, which is why two boxes and one
        // beep are expected below.
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"sum(price for all) > 1");
        ClickItem(dialog, kVerify);
      },
      [&](platform::Hwnd dialog) {
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"price + 1");
        ClickItem(dialog, platform::IDOK);  // refused: the dialog stays
      },
      [&](platform::Hwnd dialog) {
        EXPECT_TRUE(platform::IsWindowVisible(dialog));
        Press(platform::VK_ESCAPE);
      },
  });
  EXPECT_EQ(SetFilterByDialog(), -1);
  EXPECT_EQ(shownFirst, "price > 8");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Expression cannot contain an aggregate function.");
  EXPECT_EQ(boxes[1], "Expression does not evaluate to true/false.");
  EXPECT_EQ(beeps, 1);  // the refused OK
  // Cancel leaves the earlier filter in the table, although two other texts were tried in the
  // dialog.
  EXPECT_EQ(A(instance->table->filter->filter->source), "price > 8");
}

TEST_F(FilterDialog, AnEmptyFilterIsNoFilterAndTheDialogOpensWithPromptsSuppressed) {
  OpenOrders();
  ASSERT_EQ(platform::SendMessage(control, RPM_SETFILTER, 0, reinterpret_cast<platform::LParam>(u"price > 8")), 0);
  platform::SendMessage(control, RPM_FILTER);
  ASSERT_EQ(platform::SendMessage(control, RPM_ROWCOUNT), 2);
  // The same flag keeps the expression editor from opening, but not this dialog.
  instance->state2.Set(State2::NoMessageBoxes);
  Script({
      [&](platform::Hwnd dialog) {
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"   ");
        // Tab moves the focus on first, so that Enter is not left to the edit to handle.
        Press(platform::VK_TAB);
        Press(platform::VK_RETURN);
      },
  });
  EXPECT_EQ(SetFilterByDialog(), 0);
  EXPECT_TRUE(ScriptDone());
  platform::SendMessage(control, RPM_FILTER);
  // Blanks alone remove the filter instead of failing to verify, so the order at 7.25 that "price
  // > 8" had hidden is counted again.
  EXPECT_EQ(platform::SendMessage(control, RPM_ROWCOUNT), 3);
}

}  // namespace
}  // namespace rp::testing
