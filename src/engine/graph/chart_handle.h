#pragma once
// The chart handle: a three-dimensional graph drawn through the outside chart library keeps the library's scene, the
// chart, until something in it changes. Nearly every change of a graph's data, types or look drops the chart, so
// that the next paint builds the scene again. While no chart library is loaded no graph has a chart, and dropping
// one does nothing.

#include <cstdint>

#include "engine/graph/chart_library.h"

namespace rp {

class BGRGraph;

// The entry points of the chart library that the handle needs, for the whole process; empty until the library is
// loaded. The library's loader fills them in (chart_bridge.h); nothing here loads it.
BGRChartLibrary& bgrChartLibrary();

// Destroys the graph's chart through the library and clears the handle; without a chart nothing happens.
void bgrDestroyD3DChart(BGRGraph& graph);
// The same, where the graph is destroyed or changes its type.
void bgrReleaseD3DChart(BGRGraph& graph);
// The same, answering what the library answered for the destroyed chart; 0 when there was no chart.
std::intptr_t bgrResetD3DChart(BGRGraph& graph);
// 1 when the graph is drawn through the chart library: the new three-dimensional rendering and the 3D flag are both
// set, and the family is Area, Bar, Column, Line or Pie. Else 0 (flat graphs and Scatter never are).
int bgrUsesD3DRendering(const BGRGraph& graph);

}  // namespace rp
