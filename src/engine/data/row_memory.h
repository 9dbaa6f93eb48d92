#pragma once
// What the rows of a table hold in memory, as the storage figures of describe report it.

#include <cstdint>

namespace rp {

struct RPTableRecord;

// Bytes and the blocks (allocations) that hold them.
struct RPMemoryFigures {
  std::int64_t bytes = 0;
  std::int64_t blocks = 0;

  void Add(std::int64_t size) {
    bytes += size;
    ++blocks;
  }
};

// Adds the rows of the table's three buffers: each row as one block of its row size, and each text and each blob
// document that an item or an original value of the row keeps in memory as one block of its own. Items in the swap
// file and documents in temporary files take no memory here; a text that several items share counts with each.
void rpAddRowMemory(const RPTableRecord& table, RPMemoryFigures& figures);

}  // namespace rp
