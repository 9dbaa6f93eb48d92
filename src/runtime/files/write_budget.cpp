/*
 * Keeps a per-thread allowance of bytes that file writes draw down, where no value means
 * unlimited; nested scopes put the outer allowance back unchanged.
 */
#include "runtime/files/write_budget.h"

#include <algorithm>
#include <utility>

namespace rp::runtime {
namespace {

thread_local std::optional<std::size_t> roomLeft;

}  // namespace

ScopedDiskFull::ScopedDiskFull(std::size_t bytesLeft) : outer_(std::exchange(roomLeft, bytesLeft)) {}

ScopedDiskFull::~ScopedDiskFull() {
  roomLeft = outer_;
}

std::size_t TakeWriteRoom(std::size_t size) {
  if (!roomLeft) {
    return size;
  }
  // With 10 bytes left, a request for 16 gets 10 and the next gets 0.
  const std::size_t taken = std::min(size, *roomLeft);
  *roomLeft -= taken;
  return taken;
}

std::optional<std::size_t> WriteRoomLeft() {
  return roomLeft;
}

void SetWriteRoomLeft(std::optional<std::size_t> room) {
  roomLeft = room;
}

}  // namespace rp::runtime
