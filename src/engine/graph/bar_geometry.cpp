// Bar, group, gap and depth-row sizes from the graph's slots, series, overlap and gap ratios.

#include "engine/graph/bar_geometry.h"

#include <cmath>

#include "engine/graph/graph.h"
#include "engine/graph/layout.h"
#include "engine/graph/series.h"

namespace rp {

namespace {

// Three-dimensional series stand behind one another and stacked ones on top of one another, so a
// slot is one bar wide however many series there are.
bool OneBarPerSlot(const BGRGraph& graph) {
  return graph.is3D != 0 || graph.stacked != 0;
}

}  // namespace

std::int32_t bgrCountBarSeries(const BGRGraph& graph) {
  std::int32_t count = 0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    const BGRSeries* series = graph.Series(s);
    if (series && !series->overlay) ++count;
  }
  // Without the floor of 1, a graph of overlays alone would put bars - 1 = -1 into the width
  // formulas below.
  return count < 1 ? 1 : count;
}

double bgrGetBarWidth(const BGRGraph& graph, double length) {
  const double slots = bgrGetMaxDataCount(graph);
  if (slots == 0) return -1.0;
  const double gap = graph.gapRatio;
  const double bars = bgrCountBarSeries(graph);
  if (OneBarPerSlot(graph)) return length / ((slots + 1) * gap + slots);
  if (graph.objects3D != 0) return length / ((slots + 1) * gap + bars * slots);
  // The length is counted in bar widths: slots + 1 gaps of gapRatio bars each, and per slot the
  // bars less their overlapped parts. Length 510, 4 slots, 2 bars, overlap 0.5 and gap ratio 0.5
  // give 510 / (1.5 * 4 + 5 * 0.5) = 60.
  return length / ((bars - (bars - 1) * graph.overlapRatio) * slots + (slots + 1) * gap);
}

double bgrGetCategoryGroupWidth(const BGRGraph& graph, double length) {
  const double bar = std::floor(bgrGetBarWidth(graph, length));
  const double bars = bgrCountBarSeries(graph);
  if (OneBarPerSlot(graph)) return bar;
  if (graph.objects3D != 0) return bars * bar;
  // Two bars of 60 that overlap by half take ceil(0.5 * 1 * 60) + 60 = 90.
  return std::ceil((1.0 - graph.overlapRatio) * (bars - 1) * bar) + bar;
}

double bgrGetCategoryGapWidth(const BGRGraph& graph, double length) {
  const double slots = bgrGetMaxDataCount(graph);
  // Starts from the rounded group width, so rounding differences end up in the gaps: (510 - 4 *
  // 90) / 5 = 30, which makes a pitch of 120.
  const double rest = length - slots * bgrGetCategoryGroupWidth(graph, length);
  if (rest <= 0.1) return 0.0;
  return rest / (slots + 1);
}

double bgrGetCategoryPitch(const BGRGraph& graph, double length) {
  return bgrGetCategoryGroupWidth(graph, length) + bgrGetCategoryGapWidth(graph, length);
}

double bgrGetSeriesDepthUnit(const BGRGraph& graph, double length) {
  // Overlays count here, unlike in bgrCountBarSeries.
  const double series = graph.SeriesCount();
  if (series == 0) return -1.0;
  return length / ((series + 1) * graph.gapRatio + series);
}

std::int32_t bgrScaleByGap(const BGRGraph& graph, double value) {
  return static_cast<std::int32_t>((graph.gapRatio + 1.0) * value + 0.5);
}

void bgrGet3DObjectDepthOffset(const BGRGraph& graph, double& offset) {
  offset = 0.0;
  if (graph.objects3D == 0) return;
  double length = 0;
  if (graph.family == BGRFamily::Column)
    length = graph.layout.cx[bgr_layout_area::kPlot];
  else if (graph.family == BGRFamily::Bar)
    length = graph.layout.cy[bgr_layout_area::kPlot];
  else
    return;
  const auto bar = static_cast<std::int32_t>(bgrGetBarWidth(graph, length));
  // A bar of 60 gives sqrt(1800) = 42.4, cut to 42, and an offset of 21. Starting with 0.5 keeps
  // the product in double, so a large bar cannot overflow an integer. The -1 of a graph without
  // slots ends as 0.
  const auto diagonal = static_cast<std::int32_t>(std::sqrt(0.5 * bar * bar));
  offset = diagonal / 2;
}

BGRDepthRows bgrDepthRows(const BGRGraph& graph, double depthLength, bool pie) {
  BGRDepthRows rows;
  rows.seriesCount = graph.SeriesCount();
  rows.unit = bgrGetSeriesDepthUnit(graph, std::trunc(depthLength));
  // Depth 100, 2 series and gap ratio 0.5 give a unit of 100 / 3.5 = 28.57 and a spacing of 43.
  // Without pies lastZ is trunc(100 - 1 - 14.79 - 28.57) = 55, so series 1 stands at 55 - 43 = 12.
  rows.spacing = bgrScaleByGap(graph, rows.unit);
  const double gap = graph.gapRatio;
  if (pie)
    rows.lastZ = static_cast<std::int32_t>(std::trunc(depthLength - 0.5 - rows.unit * gap)) -
                 static_cast<std::int32_t>(std::trunc(rows.unit + 0.5)) - 1;
  else
    rows.lastZ = static_cast<std::int32_t>(std::trunc(depthLength - 1.0 - (rows.unit * gap + 0.5) - rows.unit));
  return rows;
}

}  // namespace rp
