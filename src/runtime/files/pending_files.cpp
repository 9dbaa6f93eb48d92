#include "runtime/files/pending_files.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace rp::runtime {
namespace {

constexpr int kSlots = 64;

enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

Slot slots[kSlots];

}  // namespace

int RegisterPendingFile(std::string_view path) {
  if (path.empty() || path.size() >= PATH_MAX) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(slots[i].path, path.data(), path.size());
      slots[i].path[path.size()] = '\0';
      slots[i].state.store(kReady, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

void ReleasePendingFile(int slot) {
  if (slot >= 0 && slot < kSlots) {
    slots[slot].state.store(kFree, std::memory_order_release);
  }
}

void RemovePendingFiles() {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kReady) {
      ::unlink(slot.path);
    }
  }
}

}  // namespace rp::runtime
