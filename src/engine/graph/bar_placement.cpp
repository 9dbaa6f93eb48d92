// The placements of the plain, stacked and three-dimensional column and bar renderers.

#include "engine/graph/bar_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graph/axis.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/graph.h"
#include "engine/graph/layout.h"
#include "engine/graph/series.h"

namespace rp {

namespace {

// The plot area and the value axis' run across it: columns measure values upward from the plot's bottom edge,
// bars rightward from its left edge.
struct BarFrame {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool columns = true;
  std::int32_t valueStart = 0, valueEnd = 0;
  // The category length, along which the bars of the categories follow each other.
  double length = 0;
};

BarFrame FrameOf(const BGRGraph& graph, BGRBarOrientation orientation) {
  BarFrame frame;
  frame.left = graph.layout.x[bgr_layout_area::kPlot];
  frame.top = graph.layout.y[bgr_layout_area::kPlot];
  frame.width = graph.layout.cx[bgr_layout_area::kPlot];
  frame.height = graph.layout.cy[bgr_layout_area::kPlot];
  frame.columns = orientation == BGRBarOrientation::Columns;
  if (frame.columns) {
    // Device y grows downward, so a column axis starts at the larger coordinate and higher values
    // get smaller ones. The placements therefore take min, max and abs of two positions instead of
    // assuming their order.
    frame.valueStart = frame.top + frame.height;
    frame.valueEnd = frame.top;
    frame.length = frame.width;
  } else {
    frame.valueStart = frame.left;
    frame.valueEnd = frame.left + frame.width;
    frame.length = frame.height;
  }
  return frame;
}

// The device coordinate bars grow from: value 0 (1 on a logarithmic scale), or the end of the axis nearer to it
// when the range leaves it out.
std::int32_t BaseLine(const BGRAxis& axis, const BarFrame& frame) {
  const std::int32_t origin = axis.OriginPosition(frame.valueStart, frame.valueEnd);
  if (origin >= 0) return origin;
  // A negative origin means the range leaves it out. With a range of 20..80 bars grow from the
  // start of the axis; with -80..-20 max is below 0 and they grow from its end.
  return axis.max >= 0 ? frame.valueStart : frame.valueEnd;
}

std::int32_t Trunc(double value) {
  return static_cast<std::int32_t>(value);
}

std::int32_t Round(double value) {
  // Rounds halves up for coordinates of 0 and above; the cast alone would cut 40.7 to 40.
  return static_cast<std::int32_t>(value + 0.5);
}

// A point that is drawn: it exists and is no gap.
BGRDataItem* ValidPoint(const BGRSeries& series, std::int32_t n) {
  BGRDataItem* point = series.Point(n);
  return point != nullptr && !point->isNull ? point : nullptr;
}

// Unlike bgrCountBarSeries this can return 0: it is the start of a countdown of slots, not a
// factor in a width formula.
std::int32_t BarSeriesCount(const BGRGraph& graph) {
  std::int32_t count = 0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    const BGRSeries* series = graph.Series(s);
    if (series != nullptr && !series->overlay) ++count;
  }
  return count;
}

}  // namespace

// Places the bars of a category side by side, working series by series from the last to the first.
// `out` is emptied even when the call fails: -1 stands for no data slots, -2 for no series or no
// value axis.
int bgrPlacePlainBars(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out) {
  out.clear();
  // Tested before the geometry is asked, since bgrGetBarWidth answers -1.0 without slots and that
  // would go on as a bar size.
  if (bgrGetMaxDataCount(graph) == 0) return -1;
  if (graph.SeriesCount() == 0 || !graph.valueAxis) return -2;
  const BarFrame frame = FrameOf(graph, orientation);
  const BGRAxis& axis = *graph.valueAxis;
  const std::int32_t bar = Trunc(bgrGetBarWidth(graph, frame.length));
  // Bars drawn as objects stand side by side without overlap. bgrGetBarWidth leaves the overlap
  // out for them too, and the slot step has to agree with that width.
  const double overlap = graph.objects3D != 0 ? 0.0 : graph.overlapRatio;
  const double slotStep = std::ceil((1.0 - overlap) * bar);
  const double pitch = bgrGetCategoryPitch(graph, frame.length);
  const double gap = bgrGetCategoryGapWidth(graph, frame.length);
  const std::int32_t base = BaseLine(axis, frame);
  // The key runs on from one series to the next without a reset, so points placed by one call do
  // not share a key. It rises for bars drawn as objects and falls for flat ones.
  const std::int32_t keyStep = graph.objects3D != 0 ? 3 : -3;
  std::int32_t key = kBgrPlainBarFirstKey;
  // Visited from the last series down, so the slot of each is the number of bar series before it.
  std::int32_t slot = BarSeriesCount(graph);
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    const BGRSeries* series = graph.Series(s);
    if (series == nullptr || series->overlay) continue;
    --slot;
    // With left 10, gap 30, bar 60, overlap 0.5 and 2 series, series 2 has slot 1 and starts at 10
    // + 30 + 30 = 70, and series 1 has slot 0 and starts at 40. Horizontal bars count from the
    // bottom edge upward instead.
    double along =
        frame.columns ? frame.left + gap + slot * slotStep : frame.top + frame.height - gap - slot * slotStep;
    for (std::int32_t j = 1; j <= series->PointCount(); ++j) {
      BGRDataItem* point = ValidPoint(*series, j);
      if (point != nullptr) {
        const std::int32_t value = axis.DateTimeToPosition(frame.valueStart, frame.valueEnd, point->y.get());
        BGRBarPlacement placed{point, s, j};
        if (frame.columns) {
          placed.x = Round(along);
          placed.y = std::min(value, base);
          placed.width = bar;
          placed.height = std::abs(value - base);
        } else {
          placed.x = std::min(value, base);
          // Here `along` is the lower edge of the bar, so its top lies one thickness above.
          placed.y = Round(along) - bar;
          placed.width = std::abs(value - base);
          placed.height = bar;
        }
        placed.depth = bar;
        placed.orderKey = key;
        out.push_back(placed);
      }
      // Columns count their keys over every slot, bars over the drawn points only.
      if (frame.columns || point != nullptr) key += keyStep;
      // Runs for gaps as well, so a missing point leaves its place empty and the points after it
      // stay in their own categories.
      along += frame.columns ? pitch : -pitch;
    }
  }
  return 0;
}

// Builds one stack per category, with the positive values growing from the base to one side and
// the negative ones to the other, each side with its own sum, end and key.
int bgrPlaceStackedBars(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out) {
  out.clear();
  const std::int32_t slots = bgrGetMaxDataCount(graph);
  if (slots == 0) return -1;
  if (!graph.valueAxis) return -2;
  const BarFrame frame = FrameOf(graph, orientation);
  const BGRAxis& axis = *graph.valueAxis;
  const std::int32_t bar = Trunc(bgrGetBarWidth(graph, frame.length));
  const double pitch = bgrGetCategoryPitch(graph, frame.length);
  const double gap = bgrGetCategoryGapWidth(graph, frame.length);
  const std::int32_t base = BaseLine(axis, frame);
  // A logarithmic scale has no position for a sum below 0, so negative values get no piece there.
  const bool negativesStack = axis.scaleType == BGRScaleType::Linear;
  double along = frame.columns ? frame.left + gap : frame.top + frame.height - gap;
  for (std::int32_t c = 1; c <= slots; ++c) {
    // Starts afresh for each category, so order keys repeat between categories. On a linear axis
    // that holds 0, the values 30, -10 and 20 give pieces from 0 to 30, 0 to -10 and 30 to 50,
    // with keys 4 below, 4 above and 8 below kBgrBarFirstKey.
    double positiveSum = 0.0, negativeSum = 0.0;
    std::int32_t positiveEnd = base, negativeEnd = base;
    std::int32_t positiveKey = kBgrBarFirstKey, negativeKey = kBgrBarFirstKey;
    for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
      const BGRSeries* series = graph.Series(s);
      if (series == nullptr || series->overlay) continue;
      BGRDataItem* point = ValidPoint(*series, c);
      if (point == nullptr) continue;
      const double value = series->ItemNumber(c);
      BGRBarPlacement piece{point, s, c};
      // The piece runs from the stack's previous end `from` to its new end `to`.
      std::int32_t from = 0, to = 0;
      if (value < 0 && negativesStack) {
        negativeSum += value;
        from = negativeEnd;
        to = axis.ValueToPosition(frame.valueStart, frame.valueEnd, negativeSum);
        negativeKey += 4;
        piece.orderKey = negativeKey;
        negativeEnd = to;
      } else if (value > 0) {
        positiveSum += value;
        from = positiveEnd;
        // The new end is the position of the running sum, not the old end plus a length. Rounding
        // errors therefore do not add up, neighbouring pieces share an edge, and the stack also
        // fits a logarithmic axis.
        to = axis.ValueToPosition(frame.valueStart, frame.valueEnd, positiveSum);
        positiveKey -= 4;
        piece.orderKey = positiveKey;
        positiveEnd = to;
      } else {
        // Zero, NaN and, on a logarithmic scale, negative values come here; they leave the sums,
        // ends and keys untouched.
        continue;
      }
      if (frame.columns) {
        // Cut, where bgrPlacePlainBars rounds: 40.6 gives 40 here and 41 there.
        piece.x = Trunc(along);
        piece.y = std::min(from, to);
        piece.width = bar;
        piece.height = std::abs(to - from);
      } else {
        piece.x = std::min(from, to);
        piece.y = Trunc(along) - bar;
        piece.width = std::abs(to - from);
        piece.height = bar;
      }
      piece.depth = bar;
      out.push_back(piece);
    }
    along += frame.columns ? pitch : -pitch;
  }
  return 0;
}

// Places one row of boxes per bar series, from the last series at the greatest z toward series 1
// in front. Keys fall in the order of placing, across all rows.
int bgrPlaceBars3D(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out) {
  out.clear();
  const std::int32_t slots = bgrGetMaxDataCount(graph);
  if (slots == 0) return -1;
  if (graph.SeriesCount() == 0 || !graph.valueAxis) return -2;
  const BarFrame frame = FrameOf(graph, orientation);
  const BGRAxis& axis = *graph.valueAxis;
  const double barWidth = bgrGetBarWidth(graph, frame.length);
  const std::int32_t bar = Trunc(barWidth);
  const double pitch = bgrGetCategoryPitch(graph, frame.length);
  const double gap = bgrGetCategoryGapWidth(graph, frame.length);
  const std::int32_t base = BaseLine(axis, frame);
  const double depthLength = (frame.columns ? frame.width - 2 : frame.width) * graph.depthRatio;
  const BGRDepthRows rows = bgrDepthRows(graph, depthLength, false);
  const std::int32_t depth = Trunc(rows.unit);
  // Seen from the right (columns) or from below (bars), the scene is built from the last point forward.
  const bool fromLast = frame.columns ? graph.rotation > 0 : graph.elevation < 0;
  // Where slot j stands along the category length.
  const auto slotAt = [&](std::int32_t j) -> double {
    // The two column forms agree while gaps and groups fill the width: with width 510, 4 slots,
    // pitch 120 and gap 30, slot 1 stands at 510 - 120 - 360 = 30 or at 30 + 0. When a small
    // remainder makes the gap 0, the first form keeps to the right edge and the second to the
    // left.
    if (frame.columns)
      return graph.rotation > 0 ? frame.left + frame.width - pitch - (slots - j) * pitch
                                : frame.left + gap + (j - 1) * pitch;
    return graph.elevation < 0 ? frame.top + (slots - j + 1) * pitch : frame.top + frame.height - j * pitch;
  };
  std::int32_t key = kBgrBarFirstKey;
  std::int32_t z = rows.lastZ;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    const BGRSeries* series = graph.Series(s);
    if (series == nullptr || series->overlay) continue;
    const std::int32_t count = series->PointCount();
    for (std::int32_t k = 0; k < count; ++k) {
      // With 5 points, k = 0 picks point 5 when building from the last and point 1 otherwise. The
      // direction sets the order of output and keys, while the place still follows from j.
      const std::int32_t j = fromLast ? count - k : k + 1;
      BGRDataItem* point = ValidPoint(*series, j);
      if (point == nullptr) continue;
      const std::int32_t value = axis.DateTimeToPosition(frame.valueStart, frame.valueEnd, point->y.get());
      BGRBarPlacement box{point, s, j};
      if (frame.columns) {
        box.x = Round(slotAt(j));
        // The larger coordinate is the lower edge of the column; the plain and stacked placements
        // store the upper edge instead.
        box.y = std::max(value, base);
        box.width = bar;
        box.height = std::abs(value - base);
      } else {
        box.x = std::min(value, base);
        box.y = Round(slotAt(j)) + bar;
        box.width = std::abs(value - base);
        box.height = bar;
      }
      box.z = z;
      box.depth = depth;
      box.orderKey = key;
      // Reached for drawn points only, so a gap uses up no key.
      key -= 6;
      out.push_back(box);
    }
    // Overlays and absent series skip this step too, so the bar series stand in adjoining rows.
    z -= rows.spacing;
  }
  return 0;
}

}  // namespace rp
