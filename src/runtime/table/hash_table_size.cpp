/*
 * Picks a bucket count by binary search in a fixed table, which must stay ascending.
 */
#include "runtime/table/hash_table_size.h"

#include <algorithm>
#include <array>

namespace rp::runtime {
namespace {

constexpr std::array<std::int32_t, 22> kSizes = {7,   13,  23,   31,   47,   61,   89,   127,  191,  251,   383,
                                                 509, 761, 1021, 1531, 2039, 3067, 4093, 6143, 8191, 12281, 16381};

}  // namespace

std::span<const std::int32_t> HashTableSizes() {
  return kSizes;
}

std::int32_t rpHashTableSize(std::int32_t expectedCount) {
  // A count equal to a size moves on to the next: 13 gives 23, not 13.
  const auto* found = std::upper_bound(kSizes.begin(), kSizes.end(), expectedCount);
  return found == kSizes.end() ? kSizes.back() : *found;
}

}  // namespace rp::runtime
