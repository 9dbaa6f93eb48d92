#pragma once
// The group-break record of a row: which group runs start at the row and which end with it, and the heights the
// layout gives each level's header and trailer band there. After a regroup, row 0 and the last row always have
// one; another row has one only when a run starts at it or ends with it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rp {

// A group level: 0 the outermost; kNoGroup none.
inline constexpr std::int16_t kNoGroup = -1;

struct RPGroupBreak {
  std::int16_t firstGroup = kNoGroup;   // the outermost level whose run starts at this row
  std::int16_t endingGroup = kNoGroup;  // the outermost level whose run ends with this row
  // Slots by group level, zero when made; the layout stores each level's header (trailer) height before (after)
  // this row when those heights size themselves. They reach only as far as the deepest level stored: a level
  // whose band keeps its height has its band's height, however many levels there are.
  std::vector<std::int32_t> headerHeights;
  std::vector<std::int32_t> trailerHeights;
  std::int32_t headerTotal = 0;  // the sum of every level's header height, units
  // Where the row's trailers start, as the last pagination placed them (the positions the rows keep): below the
  // row, or below the line of rows across that the row ends.
  std::int32_t trailerY = 0;
  bool hasTrailerY = false;
};

// Stores a level's height in `heights` (headerHeights or trailerHeights), which grow to hold it.
inline void rpStoreGroupBandHeight(std::vector<std::int32_t>& heights, std::size_t level, std::int32_t units) {
  if (heights.size() <= level) heights.resize(level + 1, 0);
  heights[level] = units;
}

}  // namespace rp
