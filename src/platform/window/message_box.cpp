/*
 * Answers message boxes either through an installed prompt or, with prompts off, without showing
 * anything: the text goes to the log, then the sink or the default button gives the answer. The
 * callbacks and the switch live in one settings object for the whole process.
 */
#include "platform/window/message_box.h"

#include <algorithm>

namespace rp::platform {
namespace {

struct Settings {
  MessageSink sink;
  MessageLog log;
  MessageBoxPrompt prompt;
  bool prompts = false;
};

Settings& Current() {
  // Built at first use, so a callback can be installed even while other static objects are still
  // being initialised.
  static Settings settings;
  return settings;
}

}  // namespace

void SetMessageSink(MessageSink sink) {
  Current().sink = std::move(sink);
}

void SetMessageLog(MessageLog log) {
  Current().log = std::move(log);
}

void LogUnshownMessage(std::u16string_view text, std::u16string_view caption) {
  const MessageLog log = Current().log;  // the log may replace itself
  if (log) log(text, caption);
}

void SetMessageBoxPrompt(MessageBoxPrompt prompt) {
  Current().prompt = std::move(prompt);
}

bool HasMessageBoxPrompt() {
  return static_cast<bool>(Current().prompt);
}

void SetPromptsEnabled(bool enabled) {
  Current().prompts = enabled;
}

bool ArePromptsEnabled() {
  return Current().prompts;
}

int DefaultMessageBoxAnswer(unsigned type) {
  // The row is the button set, the column the default button. Sets with fewer than three buttons
  // repeat their last one. For MB_YESNO | MB_DEFBUTTON2 (0x104), row 4 and column 1 give IDNO.
  static constexpr int kButtons[][3] = {{IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},
                                        {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                        {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL}};
  const unsigned buttons = type & 0xF;
  // Larger default-button numbers count as the third, which keeps the column inside the table.
  const unsigned defaultButton = std::min((type >> 8) & 0xF, 2u);
  return buttons < 6 ? kButtons[buttons][defaultButton] : IDOK;
}

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  const MessageBoxRequest request{owner, text, caption, type};
  if (Current().prompts) {
    const MessageBoxPrompt prompt = Current().prompt;  // the prompt may replace itself
    return prompt ? prompt(request) : 0;
  }
  // The log runs first, and the sink is looked up after it, so a sink that the log installs
  // already answers this box.
  LogUnshownMessage(text, caption);
  return Current().sink ? Current().sink(request) : DefaultMessageBoxAnswer(type);
}

}  // namespace rp::platform
