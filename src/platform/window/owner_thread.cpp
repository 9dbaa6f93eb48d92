#include "platform/window/owner_thread.h"

#include <pthread.h>

#include <atomic>

namespace rp::platform {
namespace {

// The owning thread; 0 while none owns the engine (no live thread has the id 0).
std::atomic<pthread_t> owner{0};

static_assert(std::atomic<pthread_t>::is_always_lock_free);

}  // namespace

bool OnOwnerThread() {
  const pthread_t held = owner.load(std::memory_order_acquire);
  return held == 0 || pthread_equal(held, pthread_self()) != 0;
}

namespace detail {

bool ClaimOwnerThread() {
  pthread_t expected = 0;
  const pthread_t self = pthread_self();
  return owner.compare_exchange_strong(expected, self, std::memory_order_acq_rel) || pthread_equal(expected, self) != 0;
}

void ReleaseOwnerThread() {
  owner.store(0, std::memory_order_release);
}

}  // namespace detail
}  // namespace rp::platform
