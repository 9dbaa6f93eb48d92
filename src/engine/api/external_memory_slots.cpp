// External slots for the blocks of memory that a host asks an object for and frees.

#include "engine/api/external_slots.h"

#include <cstddef>
#include <cstdint>

#include "engine/api/host_blocks.h"
#include "engine/control/host_text.h"

namespace rp::callin::external {

std::int32_t AllocMemory(Self*, ::RPObject object, std::int32_t size, void** out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Has to come before the cast: -1 as std::size_t would turn into the largest size there is.
    // *out is left alone.
    if (size < 0) return 0;
    Put(out, KeepHostBlock(instance, nullptr, static_cast<std::size_t>(size)));
    return 1;
  });
}

std::int32_t AllocMemoryByHwnd(Self* self, RPHwnd window, std::int32_t size, void** out) {
  // Goes through the table rather than straight to the function, so an entry replaced there takes
  // effect here too.
  return self->table->AllocMemory(self, WindowObject(window), size, out);
}

std::int32_t FreeMemory(Self*, ::RPObject object, void* block) {
  // No object means nothing to free, which counts as success; a handle that is not null but finds
  // no live object gets 0.
  if (object == nullptr) return 1;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    FreeHostBlock(instance, block);
    return 1;
  });
}

std::int32_t FreeMemoryByHwnd(Self* self, RPHwnd window, void* block) {
  return self->table->FreeMemory(self, WindowObject(window), block);
}

std::int32_t FreeMemory2(Self*, ::RPObject pool, void* block) {
  if (block != nullptr) {
    // The answer of Raw is ignored: FreeHandedText below gets the block even when the pool is not
    // a live object.
    Raw(pool, [&](RPInstance& instance) -> std::int32_t {
      FreeHostBlock(instance, block);
      return 1;
    });
    FreeHandedText(static_cast<std::uint16_t*>(block));
  }
  return 1;
}

}  // namespace rp::callin::external
