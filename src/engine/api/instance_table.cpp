#include "engine/api/instance_table.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"

namespace rp {
namespace {

struct Slot {
  std::unique_ptr<RPInstance> instance;
  std::uint32_t generation = 0;
  std::uint32_t entries = 0;
  bool retired = false;
};

// One table per process. Instances are used on the user-interface thread, but compiles may run on others, so the
// table itself is locked; an instance is destroyed outside the lock (its destructor may reach the table again).
struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::unordered_map<const RPInstance*, std::uint32_t> slotOf;

  Slot* Find(const RPInstance* instance) {
    const auto it = slotOf.find(instance);
    return it == slotOf.end() ? nullptr : &slots[it->second];
  }

  // Releases the slot and hands its instance over, for the caller to destroy once the lock is released.
  [[nodiscard]] std::unique_ptr<RPInstance> Release(std::uint32_t index) {
    Slot& slot = slots[index];
    std::unique_ptr<RPInstance> dying = std::move(slot.instance);
    slotOf.erase(dying.get());
    slot.retired = false;
    slot.entries = 0;
    ++slot.generation;
    freeSlots.push_back(index);
    return dying;
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

constexpr InstanceHandle MakeHandle(std::uint32_t slot, std::uint32_t generation) {
  // The generation counts from 1 in the upper half; the slot + 1 in the lower half keeps every handle non-zero.
  return (static_cast<InstanceHandle>(generation) << 32) | (static_cast<InstanceHandle>(slot) + 1);
}

}  // namespace

InstanceHandle AdoptInstance(std::unique_ptr<RPInstance> instance) {
  if (!instance) {
    return 0;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
    table.slots.back().generation = 1;
  }
  Slot& slot = table.slots[index];
  table.slotOf.emplace(instance.get(), index);
  slot.instance = std::move(instance);
  return MakeHandle(index, slot.generation);
}

RPInstance* ResolveInstance(InstanceHandle handle) {
  const auto low = static_cast<std::uint32_t>(handle & 0xFFFFFFFFu);
  if (low == 0) {
    return nullptr;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const std::uint32_t index = low - 1;
  if (index >= table.slots.size()) {
    return nullptr;
  }
  const Slot& slot = table.slots[index];
  if (slot.generation != static_cast<std::uint32_t>(handle >> 32) || !slot.instance || slot.retired) {
    return nullptr;
  }
  return slot.instance.get();
}

InstanceHandle HandleOfInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end() || table.slots[it->second].retired) {
    return 0;
  }
  return MakeHandle(it->second, table.slots[it->second].generation);
}

bool IsLiveInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Slot* slot = table.Find(instance);
  return slot != nullptr && !slot->retired;
}

bool RetireInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::unique_ptr<RPInstance> dying;
  {
    std::lock_guard lock(table.mutex);
    const auto it = table.slotOf.find(instance);
    if (it == table.slotOf.end() || table.slots[it->second].retired) {
      return false;
    }
    Slot& slot = table.slots[it->second];
    slot.retired = true;
    if (slot.entries == 0) {
      dying = table.Release(it->second);
    }
  }
  return true;
}

std::size_t InstanceCount() {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return table.slotOf.size();
}

InstanceEntry::InstanceEntry(RPInstance* instance) : instance_(nullptr) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  Slot* slot = table.Find(instance);
  if (slot != nullptr && !slot->retired) {
    ++slot->entries;
    instance_ = instance;
  }
}

InstanceEntry::~InstanceEntry() {
  if (instance_ == nullptr) {
    return;
  }
  Table& table = TheTable();
  std::unique_ptr<RPInstance> dying;
  {
    std::lock_guard lock(table.mutex);
    const auto it = table.slotOf.find(instance_);
    if (it == table.slotOf.end()) {
      return;
    }
    Slot& slot = table.slots[it->second];
    if (--slot.entries == 0 && slot.retired) {
      dying = table.Release(it->second);
    }
  }
}

}  // namespace rp
