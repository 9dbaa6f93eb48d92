/*
 * Creates buttons and statics as children of the fixture's host window, works them with injected
 * mouse and key input or direct messages, and checks the WM_COMMAND notifications the host
 * recorded, the states the controls report and the pixels they draw. Taking the notifications also
 * empties the list, so an expectation covers only what happened since the last take. Focus carries
 * over between steps: a click gives a button the focus that later key presses rely on. The clock
 * is manual and stands still until a test advances it.
 */
#include "platform/controls/button_control.h"

#include "control_test_fixture.h"
#include "platform/controls/static_control.h"

#include <cstdlib>
#include <string>

#include "platform/draw/picture.h"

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
  // BM_GETSTATE reports focus and check bits as well, and this button has the focus, so the pushed
  // bit is masked out before comparing.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  // The button is 80 wide, so x = 200 in its client coordinates lies well outside it.
  InjectMouseMove(ClientToScreen(button, {200, 5}));
  InjectMouseButton(MouseButton::Left, false, ClientToScreen(button, {200, 5}));
  PumpMessages();
  EXPECT_EQ(SendMessage(button, BM_GETSTATE) & BST_PUSHED, 0);
  EXPECT_TRUE(TakeNotifications().empty());

  // The button still has the focus from the first click, so both keys reach it. BM_CLICK needs no
  // focus, and each of the three ways must notify exactly once.
  Key(VK_SPACE);
  Key(VK_RETURN);
  SendMessage(button, BM_CLICK);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{12, BN_CLICKED}, {12, BN_CLICKED}, {12, BN_CLICKED}}));
  EXPECT_EQ(MnemonicOf(u"&Save"), u's');
  // A doubled ampersand is a literal one and marks nothing, so the search goes on to the C,
  // returned in lower case. With no mark at all the result is 0.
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
  // Both buttons are 80 by 25 with the same text and font, and PixelsOf returns client pixels
  // only, so position cannot cause a difference.
  const std::vector<std::uint32_t> normal = PixelsOf(plain);
  EXPECT_NE(normal, PixelsOf(other));
  // The last argument asks for a redraw. Once the default style is gone the two must match pixel
  // for pixel.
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
  // STN_CLICKED and BN_CLICKED are both 0, so it is the id 21 that shows which control notified.
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{21, STN_CLICKED}}));
  EXPECT_EQ(GetWindowText(label), u"Name:");
}

}  // namespace
}  // namespace rp::platform::testing

namespace rp::platform::testing {
namespace {

class CheckBoxes : public ControlTest {};

TEST_F(CheckBoxes, AutomaticKindsTurnTheirCheckAndPlainOnesOnlyReport) {
  struct Case {
    const char* name;
    std::uint32_t style;
    std::vector<unsigned> checks;  // BM_GETCHECK after each of three clicks
  };
  // Each box starts unchecked. Three states run checked, indeterminate, unchecked, while a plain
  // box leaves the change to its parent, and the host here makes none.
  const Case cases[] = {
      {"auto check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {"left-text check box", BS_AUTOCHECKBOX | BS_LEFTTEXT, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {"auto three states", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {"plain check box", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
  };
  int id = 20;
  for (const Case& c : cases) {
    const Hwnd box = MakeControl(kButtonClassName, c.style | WS_TABSTOP, {10, 10, 150, 30}, u"&Null", ++id);
    std::vector<unsigned> seen;
    // Keeps this click apart in time from the one in the previous pass.
    clock_->Advance(1000);
    Click(box, {5, 10});
    seen.push_back(static_cast<unsigned>(SendMessage(box, BM_GETCHECK)));
    Key(VK_SPACE);
    seen.push_back(static_cast<unsigned>(SendMessage(box, BM_GETCHECK)));
    Key(VK_RETURN);  // Enter belongs to the dialog's default button, not to a check box
    SendMessage(box, BM_CLICK);
    seen.push_back(static_cast<unsigned>(SendMessage(box, BM_GETCHECK)));
    EXPECT_EQ(seen, c.checks) << c.name;
    // Three entries for click, space and BM_CLICK; a fourth would mean that Enter had clicked too.
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{id, BN_CLICKED}, {id, BN_CLICKED}, {id, BN_CLICKED}}))
        << c.name;
    // The next box takes the same rectangle, so this one has to go first.
    DestroyWindow(box);
  }
  const Hwnd plain = MakeControl(kButtonClassName, BS_CHECKBOX, {10, 10, 150, 30}, u"x");
  SendMessage(plain, BM_SETCHECK, BST_INDETERMINATE);  // only three-state boxes take the third state
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK), BST_CHECKED);
  const std::vector<std::uint32_t> checked = PixelsOf(plain);
  SendMessage(plain, BM_SETCHECK, BST_UNCHECKED);
  EXPECT_NE(PixelsOf(plain), checked);
}

// With BS_LEFTTEXT the box stands at the right edge and the text, right-aligned, before it.
TEST_F(CheckBoxes, ALeftTextCheckBoxDrawsItsBoxAtTheRight) {
  const Hwnd left = MakeControl(kButtonClassName, BS_AUTOCHECKBOX | BS_LEFTTEXT, {10, 10, 150, 30}, u"&3D");
  const Hwnd right = MakeControl(kButtonClassName, BS_AUTOCHECKBOX, {10, 40, 150, 60}, u"&3D", 8);
  SendMessage(left, BM_SETCHECK, BST_CHECKED);
  SendMessage(right, BM_SETCHECK, BST_CHECKED);
  const std::vector<std::uint32_t> a = PixelsOf(left), b = PixelsOf(right);
  // The box's frame stands where the plain box has its ground, and the other way round.
  constexpr int kWidth = 140, kRow = 10;
  // Pixels come row by row and the boxes are 140 wide and 20 high, so x = 2 in the middle row is
  // index 10 * 140 + 2 = 1402.
  const auto at = [&](const std::vector<std::uint32_t>& p, int x) { return p[kRow * kWidth + x]; };
  // Column 137 mirrors column 2.
  EXPECT_EQ(at(a, 2), at(b, kWidth - 3));   // the background where the other has its box
  EXPECT_EQ(at(a, kWidth - 13), at(b, 0));  // the box's left frame
  // Guards the two checks above, which a row of one single colour would also pass.
  EXPECT_NE(at(a, kWidth - 13), at(a, 2));
  Snapshot(host_, "check-box-left-text");
}

TEST_F(CheckBoxes, RadioButtonsOfAGroupExcludeEachOther) {
  const Hwnd a = MakeControl(kButtonClassName, BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 100, 25}, u"a", 31);
  const Hwnd b = MakeControl(kButtonClassName, BS_AUTORADIOBUTTON, {10, 30, 100, 45}, u"b", 32);
  const Hwnd other = MakeControl(kButtonClassName, BS_AUTORADIOBUTTON | WS_GROUP, {10, 50, 100, 65}, u"c", 33);
  // Groups run in window order, which a dialog makes its template's order.
  SetWindowPos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Each call places its window behind the one named second, giving a, b, other. Without WS_GROUP
  // b joins a's group, and the flag on other ends it.
  SetWindowPos(other, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Set beforehand, so that a click clearing checks beyond its own group would show.
  SendMessage(other, BM_SETCHECK, BST_CHECKED);
  Click(a, {3, 5});
  clock_->Advance(1000);
  Click(b, {3, 5});
  EXPECT_EQ(SendMessage(a, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK), BST_CHECKED);  // another group
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(CheckBoxes, AGroupBoxLetsClicksThroughToWhatLiesUnderIt) {
  const Hwnd group = MakeControl(kButtonClassName, BS_GROUPBOX, {5, 5, 200, 150}, u"Argument", 40);
  // Puts the focus in a known place, so the check below can tell whether the click moved it.
  SetFocus(host_);
  clock_->Advance(1000);
  Click(group, {50, 50});
  EXPECT_TRUE(TakeNotifications().empty());
  EXPECT_NE(GetFocus(), group);
  EXPECT_EQ(SendMessage(group, WM_GETDLGCODE), DLGC_STATIC);
}

TEST_F(CheckBoxes, ABitmapStaticShowsItsPictureAtItsSize) {
  auto raster = DeviceContext::CreateRaster(12, 8);
  raster->FillSolidRect({0, 0, 12, 8}, 0x0000FF);  // red
  const std::string path = std::string(std::getenv("TEST_TMPDIR")) + "/marker.png";
  ASSERT_TRUE(raster->WritePng(path));
  // The messages below carry the raw pointer, and this owner keeps the picture alive until the
  // test ends.
  const std::shared_ptr<const Picture> picture = Picture::LoadFile(path);
  ASSERT_TRUE(picture);
  const Hwnd marker = MakeControl(kStaticClassName, SS_BITMAP, {10, 10, 40, 40});
  // STM_SETIMAGE answers with the previous image, which is none at first.
  EXPECT_EQ(SendMessage(marker, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LParam>(picture.get())), 0);
  // The control was made 30 by 30 and takes on the picture's 12 by 8.
  EXPECT_EQ(GetClientRect(marker), (Rect{0, 0, 12, 8}));
  EXPECT_EQ(SendMessage(marker, STM_GETIMAGE, IMAGE_BITMAP), reinterpret_cast<LResult>(picture.get()));
  for (const std::uint32_t pixel : PixelsOf(marker)) {
    ASSERT_EQ(pixel & 0xFFFFFF, 0xFF0000u);  // the back buffer holds 0xRRGGBB
  }
  // Setting no image hands back the picture set before.
  EXPECT_EQ(SendMessage(marker, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LResult>(picture.get()));
}

}  // namespace
}  // namespace rp::platform::testing
