#include "engine/control/host_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/window/owner_thread.h"

namespace rp {
namespace {

// Every text handed out and not yet freed, by the address the host holds.
std::unordered_map<std::uint16_t*, std::unique_ptr<std::u16string>>& HandedTexts() {
  static std::unordered_map<std::uint16_t*, std::unique_ptr<std::u16string>> texts;
  return texts;
}

}  // namespace

std::uint16_t* HandOutText(std::u16string_view text) {
  return HandOutText(std::u16string(text));
}

std::uint16_t* HandOutText(std::u16string&& text) {
  // A string's units are terminated, and stay where they are while the string is not changed.
  auto kept = std::make_unique<std::u16string>(std::move(text));
  auto* units = reinterpret_cast<std::uint16_t*>(kept->data());
  HandedTexts().emplace(units, std::move(kept));
  return units;
}

bool FreeHandedText(std::uint16_t* text) {
  // Another thread than the engine's frees nothing: the set of texts is the engine thread's.
  return text != nullptr && platform::OnOwnerThread() && HandedTexts().erase(text) != 0;
}

void CopyToHost(std::u16string_view text, std::uint16_t* buffer, std::int64_t capacity) {
  if (buffer == nullptr || capacity < 1) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), capacity));
  std::memcpy(buffer, text.data(), count * sizeof(char16_t));
  if (count < static_cast<std::size_t>(capacity)) {
    buffer[count] = 0;
  }
}

}  // namespace rp
