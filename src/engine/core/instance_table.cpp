#include "engine/core/instance_table.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"
#include "platform/window/owner_thread.h"

namespace rp {
namespace {

struct Slot {
  std::unique_ptr<RPInstance> owned;  // set for an adopted instance until it is released for destruction
  RPInstance* lent = nullptr;         // an instance that another owns, handed to the host (LendInstance)
  std::uint32_t generation = 1;
  std::uint32_t entries = 0;
  bool retired = false;
};

// One table per process. Instances are used on the user-interface thread, but compiles may run on others, so the
// table itself is locked; an instance is destroyed outside the lock (its destructor reaches the table again).
struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::unordered_map<const RPInstance*, std::uint32_t> slotOf;

  // At exit, the instances a host never freed go while the table is still whole: their teardown looks up the
  // instances they hold (a crosstab's hidden definition copy and its window), and a table torn member by member
  // would call those gone half-way and free their parts twice. The highest slot goes first.
  ~Table() {
    std::vector<std::unique_ptr<RPInstance>> left;
    {
      std::lock_guard lock(mutex);
      for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        if (!slot->owned) continue;
        slot->retired = true;
        left.push_back(Release(*slot));
      }
    }
    for (std::unique_ptr<RPInstance>& instance : left) instance.reset();
  }

  Slot* Find(const RPInstance* instance) {
    const auto it = slotOf.find(instance);
    return it == slotOf.end() ? nullptr : &slots[it->second];
  }

  // Hands an adopted instance over for the caller to destroy once the lock is released; its destructor then frees
  // the slot. The slot stays retired meanwhile, so no lookup finds the instance.
  [[nodiscard]] static std::unique_ptr<RPInstance> Release(Slot& slot) { return std::move(slot.owned); }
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

void rpEnterLiveInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slotOf.emplace(instance, index);
}

void rpLeaveLiveInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end()) {
    return;
  }
  Slot& slot = table.slots[it->second];
  // The owner's pointer is already handed over (or was never set): only the record of the slot is reset.
  (void)slot.owned.release();
  slot.lent = nullptr;
  slot.retired = false;
  slot.entries = 0;
  ++slot.generation;
  table.freeSlots.push_back(it->second);
  table.slotOf.erase(it);
}

InstanceHandle AdoptInstance(std::unique_ptr<RPInstance> instance) {
  if (!instance) {
    return 0;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.slotOf.find(instance.get());
  if (it == table.slotOf.end()) {
    return 0;  // cannot happen: every instance enters the table when it is made
  }
  Slot& slot = table.slots[it->second];
  slot.owned = std::move(instance);
  return MakeHandle(it->second, slot.generation);
}

RPInstance* ResolveInstance(InstanceHandle handle) {
  const auto low = static_cast<std::uint32_t>(handle & 0xFFFFFFFFu);
  // Another thread than the engine's finds no instance.
  if (low == 0 || !platform::OnOwnerThread()) {
    return nullptr;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const std::uint32_t index = low - 1;
  if (index >= table.slots.size()) {
    return nullptr;
  }
  const Slot& slot = table.slots[index];
  if (slot.generation != static_cast<std::uint32_t>(handle >> 32) || slot.retired) {
    return nullptr;
  }
  return slot.owned ? slot.owned.get() : slot.lent;
}

InstanceHandle LendInstance(RPInstance* instance) {
  if (!platform::OnOwnerThread()) {
    return 0;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end()) {
    return 0;
  }
  Slot& slot = table.slots[it->second];
  if (slot.retired) {
    return 0;
  }
  if (!slot.owned) {
    slot.lent = instance;
  }
  return MakeHandle(it->second, slot.generation);
}

bool IsLentInstance(const RPInstance* instance) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const Slot* slot = table.Find(instance);
  return slot != nullptr && slot->lent != nullptr;
}

InstanceHandle HandleOfInstance(const RPInstance* instance) {
  if (!platform::OnOwnerThread()) {
    return 0;
  }
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.slotOf.find(instance);
  if (it == table.slotOf.end()) {
    return 0;
  }
  const Slot& slot = table.slots[it->second];
  return (slot.owned || slot.lent != nullptr) && !slot.retired ? MakeHandle(it->second, slot.generation) : 0;
}

bool IsLiveInstance(const RPInstance* instance) {
  if (instance == nullptr || !platform::OnOwnerThread()) {
    return false;
  }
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
    Slot* slot = table.Find(instance);
    if (slot == nullptr || slot->retired) {
      return false;
    }
    slot->retired = true;
    if (slot->entries == 0) {
      dying = Table::Release(*slot);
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
  if (instance == nullptr) {
    return;
  }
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
    Slot* slot = table.Find(instance_);
    if (slot == nullptr) {
      return;
    }
    if (--slot->entries == 0 && slot->retired) {
      dying = Table::Release(*slot);
    }
  }
}

}  // namespace rp
