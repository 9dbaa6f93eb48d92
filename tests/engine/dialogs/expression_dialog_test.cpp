/*
 * Drives the modal expression editor through the two exported calls, which share one test body
 * through a flag: one takes any valid expression, the other true/false expressions. A test queues
 * its steps first, because the call returns when the dialog has closed and the steps run inside
 * it. Results go into captured locals that are checked afterwards. The text pointer is both input
 * and output: OK replaces it with a string the caller frees, cancel leaves it as it was.
 */
#include "dialog_fixture.h"

#include <string>

#include "platform/controls/list_box_control.h"
#include "recordpane/control.h"
#include "recordpane/help.h"
#include "recordpane/recordpane.h"

namespace rp::testing {
namespace {

constexpr int kEdit = 110, kVerify = 111, kColumns = 112, kHelp = 122, kTimes = 117;

class ExpressionDialog : public DialogFixture {
 protected:
  // Opens the editor on `start` through the host's door and answers the door's result; `text` the host's pointer.
  std::int16_t Edit(bool validation, const char16_t* start, RPChar*& text, bool nullAllowed = false) {
    // The pointer starts at the caller's literal, so it may be freed after an accepted edit but
    // not after a cancelled one.
    text = const_cast<RPChar*>(reinterpret_cast<const RPChar*>(start));
    const RPHwnd window = H(control);
    return validation ? rpValidationExprDialog(window, 0, 0, &text, nullAllowed ? 1 : 0)
                      : rpExprDialog(window, 0, 0, &text, nullAllowed ? 1 : 0);
  }
  static std::string Take(RPChar* text) {
    // Copied before the free, since the characters are gone after it.
    std::string ascii = A(reinterpret_cast<const char16_t*>(text));
    rpStgFree(text);
    return ascii;
  }
};

TEST_F(ExpressionDialog, EditsTheHostsTextWithColumnsAndOperators) {
  OpenOrders();
  std::vector<std::string> columns;
  int extent = 0;
  Script({
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(Text(dialog, kEdit), "price");
        EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, kHelp)));  // no help file
        const platform::Hwnd list = platform::GetDlgItem(dialog, kColumns);
        // Reads one line for each of the five table columns. The fourth column has no name and is
        // listed by its number, "#4".
        for (int i = 0; i < 5; ++i) columns.push_back(A(platform::ListBoxText(list, i)));
        extent = static_cast<int>(platform::SendMessage(list, platform::LB_GETHORIZONTALEXTENT));
        // End puts the caret behind "price". The button supplies the blanks around its sign and
        // the next step types without clicking the edit, so "price" becomes "price * " and then
        // "price * #4".
        Press(platform::VK_END);
        ClickItem(dialog, kTimes);
      },
      [&](platform::Hwnd dialog) {
        Type("#4");
        ClickItem(dialog, kVerify);
      },
      [&](platform::Hwnd dialog) {
        Snapshot(dialog, "expression");
        ClickItem(dialog, platform::IDOK);
      },
  });
  RPChar* text = nullptr;
  EXPECT_EQ(Edit(false, u"price", text), 1);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(Take(text), "price * #4");
  EXPECT_EQ(columns, (std::vector<std::string>{"orderid", "customer", "price", "#4", "note"}));
  EXPECT_GT(extent, 20);
  EXPECT_EQ(boxes, std::vector<std::string>{"Expression is OK."});
}

TEST_F(ExpressionDialog, TheValidationFlavourTakesOnlyTrueFalseAndEmptyTextsNeedLeave) {
  OpenOrders();
  Script({
      [&](platform::Hwnd dialog) { ClickItem(dialog, platform::IDOK); },  // arithmetic: refused, stays
      [&](platform::Hwnd dialog) {
        // Two blanks count as an empty text, which is refused here because the call did not allow
        // null.
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"  ");
        ClickItem(dialog, platform::IDOK);  // empty, not allowed: refused, stays
      },
      [&](platform::Hwnd dialog) {
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"price > 1");
        ClickItem(dialog, platform::IDOK);
      },
  });
  RPChar* text = nullptr;
  EXPECT_EQ(Edit(true, u"price + 1", text), 1);
  // Had a refused OK closed the dialog, the later steps would not have run inside it; both
  // refusals show up as one box and one beep each.
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(Take(text), "price > 1");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "NULL expression is not valid.");
  EXPECT_EQ(beeps, 2);

  // The same arithmetic is a valid expression for the other flavour; an allowed empty text answers null.
  boxes.clear();
  Script({[&](platform::Hwnd dialog) { ClickItem(dialog, platform::IDOK); }});
  EXPECT_EQ(Edit(false, u"price + 1", text), 1);
  EXPECT_EQ(Take(text), "price + 1");
  Script({
      [&](platform::Hwnd dialog) {
        platform::SetWindowText(platform::GetDlgItem(dialog, kEdit), u"");
        ClickItem(dialog, platform::IDOK);
      },
  });
  // An accepted empty text gives result 1 with a null pointer, which tells it apart from cancel:
  // result 0 with the pointer unchanged. The pointer freed above is not reused, as the helper
  // assigns it anew before the call.
  EXPECT_EQ(Edit(false, u"price", text, true), 1);
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExpressionDialog, CancelKeepsTheTextAndQuietObjectsAnswerNothingAtOnce) {
  OpenOrders();
  Script({[&](platform::Hwnd) { Press(platform::VK_ESCAPE); }});
  RPChar* text = nullptr;
  const char16_t* start = u"price";
  EXPECT_EQ(Edit(false, start, text), 0);
  // Compares addresses, not characters: after cancel the host still holds its own pointer, and
  // there is nothing to free.
  EXPECT_EQ(reinterpret_cast<const char16_t*>(text), start);

  instance->state2.Set(State2::NoMessageBoxes);
  bool opened = false;
  // The step would set the flag if a dialog loop ran during the call.
  Script({[&](platform::Hwnd) { opened = true; }});
  EXPECT_EQ(Edit(false, start, text), 0);
  EXPECT_FALSE(opened);
  // A missing text pointer has its own result, -5, even while the flag is set that makes a proper
  // call answer 0.
  EXPECT_EQ(rpExprDialog(H(control), 0, 0, nullptr, 0), -5);
}

// File-level variables, because the viewer is installed as a plain function pointer and cannot
// capture locals.
int32_t shownHelpKind = -1;
std::string shownHelpFile;
int32_t RecordHelp(RPHwnd, const RPChar* file, int32_t kind, int32_t, const RPChar*) {
  shownHelpKind = kind;
  shownHelpFile = A(reinterpret_cast<const char16_t*>(file));
  return 1;
}

TEST_F(ExpressionDialog, HelpGoesToTheViewerTheHostInstalled) {
  OpenOrders();
  // With a help file set the Help button is visible; the first test checks that it is hidden
  // without one.
  instance->helpFile = u"orders.help";
  instance->helpTypeIds[8] = u"Expressions";
  instance->helpCommand = 2;
  const RPHelpViewerFunc before = rpSetHelpViewer(&RecordHelp);
  bool helpShown = false;
  Script({
      [&](platform::Hwnd dialog) {
        helpShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, kHelp));
        Snapshot(dialog, "expression-help");
        ClickItem(dialog, kHelp);
      },
      [&](platform::Hwnd) { Press(platform::VK_ESCAPE); },
  });
  RPChar* text = nullptr;
  EXPECT_EQ(Edit(false, u"price", text), 0);
  // The viewer is installed without naming an instance, so the previous one is put back here,
  // ahead of the checks.
  rpSetHelpViewer(before);
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(shownHelpKind, RP_HELP_KEYWORD);
  EXPECT_EQ(shownHelpFile, "orders.help");
}

}  // namespace
}  // namespace rp::testing
