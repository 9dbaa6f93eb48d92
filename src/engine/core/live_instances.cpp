/*
 * Keeps one mutex-guarded set of instance addresses, compared by pointer value and never
 * dereferenced, so even a dangling pointer can be looked up.
 */
#include "engine/core/live_instances.h"

#include <mutex>
#include <unordered_set>

namespace rp {

namespace {

// Compiles of different definitions may run on different threads.
struct LiveInstances {
  std::mutex mutex;
  std::unordered_set<const RPInstance*> instances;
};

// Built on the first call, so it is ready even for an instance made during static initialization.
LiveInstances& Table() {
  static LiveInstances table;
  return table;
}

}  // namespace

bool rpIsLiveInstance(const RPInstance* instance) {
  if (instance == nullptr) {
    return false;
  }
  LiveInstances& table = Table();
  std::lock_guard lock(table.mutex);
  return table.instances.contains(instance);
}

void rpEnterLiveInstance(const RPInstance* instance) {
  LiveInstances& table = Table();
  std::lock_guard lock(table.mutex);
  table.instances.insert(instance);
}

void rpLeaveLiveInstance(const RPInstance* instance) {
  LiveInstances& table = Table();
  std::lock_guard lock(table.mutex);
  table.instances.erase(instance);
}

}  // namespace rp
