#include "engine/data/rank_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace rp {
namespace {

struct Entry {
  std::uint32_t index;
};

// Entries ordered by rank in one pass and, with many ranks and no room in the cache, in groups by the high bits of
// their ranks first: either way stable, and every run of one rank handed out once, whole, in order.
TEST(RankOrder, AgreesWithAStableSortAndHandsOutEachRunOnce) {
  struct Case {
    const char* what;
    std::uint32_t count;
    std::uint32_t ranks;
    std::uint32_t used;  // the ranks drawn lie below this, or at ranks - 1 alone when 0
    std::size_t cachedBytes;
  };
  const Case cases[] = {
      {"no entries", 0, 70000, 70000, 0},
      {"one entry", 1, 1, 1, 0},
      {"few ranks, one pass", 1000, 5, 5, 0},
      {"ranks of twelve bits in groups", 5000, 3000, 3000, 0},
      {"many ranks in groups, most empty", 20000, 70000, 70000, 0},
      {"many ranks in one pass", 20000, 70000, 70000, std::size_t{1} << 30},
      {"sparse ranks of twenty bits in groups", 30000, 1 << 20, 1 << 20, 0},
      {"every entry of the highest rank", 9000, 100000, 0, 0},
      {"long runs of the lowest ranks in groups", 50000, 5000, 40, 0},
  };
  std::mt19937 random(20270102);
  for (const Case& c : cases) {
    std::vector<std::uint32_t> rank(c.count);
    for (std::uint32_t& r : rank) r = c.used == 0 ? c.ranks - 1 : static_cast<std::uint32_t>(random() % c.used);
    std::vector<std::uint32_t> model(c.count);
    for (std::uint32_t i = 0; i < c.count; ++i) model[i] = i;
    std::stable_sort(model.begin(), model.end(), [&](std::uint32_t a, std::uint32_t b) { return rank[a] < rank[b]; });

    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> runs;
    const Entry* base = nullptr;
    std::vector<std::uint32_t> handed;  // the entries' indexes as the runs come
    const std::vector<Entry> ordered = rpOrderByRank<Entry>(
        c.count, c.ranks, [](std::uint32_t i) { return Entry{i}; }, [&rank](std::uint32_t i) { return rank[i]; },
        [&](Entry* first, Entry* end) {
          if (base == nullptr) base = first;
          runs.emplace_back(first - base, end - base);
          for (const Entry* at = first; at != end; ++at) handed.push_back(at->index);
        },
        c.cachedBytes);
    std::vector<std::uint32_t> got;
    for (const Entry& entry : ordered) got.push_back(entry.index);
    EXPECT_EQ(got, model) << c.what;
    EXPECT_EQ(handed, model) << c.what;
    // The runs follow one another, each of one rank and the next of a higher one.
    std::ptrdiff_t expected = 0;
    for (const auto& [first, end] : runs) {
      ASSERT_EQ(first, expected) << c.what;
      ASSERT_LT(first, end) << c.what;
      for (std::ptrdiff_t at = first; at < end; ++at) EXPECT_EQ(rank[got[at]], rank[got[first]]) << c.what;
      if (first > 0) {
        EXPECT_LT(rank[got[first - 1]], rank[got[first]]) << c.what;
      }
      expected = end;
    }
    EXPECT_EQ(expected, static_cast<std::ptrdiff_t>(c.count)) << c.what;
  }
}

}  // namespace
}  // namespace rp
