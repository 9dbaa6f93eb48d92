#pragma once
// The geometry that the bar, column and three-dimensional renderers share: the width of a bar, of a category's
// group of bars and of the gap between groups, the depth of a series row, and the depth offset of bars drawn as
// three-dimensional objects. `length` is the plot's length along the axis in question.

#include <cstdint>

namespace rp {

class BGRGraph;

// The number of series that are not overlays, at least 1.
std::int32_t bgrCountBarSeries(const BGRGraph& graph);

// -1.0 when the graph has no data slots.
double bgrGetBarWidth(const BGRGraph& graph, double length);
double bgrGetCategoryGroupWidth(const BGRGraph& graph, double length);
// What the groups leave, shared by the gaps before, between and after them; 0 when they fill the length.
double bgrGetCategoryGapWidth(const BGRGraph& graph, double length);
double bgrGetCategoryPitch(const BGRGraph& graph, double length);
// The thickness of one series row in depth; -1.0 without series.
double bgrGetSeriesDepthUnit(const BGRGraph& graph, double length);
// A length grown by the gap ratio, rounded.
std::int32_t bgrScaleByGap(const BGRGraph& graph, double value);
// How far bars drawn as three-dimensional objects reach back (Column and Bar families only, else 0), measured on
// the graph's current plot area.
void bgrGet3DObjectDepthOffset(const BGRGraph& graph, double& offset);

// The depth rows of a three-dimensional scene: row `unit` thick, one `spacing` apart, the last series at
// `lastZ` and series 1 in front.
struct BGRDepthRows {
  double unit = 0;
  std::int32_t spacing = 0;
  std::int32_t lastZ = 0;
  std::int32_t seriesCount = 0;
  // The z of series `position` (1-based).
  std::int32_t Z(std::int32_t position) const { return lastZ - (seriesCount - position) * spacing; }
};
// The rows over a depth length (columns, lines, areas: (plot width - 2) * depth ratio; bars: plot width * depth
// ratio; pies: twice the radius * depth ratio). Pies place their last row by their own rule.
BGRDepthRows bgrDepthRows(const BGRGraph& graph, double depthLength, bool pie);

}  // namespace rp
