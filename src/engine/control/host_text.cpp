#include "engine/control/host_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/window/owner_thread.h"

namespace rp {
namespace {

std::unordered_set<std::uint16_t*>& HandedTexts() {
  static std::unordered_set<std::uint16_t*> texts;
  return texts;
}

}  // namespace

std::uint16_t* HandOutText(std::u16string_view text) {
  auto* copy = new std::uint16_t[text.size() + 1];
  std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = 0;
  HandedTexts().insert(copy);
  return copy;
}

bool FreeHandedText(std::uint16_t* text) {
  // Another thread than the engine's frees nothing: the set of texts is the engine thread's.
  if (text == nullptr || !platform::OnOwnerThread() || HandedTexts().erase(text) == 0) {
    return false;
  }
  delete[] text;
  return true;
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
