/*
 * Feeds raw mouse and keyboard events into the window system and checks which windows get which
 * messages, in what order and with what parameters. The tests share a top-level window and a child
 * built by the fixture. Injected events wait in a queue until PumpMessages dispatches them; the
 * fixture logs what the windows receive, and Take or Names hands the log over and empties it. So a
 * test injects, pumps, then reads, and discards setup messages before the part it measures.
 */
#include "platform/window/input.h"

#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "window_test_fixture.h"

namespace rp::platform::testing {
namespace {

class Input : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top_ = Make("top", WS_OVERLAPPED | WS_VISIBLE, {100, 100, 400, 300});
    child_ = Make("child", WS_CHILD | WS_VISIBLE, {10, 20, 110, 120}, top_);
    // Deliver what creating and showing the windows left in the queue, then drop it from the log,
    // so that a test starts with an empty one.
    PumpMessages();
    Take();
  }
  void Click(Point screen, MouseButton button = MouseButton::Left) {
    InjectMouseButton(button, true, screen);
    InjectMouseButton(button, false, screen);
    PumpMessages();
  }
  void Type(unsigned vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    PumpMessages();
  }
  // Empties the log and joins the WM_CHAR code units in order of arrival. Other messages taken
  // along are lost, and WM_SYSCHAR does not count as text.
  std::u16string Characters() {
    std::u16string text;
    for (const Received& r : Take()) {
      if (r.message == WM_CHAR) {
        text += static_cast<char16_t>(r.wParam);
      }
    }
    return text;
  }
  // On screen top_ starts at (100, 100) and child_ covers (110, 120) to (210, 220). So (115, 125)
  // hits the child, (300, 250) the parent alone, and (50, 60) neither.
  Hwnd top_, child_;
};

// Includes the hit test and cursor messages, so an empty result for this list shows that the
// windows were not even asked about the mouse.
const std::vector<unsigned> kMouse = {WM_NCHITTEST,   WM_MOUSEACTIVATE, WM_SETCURSOR,     WM_MOUSEMOVE,
                                      WM_LBUTTONDOWN, WM_LBUTTONUP,     WM_LBUTTONDBLCLK, WM_CAPTURECHANGED};

TEST_F(Input, HitTestActivationAndCursorPrecedeTheMouseMessage) {
  const Hwnd other = Make("other", WS_OVERLAPPED | WS_VISIBLE, {600, 100, 700, 200});  // now the active window
  PumpMessages();
  Take();
  InjectMouseButton(MouseButton::Left, true, {115, 125});
  PumpMessages();
  const auto log = Take();
  std::vector<std::string> names;
  for (const auto& r : log) {
    if (r.message == WM_NCHITTEST || r.message == WM_MOUSEACTIVATE || r.message == WM_SETCURSOR ||
        r.message == WM_LBUTTONDOWN) {
      names.push_back(r.window + ":" + MessageName(r.message));
    }
  }
  // The child asks its parent about activation and about the cursor, as the default procedure does.
  EXPECT_EQ(names, (std::vector<std::string>{"child:NCHITTEST", "child:MOUSEACTIVATE", "top:MOUSEACTIVATE",
                                             "child:SETCURSOR", "top:SETCURSOR", "child:LBUTTONDOWN"}));
  EXPECT_EQ(GetActiveWindow(), top_);
  // 115 - 100 - 10 = 5 and 125 - 100 - 20 = 5: the position is relative to the child's client
  // area. back() also requires that nothing is logged after the button message.
  EXPECT_EQ(log.back().lParam, MakeLParam(5, 5));
  EXPECT_EQ(log.back().wParam, unsigned{MK_LBUTTON});
  EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0x8000);
  (void)other;

  // A window that answers HTTRANSPARENT passes the mouse to its parent.
  On(child_, WM_NCHITTEST, [](Hwnd, WParam, LParam) -> std::optional<LResult> { return HTTRANSPARENT; });
  InjectMouseButton(MouseButton::Left, false, {115, 125});
  PumpMessages();
  const auto up = Take();
  EXPECT_EQ(up.back().window, "top");
  EXPECT_EQ(up.back().message, unsigned{WM_LBUTTONUP});
  EXPECT_EQ(up.back().lParam, MakeLParam(15, 25));
}

TEST_F(Input, CaptureTakesAllMouseInputInClientCoordinates) {
  SetCapture(child_);
  InjectMouseMove({50, 60});  // outside every window
  InjectMouseButton(MouseButton::Left, false, {50, 60});
  PumpMessages();
  // No hit test or cursor query shows up: capture settles the target without asking the window
  // under the pointer.
  EXPECT_EQ(Names(kMouse), (std::vector<std::string>{"child:MOUSEMOVE", "child:LBUTTONUP"}));
  // Moving the capture notifies the child as its old owner, and releasing it notifies the parent.
  // Both messages are sent at once, without a pump.
  SetCapture(top_);
  ReleaseCapture();
  EXPECT_EQ(Names(kMouse), (std::vector<std::string>{"child:CAPTURECHANGED", "top:CAPTURECHANGED"}));
  EXPECT_TRUE(GetCapture().IsNull());
  InjectMouseMove({50, 60});
  PumpMessages();
  EXPECT_TRUE(Names(kMouse).empty());
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
  struct Case {
    const char* name;
    bool doubleClickClass;
    std::uint32_t gap;
    int dx;
    bool expectDouble;
  };
  // Both limits are inclusive: a gap of 500 and a distance of 2 still pair two clicks, 501 or 3 do
  // not. The last case fails by its window class alone.
  const Case cases[] = {{"quick", true, 300, 0, true},
                        {"at the limit", true, 500, 2, true},
                        {"too slow", true, 501, 0, false},
                        {"too far", true, 100, 3, false},
                        {"class without double clicks", false, 100, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd w =
        Make("w", WS_OVERLAPPED | WS_VISIBLE, {500, 500, 600, 600}, {}, 0, c.doubleClickClass ? u"test" : u"single");
    PumpMessages();
    Take();
    Click({520, 520});
    clock_->Advance(c.gap);
    Click({520 + c.dx, 520});
    std::vector<unsigned> buttons;
    for (const auto& r : Take()) {
      if (r.message >= WM_LBUTTONDOWN && r.message <= WM_LBUTTONDBLCLK) {
        buttons.push_back(r.message);
      }
    }
    const unsigned second = c.expectDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    EXPECT_EQ(buttons, (std::vector<unsigned>{WM_LBUTTONDOWN, WM_LBUTTONUP, second, WM_LBUTTONUP}));
    DestroyWindow(w);
    // Longer than the limit of 500, so the last click of one case cannot pair with the first of
    // the next.
    clock_->Advance(1000);
  }
  // A third quick click starts over.
  Click({115, 125});
  // The clock stands still, so all three clicks are close enough to pair. The second uses up the
  // first, which leaves the third without a partner.
  Click({115, 125});
  Click({115, 125});
  EXPECT_EQ(Names({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<std::string>{"child:LBUTTONDOWN", "child:LBUTTONDBLCLK", "child:LBUTTONDOWN"}));
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
  SetFocus(child_);
  Take();
  Type('A');
  // Press and release were both queued before the pump, yet the character comes between them: it
  // is handled ahead of the waiting release.
  EXPECT_EQ(Names({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<std::string>{"child:KEYDOWN", "child:CHAR", "child:KEYUP"}));
  struct Case {
    std::vector<unsigned> held;
    unsigned key;
    std::u16string expected;
  };
  // The left and right shift keys act like VK_SHIFT, and Control with 'C' gives 0x43 - 0x40 = 3.
  // The arrow and the numeric 5 give no character here.
  const Case cases[] = {{{}, 'A', u"a"},          {{VK_SHIFT}, 'A', u"A"},      {{VK_LSHIFT}, '1', u"!"},
                        {{}, VK_OEM_COMMA, u","}, {{VK_CONTROL}, 'C', u"\x03"}, {{}, VK_RETURN, u"\r"},
                        {{}, VK_LEFT, u""},       {{}, VK_NUMPAD0 + 5, u""},    {{VK_RSHIFT}, VK_OEM_7, u"\""}};
  for (const Case& c : cases) {
    for (unsigned k : c.held) {
      InjectKey(k, true);
    }
    // Type pumps while the modifiers are still down, so the translation sees them. They are
    // released and pumped afterwards, or they would leak into the next case.
    Type(c.key);
    for (unsigned k : c.held) {
      InjectKey(k, false);
    }
    PumpMessages();
    EXPECT_EQ(Characters(), c.expected) << "key " << c.key;
  }
  Type(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  Type('Q');
  EXPECT_EQ(Characters(), u"Q");
  Type(VK_CAPITAL);
  Take();

  // Alt keys are system keys; their characters are system characters.
  InjectKey(VK_MENU, true);
  Type('X');
  InjectKey(VK_MENU, false);
  PumpMessages();
  EXPECT_EQ(Names({WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP}),
            (std::vector<std::string>{"child:SYSKEYDOWN", "child:SYSKEYDOWN", "child:SYSCHAR", "child:SYSKEYUP",
                                      "child:SYSKEYUP"}));

  // Keys whose characters the display delivers itself make none; text arrives as WM_CHAR code units.
  InjectKey('E', true, {.charactersFollow = true});
  InjectText(u"\u00e9\U0001F600");
  InjectKey('E', false);
  PumpMessages();
  // U+1F600 takes two UTF-16 units, so three WM_CHAR messages are joined here. An 'e' made from
  // the key itself would break the comparison.
  EXPECT_EQ(Characters(), u"\u00e9\U0001F600");
}

TEST_F(Input, LeaveWheelAndContextMenu) {
  InjectMouseMove({115, 125});
  PumpMessages();
  EXPECT_TRUE(TrackMouseEvent(TME_LEAVE, child_));
  InjectMouseMove({116, 125});
  InjectMouseMove({300, 250});  // over the parent
  InjectMouseMove({301, 250});
  PumpMessages();
  // One request gives one message: the move within the child triggers none, the step onto the
  // parent does, and the next move there does not repeat it.
  EXPECT_EQ(Names({WM_MOUSELEAVE}), (std::vector<std::string>{"child:MOUSELEAVE"}));

  SetFocus(child_);
  InjectMouseWheel(-WHEEL_DELTA, {300, 250});
  Click({300, 250}, MouseButton::Right);
  const auto log = Take();
  std::vector<std::string> names;
  for (const auto& r : log) {
    if (r.message == WM_MOUSEWHEEL || r.message == WM_CONTEXTMENU || r.message == WM_RBUTTONUP) {
      names.push_back(r.window + ":" + MessageName(r.message));
      if (r.message == WM_MOUSEWHEEL && r.window == "child") {
        // The distance sits in the high word as a signed 16-bit value, so -120 travels as 0xFF88
        // and the cast restores the sign.
        EXPECT_EQ(static_cast<std::int16_t>(HiWord(r.wParam)), -WHEEL_DELTA);
      }
      if (r.message == WM_CONTEXTMENU) {
        // Screen coordinates, unlike those of the button messages; relative to the parent this
        // would be (200, 150).
        EXPECT_EQ(r.lParam, MakeLParam(300, 250));
      }
    }
  }
  // The wheel goes to the focus; the default procedure passes both on to the parent.
  EXPECT_EQ(names,
            (std::vector<std::string>{"child:MOUSEWHEEL", "top:MOUSEWHEEL", "top:RBUTTONUP", "top:CONTEXTMENU"}));
}

TEST_F(Input, DefaultKeysOpenTheContextMenuAndCloseTheWindow) {
  SetFocus(child_);
  Take();
  Type(VK_APPS);
  InjectKey(VK_SHIFT, true);
  Type(VK_F10);
  InjectKey(VK_SHIFT, false);
  PumpMessages();
  const auto log = Take();
  int menus = 0;
  for (const auto& r : log) {
    if (r.message == WM_CONTEXTMENU) {
      ++menus;
      EXPECT_EQ(r.lParam, MakeLParam(-1, -1));  // from the keyboard: no position
    }
  }
  EXPECT_EQ(menus, 4);  // twice each: the child, then its parent by default
  InjectKey(VK_MENU, true);
  Type(VK_F4);
  InjectKey(VK_MENU, false);
  PumpMessages();
  EXPECT_FALSE(IsWindow(top_));  // Alt+F4 closes the top-level window
}

TEST_F(Input, TheCloseBoxOfACaptionClosesTheWindowOnRelease) {
  const Hwnd framed = Make("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 700, 200});
  const Hwnd plain = Make("plain", WS_CAPTION | WS_VISIBLE, {500, 300, 700, 400});  // no WS_SYSMENU: no box
  const Rect frame = GetWindowRect(framed);
  const int captionY =
      GetClientRect(framed).top + ClientToScreen(framed, {0, 0}).y - GetSystemMetrics(SM_CYCAPTION) / 2;
  std::optional<Point> box;
  // Scan leftwards from the right edge, half a caption height above the client area, and stop at
  // the first hit: the rightmost pixel of the close box.
  for (int x = frame.right - 1; x > frame.left && !box; --x) {
    if (SendMessage(framed, WM_NCHITTEST, 0, PointToLParam({x, captionY})) == HTCLOSE) box = Point{x, captionY};
  }
  ASSERT_TRUE(box);
  EXPECT_GT(box->x, frame.right - GetSystemMetrics(SM_CXSIZE) - 8);  // at the caption's right end
  const int plainY = ClientToScreen(plain, {0, 0}).y - GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = GetWindowRect(plain).left; x < GetWindowRect(plain).right; ++x) {
    ASSERT_NE(SendMessage(plain, WM_NCHITTEST, 0, PointToLParam({x, plainY})), HTCLOSE);
  }
  InjectMouseButton(MouseButton::Left, true, *box);
  PumpMessages();
  EXPECT_TRUE(IsWindow(framed));  // a press alone closes nothing
  InjectMouseButton(MouseButton::Left, false, *box);
  PumpMessages();
  EXPECT_FALSE(IsWindow(framed));
}

TEST_F(Input, DisabledWindowsGetNoInputAndInputToDeadWindowsIsDropped) {
  EnableWindow(top_, false);
  Click({115, 125});
  EXPECT_TRUE(Names(kMouse).empty());
  EnableWindow(top_, true);
  SetFocus(child_);
  InjectKey('A', true);
  Msg msg;
  // The waiting key is already bound to the child. PM_NOREMOVE leaves it in the queue, so that
  // destroying the window has a pending message to drop.
  ASSERT_TRUE(PeekMessage(msg, Hwnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, child_);
  DestroyWindow(child_);
  PumpMessages();
  EXPECT_TRUE(Names({WM_KEYDOWN}).empty());
}

}  // namespace
}  // namespace rp::platform::testing
