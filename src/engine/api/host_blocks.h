#pragma once
// Blocks of bytes that an instance hands out to its host (changes, state images, memory the host asked for). The
// instance keeps them until the host frees one or the instance is freed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"

namespace rp {

// A copy of `size` bytes kept by the instance; null when the copy cannot be made.
inline void* KeepHostBlock(RPInstance& instance, const void* bytes, std::size_t size) {
  auto block = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size != 0 && bytes != nullptr) std::memcpy(block.get(), bytes, size);
  void* handed = block.get();
  RPHostCallIn& callIn = rpHostCallIn(instance);
  callIn.blocks.emplace(handed, RPHostBlock{std::move(block), size, ++callIn.blocksHanded});
  return handed;
}

// Frees a block that the instance handed out; any other pointer is left alone. True when one was freed.
inline bool FreeHostBlock(RPInstance& instance, const void* block) {
  RPHostCallIn* callIn = rpFindHostCallIn(instance);
  return callIn != nullptr && callIn->blocks.erase(block) != 0;
}

// The blocks the instance holds for its host, in the order they were handed out: a line of their count and bytes,
// then a line a block with its number in that order and its size.
std::string rpHostBlocksReport(const RPInstance& instance);

}  // namespace rp
