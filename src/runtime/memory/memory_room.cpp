/*
 * Compares a requested block count with the physical memory the system reports.
 */
#include "runtime/memory/memory_room.h"

#include <unistd.h>

namespace rp::runtime {

bool MemoryCanHold(std::int64_t count, std::uint64_t bytes) {
  if (count < 0) return false;
  if (count == 0 || bytes == 0) return true;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageBytes = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageBytes <= 0) return true;  // the system does not say: the allocator will
  const std::uint64_t physical = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
  // Dividing keeps count times bytes from overflowing: with 8 GiB and blocks of 4096 bytes, up to
  // 2097152 blocks pass.
  return static_cast<std::uint64_t>(count) <= physical / bytes;
}

}  // namespace rp::runtime
