#pragma once
// Test and sample data: a fixed set of series and points that a graph without data of its own shows, so that its
// type, colours and texts can be judged. The graph remembers which set it holds and makes it again on request.

#include <cstdint>

namespace rp {

class BGRGraph;

// Replaces the graph's data by the test data ("Unix", "Mac", "Windows"; one series in Pie graphs). 0, or the
// negative answer of the series creation.
int bgrCreateTestData(BGRGraph& graph);
// Replaces the graph's data by the sample data: one series, or three with `threeSeries`. 0, or the negative answer
// of the series creation.
int bgrCreateSampleData(BGRGraph& graph, bool threeSeries);

}  // namespace rp
