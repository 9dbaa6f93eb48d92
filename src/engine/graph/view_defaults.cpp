// The view that a graph type starts with: the three-dimensional flags, the angles and depth, stacking, the
// legend's text and the axes' defaults for the type's family.

#include "engine/graph/axis.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "runtime/text/string_table.h"

namespace rp {

int bgrApplyTypeDefaults(BGRGraph& graph) {
  using namespace bgr_graph_type;
  const std::int32_t type = graph.type;
  if (type < 0 || type > kLast) return -1;
  const bool threeD = type == k3DBar || type == k3DColumn || type == k3DArea || type == k3DLine || type == k3DPie;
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
  if (graph.legend) {
    const int id = graph.IsPie() ? runtime::string_id::kDefaultExpressionCategory3510
                                 : runtime::string_id::kDefaultExpressionSeries3508;
    const std::u16string text(runtime::StringTableText(id).value_or(u""));
    graph.legend->legendText.SetDisplayExpression(&text);
  }
  for (BGRAxis* axis : {graph.categoryAxis.get(), graph.valueAxis.get(), graph.seriesAxis.get()}) {
    if (axis) axis->ApplyKindDefaults(graph.family);
  }
  return 0;
}

}  // namespace rp
