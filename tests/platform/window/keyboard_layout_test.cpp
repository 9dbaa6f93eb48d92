/*
 * Checks the current keyboard layout, the input-method state and the notifications that changes to
 * them send to the focus window. Handlers installed by Watch append to one list, which a test
 * compares as a whole, so a missing, extra or misordered message fails. ResetWindowSystem returns
 * to the starting state: the US layout 0x04090409 alone, with the input method closed.
 */
#include "platform/window/keyboard_layout.h"

#include "window_test_fixture.h"

namespace rp::platform {
namespace {

class KeyboardLayoutTest : public testing::WindowTest {
 protected:
  // Records the layout and input-method notifications of `hwnd` as (message, wParam, lParam).
  void Watch(Hwnd hwnd) {
    for (unsigned message : {WM_INPUTLANGCHANGE, WM_IME_NOTIFY}) {
      // Returning nullopt leaves the message to its normal handling, so watching does not swallow
      // it. The entries carry no window: a copy sent to the parent as well would show as an extra
      // one.
      On(hwnd, message, [this, message](Hwnd, WParam w, LParam l) -> std::optional<LResult> {
        seen_.push_back({message, w, l});
        return std::nullopt;
      });
    }
  }
  struct Seen {
    unsigned message;
    WParam wParam;
    LParam lParam;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  std::vector<Seen> seen_;
};

TEST_F(KeyboardLayoutTest, ChangesReachTheFocusWindowOnlyWhenTheyChangeSomething) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 200, 100});
  const Hwnd field = Make("field", WS_CHILD | WS_VISIBLE, {10, 10, 100, 30}, top);
  Watch(top);
  Watch(field);
  SetFocus(field);

  EXPECT_EQ(GetKeyboardLayout(), KeyboardLayout{0x04090409});
  // The return value is the layout that was current before the call, which is why the repeated
  // call gets back its own argument.
  EXPECT_EQ(ActivateKeyboardLayout(0x04070407), KeyboardLayout{0x04090409});
  EXPECT_EQ(ActivateKeyboardLayout(0x04070407), KeyboardLayout{0x04070407});  // already current: no message
  EXPECT_EQ(ActivateKeyboardLayout(0), KeyboardLayout{0});                    // no layout: refused
  EXPECT_EQ(GetKeyboardLayout(), KeyboardLayout{0x04070407});

  EXPECT_FALSE(GetInputMethodOpen());
  SetInputMethodOpen(true);
  SetInputMethodOpen(true);
  // From the initial modes both values change, which gives two messages; the next call changes
  // only the second value and gives one.
  SetInputMethodModes({0x9, 0x8});
  SetInputMethodModes({0x9, 0x0});
  EXPECT_TRUE(GetInputMethodOpen());
  EXPECT_EQ(GetInputMethodModes(), (InputMethodModes{0x9, 0x0}));
  EXPECT_EQ(seen_, (std::vector<Seen>{{WM_INPUTLANGCHANGE, 0, 0x04070407},
                                      {WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0},
                                      {WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0},
                                      {WM_IME_NOTIFY, IMN_SETSENTENCEMODE, 0},
                                      {WM_IME_NOTIFY, IMN_SETSENTENCEMODE, 0}}));

  // Without a focus window the state still changes; a fresh window system starts over.
  seen_.clear();
  SetFocus({});
  ActivateKeyboardLayout(0x04110411);
  EXPECT_EQ(GetKeyboardLayout(), KeyboardLayout{0x04110411});
  EXPECT_TRUE(seen_.empty());
  ResetWindowSystem();
  EXPECT_EQ(GetKeyboardLayout(), KeyboardLayout{0x04090409});
  EXPECT_FALSE(GetInputMethodOpen());
}

TEST_F(KeyboardLayoutTest, ADirectionSelectsTheFirstKnownLayoutThatReadsSo) {
  constexpr KeyboardLayout kUs = 0x04090409, kGerman = 0x04070407, kHebrew = 0x040D040D, kArabic = 0x04010401;
  EXPECT_FALSE(SelectLayoutByDirection(ReadingDirection::RightToLeft));  // only the layout of the start
  EXPECT_EQ(GetKeyboardLayout(), kUs);
  for (const KeyboardLayout layout : {kGerman, kHebrew, kArabic, kHebrew, kUs}) ActivateKeyboardLayout(layout);
  // The list keeps the order of first activation: activating Hebrew and US a second time adds no
  // entry and moves none.
  EXPECT_EQ(GetKeyboardLayoutList(), (std::vector<KeyboardLayout>{kUs, kGerman, kHebrew, kArabic}));
  // The search goes in list order: from US, right-to-left finds Hebrew before Arabic; from Arabic,
  // left-to-right finds US before German.
  const struct {
    KeyboardLayout current;
    ReadingDirection direction;
    KeyboardLayout selected;
  } cases[] = {
      {kUs, ReadingDirection::RightToLeft, kHebrew},
      {kArabic, ReadingDirection::RightToLeft, kArabic},  // the current one reads so already
      {kArabic, ReadingDirection::LeftToRight, kUs},
      {kGerman, ReadingDirection::LeftToRight, kGerman},
  };
  for (const auto& c : cases) {
    ActivateKeyboardLayout(c.current);
    EXPECT_TRUE(SelectLayoutByDirection(c.direction));
    EXPECT_EQ(GetKeyboardLayout(), c.selected) << c.current;
  }
  ResetWindowSystem();
  EXPECT_EQ(GetKeyboardLayoutList(), std::vector<KeyboardLayout>{kUs});
}

}  // namespace
}  // namespace rp::platform
