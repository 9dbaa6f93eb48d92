/*
 * Holds the current keyboard layout, the known layouts and the input method's state in the shared
 * window state, and reports changes to the focus window. Each setter compares with the stored
 * value, stores the new one and then sends its message synchronously, so a handler that reads the
 * state back sees the new value. Choosing by direction builds on the layout list and on
 * activation.
 */
#include "platform/window/keyboard_layout.h"

#include <algorithm>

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
  auto& state = detail::GetState();
  // The search keeps the list free of duplicates and in order of first activation, which decides
  // what SelectLayoutByDirection finds first.
  if (std::find(state.knownKeyboardLayouts.begin(), state.knownKeyboardLayouts.end(), layout) ==
      state.knownKeyboardLayouts.end()) {
    state.knownKeyboardLayouts.push_back(layout);
  }
  KeyboardLayout& current = state.keyboardLayout;
  // Taken by value, since `current` is a reference and the message's handler may activate yet
  // another layout.
  const KeyboardLayout previous = current;
  if (layout != previous) {
    current = layout;
    NotifyFocus(WM_INPUTLANGCHANGE, 0, static_cast<LParam>(layout));
  }
  return previous;
}

std::vector<KeyboardLayout> GetKeyboardLayoutList() {
  return detail::GetState().knownKeyboardLayouts;
}

bool LayoutReadsRightToLeft(KeyboardLayout layout) {
  // The low ten bits of a language id are its primary language, without the regional variant:
  // 0x04090409 gives 0x09, not in the list, while a layout with the id 0x040D gives 0x0D and reads
  // right to left.
  const unsigned primary = static_cast<unsigned>(layout) & 0x3FF;
  return primary == 0x01 || primary == 0x0D || primary == 0x20 || primary == 0x29 || primary == 0x5A || primary == 0x65;
}

bool SelectLayoutByDirection(ReadingDirection direction) {
  const bool rightToLeft = direction == ReadingDirection::RightToLeft;
  if (LayoutReadsRightToLeft(GetKeyboardLayout()) == rightToLeft) return true;
  for (const KeyboardLayout layout : GetKeyboardLayoutList()) {
    if (LayoutReadsRightToLeft(layout) == rightToLeft) {
      ActivateKeyboardLayout(layout, KLF_ACTIVATE);
      return true;
    }
  }
  return false;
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
  // Both comparisons come before the stores, and both stores before the first message, so a
  // handler of the conversion message already sees the new sentence mode.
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
