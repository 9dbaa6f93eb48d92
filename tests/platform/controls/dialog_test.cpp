/*
 * Drives dialogs, message boxes and beeps on a headless window system and checks what they answer,
 * where the focus goes and where they stand. Modal calls do not return until they end, so their
 * keys are queued beforehand; the modeless dialog is fed key by key through a message loop run by
 * the test. Dialog procedures and sinks are lambdas that write into locals of the test, which are
 * compared afterwards. Prompts and sinks are switched by free functions rather than on a window,
 * so a test that sets them has to put them back.
 */
#include "platform/controls/dialog.h"

#include "control_test_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/message_box_dialog.h"
#include "platform/window/beep.h"
#include "platform/window/message_box.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"

#include <cstdlib>

namespace rp::platform::testing {
namespace {

class Dialogs : public ControlTest {
 protected:
  // Runs after a failed ASSERT too, so a test that stops half-way cannot leave prompts on or a
  // sink that refers to its dead locals. The base fixture is torn down last.
  void TearDown() override {
    SetPromptsEnabled(false);
    SetMessageSink(nullptr);
    ControlTest::TearDown();
  }
  // The order of the items is the Tab order the tests walk: 101, 102, 103, OK, Cancel, 104. OK
  // carries BS_DEFPUSHBUTTON, which makes it the target of Enter, and 103 is the multi-line edit
  // that keeps Enter through ES_WANTRETURN.
  static DialogTemplate Form() {
    DialogTemplate t;
    t.caption = u"Form";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.rect = {0, 0, 200, 100};
    t.items = {
        {std::u16string(kEditClassName), u"first", 101, WS_TABSTOP | ES_AUTOHSCROLL, {5, 5, 100, 17}},
        {std::u16string(kEditClassName), u"second", 102, WS_TABSTOP | ES_AUTOHSCROLL, {5, 20, 100, 32}},
        {std::u16string(kEditClassName),
         u"",
         103,
         WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
         {5, 35, 100, 60}},
        {std::u16string(kButtonClassName), u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, {110, 5, 160, 19}},
        {std::u16string(kButtonClassName), u"Cancel", IDCANCEL, WS_TABSTOP, {110, 22, 160, 36}},
        {std::u16string(kButtonClassName), u"&Apply", 104, WS_TABSTOP, {110, 39, 160, 53}},
    };
    return t;
  }
  // The host's loop of a modeless dialog.
  void Pump(Hwnd dialog) {
    Msg msg;
    // IsDialogMessage comes first because it turns Tab, Enter, Escape and mnemonics into
    // navigation. A message it has handled must not be dispatched again, or the key would act
    // twice.
    while (PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE)) {
      if (!IsDialogMessage(dialog, msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
      }
    }
  }
  // Queues the whole stroke before pumping, with the modifier going down before the key and up
  // after it, so that the key is handled while the modifier counts as held. A modifier of 0 means
  // none.
  void Press(Hwnd dialog, unsigned vk, unsigned modifier = 0) {
    if (modifier) {
      InjectKey(modifier, true);
    }
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (modifier) {
      InjectKey(modifier, false);
    }
    Pump(dialog);
  }
};

TEST_F(Dialogs, AModalDialogEndsWithEscapeAndGivesTheOwnerBack) {
  EXPECT_EQ(DialogBoxIndirectParam(Form(), host_, nullptr), -1);  // prompts off: refused at once
  SetPromptsEnabled(true);
  std::vector<int> commands;
  bool ownerDisabled = false;
  InjectKey(VK_ESCAPE, true);  // waits in the queue until the dialog's loop takes it
  InjectKey(VK_ESCAPE, false);
  const std::intptr_t answer = DialogBoxIndirectParam(
      Form(), host_,
      [&](Hwnd dialog, unsigned message, WParam wParam, LParam lParam) -> LResult {
        // The last argument of the call, 42, arrives here as lParam.
        if (message == WM_INITDIALOG) {
          EXPECT_EQ(lParam, 42);
          return 1;
        }
        // Escape reaches the procedure as a click on Cancel, so the recorded id is IDCANCEL
        // although no button was pressed.
        if (message == WM_COMMAND && HiWord(wParam) == BN_CLICKED) {
          commands.push_back(static_cast<int>(LoWord(wParam)));
          // Sampled inside the procedure, since the owner is disabled only while the modal dialog
          // runs; after the call it is enabled again.
          ownerDisabled = !IsWindowEnabled(host_);
          // 77 differs from the button ids, so getting it back shows that the answer comes from
          // EndDialog and not from the button clicked.
          EndDialog(dialog, 77);
          return 1;
        }
        return 0;
      },
      42);
  EXPECT_EQ(answer, 77);
  EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(host_));
  EXPECT_EQ(GetWindow(host_, GW_OWNER), Hwnd());

  // Headless with nothing to end it, a modal loop fails at once instead of waiting for ever.
  EXPECT_EQ(DialogBoxIndirectParam(Form(), host_, nullptr), -1);
  EXPECT_TRUE(IsWindowEnabled(host_));
}

TEST_F(Dialogs, TabEnterAndMnemonicsNavigateAModelessDialog) {
  std::vector<int> commands;
  // Creation returns at once and the procedure keeps running later, so the commands vector it
  // refers to must outlive the dialog, which is destroyed at the end of the test.
  const Hwnd dialog =
      CreateDialogIndirectParam(Form(), host_, [&](Hwnd, unsigned message, WParam wParam, LParam) -> LResult {
        if (message == WM_INITDIALOG) {
          return 1;
        }
        if (message == WM_COMMAND && HiWord(wParam) == BN_CLICKED) {
          commands.push_back(static_cast<int>(LoWord(wParam)));
          return 1;
        }
        return 0;
      });
  ASSERT_TRUE(IsWindow(dialog));
  ShowWindow(dialog, SW_SHOW);
  Pump(dialog);
  const Hwnd first = GetDlgItem(dialog, 101), second = GetDlgItem(dialog, 102), memo = GetDlgItem(dialog, 103);
  // Answering 1 to WM_INITDIALOG leaves the choice of focus to the dialog, which takes the first
  // item with WS_TABSTOP.
  EXPECT_EQ(GetFocus(), first);
  Press(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(SendMessage(second, EM_GETSEL), MakeLParam(0, 6));  // tabbing in selects the text
  Press(dialog, VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), first);
  Press(dialog, VK_RETURN);  // the default button
  // Alt+A matches the ampersand in "&Apply": it clicks the button, which adds 104, and moves the
  // focus there as well.
  Press(dialog, 'A', VK_MENU);
  EXPECT_EQ(commands, (std::vector<int>{IDOK, 104}));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));

  // A multi-line edit keeps Enter (with ES_WANTRETURN) but not Tab; on a focused button Enter clicks that button;
  // a letter typed into an edit is text, not a mnemonic.
  SetFocus(memo);
  Press(dialog, VK_RETURN);
  EXPECT_EQ(GetWindowText(memo), u"\r\n");
  Press(dialog, VK_TAB);
  // OK follows the multi-line edit in the template, so Tab has left the edit without putting a tab
  // character in it.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  // Takes out just the ES_WANTRETURN bit while the window lives; the edit has to consult its
  // current style at the next Enter for the following check to hold.
  SetWindowLongPtr(memo, GWL_STYLE, GetWindowLongPtr(memo, GWL_STYLE) & ~static_cast<std::intptr_t>(ES_WANTRETURN));
  SetFocus(memo);
  Press(dialog, VK_RETURN);  // now the default button's
  EXPECT_EQ(GetWindowText(memo), u"\r\n");
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  Press(dialog, VK_RETURN);
  SetFocus(first);
  // Puts the caret behind the five letters of "first", so that the typed letter lands at the end.
  SendMessage(first, EM_SETSEL, 5, 5);
  Press(dialog, 'A');
  // The third entry is the default button, clicked by Enter in the edit without ES_WANTRETURN; the
  // fourth is the focused Cancel button. The plain A adds none, although Apply has that mnemonic.
  EXPECT_EQ(commands, (std::vector<int>{IDOK, 104, IDOK, IDCANCEL}));
  EXPECT_EQ(GetWindowText(first), u"firsta");
  EXPECT_EQ(SendDlgItemMessage(dialog, 102, WM_GETTEXTLENGTH), 6);
  DestroyWindow(dialog);
}

TEST_F(Dialogs, MessageBoxesAnswerFromTheSinkOrThePromptDialog) {
  // Prompts off: nothing blocks, the text goes to the sink.
  std::u16string seen;
  // What the sink returns becomes the answer of MessageBox. Caption and text are copied into a
  // string of the test, which is read after the call.
  SetMessageSink([&](const MessageBoxRequest& r) {
    seen = std::u16string(r.caption) + u": " + std::u16string(r.text);
    return IDNO;
  });
  EXPECT_EQ(MessageBox(host_, u"Save changes?", u"Recordpane", MB_YESNO), IDNO);
  EXPECT_EQ(seen, u"Recordpane: Save changes?");
  SetMessageSink(nullptr);

  // Prompts on: a modal dialog whose buttons answer; Enter takes the default button, a letter its mnemonic.
  SetPromptsEnabled(true);
  struct Case {
    unsigned type;
    unsigned key;
    int answer;
  };
  // With MB_OK there is no Cancel button, so Escape answers IDOK. In the last case the queue runs
  // dry with the box still open; the headless modal loop then gives up and MessageBox returns 0.
  const Case cases[] = {{MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
                        {MB_YESNO, 'Y', IDYES},
                        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
                        {MB_OK, VK_ESCAPE, IDOK},
                        {MB_OKCANCEL, VK_TAB, 0}};  // Tab only moves: nothing ends it
  for (const Case& c : cases) {
    // Queued before the call, because MessageBox does not return until the box has been answered
    // or its loop fails.
    InjectKey(c.key, true);
    InjectKey(c.key, false);
    EXPECT_EQ(MessageBox(host_, u"Row 3 has errors.", u"Check", c.type), c.answer) << c.type;
  }
  EXPECT_TRUE(IsWindowEnabled(host_));
  const DialogTemplate t = MessageBoxTemplate({host_, u"Row 3 has errors.", u"Check", MB_YESNOCANCEL});
  // The text comes first and the three buttons follow, Cancel last. The size is asserted because
  // the checks below index up to 3.
  ASSERT_EQ(t.items.size(), 4u);
  EXPECT_EQ(t.items[0].text, u"Row 3 has errors.");
  EXPECT_EQ(t.items[3].id, IDCANCEL);
}

TEST_F(Dialogs, AMessageBoxIsWideEnoughForItsCaption) {
  // A short text under a long caption: the box widens so that the caption is read whole beside the close box.
  const DialogTemplate t = MessageBoxTemplate({host_, u"Done.", u"Recordpane Error", MB_OK | MB_ICONEXCLAMATION});
  // A real window is created because the requirement is about its client width in pixels, not
  // about the template's rectangle.
  const Hwnd box = CreateDialogIndirectParam(t, host_, nullptr);
  ASSERT_TRUE(box);
  auto measure = DeviceContext::CreateMeasure(96);
  measure->SelectFont(Font::Create(CaptionFont()));
  const int caption = measure->GetTextExtent(u"Recordpane Error").cx;
  // The client area must hold the caption in the caption font, 8 pixels more and the width of the
  // close box.
  EXPECT_GE(GetClientRect(box).Width(), caption + 8 + GetSystemMetrics(SM_CXSIZE)) << caption;
  DestroyWindow(box);
}

TEST_F(Dialogs, ACentredDialogStandsOverItsOwnerAndOnTheScreen) {
  const Rect work = GetWorkArea();
  struct Case {
    const char* name;
    Rect owner;        // screen rectangle of the owner
    bool clampedLeft;  // pushed right onto the screen
    bool clampedBottom;
  };
  // The first owner has its centre at (500, 400), well inside. The second has its centre at x =
  // -300, and the third 90 pixels below the work area, so centring alone would put the dialog off
  // the screen.
  const Case cases[] = {
      {"inside", {300, 200, 700, 600}, false, false},
      {"off the left", {-500, 100, -100, 300}, true, false},
      {"below the work area", {100, work.bottom - 20, 500, work.bottom + 200}, false, true},
  };
  for (const Case& c : cases) {
    const Hwnd owner = CreateWindowEx(0, u"host", u"", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top,
                                      c.owner.Width(), c.owner.Height(), Hwnd());
    DialogTemplate t = Form();
    t.style |= DS_CENTER;
    const Hwnd dialog = CreateDialogIndirectParam(t, owner, nullptr);
    ASSERT_TRUE(dialog) << c.name;
    const Rect r = GetWindowRect(dialog);
    EXPECT_GE(r.left, work.left) << c.name;
    EXPECT_LE(r.bottom, work.bottom) << c.name;
    if (c.clampedLeft) {
      EXPECT_EQ(r.left, work.left) << c.name;
    } else {
      // Halving an odd sum loses half a pixel, so the centres may differ by one. A clamped edge is
      // compared exactly instead.
      EXPECT_LE(std::abs((r.left + r.right) / 2 - (c.owner.left + c.owner.right) / 2), 1) << c.name;
    }
    if (c.clampedBottom) {
      EXPECT_EQ(r.bottom, work.bottom) << c.name;
    } else {
      EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (c.owner.top + c.owner.bottom) / 2), 1) << c.name;
    }
    DestroyWindow(owner);
  }
}

TEST_F(Dialogs, BeepsGoToTheSink) {
  std::vector<unsigned> beeps;
  SetBeepSink([&](unsigned type) { beeps.push_back(type); });
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  // The sink holds a reference to the local vector and TearDown does not clear the beep sink, so
  // it has to go before the test returns. The third beep still succeeds but is not recorded.
  SetBeepSink(nullptr);
  EXPECT_TRUE(MessageBeep(0));  // heard by nobody
  EXPECT_EQ(beeps, (std::vector<unsigned>{0, MB_ICONEXCLAMATION}));
}

}  // namespace
}  // namespace rp::platform::testing
