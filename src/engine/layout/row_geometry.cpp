/*
 * Maps rows to vertical positions and back in a layout with group bands, several rows side by
 * side, variable heights and pages. Rows are gathered into lines, and a line's top is added up
 * from the fixed detail height, the deltas of measured lines, the bands of runs started and ended
 * above, and the page gaps. Heights are measured only when asked for; a line not yet measured
 * counts with the fixed height, so tops can move as lines are measured. Reset comes first and
 * drops the pages; SetPages follows it, and again after heights change.
 */
#include "engine/layout/row_geometry.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

namespace rp {

// The measured heights of one block of lines (-1 for a line not measured) and the group levels each hides.
struct RPRowGeometry::Block {
  std::array<std::int32_t, kBlockSize> height;
  std::array<std::uint32_t, kBlockSize> hidden;
  Block() {
    height.fill(-1);
    hidden.fill(0);
  }
};

RPRowGeometry::RPRowGeometry() = default;
RPRowGeometry::~RPRowGeometry() = default;

void RPRowGeometry::Reset(RPRowShape shape, Measure measure) {
  shape_ = std::move(shape);
  measure_ = std::move(measure);
  shape_.rowCount = std::max(shape_.rowCount, 0);
  across_ = std::max(shape_.rowsAcross, 1);
  // Rounded up in 64 bits, so that a row count near the 32-bit limit does not overflow: 10 rows 3
  // across give 12 / 3 = 4 lines.
  lineCount_ = static_cast<std::int32_t>((std::int64_t{shape_.rowCount} + across_ - 1) / across_);

  const auto levels = static_cast<std::int32_t>(shape_.groups.size());
  assert(std::all_of(shape_.groups.begin(), shape_.groups.end(),
                     [](const RPRowGroupLevel& level) {
                       return std::is_sorted(level.runStarts.begin(), level.runStarts.end());
                     }) &&
         "each level's runs in ascending order");
  breakLevel_.assign(levels > 0 ? static_cast<std::size_t>(lineCount_) : 0, levels);
  if (!breakLevel_.empty()) breakLevel_[0] = 0;
  // A line breaks at the outermost level that breaks at any of its rows.
  if (levels > 0 && shape_.runBreaks != nullptr) {
    const std::vector<std::int32_t>& breaks = *shape_.runBreaks;
    const std::int32_t rows = std::min(shape_.rowCount, static_cast<std::int32_t>(breaks.size()));
    for (std::int32_t row = 1; row < rows; ++row) {
      std::int32_t& line = breakLevel_[static_cast<std::size_t>(row / across_)];
      line = std::min(line, std::clamp(breaks[static_cast<std::size_t>(row)], 0, levels));
    }
  }
  // Innermost first, so that each line ends with the outermost level that breaks at it.
  for (std::int32_t l = levels - 1; l >= 0 && shape_.runBreaks == nullptr; --l) {
    for (const std::int32_t row : shape_.groups[static_cast<std::size_t>(l)].runStarts) {
      if (row > 0 && row < shape_.rowCount) breakLevel_[static_cast<std::size_t>(row / across_)] = l;
    }
  }
  // breakLevel_ now holds what the run lists said, so they are freed; a later Reset needs them
  // passed in again.
  for (RPRowGroupLevel& level : shape_.groups) level.runStarts = {};
  shape_.runBreaks = nullptr;
  sized_.clear();
  sizedStarts_.clear();
  // sized_ and sizedStarts_ run in parallel: entry k holds a level with band height and, ascending
  // for the binary search in LineTop, the lines where its runs start.
  for (std::size_t l = 0; l < shape_.groups.size(); ++l) {
    if (shape_.groups[l].headerHeight == 0 && shape_.groups[l].trailerHeight == 0) continue;
    std::vector<std::int32_t> lines;
    for (std::int32_t line = 0; line < lineCount_; ++line) {
      if (StartsAt(l, line)) lines.push_back(line);
    }
    sized_.push_back(l);
    sizedStarts_.push_back(std::move(lines));
  }

  blocks_.clear();
  fenwick_.clear();
  if (shape_.variableHeights) {
    const std::size_t blockCount = (static_cast<std::size_t>(lineCount_) + kBlockSize - 1) >> kBlockShift;
    blocks_.resize(blockCount);
    fenwick_.assign(blockCount + 1, 0);
  }
  measuredLines_ = 0;
  pages_.clear();
  repeatedLevels_ = 0;
  ++version_;
}

// A break at an outer level starts the inner ones too: a line with break level 1 starts levels 1
// and 2 of three, but not level 0.
bool RPRowGeometry::StartsAt(std::size_t level, std::int32_t line) const {
  return line >= 0 && line < lineCount_ &&
         static_cast<std::size_t>(breakLevel_[static_cast<std::size_t>(line)]) <= level;
}

std::uint32_t RPRowGeometry::StartingLevels(std::int32_t line) const {
  if (line < 0 || line >= lineCount_ || breakLevel_.empty()) return 0;
  const std::size_t levels = std::min<std::size_t>(shape_.groups.size(), 32);
  const auto first = static_cast<std::size_t>(breakLevel_[static_cast<std::size_t>(line)]);
  if (first >= levels) return 0;
  // Levels first .. levels - 1.
  const std::uint32_t upTo = levels == 32 ? ~0u : (1u << levels) - 1;
  // With 3 levels and first 1 this is 0b111 without 0b001, so 0b110. A full 32 levels has its own
  // case above because shifting by 32 is undefined.
  return upTo & ~((1u << first) - 1);
}

std::uint32_t RPRowGeometry::ShownHeaderLevels(std::int32_t line, std::uint32_t hidden) const {
  std::uint32_t levels = StartingLevels(line);
  if (PageStartedAt(line) >= 0) levels |= repeatedLevels_;
  return levels & ~hidden;
}

std::int32_t RPRowGeometry::PageStartedAt(std::int32_t line) const {
  if (pages_.empty()) return -1;
  const auto at = std::lower_bound(pages_.begin(), pages_.end(), line,
                                   [](const PageStart& page, std::int32_t l) { return page.line < l; });
  return at != pages_.end() && at->line == line ? static_cast<std::int32_t>(at - pages_.begin()) : -1;
}

// If the first break leaves 20 empty and repeats headers of 30, its gapAfter is 50: the line that
// starts the page gets 20 and the lines after it on that page 50.
std::int64_t RPRowGeometry::PageGapBefore(std::int32_t line) const {
  const auto at = std::lower_bound(pages_.begin(), pages_.end(), line,
                                   [](const PageStart& page, std::int32_t l) { return page.line < l; });
  std::int64_t gap = at != pages_.begin() ? std::prev(at)->gapAfter : 0;
  // A line that starts a page stands below the empty rest of the page before; its repeated headers are its own.
  if (at != pages_.end() && at->line == line) gap += at->empty;
  return gap;
}

void RPRowGeometry::SetPages(std::int32_t pageHeight, const std::vector<std::int32_t>& starts, std::uint32_t repeated) {
  assert(std::is_sorted(starts.begin(), starts.end()) && "page starts in ascending order");
  ++version_;
  pages_.clear();
  repeatedLevels_ = repeated;
  if (pageHeight <= 0) return;
  std::vector<PageStart> pages;
  pages.reserve(starts.size());
  std::int64_t gap = 0, pageTop = 0;
  std::int32_t measured = 0;
  for (const std::int32_t line : starts) {
    if (line <= 0 || line >= lineCount_ || (!pages.empty() && line <= pages.back().line)) continue;
    // The slots above are measured: the rest of the page depends on them.
    if (!blocks_.empty()) {
      for (; measured < line; ++measured) LineHeight(measured);
    }
    // With no pages set yet, LineTop is the unpaged top: the pages before add `gap`.
    const std::int64_t bottom = LineTop(line) + gap;
    PageStart page;
    page.line = line;
    // With page height 1000 and page top 0, a line at 940 leaves 60 empty; one at 1030 leaves 0
    // because the page is overfull.
    page.empty = static_cast<std::int32_t>(std::clamp<std::int64_t>(pageTop + pageHeight - bottom, 0, INT32_MAX));
    // Levels that start at this line have their headers counted by LineTop anyway, so only the
    // other repeated ones add height.
    const std::uint32_t extra = repeated & ~StartingLevels(line);
    for (std::size_t l = 0; l < shape_.groups.size() && l < 32; ++l) {
      if ((extra & (1u << l)) != 0) page.repeated += shape_.groups[l].headerHeight;
    }
    gap += std::int64_t{page.empty} + page.repeated;
    page.gapAfter = gap;
    pageTop = bottom + page.empty;
    pages.push_back(page);
  }
  pages_ = std::move(pages);
}

std::uint32_t RPRowGeometry::HeaderLevels(std::int32_t row) {
  if (row < 0 || row >= shape_.rowCount) return 0;
  const std::int32_t line = row / across_;
  // Called for its side effect: measuring the line also stores the hidden levels that HiddenAt
  // reads.
  LineHeight(line);
  return ShownHeaderLevels(line, HiddenAt(line));
}

bool RPRowGeometry::EndsRun(std::size_t level, std::int32_t line) const {
  return line == lineCount_ - 1 || StartsAt(level, line + 1);
}

std::int32_t RPRowGeometry::HeadersAt(std::int32_t line, std::uint32_t hidden) const {
  std::int32_t sum = 0;
  for (const std::size_t l : sized_) {
    if (l < 32 && (hidden & (1u << l)) != 0) continue;
    if (StartsAt(l, line)) sum += shape_.groups[l].headerHeight;
  }
  return sum;
}

std::int32_t RPRowGeometry::TrailersAt(std::int32_t line, std::uint32_t hidden) const {
  std::int32_t sum = 0;
  for (const std::size_t l : sized_) {
    if (l < 32 && (hidden & (1u << l)) != 0) continue;
    if (EndsRun(l, line)) sum += shape_.groups[l].trailerHeight;
  }
  return sum;
}

// Does not measure: a line not measured yet answers 0, so callers run LineHeight first where the
// hidden levels matter.
std::uint32_t RPRowGeometry::HiddenAt(std::int32_t line) const {
  if (blocks_.empty() || line < 0 || line >= lineCount_) return 0;
  const Block* block = blocks_[static_cast<std::size_t>(line >> kBlockShift)].get();
  return block != nullptr ? block->hidden[static_cast<std::size_t>(line & (kBlockSize - 1))] : 0;
}

// LineTop counts every band of a run at full height, so hidden ones are taken off here. Detail
// height 20, measured 35 and one hidden header of 12 give 15 - 12 = 3.
std::int64_t RPRowGeometry::LineDelta(std::int32_t line, std::int32_t height, std::uint32_t hidden) const {
  std::int64_t delta = std::int64_t{height} - shape_.detailHeight;
  if (hidden != 0) {
    delta -= std::int64_t{HeadersAt(line, 0)} - HeadersAt(line, hidden);
    delta -= std::int64_t{TrailersAt(line, 0)} - TrailersAt(line, hidden);
  }
  return delta;
}

std::int64_t RPRowGeometry::DeltaBefore(std::int32_t line) const {
  if (blocks_.empty() || line <= 0) return 0;
  const std::int32_t block = line >> kBlockShift;
  std::int64_t sum = 0;
  // Sums the deltas of the whole blocks before this one, clearing the lowest set bit each time:
  // block 6 adds entries 6 and 4. The loop below adds the measured lines within the block itself.
  for (std::int32_t i = block; i > 0; i -= i & -i) sum += fenwick_[static_cast<std::size_t>(i)];
  if (const Block* b = blocks_[static_cast<std::size_t>(block)].get(); b != nullptr) {
    for (std::int32_t i = block << kBlockShift; i < line; ++i) {
      const auto slot = static_cast<std::size_t>(i & (kBlockSize - 1));
      if (b->height[slot] >= 0) sum += LineDelta(i, b->height[slot], b->hidden[slot]);
    }
  }
  return sum;
}

void RPRowGeometry::AddBlockDelta(std::int32_t block, std::int64_t delta) {
  // Adds the lowest set bit each time to reach each entry that covers the block: block 4 starts at
  // index 5 and goes on to 6 and 8.
  for (std::size_t i = static_cast<std::size_t>(block) + 1; i < fenwick_.size(); i += i & (~i + 1)) {
    fenwick_[i] += delta;
  }
}

std::int64_t RPRowGeometry::LineTop(std::int32_t line) {
  line = std::clamp(line, 0, lineCount_);
  std::int64_t top = std::int64_t{line} * shape_.detailHeight + DeltaBefore(line);
  for (std::size_t k = 0; k < sized_.size(); ++k) {
    const std::size_t l = sized_[k];
    const auto& s = sizedStarts_[k];
    // Runs that started at or before `line - 1` have their headers above; runs that ended before `line` their
    // trailers.
    const auto at = std::lower_bound(s.begin(), s.end(), line);
    const auto startedBefore = at - s.begin();
    const bool insideRun = line < lineCount_ && (at == s.end() || *at != line);
    const auto endedBefore = std::max<std::ptrdiff_t>(startedBefore - (insideRun ? 1 : 0), 0);
    top += static_cast<std::int64_t>(startedBefore) * shape_.groups[l].headerHeight +
           static_cast<std::int64_t>(endedBefore) * shape_.groups[l].trailerHeight;
  }
  if (!pages_.empty()) top += PageGapBefore(line);
  return top;
}

std::int32_t RPRowGeometry::LineHeight(std::int32_t line) {
  if (blocks_.empty()) return shape_.detailHeight;
  assert(line >= 0 && line < lineCount_ && "a line of the rows");
  auto& block = blocks_[static_cast<std::size_t>(line >> kBlockShift)];
  if (block == nullptr) block = std::make_unique<Block>();
  const auto slot = static_cast<std::size_t>(line & (kBlockSize - 1));
  std::int32_t& height = block->height[slot];
  if (height < 0) {
    // The line is measured by its first row. A negative result becomes 0, as it would otherwise
    // read as not measured.
    height = measure_ ? std::max(measure_(line * across_), 0) : shape_.detailHeight;
    block->hidden[slot] = shape_.hiddenBands ? shape_.hiddenBands(line * across_) : 0;
    AddBlockDelta(line >> kBlockShift, LineDelta(line, height, block->hidden[slot]));
    ++measuredLines_;
  }
  return height;
}

RPRowSpan RPRowGeometry::Span(std::int32_t row) {
  RPRowSpan span;
  if (row < 0 || row >= shape_.rowCount) {
    span.top = span.detailTop = row < 0 ? 0 : LineTop(lineCount_);
    return span;
  }
  const std::int32_t line = row / across_;
  span.height = LineHeight(line);
  span.top = LineTop(line);
  const std::uint32_t hidden = HiddenAt(line);
  span.headers = HeadersAt(line, hidden);
  span.trailers = TrailersAt(line, hidden);
  if (const std::int32_t page = PageStartedAt(line); page >= 0) {
    span.pageStart = true;
    span.headers += pages_[static_cast<std::size_t>(page)].repeated;
  }
  span.detailTop = span.top + span.headers;
  return span;
}

// Answers the first row of the line found; a y above the rows gives row 0 and one below them the
// last line's first row. Measures nothing, so lines not yet measured are placed by the fixed
// height.
std::int32_t RPRowGeometry::RowAt(std::int64_t y) {
  if (lineCount_ == 0) return -1;
  y = std::max<std::int64_t>(y, 0);
  // The last line whose top is at or above y.
  std::int32_t low = 0, high = lineCount_ - 1;
  while (low < high) {
    // Rounded up so that low = mid always moves on: with low 4 and high 5 a rounded-down mid would
    // stay 4 forever.
    const std::int32_t mid = low + (high - low + 1) / 2;
    if (LineTop(mid) <= y) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low * across_;
}

RPRowGeometry::SlotPart RPRowGeometry::PartAt(std::int32_t row, std::int64_t y) {
  SlotPart part;
  const RPRowSpan span = Span(row);
  if (row < 0 || row >= shape_.rowCount) return part;
  const std::int32_t line = row / across_;
  const std::uint32_t hidden = HiddenAt(line);
  const auto shown = [hidden](std::size_t l) { return l >= 32 || (hidden & (1u << l)) == 0; };
  const std::uint32_t headerLevels = ShownHeaderLevels(line, hidden);
  const auto headerShown = [&](std::size_t l) {
    if (l < 32) return (headerLevels & (1u << l)) != 0;
    return StartsAt(l, line);
  };
  std::int64_t top = span.top;
  // Headers outermost first above the detail row, trailers innermost first below it; levels of no height hold
  // no part.
  for (const std::size_t l : sized_) {
    if (!headerShown(l)) continue;
    const std::int64_t height = shape_.groups[l].headerHeight;
    if (y >= top && y < top + height) return {SlotPart::Header, static_cast<std::int32_t>(l), top};
    top += height;
  }
  if (y < span.DetailBottom()) return {SlotPart::Detail, -1, span.detailTop};
  top = span.DetailBottom();
  for (auto k = sized_.rbegin(); k != sized_.rend(); ++k) {
    const std::size_t l = *k;
    if (!shown(l) || !EndsRun(l, line)) continue;
    const std::int64_t height = shape_.groups[l].trailerHeight;
    if (y >= top && y < top + height) return {SlotPart::Trailer, static_cast<std::int32_t>(l), top};
    top += height;
  }
  // The rest of a page below the slot.
  if (y >= top && Paged()) return {SlotPart::Empty, -1, top};
  // On unpaged rows a y past the slot counts as its detail.
  return {SlotPart::Detail, -1, span.detailTop};
}

std::int64_t RPRowGeometry::TotalHeight() {
  return LineTop(lineCount_);
}

std::uint32_t RPRowGeometry::HiddenBands(std::int32_t row) {
  if (row < 0 || row >= shape_.rowCount) return 0;
  LineHeight(row / across_);
  return HiddenAt(row / across_);
}

void RPRowGeometry::InvalidateRow(std::int32_t row) {
  ++version_;
  if (blocks_.empty() || row < 0 || row >= shape_.rowCount) return;
  const std::int32_t line = row / across_;
  Block* block = blocks_[static_cast<std::size_t>(line >> kBlockShift)].get();
  if (block == nullptr) return;
  const auto slot = static_cast<std::size_t>(line & (kBlockSize - 1));
  std::int32_t& height = block->height[slot];
  if (height >= 0) {
    // Taken off before the height and hidden levels are cleared, since the delta is worked out
    // from them.
    AddBlockDelta(line >> kBlockShift, -LineDelta(line, height, block->hidden[slot]));
    height = -1;
    block->hidden[slot] = 0;
  }
}

// Blocks and tree are cleared together; a delta left in the tree would be counted again when its
// line is measured anew. Group breaks and pages stay as they are.
void RPRowGeometry::InvalidateHeights() {
  ++version_;
  for (auto& block : blocks_) block.reset();
  std::fill(fenwick_.begin(), fenwick_.end(), 0);
}

}  // namespace rp
