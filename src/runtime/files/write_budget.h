#pragma once
// The room a thread's file writes have left. Unlimited, except while a ScopedDiskFull is in force: tests use one to
// meet a full disk, or a short write, at any byte of a save, a print or a swap, without a full file system.

#include <cstddef>
#include <optional>

namespace rp::runtime {

// While it lives, the writes of this thread take `bytesLeft` more bytes in all: the write that passes them is cut
// short, and those after it fail as on a full disk (ENOSPC). The scope in force before it comes back when it ends.
class ScopedDiskFull {
 public:
  explicit ScopedDiskFull(std::size_t bytesLeft);
  ScopedDiskFull(const ScopedDiskFull&) = delete;
  ScopedDiskFull& operator=(const ScopedDiskFull&) = delete;
  ~ScopedDiskFull();

 private:
  std::optional<std::size_t> outer_;
};

// The part of a write of `size` bytes that the disk takes now, counted as taken: `size` outside a ScopedDiskFull,
// else no more than the room left (0 when it is full). Every writer of files calls it before it writes.
std::size_t TakeWriteRoom(std::size_t size);

// The room this thread's writes have left (nothing: unlimited), and that room given to this thread. A writer whose
// writes are done on a thread of its own gives that thread the room with them, and takes back what is left.
std::optional<std::size_t> WriteRoomLeft();
void SetWriteRoomLeft(std::optional<std::size_t> room);

}  // namespace rp::runtime
