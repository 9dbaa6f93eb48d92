/*
 * Replaces the global operator new and delete so that a countdown decides when allocation starts
 * to fail. The new forms pass through Allocate, which consults the countdown before taking memory
 * and counts what it hands out; the delete forms pass through Release, which undoes that count.
 * Both counters are atomics shared by all threads of the process.
 */
#include "support/allocation_failures.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> grantsLeft{-1};  // -1: every allocation is granted
std::atomic<long> live{0};

// Takes one grant and tells whether none was left. With 2 granted, calls see 2, 1, then 0, and
// only the third is refused; -1 skips the loop, so it is never used up.
bool Refused() {
  long left = grantsLeft.load();
  // A failed exchange reloads `left`, so the test for 0 is repeated on the fresh value and two
  // threads cannot share the last grant.
  while (left > 0 && !grantsLeft.compare_exchange_weak(left, left - 1)) {
  }
  return left == 0;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  if (Refused()) return nullptr;
  // malloc(0) may answer null, which would pass for a failure.
  if (size == 0) size = 1;
  void* block = nullptr;
  // malloc aligns only up to max_align_t; blocks from posix_memalign can go to free as well, so
  // Release needs no distinction.
  if (alignment <= alignof(std::max_align_t)) {
    block = std::malloc(size);
  } else if (posix_memalign(&block, alignment, size) != 0) {
    block = nullptr;
  }
  if (block != nullptr) ++live;
  return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* block = Allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Release(void* block) noexcept {
  // Deleting null is legal and must not lower the count.
  if (block == nullptr) return;
  --live;
  std::free(block);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

extern "C" void FailAllocationsAfter(long granted) {
  grantsLeft = granted < 0 ? -1 : granted;
}

extern "C" long LiveAllocations(void) {
  return live.load();
}

void* operator new(std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
// Calls Allocate directly, since an exception leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
