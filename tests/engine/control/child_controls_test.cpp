// The control window's static field and pop-up list, driven by their messages, and a drop-down list column edited
// through them.

#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/child_controls.h"
#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_scroll_bars.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

using platform::LParam;

// Widens character by character, which is right for the ASCII texts used here.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Gives each test an empty pop-up list without a scroll bar. Tests drive it by messages alone, as
// the engine's windows are driven, and read its state back in the same way.
class ChildControls : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    EngineState();
    list =
        platform::CreateWindowEx(0, kListBoxClass, u"", platform::WS_POPUP | kListKeepVisible, 0, 0, 100, 60, parent);
    ASSERT_TRUE(list);
  }
  // Answers the index of the new item, counted from zero.
  platform::LResult Add(const std::u16string& text) const {
    // SendMessage returns after the message has been handled, so the text needs to live only for
    // this call, even when it is a temporary.
    return platform::SendMessage(list, kListAddItem, 0, reinterpret_cast<LParam>(text.c_str()));
  }
  // For the searches wParam is the index to start from.
  platform::LResult L(unsigned message, platform::WParam wParam, const std::u16string& text) const {
    return platform::SendMessage(list, message, wParam, reinterpret_cast<LParam>(text.c_str()));
  }
  platform::Hwnd list;
};

TEST_F(ChildControls, TheListAddsSearchesAndSelects) {
  // The indexes follow the order of adding: apple 0, Banana 1, berry 2, cherry 3.
  for (const char* item : {"apple", "Banana", "berry", "cherry"}) Add(U(item));
  EXPECT_EQ(platform::SendMessage(list, kListCount), 4);
  const struct {
    unsigned message;
    // A search for "berry" from 0 finds index 2, but from 3 it looks at cherry alone and answers
    // -1.
    platform::WParam from;
    std::string text;
    platform::LResult expected;
  } searches[] = {
      {kListFindExact, 0, "berry", 2},  {kListFindExact, 3, "berry", -1},  // searches from the index given
      {kListFindExact, 0, "BERRY", -1},                                    // exact: case counts
      {kListFindExact, 0, "", -1},      {kListFindPrefix, 0, "b", 1},      // prefix, without case
      {kListTypeAhead, 0, "BE", 2},     {kListTypeAhead, 0, "zz", -1},
  };
  // The searches run on one list in sequence and must leave no selection behind, which the check
  // after the loop relies on.
  for (const auto& s : searches) {
    EXPECT_EQ(L(s.message, s.from, U(s.text)), s.expected) << s.text;
  }
  EXPECT_EQ(platform::SendMessage(list, kListSelection), -1) << "a prefix that is no whole item selects nothing";
  EXPECT_EQ(L(kListFindPrefix, 0, u"CHERRY"), 3);
  EXPECT_EQ(platform::SendMessage(list, kListSelection), 3) << "an exact match found by prefix is selected";
  // The selection is at 3, the last item, so the search for "a" goes on from the top and finds
  // apple at 0.
  EXPECT_EQ(L(kListTypeAhead, 0, u"a"), 0) << "one character wraps to the items before the selection";
  // Takes a single character in wParam instead of a text; without regard to case, the next item
  // with b after cherry is Banana at 1.
  EXPECT_EQ(platform::SendMessage(list, kListNextByChar, u'B'), 1);
  EXPECT_EQ(platform::SendMessage(list, kListSelect, 9), -1) << "beyond the items";
  char16_t buffer[32] = {0};
  // Still the six letters of "cherry": neither the finds above nor the refused index 9 moved the
  // selection.
  EXPECT_EQ(platform::SendMessage(list, kListGetSelectedText, 0, reinterpret_cast<LParam>(buffer)), 6);
  EXPECT_EQ(std::u16string(buffer), u"cherry");
  platform::SendMessage(list, kListReset);
  EXPECT_EQ(platform::SendMessage(list, kListGetSelectedText, 0, reinterpret_cast<LParam>(buffer)), -1);
  // The buffer held "cherry" before this call, so a zero here shows that the list empties it even
  // when it answers -1.
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(ChildControls, TheListGrowsPastTwentyItems) {
  // Fills indexes 0 to 19, so the next item must get index 20 and not be dropped.
  for (int i = 0; i < 20; ++i) Add(U("item" + std::to_string(i)));
  EXPECT_EQ(Add(u"twenty-first"), 20);
  // With 21 items the last valid index is 20: 25 is refused and 20 accepted.
  EXPECT_EQ(platform::SendMessage(list, kListShow, 25), -1);
  EXPECT_EQ(platform::SendMessage(list, kListShow, 20), 0);
}

TEST_F(ChildControls, TheWheelScrollsTheListByItsLinesOnePerNotch) {
  // A list of its own, because the fixture's list has no vertical scroll bar whose position could
  // be read.
  const platform::Hwnd scrolled = platform::CreateWindowEx(
      0, kListBoxClass, u"", platform::WS_POPUP | kListKeepVisible | platform::WS_VSCROLL, 0, 0, 100, 90, parent);
  ASSERT_TRUE(scrolled);
  for (int i = 0; i < 20; ++i) {
    const std::u16string text = U("item" + std::to_string(i));
    platform::SendMessage(scrolled, kListAddItem, 0, reinterpret_cast<LParam>(text.c_str()));
  }
  const auto wheel = [&](int delta) {
    platform::SendMessage(scrolled, platform::WM_MOUSEWHEEL,
                          platform::MakeWParam(0, static_cast<unsigned>(static_cast<std::uint16_t>(delta))), 0);
    // The position is that of the first line shown, so it tells how far the list has moved.
    return platform::GetScrollPos(scrolled, platform::SB_VERT);
  };
  // One notch down moves three lines, from 0 to 3.
  EXPECT_EQ(wheel(-120), 3);
  // A rotation of 360 is three notches and would lead to 12 if it were counted in full; the list
  // moves three lines and stops at 6.
  EXPECT_EQ(wheel(-360), 6) << "one notch per message, whatever the rotation";
  EXPECT_EQ(wheel(120), 3);
  EXPECT_EQ(wheel(120), 0);
  EXPECT_EQ(wheel(120), 0) << "the top stays the first item";
}

TEST_F(ChildControls, TheStaticAnswersTheBufferSizeAndTypesAhead) {
  const platform::Hwnd field =
      platform::CreateWindowEx(0, kStaticClass, u"", platform::WS_CHILD, 0, 0, 80, 20, parent, 11);
  ASSERT_TRUE(field);
  for (const char* item : {"abc", "abd", "bcd"}) Add(U(item));
  platform::SetWindowText(field, u"hello");
  // Room for three characters and the closing zero, so "hello" is cut to "hel".
  char16_t buffer[4] = {0};
  // The answer is the size of the buffer, 4, and not the 3 characters copied.
  EXPECT_EQ(platform::SendMessage(field, platform::WM_GETTEXT, 4, reinterpret_cast<LParam>(buffer)), 4);
  EXPECT_EQ(std::u16string(buffer), u"hel");
  EXPECT_EQ(platform::SendMessage(field, platform::WM_GETTEXTLENGTH), 5);
  // The field searches the list it has been given, so this must come before the typing.
  platform::SendMessage(field, kStaticSetList, static_cast<platform::WParam>(list.ToParam()), 0);
  // Drops what was recorded while the windows were set up, so that the check below sees events
  // from the typing.
  events.clear();
  // The characters build up one search text: "a" and "ab" fit abc at 0, and "abd" moves on to
  // index 1. This holds while the keys follow each other quickly, as they do here.
  platform::SendMessage(field, platform::WM_CHAR, u'a');
  platform::SendMessage(field, platform::WM_CHAR, u'b');
  platform::SendMessage(field, platform::WM_CHAR, u'd');
  EXPECT_EQ(platform::SendMessage(list, kListSelection), 1) << "\"abd\" typed within a second";
  EXPECT_FALSE(events.empty()) << "each find is reported to the parent";
  platform::SendMessage(field, platform::WM_CHAR, u'b');
  EXPECT_EQ(platform::SendMessage(list, kListSelection), 2) << "\"abdb\" finds nothing: the search starts again at b";
}

TEST_F(ChildControls, ADropDownListColumnShowsDisplayTextsAndStoresDataValues) {
  // In values a tab parts the display text from its data and a slash ends the pair: Small stands
  // for S and Large for L.
  const std::u16string text =
      U("release 11.5;\ndetail(height=80)\n"
        "table(column=(type=char(10) name=size dbname=\"t.size\" values=\"Small\tS/Large\tL/\"))\n"
        "column(band=detail id=1 x=\"10\" y=\"4\" height=\"20\" width=\"100\" tabsequence=10 name=size ddlb.limit=0)\n"
        "data(\"S\")\n");
  ::RPObject object = rpCompile(reinterpret_cast<const RPChar*>(text.c_str()), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
  // Making the cell current gives it the editor that is fetched next.
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 1), 0);
  const platform::Hwnd editor =
      platform::Hwnd::FromParam(static_cast<std::uintptr_t>(rpwSendMessage(window, RPM_GETEDITHWND, 0, 0)));
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(platform::GetClassName(editor), u"kfrpst115") << "a list without allowedit shows a static face";
  EXPECT_EQ(platform::GetWindowText(editor), u"Small") << "the data value shows as its display text";
  // The user opens the list below the cell's face and picks the second entry.
  platform::MoveWindow(editor, 10, 4, 100, 20, false);
  platform::SendMessage(editor, platform::WM_LBUTTONDOWN, 0, 0);
  // The list is found by its place on the screen, which also proves that it opened below the face.
  const platform::Hwnd popup = platform::WindowFromPoint(platform::ClientToScreen(editor, {5, 30}));
  ASSERT_TRUE(platform::IsWindow(popup));
  ASSERT_EQ(platform::GetClassName(popup), u"kfrplb115");
  EXPECT_EQ(platform::SendMessage(popup, kListCount), 2);
  // The height 25 falls on the second entry; the press and the release together make the pick.
  platform::SendMessage(popup, platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(5, 25));
  platform::SendMessage(popup, platform::WM_LBUTTONUP, 0, platform::MakeLParam(5, 25));
  EXPECT_FALSE(platform::IsWindowVisible(popup)) << "the list closes when the button is released";
  EXPECT_EQ(platform::GetWindowText(editor), u"Large");
  // The pick is accepted before the row is read, so that the item checked below is the stored
  // value.
  EXPECT_EQ(rpwSendMessage(window, RPM_ACCEPTTEXT, 0, 0), 1);
  RPChar item[16] = {0};
  ASSERT_EQ(rpGetItemStringLong(window, 1, 1, item, 16, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(item)), u"L") << "the display text is stored as its data";

  // F4 opens the list under the placed cell and closes it again.
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  // The parent is shown first, since a child window counts as visible only when its parents are.
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::ShowWindow(control, platform::SW_SHOW);
  platform::SetFocus(editor);
  platform::InvalidateRect(control, nullptr, true);
  // Paints at once instead of waiting for the message queue, so the editor is in place and visible
  // before F4 is sent.
  platform::UpdateWindow(control);
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_F4, 0);
  // The same window as before: closing the list hid it without destroying it.
  EXPECT_TRUE(platform::IsWindowVisible(popup));
  const platform::Rect face = platform::GetWindowRect(editor), dropped = platform::GetWindowRect(popup);
  EXPECT_EQ(dropped.top, face.bottom + 1) << "the list opens below the cell";
  int line = 0;
  RPInstance& instance = *ResolveInstance(handles.back());
  // ColumnFont fills line with the height of the column's font, so the check does not depend on
  // the fonts installed.
  instance.presentation->EditService()->ColumnFont(*instance.table->tabOrder[instance.table->currentEntry], line);
  // With a line of 15, for example, each entry takes 16 and the list is 16 * 2 + 2 = 34 high.
  EXPECT_EQ(dropped.Height(), (line + 1) * 2 + 2) << "two entries, one line of the column's font each, and the frame";
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_F4, 0);
  EXPECT_FALSE(platform::IsWindowVisible(popup));
}

}  // namespace
}  // namespace rp::testing
