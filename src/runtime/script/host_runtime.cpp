/*
 * Holds three process-wide values as relaxed atomics: each stands by itself, and none of them
 * orders access to other data.
 */
#include "runtime/script/host_runtime.h"

#include <atomic>

namespace rp::runtime {
namespace {

std::atomic<std::uint32_t> runtimeMode{0};
std::atomic<bool> userPresent{false};
std::atomic<std::uint32_t> lastUniqueNumber{0};

}  // namespace

std::uint32_t shRuntimeMode() {
  return runtimeMode.load(std::memory_order_relaxed);
}

void SetRuntimeMode(std::uint32_t mode) {
  runtimeMode.store(mode, std::memory_order_relaxed);
}

bool UserIsPresent() {
  return userPresent.load(std::memory_order_relaxed);
}

void SetUserPresent(bool present) {
  userPresent.store(present, std::memory_order_relaxed);
}

std::uint32_t shUniqueNumber() {
  // fetch_add gives the value before the step, so the first call returns 1; at 4294967295 the sum
  // wraps to 0, and the loop goes on to 1.
  std::uint32_t number = lastUniqueNumber.fetch_add(1, std::memory_order_relaxed) + 1;
  while (number == 0) {  // the counter wrapped: 0 is never handed out
    number = lastUniqueNumber.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  return number;
}

}  // namespace rp::runtime
