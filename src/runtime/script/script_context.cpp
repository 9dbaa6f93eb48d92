/*
 * Keeps what a host supplies to the engine: texts, callbacks and a table of host objects that the
 * context owns. Methods that take a host object's handle go through FindHostObject, which looks
 * the number up and never dereferences it, so an unknown handle gives an empty answer. Nothing
 * here locks.
 */
#include "runtime/script/script_context.h"

#include <utility>

#include "runtime/text/case_mapping.h"

namespace rp::runtime {

std::u16string ScriptContext::HostText(int selector) const {
  const auto found = host_texts_.find(selector);
  return found == host_texts_.end() ? std::u16string() : found->second;
}

void ScriptContext::SetHostText(int selector, std::u16string text) {
  host_texts_[selector] = std::move(text);
}

void ScriptContext::RegisterModule(void* module) const {
  // Calling an empty std::function throws, so a context without a callback must be tested for
  // first.
  if (module_callback_) {
    module_callback_(module);
  }
}

std::uintptr_t ScriptContext::ObjectWindow(ScriptObject object) const {
  return object_window_ ? object_window_(object) : 0;
}

std::uintptr_t ScriptContext::CreateHostObject() {
  auto object = std::make_unique<HostObject>();
  // The address is taken before the move empties `object`. The map holds pointers, so the
  // HostObject stays put as the map grows and the handle stays good as long as the context.
  const auto handle = reinterpret_cast<std::uintptr_t>(object.get());
  host_objects_.emplace(handle, std::move(object));
  return handle;
}

HostObject* ScriptContext::FindHostObject(std::uintptr_t handle) const {
  const auto found = host_objects_.find(handle);
  return found == host_objects_.end() ? nullptr : found->second.get();
}

bool ScriptContext::BindControl(std::uintptr_t handle, std::intptr_t value, std::uintptr_t window,
                                std::uintptr_t instance) {
  HostObject* object = FindHostObject(handle);
  if (object == nullptr) return false;
  // The fields are filled by position, in another order than the parameters; window and instance
  // have the same type, so swapping them would still compile. An earlier binding is replaced.
  object->control = HostObject::Control{window, instance, value};
  return true;
}

bool ScriptContext::SendResultsOf(std::uintptr_t handle) {
  const bool known = handle == 0 || FindHostObject(handle) != nullptr;
  // An unknown handle also clears an earlier sender, so results are not credited to the object
  // named before.
  results_sender_ = known ? handle : 0;
  return known;
}

std::u16string ScriptContext::HostObjectText(std::uintptr_t handle, int query) const {
  const HostObject* object = FindHostObject(handle);
  if (object == nullptr) {
    return {};
  }
  const auto found = object->texts.find(query);
  return found == object->texts.end() ? std::u16string() : found->second;
}

std::int32_t ScriptContext::HostObjectLong(std::uintptr_t handle, int query) const {
  const HostObject* object = FindHostObject(handle);
  if (object == nullptr) {
    return 0;
  }
  const auto found = object->longs.find(query);
  return found == object->longs.end() ? 0 : found->second;
}

const HostObject::Event* ScriptContext::FindEvent(std::uintptr_t handle, std::u16string_view name,
                                                  const std::vector<std::uint16_t>& signature) const {
  const HostObject* object = FindHostObject(handle);
  if (object == nullptr) {
    return nullptr;
  }
  for (const HostObject::Event& event : object->events) {
    // Signatures must agree in length and order. An event without a handler is passed over, so a
    // later one with the same name and signature can still match. The pointer returned points into
    // `events` and goes stale when that vector grows.
    if (shEqualsNoCase(event.name, name) && event.signature == signature && event.handler) {
      return &event;
    }
  }
  return nullptr;
}

}  // namespace rp::runtime
