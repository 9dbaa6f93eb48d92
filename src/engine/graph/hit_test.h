#pragma once
// What lies under a point of a painted graph: the painted elements of the last paint, then the bands of the axes.
// The bands are outlined from the layout of the last paint, projected for a three-dimensional graph.

#include <array>
#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

class BGRGraph;
class BGRElement;
enum class BGRFamily;

// Clicked-object type codes.
namespace bgr_object_type {
inline constexpr std::int32_t kGraph = 0, kSeries = 1, kItem = 2, kCategory = 3, kTitle = 4, kSeriesLabel = 5,
                              kCategoryLabel = 6, kValueLabel = 7, kLegend = 8, kSeriesAxis = 9, kCategoryAxis = 10,
                              kValueAxis = 11, kDisplayDefinition = 50, kOwner = 51, kNone = 52, kInvalid = 53;
}

using BGRAreaOutline = std::array<platform::Point, 5>;

// The band of layout area `area` as five points (the last the first again), moved by (dx, dy). 0; -1 when the
// area has no band in a three-dimensional graph (or a label area without a label shape).
int bgrAreaPolygon(const BGRGraph& graph, int area, int dx, int dy, BGRAreaOutline& outline);
// The axis whose band holds the point: the category axis' band, then the value axis' (swapped in Bar graphs), then
// in a three-dimensional graph the series axis'. Sets `type` only on a hit; never for pies or while the chart
// library draws the graph.
void bgrHitTestAxes(const BGRGraph& graph, int x, int y, std::int32_t& type);
// The hit test of a host: the element under the point gives its type, its series' number (searched from the last)
// and its data index; else the axes; else, while the type is still 0, the chart library's hit test of a graph it
// drew. `series` and `index` become 0 first.
void bgrGetClickedObject(BGRGraph& graph, platform::Point p, std::int32_t& type, std::int32_t& series,
                         std::int32_t& index);
// The painter-object type of the element under the point; else the axes' type.
void bgrGetPainterObject(const BGRGraph& graph, platform::Point p, std::int32_t& type);
// The layout area that an object type outlines in `family`; -1 for a type without one (12 and outside 4-11).
int bgrInvertArea(BGRFamily family, std::int32_t type);
// The name of a clicked-object type, in one buffer that a code without a name leaves as it was.
const char16_t* bgrClickedObjectTypeName(std::int32_t type);

}  // namespace rp
