#include "runtime/memory/aligned_pages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RP_PAGES_CHECKED_FOR_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RP_PAGES_CHECKED_FOR_LEAKS 1
#endif
#endif
#ifdef RP_PAGES_CHECKED_FOR_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace rp::runtime {

namespace {

// Where the next room is asked for: just below the last, where the system places it anyway when nothing is in the
// way, so that rooms made one after another lie together and the system keeps them as one mapping.
std::atomic<std::uintptr_t> nextHint{0};

void* Mapped(void* hint, std::size_t bytes) {
  void* mapped = ::mmap(hint, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

}  // namespace

void* AllocateAlignedPages(std::size_t bytes) {
  const std::uintptr_t mask = std::uintptr_t{bytes} - 1;
  const std::uintptr_t hint = nextHint.load(std::memory_order_relaxed);
  void* room = hint > bytes ? Mapped(reinterpret_cast<void*>(hint - bytes), bytes) : nullptr;
  if (room != nullptr && (reinterpret_cast<std::uintptr_t>(room) & mask) != 0) {
    ::munmap(room, bytes);
    room = nullptr;
  }
  if (room == nullptr) {
    // Twice the room, then the pages before the aligned address and after its room go back.
    void* mapped = Mapped(nullptr, 2 * bytes);
    if (mapped == nullptr) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + mask) & ~mask;
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + 2 * bytes;
    if (aligned + bytes < end) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    room = reinterpret_cast<void*>(aligned);
  }
  nextHint.store(reinterpret_cast<std::uintptr_t>(room), std::memory_order_relaxed);
#ifdef RP_PAGES_CHECKED_FOR_LEAKS
  __lsan_register_root_region(room, bytes);
#endif
  return room;
}

void FreeAlignedPages(void* room, std::size_t bytes, std::size_t count) {
  if (room == nullptr || count == 0) return;
#ifdef RP_PAGES_CHECKED_FOR_LEAKS
  for (std::size_t k = 0; k < count; ++k) __lsan_unregister_root_region(static_cast<char*>(room) + k * bytes, bytes);
#endif
  ::munmap(room, bytes * count);
}

}  // namespace rp::runtime
