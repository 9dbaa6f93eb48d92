#pragma once
// What the machine's memory can hold: the check that a count from outside passes before room is made for it.

#include <cstdint>

namespace rp::runtime {

// Whether `count` blocks of `bytes` each fit in the machine's physical memory; false for a negative count.
bool MemoryCanHold(std::int64_t count, std::uint64_t bytes);

}  // namespace rp::runtime
