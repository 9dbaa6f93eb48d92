#pragma once
// What a graph holds, counted: the diagnostic dump of a graph's storage.

#include <cstdint>
#include <cstdio>

namespace rp {

class BGRGraph;

struct BGRObjectCounts {
  std::int32_t series = 0;
  long dataPoints = 0;  // made points, null ones included
  long values = 0;      // the x and y values of the points
  std::int32_t categories = 0;
};

BGRObjectCounts bgrCountObjects(const BGRGraph& graph);
// Writes the counts as one line ("graph: 2 series, 5 data points, 8 values, 3 categories").
void bgrDumpObjectCounts(const BGRGraph& graph, std::FILE* out);

}  // namespace rp
