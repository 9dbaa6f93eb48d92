/*
 * Counts the series, points, values and categories a graph holds by walking its storage, and
 * prints them as one line.
 */
#include "engine/graph/object_counts.h"

#include "engine/graph/category_list.h"
#include "engine/graph/data_item.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"

namespace rp {

BGRObjectCounts bgrCountObjects(const BGRGraph& graph) {
  BGRObjectCounts counts;
  counts.series = graph.SeriesCount();
  for (const auto& series : graph.series) {
    // Series and point slots may be null and are passed over.
    if (!series) continue;
    for (const auto& point : series->points) {
      if (!point) continue;
      ++counts.dataPoints;
      // A point with only a y adds one value, and one with neither adds none though it still
      // counts as a point.
      counts.values += (point->x ? 1 : 0) + (point->y ? 1 : 0);
    }
  }
  counts.categories = graph.categories ? graph.categories->Count() : 0;
  return counts;
}

void bgrDumpObjectCounts(const BGRGraph& graph, std::FILE* out) {
  const BGRObjectCounts counts = bgrCountObjects(graph);
  std::fprintf(out, "graph: %d series, %ld data points, %ld values, %d categories\n", counts.series, counts.dataPoints,
               counts.values, counts.categories);
}

}  // namespace rp
