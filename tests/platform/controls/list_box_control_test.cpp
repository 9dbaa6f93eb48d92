// The list box and the drop-down list combo box, driven by their messages, injected keys and the mouse.

#include "platform/controls/list_box_control.h"
#include "platform/controls/owner_draw.h"

#include "control_test_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/dialog.h"
#include "platform/window/window_scroll_bars.h"

namespace rp::platform::testing {
namespace {

LParam Text(const char16_t* text) {
  return reinterpret_cast<LParam>(text);
}

class ListBoxes : public ControlTest {
 protected:
  Hwnd MakeList(std::uint32_t style, std::initializer_list<const char16_t*> texts) {
    const Hwnd list = MakeControl(kListBoxClassName, style, {10, 10, 150, 110});
    for (const char16_t* text : texts) {
      SendMessage(list, LB_ADDSTRING, 0, Text(text));
    }
    return list;
  }
  std::vector<std::u16string> Texts(Hwnd list) {
    std::vector<std::u16string> out;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i) {
      out.push_back(ListBoxText(list, i));
    }
    return out;
  }
  // A click on row `row` of a list whose rows are `height` pixels high, well apart from any earlier click.
  void ClickRow(Hwnd list, int row, bool shift = false) {
    clock_->Advance(1000);
    const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT));
    Click(list, {5, row * height + height / 2}, shift);
  }
};

TEST_F(ListBoxes, SortedListsKeepTheirOrderAndItemValuesFollowTheirTexts) {
  const Hwnd list = MakeList(LBS_SORT, {u"pear", u"Apple", u"fig", u"apple", u"Äpfel"});
  // Letters before accents and case; texts equal but for case keep the order they came in.
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"Äpfel", u"Apple", u"apple", u"fig", u"pear"}));
  for (int i = 0; i < 5; ++i) {
    SendMessage(list, LB_SETITEMDATA, static_cast<WParam>(i), 100 + i);
  }
  // An insertion ignores the order and moves the values behind it along.
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, Text(u"zebra")), 1);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2), 101);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, Text(u"far")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0), 5);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0), 0);  // zebra had no value
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1), 101);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 9), LB_ERR);

  struct Find {
    unsigned message;
    std::intptr_t start;
    const char16_t* text;
    LResult found;
  };
  const Find finds[] = {
      {LB_FINDSTRING, -1, u"AP", 1},
      {LB_FINDSTRING, 1, u"ap", 2},
      {LB_FINDSTRING, 4, u"Z", 0},
      {LB_FINDSTRINGEXACT, -1, u"FIG", 3},
      {LB_FINDSTRINGEXACT, -1, u"fi", LB_ERR},
      {LB_FINDSTRING, -1, u"kiwi", LB_ERR},
  };
  for (const Find& f : finds) {
    EXPECT_EQ(SendMessage(list, f.message, static_cast<WParam>(f.start), Text(f.text)), f.found)
        << std::string(f.text, f.text + std::char_traits<char16_t>::length(f.text));
  }
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WParam>(-1), Text(u"pe")), 4);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 4);
  EXPECT_EQ(SendMessage(list, LB_RESETCONTENT), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), LB_ERR);
  EXPECT_TRUE(TakeNotifications().empty());  // messages never notify
}

TEST_F(ListBoxes, KeysAndClicksSelectAndTellTheParent) {
  const Hwnd list = MakeList(LBS_NOTIFY | WS_VSCROLL, {u"one", u"two", u"three", u"four", u"five", u"six", u"seven",
                                                       u"eight", u"nine", u"ten", u"eleven", u"twelve"});
  SetFocus(list);
  TakeNotifications();
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 0);
  Key(VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 11);
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX), 0);  // scrolled to show it
  Key(VK_END);                                      // no change: no notification
  Type("t");                                        // the next item that begins with "t" after the caret
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 1);
  Type("t");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 2);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{
                                     {7, LBN_SELCHANGE}, {7, LBN_SELCHANGE}, {7, LBN_SELCHANGE}, {7, LBN_SELCHANGE}}));
  Key(VK_HOME);
  TakeNotifications();
  ClickRow(list, 3);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 3);
  const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT));
  Click(list, {5, 3 * height + height / 2});  // the second press: a double click
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, LBN_SELCHANGE}, {7, LBN_DBLCLK}}));
  // The wheel scrolls without selecting.
  InjectMouseWheel(-WHEEL_DELTA, ClientToScreen(list, {5, 5}));
  PumpMessages();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX), 3);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 3);

  // Without LBS_NOTIFY the user still selects, silently.
  const Hwnd quiet = MakeList(0, {u"a", u"b"});
  TakeNotifications();
  ClickRow(quiet, 1);
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL), 1);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, LBN_KILLFOCUS}}));  // from the first list
}

TEST_F(ListBoxes, MultipleAndExtendedSelection) {
  const Hwnd multiple = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY, {u"a", u"b", u"c", u"d"});
  ClickRow(multiple, 0);
  ClickRow(multiple, 2);
  ClickRow(multiple, 0);  // toggles off again
  SetFocus(multiple);
  Key(VK_DOWN);  // the caret moves, the selection stays
  Key(VK_SPACE);
  EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT), 2);
  int selected[4] = {};
  EXPECT_EQ(SendMessage(multiple, LB_GETSELITEMS, 4, reinterpret_cast<LParam>(selected)), 2);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 2);
  EXPECT_EQ(SendMessage(multiple, LB_SETCURSEL, 1), LB_ERR);  // single selection only

  const Hwnd extended = MakeList(LBS_EXTENDEDSEL, {u"a", u"b", u"c", u"d", u"e"});
  ClickRow(extended, 1);
  ClickRow(extended, 3, true);  // Shift: the range from the anchor
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT), 3);
  SetFocus(extended);
  Key(VK_DOWN, true);
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT), 4);
  Key(VK_HOME);  // without Shift: only the caret item
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT), 1);
  EXPECT_EQ(SendMessage(extended, LB_GETSEL, 0), 1);
  EXPECT_EQ(SendMessage(extended, LB_SETSEL, 1, -1), LB_OKAY);
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT), 5);
}

TEST_F(ListBoxes, HorizontalExtentScrollsTheTexts) {
  const Hwnd list = MakeList(WS_HSCROLL | WS_BORDER, {u"a long text that does not fit the list", u"short"});
  const Rect before = GetClientRect(list);
  EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT), 0);
  SendMessage(list, LB_SETHORIZONTALEXTENT, 400);
  EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT), 400);
  EXPECT_LT(GetClientRect(list).Height(), before.Height());  // the bar now shows
  const std::vector<std::uint32_t> left = PixelsOf(list);
  SendMessage(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_GT(GetScrollPos(list, SB_HORZ), 0);
  EXPECT_NE(PixelsOf(list), left);
  SendMessage(list, LB_SETHORIZONTALEXTENT, 10);  // narrower than the list: nothing to scroll
  EXPECT_EQ(GetClientRect(list).Height(), before.Height());
}

TEST_F(ListBoxes, AFontMakesTheListAWholeNumberOfRowsHigh) {
  // A font set on a list (as a dialog does on each) shrinks it to whole rows unless it asks to keep its height;
  // the fixture's lists are 98 pixels high inside their border.
  for (const bool keep : {false, true}) {
    const Hwnd list = MakeList(WS_BORDER | (keep ? LBS_NOINTEGRALHEIGHT : 0), {u"one", u"two"});
    const int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT));
    ASSERT_NE(98 % row, 0) << "the fixture's list must not already fit whole rows";
    const int height = GetClientRect(list).Height();
    if (keep) {
      EXPECT_EQ(height, 98) << "LBS_NOINTEGRALHEIGHT";
    } else {
      EXPECT_EQ(height, 98 / row * row);
    }
  }
}

class ComboBoxes : public ControlTest {
 protected:
  Hwnd MakeCombo(std::uint32_t style = CBS_DROPDOWNLIST) {
    const Hwnd combo = MakeControl(kComboBoxClassName, style | WS_VSCROLL, {10, 10, 150, 120});
    const std::pair<const char16_t*, LParam> items[] = {
        {u"ANSI/DBCS", 2}, {u"Unicode LE", 8}, {u"Unicode BE", 9}, {u"UTF8", 4}};
    for (const auto& [text, data] : items) {
      const LResult at = SendMessage(combo, CB_ADDSTRING, 0, Text(text));
      SendMessage(combo, CB_SETITEMDATA, static_cast<WParam>(at), data);
    }
    return combo;
  }
  LParam SelectedData(Hwnd combo) {
    return SendMessage(combo, CB_GETITEMDATA, static_cast<WParam>(SendMessage(combo, CB_GETCURSEL)));
  }
};

TEST_F(ComboBoxes, ItemDataAndTheFieldFollowTheSelection) {
  const Hwnd combo = MakeCombo();
  EXPECT_EQ(GetWindowRect(combo).Height(), SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WParam>(-1)));
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT), 4);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(GetWindowText(combo), u"");
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 3), 3);
  EXPECT_EQ(SelectedData(combo), 4);
  EXPECT_EQ(GetWindowText(combo), u"UTF8");
  EXPECT_EQ(ComboBoxText(combo, 1), u"Unicode LE");
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WParam>(-1), Text(u"unicode be")), 2);
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WParam>(-1), Text(u"unicode")), 1);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 7), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 1), 3);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);  // the selected item went
  EXPECT_TRUE(TakeNotifications().empty());
  SendMessage(combo, CB_RESETCONTENT);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT), 0);

  const Hwnd sorted = MakeControl(kComboBoxClassName, CBS_DROPDOWNLIST | CBS_SORT, {10, 40, 150, 120}, u"", 8);
  for (const char16_t* text : {u"b", u"C", u"a"}) {
    SendMessage(sorted, CB_ADDSTRING, 0, Text(text));
  }
  EXPECT_EQ(ComboBoxText(sorted, 0), u"a");
  EXPECT_EQ(ComboBoxText(sorted, 2), u"C");
}

TEST_F(ComboBoxes, KeysChangeTheSelectionClosedAndInTheDroppedList) {
  const Hwnd combo = MakeCombo();
  SetFocus(combo);
  TakeNotifications();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Type("u");  // the next text that begins with "u" after the selection
  EXPECT_EQ(SelectedData(combo), 9);
  Key(VK_END);
  EXPECT_EQ(SelectedData(combo), 4);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{
                                     {7, CBN_SELCHANGE}, {7, CBN_SELCHANGE}, {7, CBN_SELCHANGE}, {7, CBN_SELCHANGE}}));

  Key(VK_F4);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 1);
  Key(VK_UP);
  Key(VK_RETURN);  // takes the item
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(SelectedData(combo), 9);
  EXPECT_EQ(TakeNotifications(),
            (std::vector<Notification>{{7, CBN_DROPDOWN}, {7, CBN_SELCHANGE}, {7, CBN_SELENDOK}, {7, CBN_CLOSEUP}}));
  InjectKey(VK_MENU, true);  // Alt+Down drops it down too
  Key(VK_DOWN);
  InjectKey(VK_MENU, false);
  PumpMessages();
  Key(VK_HOME);
  Key(VK_ESCAPE);  // puts the earlier selection back
  EXPECT_EQ(SelectedData(combo), 9);
  EXPECT_EQ(TakeNotifications(),
            (std::vector<Notification>{
                {7, CBN_DROPDOWN}, {7, CBN_SELCHANGE}, {7, CBN_SELCHANGE}, {7, CBN_SELENDCANCEL}, {7, CBN_CLOSEUP}}));
  EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0u);
}

TEST_F(ComboBoxes, TheMouseDropsTheListAndPicksAnItem) {
  const Hwnd combo = MakeCombo();
  SendMessage(combo, CB_SETCURSEL, 0);
  Click(combo, {20, 5});  // press and release on the field: the list stays down
  ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 1);
  EXPECT_EQ(GetFocus(), combo);
  Rect dropped;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LParam>(&dropped));
  EXPECT_EQ(dropped.top, GetWindowRect(combo).top);
  // The list lies under the field; a click on its third item takes it.
  const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0));
  const Point third{GetWindowRect(combo).left + 20, GetWindowRect(combo).bottom + 2 * itemHeight + itemHeight / 2};
  clock_->Advance(1000);
  InjectMouseMove(third);
  InjectMouseButton(MouseButton::Left, true, third);
  InjectMouseButton(MouseButton::Left, false, third);
  PumpMessages();
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(SelectedData(combo), 9);
  // A click elsewhere closes it without a choice.
  clock_->Advance(1000);
  Click(combo, {20, 5});
  ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 1);
  clock_->Advance(1000);
  Click(host_, {290, 190});
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(SelectedData(combo), 9);
  const std::vector<Notification> told = TakeNotifications();
  EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_SELCHANGE}), 1);
  EXPECT_EQ(told.back(), (Notification{7, CBN_CLOSEUP}));
}

// Editable kinds: the text is the edit's, typing finds the item that begins with it, and a choice from the list
// writes its text into the edit. A simple combo box shows its list always, under the field.
TEST_F(ComboBoxes, EditableAndSimpleCombosTypeTextAndChooseFromTheList) {
  for (const std::uint32_t kind : {CBS_DROPDOWN, CBS_SIMPLE}) {
    SCOPED_TRACE(kind);
    const Hwnd combo = MakeControl(kComboBoxClassName, kind | CBS_SORT | WS_VSCROLL, {10, 10, 150, 120});
    for (const char16_t* face : {u"Times", u"Arial", u"Tahoma", u"Courier"}) {
      SendMessage(combo, CB_ADDSTRING, 0, Text(face));
    }
    EXPECT_EQ(GetWindowRect(combo).Height(), kind == CBS_SIMPLE ? 110 : GetWindowRect(combo).Height());
    SetFocus(combo);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, CBN_SETFOCUS}}));
    Type("ta");
    EXPECT_EQ(GetWindowText(combo), u"ta");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);  // Arial, Courier, Tahoma, Times: Tahoma
    std::vector<Notification> told = TakeNotifications();
    EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_EDITCHANGE}), 2);
    EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_EDITUPDATE}), 2);
    Type("x");  // no item begins with it: the text stays and nothing is selected
    EXPECT_EQ(GetWindowText(combo), u"tax");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);

    Key(VK_DOWN);  // chooses the first item, written into the field
    EXPECT_EQ(GetWindowText(combo), u"Arial");
    SendMessage(combo, CB_SETCURSEL, 3);
    EXPECT_EQ(GetWindowText(combo), u"Times");
    TakeNotifications();
    if (kind == CBS_SIMPLE) {
      const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0));
      const int fieldHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WParam>(-1)));
      Click(combo, {20, fieldHeight + itemHeight + itemHeight / 2});  // Courier, in the list under the field
      Snapshot(host_, "combo-simple");
    } else {
      Key(VK_F4);
      ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 1);
      Key(VK_UP);
      Key(VK_UP);
      Key(VK_RETURN);
      EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE), 0);
      Snapshot(host_, "combo-dropdown");
    }
    EXPECT_EQ(GetWindowText(combo), u"Courier");
    told = TakeNotifications();
    // One per item passed: the dropped list told of each step up.
    EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_SELCHANGE}), kind == CBS_SIMPLE ? 1 : 2);
    EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_EDITCHANGE}), 0);  // not typed
    EXPECT_EQ(std::count(told.begin(), told.end(), Notification{7, CBN_KILLFOCUS}), 0);
    SetWindowText(combo, u"Größe");
    char16_t buffer[4];
    EXPECT_EQ(SendMessage(combo, WM_GETTEXT, 4, reinterpret_cast<LParam>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"Grö");
    DestroyWindow(combo);
    TakeNotifications();
  }
}

// The parent measures and paints the items of an owner-drawn combo box and its field; without strings an item's
// lParam is its data, kept in the order given even when the style asks for sorting.
TEST_F(ComboBoxes, OwnerDrawnFixedItemsArePaintedByTheParent) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  onMessage_ = [&](Hwnd, unsigned m, WParam, LParam l, LResult& answer) {
    if (m == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      measured.push_back(*measure);
      measure->itemHeight = 18;
    } else if (m == WM_DRAWITEM) {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      drawn.push_back(*draw);
      const auto colour = static_cast<Colour>(draw->itemData);
      draw->hDC->FillSolidRect(draw->rcItem.Inflate(-2, -2), colour);
      if (draw->itemState & ODS_SELECTED) {
        draw->hDC->FrameRect(draw->rcItem, Brush{BrushStyle::Solid, 0x000000});
      }
    } else {
      return false;
    }
    answer = 1;
    return true;
  };
  const Hwnd combo =
      MakeControl(kComboBoxClassName, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL, {10, 10, 90, 120});
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(measured[0].CtlID, 7u);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0), 18);
  EXPECT_EQ(GetWindowRect(combo).Height(), 18 + 6);
  for (const LParam colour : {0x0000FF, 0x00FF00, 0xFF0000}) {
    SendMessage(combo, CB_ADDSTRING, 0, colour);
  }
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0), 0x0000FF);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2), 0xFF0000);
  SendMessage(combo, CB_SETCURSEL, 1);
  SetFocus(combo);
  PixelsOf(combo);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().CtlType, ODT_COMBOBOX);
  EXPECT_EQ(drawn.back().itemID, 1);
  EXPECT_EQ(drawn.back().itemData, 0x00FF00);
  EXPECT_EQ(drawn.back().itemState, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(drawn.back().hwndItem, combo);

  drawn.clear();
  Key(VK_F4);
  Snapshot(host_, "combo-owner-drawn");
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, static_cast<WParam>(SendMessage(combo, CB_GETCURSEL))), 0xFF0000);
  std::vector<int> listItems;
  for (const DRAWITEMSTRUCT& d : drawn) {
    if (!(d.itemState & ODS_COMBOBOXEDIT)) {
      EXPECT_EQ(d.CtlType, ODT_COMBOBOX);
      EXPECT_EQ(d.rcItem.Height(), 18);
      listItems.push_back(d.itemID);
    }
  }
  EXPECT_EQ(listItems.size() % 3, 0u);  // the dropped list paints its three items each time
  ASSERT_FALSE(listItems.empty());

  // A simple owner-drawn list with strings sorts its texts, paints them through the parent and types in its edit.
  drawn.clear();
  const Hwnd faces =
      MakeControl(kComboBoxClassName, CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL,
                  {100, 10, 240, 120}, u"", 8);
  for (const char16_t* face : {u"Verdana", u"Arial"}) {
    SendMessage(faces, CB_ADDSTRING, 0, Text(face));
  }
  EXPECT_EQ(ComboBoxText(faces, 0), u"Arial");
  SendMessage(faces, CB_SETCURSEL, 1);
  EXPECT_EQ(GetWindowText(faces), u"Verdana");
  PixelsOf(faces);
  std::vector<int> faceItems;
  for (const DRAWITEMSTRUCT& d : drawn) {
    if (d.CtlID == 8) {
      EXPECT_EQ(d.hwndItem, faces);
      EXPECT_EQ(d.itemState & ODS_COMBOBOXEDIT, 0u);  // the field is the edit's
      faceItems.push_back(d.itemID);
    }
  }
  EXPECT_EQ(faceItems, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

class ControlGallery : public ControlTest {};

// The controls as a Tahoma 8 template lays them out: every text fits its control.
TEST_F(ControlGallery, ATahomaTemplateShowsEveryControlWhole) {
  DialogTemplate t;
  t.caption = u"Controls";
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
  t.rect = {0, 0, 230, 130};
  t.fontFace = u"Tahoma";
  t.items = {
      {std::u16string(kButtonClassName), u"Argument", 132, BS_GROUPBOX, {5, 4, 225, 60}},
      {std::u16string(kButtonClassName), u"&Null", 135, BS_AUTOCHECKBOX | WS_TABSTOP, {12, 16, 60, 26}},
      {std::u16string(kButtonClassName),
       u"&Remember retrieval arguments",
       134,
       BS_AUTOCHECKBOX | WS_TABSTOP,
       {12, 30, 170, 40}},
      {std::u16string(kButtonClassName), u"Ascending", 136, BS_AUTORADIOBUTTON | WS_GROUP, {12, 44, 80, 54}},
      {std::u16string(kComboBoxClassName), u"", 111, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {110, 14, 218, 80}},
      {std::u16string(kListBoxClassName),
       u"",
       106,
       LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       {5, 66, 120, 124}},
      {std::u16string(kListBoxClassName),
       u"",
       105,
       LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER,
       {130, 66, 225, 124}},
  };
  const Hwnd dialog = CreateDialogIndirectParam(t, host_, nullptr);
  ASSERT_TRUE(dialog);
  const Hwnd combo = GetDlgItem(dialog, 111);
  for (const char16_t* text : {u"ANSI/DBCS", u"Unicode LE", u"Unicode BE", u"UTF8"}) {
    SendMessage(combo, CB_ADDSTRING, 0, Text(text));
  }
  SendMessage(combo, CB_SETCURSEL, 1);
  for (const char16_t* text : {u"order_id", u"Customer Name", u"Betrag (€)", u"größe", u"#4=quantity"}) {
    SendMessage(GetDlgItem(dialog, 106), LB_ADDSTRING, 0, Text(text));
  }
  SendMessage(GetDlgItem(dialog, 106), LB_SETCURSEL, 2);
  for (const char16_t* text : {u"abs( x )", u"avg( #x for all )", u"case( x when a then b when c then d... else e)"}) {
    SendMessage(GetDlgItem(dialog, 105), LB_ADDSTRING, 0, Text(text));
  }
  SendMessage(GetDlgItem(dialog, 105), LB_SETHORIZONTALEXTENT, 300);
  SendMessage(GetDlgItem(dialog, 135), BM_SETCHECK, BST_CHECKED);
  SendMessage(GetDlgItem(dialog, 136), BM_SETCHECK, BST_CHECKED);
  SetFocus(combo);
  const auto* font = reinterpret_cast<const Font*>(SendMessage(dialog, WM_GETFONT));
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->Description().face.find(u"Tahoma"), std::u16string::npos);
  for (const int id : {132, 135, 134, 136}) {
    const Hwnd control = GetDlgItem(dialog, id);
    const double room = GetClientRect(control).Width() - (id == 132 ? 16 : 17);
    EXPECT_LE(font->Advance(GetWindowText(control)), room) << id;
    EXPECT_GE(GetClientRect(control).Height(), font->Metrics().height) << id;
  }
  EXPECT_GE(GetClientRect(combo).Height(), font->Metrics().height + 4);
  Snapshot(dialog, "controls-tahoma");
}

}  // namespace
}  // namespace rp::platform::testing
