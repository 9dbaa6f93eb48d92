#pragma once
// Bucket counts for keyed tables sized from an expected element count.

#include <cstdint>
#include <span>

namespace rp::runtime {

// The sizes, all prime, each about one and a half times the one before.
std::span<const std::int32_t> HashTableSizes();

// The first size strictly greater than `expectedCount`: 7 for a count below 7, 16381 for 16381 and more.
std::int32_t rpHashTableSize(std::int32_t expectedCount);

}  // namespace rp::runtime
