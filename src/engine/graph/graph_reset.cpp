// Emptying a graph of its series, their data points or its categories.

#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"

namespace rp {

int bgrResetGraph(BGRGraph& graph, std::int32_t mode) {
  if (mode < 0 || mode > 3) return -1;
  bool destroySeries = mode == 0 || mode == 1;
  for (std::int32_t n = graph.SeriesCount(); n >= 1; --n) {
    if (destroySeries) {
      bgrDestroySeries(graph, n);
    } else if (BGRSeries* series = graph.Series(n)) {
      series->DeleteAllItems();
    }
  }
  if (mode == 0 || mode == 2) graph.Categories().Clear();
  graph.MarkDirty();
  graph.DropD3DChart();
  return 0;
}

}  // namespace rp
