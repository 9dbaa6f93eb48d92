// The counts of a graph's storage dump.

#include <gtest/gtest.h>

#include "engine/graph/graph.h"
#include "engine/graph/object_counts.h"
#include "engine/graph/series.h"

namespace rp {
namespace {

// Fills two series with three points under two category names and checks both the counted
// structure and the line the dump writes from the same graph.
TEST(GraphObjectCounts, CountSeriesPointsValuesAndCategories) {
  BGRGraph graph(nullptr, 0, 400, 300);
  EXPECT_EQ(bgrCountObjects(graph).series, 0);
  bgrCreateSeries(graph, u"Nord", 0);
  bgrCreateSeries(graph, u"Süd", 0);
  graph.Series(1)->SetItem(0, u"a", 1);
  graph.Series(1)->SetItem(0, u"b", 2);
  // The name "a" is already a category, so this adds a point but no third category.
  graph.Series(2)->SetItem(0, u"a", 3);
  const BGRObjectCounts counts = bgrCountObjects(graph);
  EXPECT_EQ(counts.series, 2);
  EXPECT_EQ(counts.dataPoints, 3);
  EXPECT_EQ(counts.values, 3);  // a y each
  EXPECT_EQ(counts.categories, 2);
  std::FILE* sink = std::tmpfile();
  ASSERT_NE(sink, nullptr);
  bgrDumpObjectCounts(graph, sink);
  // Reading after writing on one stream needs a reposition in between.
  std::rewind(sink);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, sink), nullptr);
  EXPECT_STREQ(line, "graph: 2 series, 3 data points, 3 values, 2 categories\n");
  std::fclose(sink);
}

}  // namespace
}  // namespace rp
