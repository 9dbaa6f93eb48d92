#pragma once
// The table of live instances: the one place that says whether an instance exists. Every instance enters it when it
// is made and leaves it when it is destroyed, so a pointer that a host or a window word passes is checked here
// before it is read, and a pointer to a destroyed instance is refused without touching the memory it once named.
//
// Hosts hold an instance through a handle: a slot of this table and the generation of the instance that held it,
// so a stale handle is recognised even after the slot is reused. An instance adopted by the table is owned by it.
//
// An instance that ends its life while it is entered (an event handler destroyed the control, or freed the object,
// further down the same call chain) is retired at once, so no lookup finds it again, and its memory is freed when
// its outermost entry leaves.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rp {

struct RPInstance;

using InstanceHandle = std::uintptr_t;  // 0 is no instance

// Entered and left by the instance's constructor and destructor.
void rpEnterLiveInstance(const RPInstance* instance);
void rpLeaveLiveInstance(const RPInstance* instance);

// Takes ownership of an instance and answers its handle (0 for null).
InstanceHandle AdoptInstance(std::unique_ptr<RPInstance> instance);
// The live instance of a handle, or null.
RPInstance* ResolveInstance(InstanceHandle handle);
// A handle for a live instance that another owns (the child of a nested report) and that a host may now work on:
// it resolves while the instance lives, and HandleOfInstance answers it from then on. An adopted instance answers
// its own handle; one that is not live 0.
InstanceHandle LendInstance(RPInstance* instance);
// True for an instance handed out by LendInstance: its owner frees it, never the host.
bool IsLentInstance(const RPInstance* instance);
// The handle of a live instance; 0 for null and for an instance that is not live.
InstanceHandle HandleOfInstance(const RPInstance* instance);
// True when the instance exists and is not retired.
bool IsLiveInstance(const RPInstance* instance);
// Ends the instance's life: it is no longer live, and an adopted instance is freed now or when its outermost entry
// leaves (one that is not adopted stays with its owner). Answers false when it was not live.
bool RetireInstance(const RPInstance* instance);
// How many instances exist, retired ones that wait for their entries included.
std::size_t InstanceCount();

// An entry into a live instance for the life of the scope: however the instance ends meanwhile, its memory stays
// valid until the entry leaves. Entering an instance that is not live enters nothing (`Live()` is false).
class InstanceEntry {
 public:
  explicit InstanceEntry(RPInstance* instance);
  InstanceEntry(const InstanceEntry&) = delete;
  InstanceEntry& operator=(const InstanceEntry&) = delete;
  ~InstanceEntry();

  // Null when the instance was not live at entry.
  RPInstance* Instance() const { return instance_; }
  // Whether the instance is still live now.
  bool Live() const { return instance_ != nullptr && IsLiveInstance(instance_); }

 private:
  RPInstance* instance_;
};

}  // namespace rp
