#pragma once
// What the exported functions share: texts between the host and the engine, window handles, and the guard that keeps
// every failure inside the export.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/window/owner_thread.h"
#include "platform/window/window_types.h"
#include "recordpane/types.h"

namespace rp {

// A host's terminated text; empty for null.
inline std::u16string_view HostText(const RPChar* text) {
  if (text == nullptr) {
    return {};
  }
  const auto* units = reinterpret_cast<const char16_t*>(text);
  return std::u16string_view(units, std::char_traits<char16_t>::length(units));
}

// Copies a message into the host's buffer: at most capacity - 1 units, always terminated; nothing for no buffer.
inline void CopyMessage(std::u16string_view text, RPChar* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) {
    return;
  }
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), count * sizeof(RPChar));
  buffer[count] = 0;
}

inline platform::Hwnd WindowOf(RPHwnd window) {
  return platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
}

// Runs an export's work: a failure of the engine (an abandoned operation, memory) answers `failure`, and so does a
// call from another thread than the engine's, which does no work.
template <class Work, class Result>
Result Guarded(Result failure, Work&& work) {
  if (!platform::OnOwnerThread()) {
    return failure;
  }
  try {
    return work();
  } catch (...) {
    return failure;
  }
}

}  // namespace rp
