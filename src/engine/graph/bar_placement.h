#pragma once
// Where the bars of the column and bar families stand: one placement per drawn data point, worked out from the
// plot area, the bar geometry and the value axis of a laid-out graph. The renderers turn each placement into a
// painter element; the placements themselves draw nothing.
//
// Flat placements give the bar's box on the screen (left, top, width, height). Three-dimensional ones give the
// box's front lower-left corner (x, lower edge y, z), its width, height and depth in the scene.

#include <cstdint>
#include <vector>

namespace rp {

class BGRDataItem;
class BGRGraph;

struct BGRBarPlacement {
  BGRDataItem* point = nullptr;
  std::int32_t series = 0;  // 1-based
  std::int32_t index = 0;   // 1-based data point
  std::int32_t x = 0, y = 0, z = 0;
  std::int32_t width = 0, height = 0, depth = 0;
  std::int32_t orderKey = 0;
};

// Whether bars run along the plot's width (columns) or its height (bars).
enum class BGRBarOrientation { Columns, Bars };

// Each answers 0 with the placements in the order the elements are made; -1 when the graph has no data slots;
// -2 (plain and three-dimensional) when it has no series. On a failure `out` is left empty.
//
// Plain bars: series from the last to the first, each point in the slot of its series within its category. The
// slot counts the bars of the series before it, so an overlay series anywhere in the list leaves no gap.
int bgrPlacePlainBars(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out);
// Stacked bars: category by category, series in ascending order, positive values stacked away from the base line
// and negative ones (on a linear value axis only) the other way.
int bgrPlaceStackedBars(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out);
// Boxes of the three-dimensional view, one depth row per series (series 1 in front). Point j stands in category
// slot j whichever side the view turns the categories from.
int bgrPlaceBars3D(const BGRGraph& graph, BGRBarOrientation orientation, std::vector<BGRBarPlacement>& out);

// The first order key of the plain renderers, and that of the stacked and three-dimensional ones.
inline constexpr std::int32_t kBgrPlainBarFirstKey = 75010;
inline constexpr std::int32_t kBgrBarFirstKey = 75000;

}  // namespace rp
