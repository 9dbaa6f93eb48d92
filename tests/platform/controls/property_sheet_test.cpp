// Property sheets of template pages, driven by injected keys and clicks while they run.

#include "platform/controls/property_sheet.h"

#include <map>
#include <string>

#include "control_test_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"

namespace rp::platform::testing {
namespace {

// What a page's host keeps: the record the page procedure finds through the page-record helpers.
struct Record {
  std::u16string name;
  bool refuseEmpty = false;  // PSN_KILLACTIVE keeps an empty page shown
  int invalidApplies = 0;    // PSN_APPLY answers PSNRET_INVALID this many times
  // The name field's text at the last PSN_APPLY the page accepted; a refused one leaves it alone.
  std::u16string applied;
  // The notices in the order they came, with the page's changed state after each accepted apply.
  // Tests compare the whole list, so an extra, missing or swapped notice fails.
  std::vector<std::string> heard;
};

// Builds sheets whose pages share one procedure and differ by the Record each is given.
// PropertySheet returns only when the sheet closes, so input is either queued before the call or
// injected from a page procedure while the sheet runs.
class PropertySheets : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    SetPromptsEnabled(true);
  }
  void TearDown() override {
    SetPromptsEnabled(false);
    ControlTest::TearDown();
  }

  // WM_INITDIALOG ties the record to the page, and later messages look it up by the window.
  // Messages can come without a record, so both branches test for one. Every path after the lookup
  // reaches the unlock at the end, so a new case must not return early.
  static LResult PageProc(Hwnd page, unsigned message, WParam wParam, LParam lParam) {
    if (message == WM_INITDIALOG) {
      auto* record = reinterpret_cast<Record*>(shPageRecordAttach(page, lParam));
      record->heard.push_back("init");
      return 1;
    }
    auto* record = reinterpret_cast<Record*>(shPageRecordLock(page));
    LResult answer = 0;
    if (record && message == WM_COMMAND) {
      // This is all the page does with a command. It is where an edit in the name field gets
      // reported as a change, which the tests see as Apply becoming enabled.
      answer = shPageCommand(page, wParam, lParam);
    } else if (record && message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
      const std::u16string text = GetWindowText(GetDlgItem(page, 101));
      std::intptr_t result = 0;
      switch (notify->hdr.code) {
        case PSN_SETACTIVE:
          record->heard.push_back("setactive");
          break;
        case PSN_KILLACTIVE:
          record->heard.push_back("killactive");
          // A result of 1 keeps the page shown; 0 lets the sheet move on.
          result = record->refuseEmpty && text.empty() ? 1 : 0;
          break;
        case PSN_APPLY:
          // The notice's lParam tells OK from Apply: it is set when the sheet is about to close.
          record->heard.push_back(notify->lParam ? "apply ok" : "apply");
          if (record->invalidApplies > 0) {
            --record->invalidApplies;
            // Nothing is applied or marked unchanged here, so the page still counts as changed
            // when the next apply comes.
            result = PSNRET_INVALID;
          } else {
            record->applied = text;
            // The state has to be read before PSM_UNCHANGED is sent, since that message clears it
            // and the log would then say "unchanged" each time.
            record->heard.push_back(shPageIsChanged(page) ? "changed" : "unchanged");
            SendMessage(GetParent(page), PSM_UNCHANGED, page.ToParam());
          }
          break;
        case PSN_RESET:
          record->heard.push_back("reset");
          break;
        case PSN_HELP:
          record->heard.push_back("help");
          break;
        default:
          break;
      }
      // A dialog procedure's return value only says that the message was handled; the real answer
      // to a notice travels in this slot. It is written for every notice, 0 included, so that a
      // refusal from an earlier one cannot linger.
      SetWindowLongPtr(page, DWLP_MSGRESULT, result);
      answer = 1;
    }
    shPageRecordUnlock(page, message);
    return answer;
  }

  static PropertySheetPage Page(const std::u16string& title, Record& record) {
    PropertySheetPage page;
    page.title = title;
    page.dialogTemplate.rect = {0, 0, 180, 60};
    page.dialogTemplate.fontFace = u"Tahoma";
    // The edit field is the first control with a tab stop, so text typed as the sheet opens lands
    // there. The procedure finds it by its id, 101.
    page.dialogTemplate.items = {
        {std::u16string(kStaticClassNameForTest), u"&Name:", 100, 0, {6, 8, 40, 18}},
        {std::u16string(kEditClassName), u"", 101, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {44, 6, 170, 18}},
        {std::u16string(kButtonClassName), u"&Keep data", 102, WS_TABSTOP | BS_AUTOCHECKBOX, {44, 24, 170, 34}},
    };
    page.proc = PageProc;
    // The page holds only the record's address, so the record must outlive every sheet run with
    // this page.
    page.param = reinterpret_cast<LParam>(&record);
    return page;
  }
  static constexpr std::u16string_view kStaticClassNameForTest = u"static";

  static void Press(unsigned vk, unsigned modifier = 0) {
    if (modifier) InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (modifier) InjectKey(modifier, false);
  }
  // A click at a point of a window while the sheet runs.
  static void ClickAt(Hwnd window, Point client) {
    // The point is converted when the click is injected, so the window must already exist and be
    // in place. That is why clicks come from inside a running sheet, while keys can be queued
    // before it.
    const Point screen = ClientToScreen(window, client);
    InjectMouseMove(screen);
    InjectMouseButton(MouseButton::Left, true, screen);
    InjectMouseButton(MouseButton::Left, false, screen);
  }
};

TEST_F(PropertySheets, OkAppliesThePagesShownAndCancelResetsThem) {
  Record criteria{u"criteria"}, other{u"other"};
  PropertySheetHeader header;
  header.owner = host_;
  header.caption = u"Properties";
  header.flags = PSH_HASHELP;
  header.pages = {Page(u"Criteria", criteria), Page(u"Other", other)};

  InjectText(u"Größe");  // into the first page's first control
  Press(VK_RETURN);
  EXPECT_EQ(PropertySheet(header), 1);
  EXPECT_EQ(criteria.applied, u"Größe");
  EXPECT_EQ(criteria.heard, (std::vector<std::string>{"init", "setactive", "killactive", "apply ok", "changed"}));
  EXPECT_TRUE(other.heard.empty());  // never shown, never made

  // Empties the log and the applied text in place: the header's page still points to this same
  // record, so the second run writes into it.
  criteria = {u"criteria"};
  Press(VK_ESCAPE);
  EXPECT_EQ(PropertySheet(header), 0);
  EXPECT_EQ(criteria.heard, (std::vector<std::string>{"init", "setactive", "reset"}));
  EXPECT_TRUE(criteria.applied.empty());

  SetPromptsEnabled(false);
  // A sheet that cannot run answers -1, which keeps it apart from the 0 of a cancelled one.
  EXPECT_EQ(PropertySheet(header), -1);
  EXPECT_EQ(PropertySheet(PropertySheetHeader{}), -1);
}

TEST_F(PropertySheets, APageKeepsTheSheetWhileItRefusesAndApplyFollowsItsChanges) {
  Record first{u"first"}, second{u"second"};
  first.refuseEmpty = true;
  second.invalidApplies = 1;
  PropertySheetHeader header;
  header.owner = host_;
  header.caption = u"Sheet";
  header.flags = PSH_HASHELP;
  header.pages = {Page(u"First", first), Page(u"Second", second)};

  std::vector<bool> applyEnabled;
  std::vector<std::string> shown;
  // The script runs from inside the sheet's loop, once the sheet shows (clicks go to what is shown).
  constexpr unsigned kRunScript = WM_USER + 1;
  // The shared procedure runs first, so the record is up to date before the script looks. The step
  // counter is reached only for PSN_SETACTIVE and lets the script be posted once, even if the page
  // is shown again.
  header.pages[0].proc = [&, step = 0](Hwnd page, unsigned message, WParam wParam, LParam lParam) mutable -> LResult {
    const LResult answer = PageProc(page, message, wParam, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE && step++ == 0) {
      PostMessage(page, kRunScript);
    }
    if (message == kRunScript) {
      const Hwnd sheet = GetParent(page);
      const Hwnd tabs = GetDlgItem(sheet, kSheetTabsId);
      ClickAt(tabs, {60, 8});  // the second tab, refused while the name is empty
      Press(VK_TAB);           // from the tabs into the page
      InjectText(u"x");
      ClickAt(tabs, {60, 8});
      ClickAt(GetDlgItem(sheet, kSheetHelpId), {5, 5});
      // The click left the focus on Help, so the first Tab goes to the tabs and the second into
      // the page.
      Press(VK_TAB);  // Help, the tabs, the second page's name
      Press(VK_TAB);
      InjectText(u"y");                                   // Apply is enabled
      ClickAt(GetDlgItem(sheet, kSheetApplyId), {5, 5});  // the second page refuses once
      ClickAt(GetDlgItem(sheet, IDOK), {5, 5});
    }
    return answer;
  };
  header.pages[1].proc = [&](Hwnd page, unsigned message, WParam wParam, LParam lParam) -> LResult {
    const LResult answer = PageProc(page, message, wParam, lParam);
    const Hwnd sheet = GetParent(page);
    if (message == WM_COMMAND && HiWord(wParam) == EN_CHANGE) {
      // Read after the shared procedure has passed the command on; before that, Apply would not
      // yet show the effect of this edit.
      applyEnabled.push_back(IsWindowEnabled(GetDlgItem(sheet, kSheetApplyId)));
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
      applyEnabled.push_back(IsWindowEnabled(GetDlgItem(sheet, kSheetApplyId)));
      Snapshot(sheet, "property-sheet");
    }
    return answer;
  };
  EXPECT_EQ(PropertySheet(header), 1);
  EXPECT_EQ(first.applied, u"x");
  EXPECT_EQ(second.applied, u"y");
  // The two "killactive" are the refused click on the tab and the accepted one. Apply then reaches
  // this page first and it accepts, so by the time OK comes it is "unchanged".
  EXPECT_EQ(first.heard, (std::vector<std::string>{"init", "setactive", "killactive", "killactive", "apply", "changed",
                                                   "apply ok", "unchanged"}));
  // The refused "apply" has no state after it. OK asks the shown page to let go again and applies
  // both pages once more, and this one is still "changed" because its first apply did not count.
  EXPECT_EQ(second.heard, (std::vector<std::string>{"init", "setactive", "help", "killactive", "apply", "killactive",
                                                    "apply ok", "changed"}));
  // In order: after typing y, at the refused apply, and at the accepted one. At the refused apply
  // the first page is already unchanged, so this page alone keeps the button enabled.
  EXPECT_EQ(applyEnabled, (std::vector<bool>{true, true, false}));  // no page counts as changed at the last
}

TEST_F(PropertySheets, AnApplyByItsMnemonicLeavesTheKeysReachingTheSheet) {
  // Apply takes the focus when pressed by Alt+A and is disabled once applied: the focus goes to OK, so Enter ends
  // the sheet instead of going nowhere.
  Record only{u"only"};
  PropertySheetHeader header;
  header.owner = host_;
  header.caption = u"Sheet";
  header.pages = {Page(u"Only", only)};
  InjectText(u"x");
  Press('A', VK_MENU);
  Press(VK_RETURN);
  EXPECT_EQ(PropertySheet(header), 1);
  // OK applies the page a second time although nothing changed since Alt+A, hence the "unchanged"
  // at the end.
  EXPECT_EQ(only.heard, (std::vector<std::string>{"init", "setactive", "killactive", "apply", "changed", "killactive",
                                                  "apply ok", "unchanged"}));
}

TEST_F(PropertySheets, APageThatNamesItselfDisablesTheTabsAfterItByPosition) {
  Record records[4] = {{u"graph"}, {u"series"}, {u"category"}, {u"value"}};
  PropertySheetHeader header;
  header.owner = host_;
  header.caption = u"Graph";
  header.pages = {Page(u"Graph", records[0]), Page(u"Series", records[1]), Page(u"Category", records[2]),
                  Page(u"Value", records[3])};
  std::vector<LResult> answers;
  std::vector<int> shown;
  constexpr unsigned kRunScript = WM_USER + 1;
  header.pages[0].proc = [&, step = 0](Hwnd page, unsigned message, WParam wParam, LParam lParam) mutable -> LResult {
    const LResult answer = PageProc(page, message, wParam, lParam);
    const Hwnd sheet = GetParent(page);
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE) {
      // Noted on each showing, unlike the script below, so the return from "Series" adds a second
      // 0.
      shown.push_back(0);
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE && step++ == 0) {
      // Positions from a base of 4: the first one sent stands for the tab after this page.
      answers.push_back(SendMessage(sheet, kSheetDisableTabMessage, 1));  // before naming: the tab's index
      // From here on numbers are positions, no longer indexes. The first one sent, 5, is tab 1, so
      // 6 is tab 2, 7 is tab 3 and 9 would be tab 5 of a sheet that ends at 3. The 5 also undoes
      // the disabling done by index just before.
      answers.push_back(SendMessage(sheet, kSheetNamePageMessage, page.ToParam()));
      answers.push_back(SendMessage(sheet, kSheetEnableTabMessage, 5));
      answers.push_back(SendMessage(sheet, kSheetDisableTabMessage, 6));
      answers.push_back(SendMessage(sheet, kSheetDisableTabMessage, 7));
      answers.push_back(SendMessage(sheet, kSheetEnableTabMessage, 9));               // past the last tab
      answers.push_back(SendMessage(sheet, kSheetNamePageMessage, host_.ToParam()));  // not a page
      PostMessage(page, kRunScript);
    }
    if (message == kRunScript) {
      const Hwnd tabs = GetDlgItem(sheet, kSheetTabsId);
      ClickAt(tabs, {GetClientRect(tabs).right - 4, 8});  // past the tabs: nothing
      ClickAt(tabs, {120, 8});                            // "Category": disabled
      // The arrow keys turn the pages only while the tabs have the focus.
      SetFocus(tabs);
      Press(VK_RIGHT);  // "Series", enabled again
    }
    return answer;
  };
  header.pages[1].proc = [&](Hwnd page, unsigned message, WParam wParam, LParam lParam) -> LResult {
    const LResult answer = PageProc(page, message, wParam, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE) {
      const Hwnd sheet = GetParent(page);
      // Asks the sheet for the page's index instead of noting a fixed 1, which also checks that
      // the window is found at its place in the header.
      shown.push_back(static_cast<int>(SendMessage(sheet, PSM_HWNDTOINDEX, page.ToParam())));
      Snapshot(sheet, "property-sheet-disabled-tabs");
      // Had this key moved to a disabled tab, Left would return here instead of to "Graph" and the
      // list of pages shown would differ.
      Press(VK_RIGHT);  // "Category" and "Value" are disabled: stays
      Press(VK_LEFT);   // back to "Graph"
      Press(VK_ESCAPE);
    }
    return answer;
  };
  EXPECT_EQ(PropertySheet(header), 0);
  // The two zeros are the position past the last tab and the window that is not a page; the other
  // five requests were carried out.
  EXPECT_EQ(answers, (std::vector<LResult>{1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
  // Not even "init" is logged, so a page behind a disabled tab was never created.
  EXPECT_TRUE(records[2].heard.empty());
  EXPECT_TRUE(records[3].heard.empty());
}

}  // namespace
}  // namespace rp::platform::testing
