#pragma once
// Where the rows of the Primary buffer stand in the detail area, computed lazily.
//
// The detail area is a column of slots, one per line (a line holds `rowsAcross` rows side by side; it is one row
// in every layout but rows across). A line's slot is, top down: the headers of the groups that start at the line,
// the detail row, the trailers of the groups that end with it. Positions are pixels from the top of the detail
// area, in 64 bits.
//
// Nothing walks all rows. With a fixed detail height a position is a closed formula plus a binary search per group
// level over the group starts. With variable heights (an auto-sizing detail band, heights kept per row, a tree
// that hides rows) a line is measured the first time its height is needed and the height is kept; a line not yet
// measured counts with the design height. The differences from the design height are summed in blocks of lines
// whose sums stand in a Fenwick tree, so a position or the line at a position costs O(log lines + block size)
// however many rows the buffer holds, at its top or at its end.
//
// Pages (SetPages): the screen may stand its lines on pages of a fixed height. A line that starts a page stands at
// the top of the page after the one before it; the rest of that page stays empty, and the page's line shows the
// headers of every level repeated at a page top. The gaps are summed at set-up, so that a position costs one more
// binary search over the page starts; a geometry without pages takes none of this.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rp {

// One group level as the row geometry sees it: the pixel heights of its header and trailer bands and the first
// row of every run of the level (ascending, starting at row 0 when there are rows). Reset reads `runStarts` unless
// the shape gives its runs as `runBreaks`; the geometry keeps no list.
struct RPRowGroupLevel {
  std::int32_t headerHeight = 0;
  std::int32_t trailerHeight = 0;
  std::vector<std::int32_t> runStarts;
};

// The shape of the detail area.
struct RPRowShape {
  std::int32_t rowCount = 0;
  std::int32_t detailHeight = 0;        // pixels: the design height of a detail row
  bool variableHeights = false;         // lines are measured one by one
  std::int32_t rowsAcross = 1;          // below 1 counts as 1
  std::vector<RPRowGroupLevel> groups;  // outermost first; an outer break breaks every inner level too
  // When given, the runs of every level in place of the levels' `runStarts`: per row, the outermost level whose run
  // starts at it, or the number of levels where none does (what the aggregate caches keep). It need live only
  // during Reset.
  const std::vector<std::int32_t>* runBreaks = nullptr;
  // With variable heights: the group levels (bit l for level l, levels 0 .. 31) whose header and trailer bands a
  // line does not show, given its first row (a tree hides the bands under a collapsed node). Asked once per line
  // when the line is measured; none hides nothing.
  std::function<std::uint32_t(std::int32_t firstRow)> hiddenBands;
};

// The slot of one line: `top` is the slot's top, `detailTop` the top of its detail row.
struct RPRowSpan {
  std::int64_t top = 0;
  std::int64_t detailTop = 0;
  std::int32_t headers = 0;   // height of the group headers above the detail row
  std::int32_t height = 0;    // height of the detail row
  std::int32_t trailers = 0;  // height of the group trailers below it
  bool pageStart = false;     // the line starts a page: `top` is the page's top, the headers are those it repeats
  std::int64_t Bottom() const { return detailTop + height + trailers; }
  std::int64_t DetailBottom() const { return detailTop + height; }
};

class RPRowGeometry {
 public:
  // The height of the detail row of a line, in pixels (0 hides the line), given its first row. Called at most once
  // per line between invalidations.
  using Measure = std::function<std::int32_t(std::int32_t firstRow)>;

  RPRowGeometry();
  ~RPRowGeometry();
  RPRowGeometry(const RPRowGeometry&) = delete;
  RPRowGeometry& operator=(const RPRowGeometry&) = delete;

  // Starts over with a new shape: every measured height is dropped. Costs O(rows / block size + group runs).
  void Reset(RPRowShape shape, Measure measure);

  const RPRowShape& Shape() const { return shape_; }
  std::int32_t RowCount() const { return shape_.rowCount; }
  std::int32_t LineCount() const { return lineCount_; }
  std::int32_t RowsAcross() const { return across_; }
  std::int32_t LineOfRow(std::int32_t row) const { return row / across_; }

  // The slot of the line that holds `row`; a row outside the buffer gives an empty slot at the end (or at 0).
  RPRowSpan Span(std::int32_t row);
  // The first row of the line whose slot holds y; y below 0 counts as 0; beyond the last slot: the last line's
  // first row. -1 without rows.
  std::int32_t RowAt(std::int64_t y);
  // Which part of a line's slot holds slot-relative y: a group header or trailer (with its level and its top
  // within the slot), or the detail row (level -1).
  // Below the slot's bottom (the empty rest of a page before the next line) the part is Empty.
  struct SlotPart {
    enum Kind { Header, Detail, Trailer, Empty } kind = Detail;
    std::int32_t level = -1;
    std::int64_t top = 0;
  };
  SlotPart PartAt(std::int32_t row, std::int64_t y);
  // The height of all slots.
  std::int64_t TotalHeight();
  // The group levels whose bands the line of `row` does not show (RPRowShape::hiddenBands); 0 for a row outside
  // the buffer. Measures the line when it has not been.
  std::uint32_t HiddenBands(std::int32_t row);

  // The line of `row` is measured again on its next use (its values changed).
  void InvalidateRow(std::int32_t row);
  // Every measured height is dropped (zoom, device or font changed).
  void InvalidateHeights();
  // How many lines have been measured since the last reset: the laziness made visible.
  std::int64_t MeasuredLines() const { return measuredLines_; }
  // +1 with every Reset and SetPages and whenever a measured height is dropped (InvalidateRow, InvalidateHeights):
  // pages set up before stand on heights that may have changed, or are gone.
  std::uint32_t Version() const { return version_; }

  // Stands the lines on pages `pageHeight` pixels high: each line of `starts` (lines, ascending; line 0 and lines
  // beyond the last are ignored) begins a page. Its slot stands at the top of the page that follows the page of the
  // start before it, or right below the line before it when that line already reaches beyond that page; above its
  // detail row stand the headers of the levels in `repeated` (bit l for level l) and of the levels that start at
  // it. Measures every line above the last start. Empty `starts`: no pages. Reset drops the pages.
  void SetPages(std::int32_t pageHeight, const std::vector<std::int32_t>& starts, std::uint32_t repeated);
  bool Paged() const { return !pages_.empty(); }
  // The group levels whose headers stand above the detail row of the line of `row` (bit l for level l).
  std::uint32_t HeaderLevels(std::int32_t row);

 private:
  static constexpr std::int32_t kBlockShift = 8;
  static constexpr std::int32_t kBlockSize = 1 << kBlockShift;
  struct Block;

  std::int32_t LineHeight(std::int32_t line);
  std::int64_t LineTop(std::int32_t line);
  // The heights of the headers that start and the trailers that end at a line, without the levels of `hidden`.
  std::int32_t HeadersAt(std::int32_t line, std::uint32_t hidden) const;
  std::int32_t TrailersAt(std::int32_t line, std::uint32_t hidden) const;
  // The measured line's hidden levels (0 when not measured) and how much less than its design slot it is high.
  std::uint32_t HiddenAt(std::int32_t line) const;
  std::int64_t LineDelta(std::int32_t line, std::int32_t height, std::uint32_t hidden) const;
  bool EndsRun(std::size_t level, std::int32_t line) const;
  // The sum of the differences from the design height of the measured lines before `line`.
  std::int64_t DeltaBefore(std::int32_t line) const;
  void AddBlockDelta(std::int32_t block, std::int64_t delta);
  // The levels that start at a line, and those whose headers its slot shows (repeated ones at a page start).
  std::uint32_t StartingLevels(std::int32_t line) const;
  std::uint32_t ShownHeaderLevels(std::int32_t line, std::uint32_t hidden) const;
  // The index of the page that `line` starts, or -1.
  std::int32_t PageStartedAt(std::int32_t line) const;
  // What the pages add above the slot top of `line`.
  std::int64_t PageGapBefore(std::int32_t line) const;

  RPRowShape shape_;
  Measure measure_;
  std::int32_t across_ = 1;
  std::int32_t lineCount_ = 0;
  // Whether a run of `level` starts at `line`: some level at or outside it breaks there.
  bool StartsAt(std::size_t level, std::int32_t line) const;

  // Per line: the outermost level whose run starts there (an outer break breaks every inner level too), or the
  // number of levels where none does. One number a line, however many levels.
  std::vector<std::int32_t> breakLevel_;
  // The levels whose header or trailer has a height, outermost first, and for each the lines at which its runs
  // start, ascending: what positions count. Levels of no height add nothing anywhere and keep no list.
  std::vector<std::size_t> sized_;
  std::vector<std::vector<std::int32_t>> sizedStarts_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<std::int64_t> fenwick_;  // 1-based, over the blocks' sums
  std::int64_t measuredLines_ = 0;
  std::uint32_t version_ = 0;
  // The page starts, ascending by line.
  struct PageStart {
    std::int32_t line = 0;
    std::int32_t empty = 0;     // the rest of the page before, left empty above the line's slot
    std::int32_t repeated = 0;  // the heights of the repeated headers beyond those of the levels starting here
    std::int64_t gapAfter = 0;  // what this start and all before it add to the slots below it
  };
  std::vector<PageStart> pages_;
  std::uint32_t repeatedLevels_ = 0;
};

}  // namespace rp
