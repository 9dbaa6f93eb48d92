#pragma once
// Message boxes. With prompts off (the default, and always when headless) nothing blocks: the box's text goes to
// the message sink, whose answer is the box's answer (the default button's when there is no sink). With prompts on
// the box is a modal dialog of the controls.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp::platform {

// Buttons, icons, default buttons and modality, with their classic values.
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                          MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000;
// Answers.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

struct MessageBoxRequest {
  Hwnd owner;
  std::u16string_view text;
  std::u16string_view caption;
  unsigned type = 0;
};

// The sink answers with one of the ID values; none restores the default (the default button, nothing recorded).
using MessageSink = std::function<int(const MessageBoxRequest&)>;
void SetMessageSink(MessageSink sink);
void SetPromptsEnabled(bool enabled);
bool ArePromptsEnabled();

// What shows a box while prompts are on: the controls install their modal message-box dialog here. Without one a
// prompt cannot be shown and MessageBox answers 0.
using MessageBoxPrompt = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxPrompt(MessageBoxPrompt prompt);
// Whether a prompt is installed.
bool HasMessageBoxPrompt();

// What a host hears of the messages that reach no person: the text and caption of every box that MessageBox does
// not show while prompts are off, and of every box that an instance keeps back because it shows none (its quiet
// flag), which the engine hands to LogUnshownMessage. None: such texts go nowhere.
using MessageLog = std::function<void(std::u16string_view text, std::u16string_view caption)>;
void SetMessageLog(MessageLog log);
void LogUnshownMessage(std::u16string_view text, std::u16string_view caption);

// The answer of the default button of a box of this type.
int DefaultMessageBoxAnswer(unsigned type);
// Answers the box's answer, or 0 when it could not be shown.
int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type);

}  // namespace rp::platform
