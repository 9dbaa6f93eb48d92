// The view that a graph type starts with: the three-dimensional flags, the angles and depth, stacking.

#include "engine/graph/graph.h"

namespace rp {

void bgrApplyTypeDefaults(BGRGraph& graph) {
  using namespace bgr_graph_type;
  std::int32_t type = graph.type;
  if (type < 0 || type > kLast) return;
  bool threeD = type == k3DBar || type == k3DColumn || type == k3DArea || type == k3DLine || type == k3DPie;
  graph.is3D = threeD ? 1 : 0;
  graph.elevation = type == k3DPie ? -60 : 20;
  graph.perspective = type == k3DPie ? 1 : 2;
  graph.depthRatio = type == k3DPie ? 0.5 : 1.0;
  graph.rotation = -20;
  graph.stacked =
      type == kStackedBar || type == kStackedBar3DObjects || type == kStackedColumn || type == kStackedColumn3DObjects
          ? 1
          : 0;
  graph.objects3D = type == kBar3DObjects || type == kStackedBar3DObjects || type == kColumn3DObjects ||
                            type == kStackedColumn3DObjects
                        ? 1
                        : 0;
  if (type == kLine) graph.nullDataPlotOption = 0;
  // TODO: the legend's display expression and the axes' defaults for the new family come with the plot layout.
}

}  // namespace rp
