// The column and bar renderers: one bar element per placed data point (bar_placement.h).

#include <vector>

#include "engine/graph/bar_placement.h"
#include "engine/graph/data_item.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"

namespace rp {

namespace {

// A bar reports itself as an item of its series, to the click and the painter-object questions alike.
constexpr std::int32_t kItem = 2;

// The tag refers to the data point and series by pointer, so both must stay alive while it is
// used. The false marks the bar as drawn, not merely hit.
BGRElementTag TagOf(const BGRGraph& graph, const BGRBarPlacement& bar) {
  return BGRElementTag{bar.point, kItem, kItem, graph.Series(bar.series), bar.index, false, bar.orderKey};
}

// The placer decides position, size and order key, and this loop turns each placement into one
// element in the same order. The placer's result does not stop the loop: whatever it placed is
// made, and the code is returned afterwards.
int RenderFlat(BGRGraph& graph, int (*place)(const BGRGraph&, BGRBarOrientation, std::vector<BGRBarPlacement>&),
               BGRBarOrientation orientation) {
  std::vector<BGRBarPlacement> bars;
  const int result = place(graph, orientation, bars);
  BGRPainterContext& painter = graph.Painter();
  for (const BGRBarPlacement& bar : bars) {
    painter.Make<BGRBarElement>(TagOf(graph, bar), bar.x, bar.y, bar.width, bar.height, bar.depth, 0,
                                graph.objects3D != 0);
  }
  return result;
}

// Works as RenderFlat does, but with a fixed placer and a z for each box; objects3D plays no part
// here.
int RenderBoxes(BGRGraph& graph, BGRBarOrientation orientation) {
  std::vector<BGRBarPlacement> boxes;
  const int result = bgrPlaceBars3D(graph, orientation, boxes);
  BGRPainterContext& painter = graph.Painter();
  for (const BGRBarPlacement& box : boxes) {
    painter.Make<BGRBar3DElement>(TagOf(graph, box), box.x, box.y, box.z, box.width, box.height, box.depth);
  }
  return result;
}

}  // namespace

int bgrRenderColumn(BGRGraph& graph) {
  return RenderFlat(graph, bgrPlacePlainBars, BGRBarOrientation::Columns);
}

// Differs from the plain column only in the placer, so a change to RenderFlat reaches both, and
// the two flat bar renderers as well.
int bgrRenderStackedColumn(BGRGraph& graph) {
  return RenderFlat(graph, bgrPlaceStackedBars, BGRBarOrientation::Columns);
}

int bgrRenderColumn3D(BGRGraph& graph) {
  return RenderBoxes(graph, BGRBarOrientation::Columns);
}

int bgrRenderBar(BGRGraph& graph) {
  return RenderFlat(graph, bgrPlacePlainBars, BGRBarOrientation::Bars);
}

int bgrRenderStackedBar(BGRGraph& graph) {
  return RenderFlat(graph, bgrPlaceStackedBars, BGRBarOrientation::Bars);
}

// Shares its placer with the 3D column; the orientation alone tells them apart.
int bgrRenderBar3D(BGRGraph& graph) {
  return RenderBoxes(graph, BGRBarOrientation::Bars);
}

}  // namespace rp
