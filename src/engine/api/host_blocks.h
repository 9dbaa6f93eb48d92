#pragma once
// Blocks of bytes that an instance hands out to its host (changes, state images, memory the host asked for). The
// instance keeps them until the host frees one or the instance is freed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"

namespace rp {

// A copy of `size` bytes kept by the instance; null when the copy cannot be made.
inline void* KeepHostBlock(RPInstance& instance, const void* bytes, std::size_t size) {
  auto block = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size != 0 && bytes != nullptr) std::memcpy(block.get(), bytes, size);
  void* handed = block.get();
  rpHostCallIn(instance).blocks.emplace(handed, std::move(block));
  return handed;
}

// Frees a block that the instance handed out; any other pointer is left alone. True when one was freed.
inline bool FreeHostBlock(RPInstance& instance, const void* block) {
  RPHostCallIn* callIn = rpFindHostCallIn(instance);
  return callIn != nullptr && callIn->blocks.erase(block) != 0;
}

}  // namespace rp
