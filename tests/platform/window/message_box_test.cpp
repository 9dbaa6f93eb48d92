/*
 * Checks that message boxes answer without a user when prompts are off, through a sink or else by
 * their default button, and that clipboard text can be set and read back.
 */
#include "platform/window/message_box.h"

#include <gtest/gtest.h>

#include "platform/window/clipboard.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

TEST(MessageBox, WithPromptsOffTheTextGoesToTheSinkAndNothingBlocks) {
  // Checked first and fatally, since a real box would wait for a user.
  ASSERT_FALSE(ArePromptsEnabled());
  EXPECT_EQ(MessageBox(Hwnd(), u"text", u"caption", MB_YESNO | MB_DEFBUTTON2), IDNO);  // no sink: the default
  std::vector<std::u16string> seen;
  SetMessageSink([&](const MessageBoxRequest& request) {
    seen.push_back(std::u16string(request.caption) + u": " + std::u16string(request.text));
    return IDRETRY;
  });
  // The sink's result is returned as it is: IDRETRY comes back although the type asks for an OK
  // box.
  EXPECT_EQ(MessageBox(Hwnd(), u"Row 3 failed", u"Database Error", MB_ICONEXCLAMATION | MB_TASKMODAL), IDRETRY);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Database Error: Row 3 failed"}));
  // The sink holds a reference to the local `seen`, so it must be gone before the test ends.
  SetMessageSink(nullptr);
  struct Case {
    unsigned type;
    int answer;
  };
  for (const Case& c :
       {Case{MB_OK, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        Case{MB_ABORTRETRYIGNORE, IDABORT}, Case{MB_RETRYCANCEL, IDRETRY}}) {
    EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer);
  }
}

TEST(Clipboard, HoldsTextHeadless) {
  ResetWindowSystem();
  EXPECT_FALSE(IsClipboardTextAvailable());
  EXPECT_TRUE(SetClipboardText(u"caf\u00e9"));
  EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"caf\u00e9"));
  ResetWindowSystem();
}

}  // namespace
}  // namespace rp::platform
