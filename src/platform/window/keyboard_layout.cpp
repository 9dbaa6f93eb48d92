#include "platform/window/keyboard_layout.h"

#include "platform/window/messages.h"
#include "platform/window/window_state.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

// Tells the focus window, when there is one.
void NotifyFocus(unsigned message, WParam wParam, LParam lParam) {
  const Hwnd focus = GetFocus();
  if (IsWindow(focus)) {
    SendMessage(focus, message, wParam, lParam);
  }
}

}  // namespace

KeyboardLayout GetKeyboardLayout() {
  return detail::GetState().keyboardLayout;
}

KeyboardLayout ActivateKeyboardLayout(KeyboardLayout layout, unsigned /*flags*/) {
  if (layout == 0) {
    return 0;
  }
  KeyboardLayout& current = detail::GetState().keyboardLayout;
  const KeyboardLayout previous = current;
  if (layout != previous) {
    current = layout;
    NotifyFocus(WM_INPUTLANGCHANGE, 0, static_cast<LParam>(layout));
  }
  return previous;
}

bool GetInputMethodOpen() {
  return detail::GetState().inputMethod.open;
}

void SetInputMethodOpen(bool open) {
  bool& current = detail::GetState().inputMethod.open;
  if (current != open) {
    current = open;
    NotifyFocus(WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
  }
}

InputMethodModes GetInputMethodModes() {
  const auto& state = detail::GetState().inputMethod;
  return {state.conversion, state.sentence};
}

void SetInputMethodModes(InputMethodModes modes) {
  auto& state = detail::GetState().inputMethod;
  const bool conversionChanged = state.conversion != modes.conversion;
  const bool sentenceChanged = state.sentence != modes.sentence;
  state.conversion = modes.conversion;
  state.sentence = modes.sentence;
  if (conversionChanged) {
    NotifyFocus(WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
  }
  if (sentenceChanged) {
    NotifyFocus(WM_IME_NOTIFY, IMN_SETSENTENCEMODE, 0);
  }
}

}  // namespace rp::platform
