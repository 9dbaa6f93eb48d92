#pragma once
// Room taken from the system in pages, aligned to its size: what the allocator would align only by keeping pages
// of padding in front of it.

#include <cstddef>

namespace rp::runtime {

// `bytes` of zeroed room (a power of two, at least a page) at an address that is a multiple of `bytes`; the pages are
// the system's, taken as they are first written. Throws std::bad_alloc when the system has none. The leak checker
// reads the room for the allocations it points to.
void* AllocateAlignedPages(std::size_t bytes);
// Gives back room that AllocateAlignedPages made, of the same size; with a count, that many rooms of that size that
// lie one after another from `room`, in one step.
void FreeAlignedPages(void* room, std::size_t bytes, std::size_t count = 1);

}  // namespace rp::runtime
