#pragma once
// The stable order of many entries by a small whole number each (a rank), found by counting.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace rp {

// Entries of more than this many bytes in all are taken not to stay in a processor's cache.
inline constexpr std::size_t kCachedEntryBytes = std::size_t{32} << 20;

// The `count` entries `make(i)`, in the order of their ranks `rank(i)` (each below `ranks`), those of one rank in
// the order of i. Each run of entries of one rank is handed to `run(first, end)` while it is still in the cache,
// in the order of the runs; the entries stand where the order puts them.
//
// Entries are counted by rank and written straight to their rank's place, in one pass. With many ranks and more
// entries than `cachedBytes` hold, a place to write would then miss the cache for nearly every entry: they are
// counted by the high bits of their rank into some hundreds of groups first, then each group, small enough for the
// cache, by the low bits, within its own stretch.
template <class Entry, class Make, class Rank, class Run>
std::vector<Entry> rpOrderByRank(std::uint32_t count, std::uint32_t ranks, Make make, Rank rank, Run run,
                                 std::size_t cachedBytes = kCachedEntryBytes) {
  constexpr int kOnePassBits = 11;
  const int bits = std::bit_width(std::max<std::uint32_t>(ranks, 1) - 1);
  const int lowBits = bits <= kOnePassBits || std::size_t{count} * sizeof(Entry) <= cachedBytes ? 0 : bits / 2;
  const std::uint32_t lowMask = (std::uint32_t{1} << lowBits) - 1;
  // The groups' places: after the pass below, each group's entries end where the next group's begin.
  std::vector<std::uint32_t> start((static_cast<std::size_t>(std::max<std::uint32_t>(ranks, 1) - 1) >> lowBits) + 3,
                                   0U);
  for (std::uint32_t i = 0; i < count; ++i) ++start[(rank(i) >> lowBits) + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<Entry> entries(count);
  std::vector<std::uint16_t> lowOf(lowBits > 0 ? count : 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t value = rank(i);
    const std::uint32_t at = start[value >> lowBits]++;
    entries[at] = make(i);
    if (lowBits > 0) lowOf[at] = static_cast<std::uint16_t>(value & lowMask);
  }
  const auto runs = [&run](Entry* first, std::span<const std::uint32_t> ends) {
    Entry* begin = first;
    for (const std::uint32_t end : ends) {
      if (first + end > begin) run(begin, first + end);
      begin = std::max(begin, first + end);
    }
  };
  if (lowBits == 0) {
    runs(entries.data(), start);
    return entries;
  }
  std::vector<Entry> group;
  std::vector<std::uint32_t> lowStart((std::size_t{1} << lowBits) + 1);
  std::uint32_t begin = 0;
  for (const std::uint32_t end : start) {
    if (end <= begin) continue;
    group.assign(entries.begin() + begin, entries.begin() + end);
    std::fill(lowStart.begin(), lowStart.end(), 0U);
    for (std::uint32_t j = begin; j < end; ++j) ++lowStart[lowOf[j] + 1U];
    std::partial_sum(lowStart.begin(), lowStart.end(), lowStart.begin());
    Entry* placed = entries.data() + begin;
    for (std::uint32_t j = begin; j < end; ++j) placed[lowStart[lowOf[j]]++] = group[j - begin];
    runs(placed, lowStart);
    begin = end;
  }
  return entries;
}

}  // namespace rp
