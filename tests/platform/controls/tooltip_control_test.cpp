/*
 * Walks tool tips through their life by sending messages, moving an injected pointer and advancing
 * the fixture's clock. Each delay takes a clock advance followed by a message pump, since the
 * visible effect is checked only after the messages have run. One ToolInfo serves both tips, and
 * the edit field holds the focus throughout so that each showing can be checked against it.
 */
#include "platform/controls/tooltip_control.h"

#include "control_test_fixture.h"

namespace rp::platform::testing {
namespace {

class TooltipControl : public ControlTest {};

TEST_F(TooltipControl, ShowsAfterTheDelayWithoutTakingFocusAndHidesWhenThePointerLeaves) {
  const Hwnd field = MakeControl(u"edit", 0, {10, 10, 110, 40});
  SetFocus(field);
  const Hwnd tip =
      CreateWindowEx(WS_EX_TOPMOST, kTooltipClassName, u"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOFADE,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, host_);
  ASSERT_TRUE(IsWindow(tip));
  SendMessage(tip, TTM_SETTITLEW, 1, reinterpret_cast<LParam>(u"Title"));
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
  ToolInfo tool;
  tool.flags = TTF_SUBCLASS | TTF_TRANSPARENT;
  tool.hwnd = host_;
  // The area is in the host's client coordinates: (160, 60) and (170, 60) lie inside it, (20, 150)
  // outside.
  tool.rect = {150, 50, 250, 80};
  tool.text = u"The customer's & name";
  EXPECT_EQ(SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LParam>(&tool)), 1);
  // The answer is the previous maximum width, and -1 means that none was set.
  EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 3000), -1);
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT), 1);
  const Hwnd active = GetActiveWindow();

  InjectMouseMove(ClientToScreen(host_, {160, 60}));
  PumpMessages();
  // Entering the area only starts the initial delay; no time has passed on the clock yet.
  EXPECT_FALSE(IsWindowVisible(tip));
  clock_->Advance(300);
  PumpMessages();
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(GetActiveWindow(), active);
  const Rect shown = GetWindowRect(tip);
  EXPECT_GT(shown.Width(), 20);
  EXPECT_GT(shown.top, ClientToScreen(host_, {160, 60}).y);  // below the pointer, in screen coordinates

  InjectMouseMove(ClientToScreen(host_, {20, 150}));
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(tip));

  // The auto-pop delay hides a tip the pointer stays on.
  InjectMouseMove(ClientToScreen(host_, {170, 60}));
  PumpMessages();
  clock_->Advance(300);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(tip));
  clock_->Advance(2000);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(tip));

  // A close box widens the tip; TTM_POPUP shows it at once, TTM_POP hides it.
  const Hwnd closable =
      CreateWindowEx(WS_EX_TOPMOST, kTooltipClassName, u"", WS_POPUP | TTS_CLOSE | TTS_BALLOON, 0, 0, 0, 0, host_);
  SendMessage(closable, TTM_SETTITLEW, 1, reinterpret_cast<LParam>(u"Title"));
  SendMessage(closable, TTM_ADDTOOLW, 0, reinterpret_cast<LParam>(&tool));
  SendMessage(closable, TTM_POPUP);
  ASSERT_TRUE(IsWindowVisible(closable));
  // Title and tool are the same as for the first tip, so the extra width comes from the styles.
  EXPECT_GT(GetWindowRect(closable).Width(), shown.Width());
  EXPECT_EQ(GetFocus(), field);
  SendMessage(closable, TTM_POP);
  EXPECT_FALSE(IsWindowVisible(closable));

  SendMessage(tip, TTM_DELTOOLW, 0, reinterpret_cast<LParam>(&tool));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT), 0);
  DestroyWindow(host_);  // owned pop-ups go with their owner
  EXPECT_FALSE(IsWindow(tip));
}

}  // namespace
}  // namespace rp::platform::testing
