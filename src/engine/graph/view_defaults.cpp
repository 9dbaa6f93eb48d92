// The view that a graph type starts with: the three-dimensional flags, the angles and depth, stacking, the
// legend's text and the axes' defaults for the type's family.

#include "engine/graph/axis.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "runtime/text/string_table.h"

namespace rp {

// Returns -1 before writing any field when the type has no family, so the graph keeps the settings
// it had. Otherwise the fields are overwritten and 0 is returned. graph.family is only read here,
// for the axes, so it has to match graph.type before the call.
int bgrApplyTypeDefaults(BGRGraph& graph) {
  using enum BGRGraphType;
  const BGRGraphType type = graph.type;
  if (!bgrFamilyOfType(type)) return -1;
  // The 3DObjects types are not in this list: StackedBar3DObjects ends with is3D 0, stacked 1 and
  // objects3D 1.
  const bool threeD = type == Bar3D || type == Column3D || type == Area3D || type == Line3D || type == Pie3D;
  graph.is3D = threeD ? 1 : 0;
  graph.elevation = type == Pie3D ? -60 : 20;
  graph.perspective = type == Pie3D ? 1 : 2;
  graph.depthRatio = type == Pie3D ? 0.5 : 1.0;
  graph.rotation = -20;
  const bool stacked =
      type == StackedBar || type == StackedBar3DObjects || type == StackedColumn || type == StackedColumn3DObjects;
  const bool boxes =
      type == Bar3DObjects || type == StackedBar3DObjects || type == Column3DObjects || type == StackedColumn3DObjects;
  graph.stacked = stacked ? 1 : 0;
  graph.objects3D = boxes ? 1 : 0;
  // The other types leave nullDataPlotOption as it was.
  if (type == Line) graph.nullDataPlotOption = 0;
  if (graph.legend) {
    const int id = graph.IsPie() ? runtime::string_id::kDefaultExpressionCategory3510
                                 : runtime::string_id::kDefaultExpressionSeries3508;
    const std::u16string text(runtime::StringTableText(id).value_or(u""));
    graph.legend->legendText.SetDisplayExpression(&text);
  }
  // A graph may lack some of the three axes; a null one is skipped.
  for (BGRAxis* axis : {graph.categoryAxis.get(), graph.valueAxis.get(), graph.seriesAxis.get()}) {
    if (axis) axis->ApplyKindDefaults(graph.family);
  }
  return 0;
}

}  // namespace rp
