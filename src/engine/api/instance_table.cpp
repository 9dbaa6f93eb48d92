#include "engine/api/instance_table.h"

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

// One table per process; everything runs on the user-interface thread.
struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::unordered_map<const RPInstance*, std::uint32_t> slotOf;

  Slot* Find(const RPInstance* instance) {
    const auto it = slotOf.find(instance);
    return it == slotOf.end() ? nullptr : &slots[it->second];
  }

  // Frees the slot's instance. The instance's destructor may run engine code that looks at the table, so the slot
  // is released before the instance dies.
  void Free(std::uint32_t index) {
    Slot& slot = slots[index];
    std::unique_ptr<RPInstance> dying = std::move(slot.instance);
    slotOf.erase(dying.get());
    slot.retired = false;
    slot.entries = 0;
    ++slot.generation;
    freeSlots.push_back(index);
    dying.reset();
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
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end() || table.slots[it->second].retired) {
    return 0;
  }
  return MakeHandle(it->second, table.slots[it->second].generation);
}

bool IsLiveInstance(const RPInstance* instance) {
  const Slot* slot = TheTable().Find(instance);
  return slot != nullptr && !slot->retired;
}

bool RetireInstance(const RPInstance* instance) {
  Table& table = TheTable();
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end() || table.slots[it->second].retired) {
    return false;
  }
  Slot& slot = table.slots[it->second];
  slot.retired = true;
  if (slot.entries == 0) {
    table.Free(it->second);
  }
  return true;
}

std::size_t InstanceCount() {
  return TheTable().slotOf.size();
}

InstanceEntry::InstanceEntry(RPInstance* instance) : instance_(nullptr) {
  Slot* slot = TheTable().Find(instance);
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
  const auto it = table.slotOf.find(instance_);
  if (it == table.slotOf.end()) {
    return;
  }
  Slot& slot = table.slots[it->second];
  if (--slot.entries == 0 && slot.retired) {
    table.Free(it->second);
  }
}

}  // namespace rp
