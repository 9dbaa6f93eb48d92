// The host's callbacks of an object, found along its holders, and the resource callback's load.

#include "engine/core/host_call_in.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/data/retrieve_statement.h"

namespace rp {

void RPHandedArgValuesDelete::operator()(RPRetrieveArgValues* values) const noexcept {
  delete values;
}

namespace {

constexpr std::size_t kResourceUnits = 1024;

// The call-in states of the instances that have one; an instance's entry goes when it is destroyed.
struct CallInTable {
  std::mutex lock;
  std::unordered_map<const RPInstance*, std::unique_ptr<RPHostCallIn>> states;
};
CallInTable& Table() {
  static CallInTable table;
  return table;
}

// The first instance along the holder chain (own; crosstab source; drop-down parent; nested parent) for which
// `pick` answers something, as far as a bounded depth.
template <class Value, class Pick>
Value AlongHolders(const RPInstance* instance, Pick&& pick) {
  for (int depth = 0; instance != nullptr && depth < 64; ++depth) {
    if (const Value own = pick(*instance); own) return own;
    if (instance->presentationStyle == PresentationStyle::Crosstab && instance->crosstabSource != nullptr) {
      if (const Value source = pick(*instance->crosstabSource); source) return source;
    }
    if (instance->dropDownParent != nullptr) {
      instance = instance->dropDownParent;
    } else if (instance->nestedLink != nullptr) {
      instance = instance->nestedLink->parent;
    } else {
      instance = nullptr;
    }
  }
  return Value{};
}

}  // namespace

RPHostCallIn& rpHostCallIn(const RPInstance& instance) {
  CallInTable& table = Table();
  const std::lock_guard guard(table.lock);
  std::unique_ptr<RPHostCallIn>& state = table.states[&instance];
  if (state == nullptr) state = std::make_unique<RPHostCallIn>();
  return *state;
}

RPHostCallIn* rpFindHostCallIn(const RPInstance& instance) {
  CallInTable& table = Table();
  const std::lock_guard guard(table.lock);
  const auto found = table.states.find(&instance);
  return found != table.states.end() ? found->second.get() : nullptr;
}

void rpForgetHostCallIn(const RPInstance* instance) {
  std::unique_ptr<RPHostCallIn> gone;
  CallInTable& table = Table();
  const std::lock_guard guard(table.lock);
  if (const auto found = table.states.find(instance); found != table.states.end()) {
    gone = std::move(found->second);
    table.states.erase(found);
  }
}

RPHostResourceFunc rpGetResourceCallback(const RPInstance& instance) {
  return AlongHolders<RPHostResourceFunc>(&instance, [](const RPInstance& holder) {
    const RPHostCallIn* callIn = rpFindHostCallIn(holder);
    return callIn != nullptr ? callIn->resource : nullptr;
  });
}

std::intptr_t rpGetHostCallback(const RPInstance& instance) {
  return AlongHolders<std::intptr_t>(&instance, [](const RPInstance& holder) {
    const RPHostCallIn* callIn = rpFindHostCallIn(holder);
    return callIn != nullptr ? callIn->service : std::intptr_t{0};
  });
}

bool rpLoadResourceThroughHost(const RPInstance& instance, std::u16string_view name, std::u16string& resolved,
                               std::int32_t a, std::int32_t b) {
  const RPHostResourceFunc callback = rpGetResourceCallback(instance);
  if (callback == nullptr) return false;
  const std::u16string given(name);
  std::array<std::uint16_t, kResourceUnits> buffer{};
  if (callback(reinterpret_cast<const std::uint16_t*>(given.c_str()), buffer.data(),
               static_cast<std::int32_t>(kResourceUnits), a, b) == 0) {
    return false;
  }
  buffer.back() = 0;  // the host fills at most size - 1 units
  const auto end = std::find(buffer.begin(), buffer.end(), std::uint16_t{0});
  resolved.assign(buffer.begin(), end);
  return true;
}

std::u16string rpResourceName(const RPInstance* instance, std::u16string_view name) {
  std::u16string resolved;
  if (instance != nullptr && rpLoadResourceThroughHost(*instance, name, resolved)) {
    return resolved;
  }
  return std::u16string(name);
}

}  // namespace rp
