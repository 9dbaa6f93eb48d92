#include "platform/controls/button_control.h"

#include "control_test_fixture.h"
#include "platform/controls/static_control.h"

namespace rp::platform::testing {
namespace {

class ButtonControl : public ControlTest {};

TEST_F(ButtonControl, ClicksByMouseSpaceEnterAndMessage) {
  const Hwnd button = MakeControl(kButtonClassName, BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 90, 35}, u"&Save", 12);
  Click(button, {5, 5});
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{12, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), button);

  // A press that leaves the button before its release clicks nothing.
  InjectMouseButton(MouseButton::Left, true, ClientToScreen(button, {5, 5}));
  PumpMessages();
  EXPECT_EQ(SendMessage(button, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  InjectMouseMove(ClientToScreen(button, {200, 5}));
  InjectMouseButton(MouseButton::Left, false, ClientToScreen(button, {200, 5}));
  PumpMessages();
  EXPECT_EQ(SendMessage(button, BM_GETSTATE) & BST_PUSHED, 0);
  EXPECT_TRUE(TakeNotifications().empty());

  Key(VK_SPACE);
  Key(VK_RETURN);
  SendMessage(button, BM_CLICK);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{12, BN_CLICKED}, {12, BN_CLICKED}, {12, BN_CLICKED}}));
  EXPECT_EQ(MnemonicOf(u"&Save"), u's');
  EXPECT_EQ(MnemonicOf(u"Fish && &Chips"), u'c');
  EXPECT_EQ(MnemonicOf(u"none &&"), 0);

  // A disabled button ignores the mouse (the window system sends it nothing).
  EnableWindow(button, false);
  Click(button, {5, 5});
  EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(ButtonControl, DefaultButtonAndPressedStateShowInThePixels) {
  const Hwnd plain = MakeControl(kButtonClassName, BS_PUSHBUTTON, {10, 10, 90, 35}, u"OK", 1);
  const Hwnd other = MakeControl(kButtonClassName, BS_DEFPUSHBUTTON, {10, 50, 90, 75}, u"OK", 2);
  const std::vector<std::uint32_t> normal = PixelsOf(plain);
  EXPECT_NE(normal, PixelsOf(other));
  SendMessage(other, BM_SETSTYLE, BS_PUSHBUTTON, 1);
  EXPECT_EQ(normal, PixelsOf(other));
  SendMessage(plain, BM_SETSTATE, 1);
  EXPECT_NE(normal, PixelsOf(plain));
}

TEST_F(ButtonControl, StaticsPassClicksThroughUnlessTheyNotify) {
  const Hwnd label = MakeControl(kStaticClassName, SS_LEFT, {10, 10, 90, 30}, u"Name:", 20);
  const Hwnd notifying = MakeControl(kStaticClassName, SS_NOTIFY, {10, 40, 90, 60}, u"Link", 21);
  Click(label, {3, 3});
  Click(notifying, {3, 3});
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{21, STN_CLICKED}}));
  EXPECT_EQ(GetWindowText(label), u"Name:");
}

}  // namespace
}  // namespace rp::platform::testing
