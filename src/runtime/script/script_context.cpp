#include "runtime/script/script_context.h"

#include <utility>

namespace rp::runtime {

std::u16string ScriptContext::HostText(int selector) const {
  const auto found = host_texts_.find(selector);
  return found == host_texts_.end() ? std::u16string() : found->second;
}

void ScriptContext::SetHostText(int selector, std::u16string text) {
  host_texts_[selector] = std::move(text);
}

void ScriptContext::RegisterModule(void* module) const {
  if (module_callback_) {
    module_callback_(module);
  }
}

std::uintptr_t ScriptContext::ObjectWindow(ScriptObject object) const {
  return object_window_ ? object_window_(object) : 0;
}

}  // namespace rp::runtime
