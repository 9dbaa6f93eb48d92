#include "engine/graph/chart_handle.h"

#include "engine/graph/graph.h"

namespace rp {

BGRChartLibrary& bgrChartLibrary() {
  static BGRChartLibrary library;
  return library;
}

std::intptr_t bgrResetD3DChart(BGRGraph& graph) {
  BGRChartHandle chart = graph.d3dChart;
  if (chart == nullptr) return 0;
  graph.d3dChart = nullptr;
  // A library without the entry cannot destroy its chart; the handle is dropped all the same.
  auto destroy = bgrChartLibrary().destroyChart;
  return destroy != nullptr ? destroy(chart) : 0;
}

void bgrDestroyD3DChart(BGRGraph& graph) {
  bgrResetD3DChart(graph);
}

void bgrReleaseD3DChart(BGRGraph& graph) {
  bgrDestroyD3DChart(graph);
}

int bgrUsesD3DRendering(const BGRGraph& graph) {
  if (graph.new3DRendering == 0 || graph.is3D == 0) return 0;
  switch (graph.family) {
    case BGRFamily::Area:
    case BGRFamily::Bar:
    case BGRFamily::Column:
    case BGRFamily::Line:
    case BGRFamily::Pie:
      return 1;
    default:
      return 0;
  }
}

}  // namespace rp
