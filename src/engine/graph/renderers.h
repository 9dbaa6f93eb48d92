#pragma once
// The renderers of the graph families and the two axis passes that the paint pipeline calls. None of them draws:
// each adds painter elements to the graph's painter context, which builds, sorts and draws them at the end of the
// paint. Each answers 0, or -1 when it cannot serve the graph.

namespace rp {

class BGRGraph;

// Column and bar families, flat, stacked and three-dimensional (render_bars.cpp): -1 without data slots, and the
// flat and three-dimensional ones -2 without series.
int bgrRenderColumn(BGRGraph& graph);
int bgrRenderStackedColumn(BGRGraph& graph);
int bgrRenderColumn3D(BGRGraph& graph);
int bgrRenderBar(BGRGraph& graph);
int bgrRenderStackedBar(BGRGraph& graph);
int bgrRenderBar3D(BGRGraph& graph);

// Line, area and scatter families, and the overlay series drawn as lines (render_lines.cpp). Overlay mode 0 draws a
// line graph's series, 1 the overlay series over an area or column graph.
int bgrRenderLine2D(BGRGraph& graph, int overlayMode);
int bgrRenderLine3D(BGRGraph& graph, int overlayMode);
int bgrRenderBarOverlay2D(BGRGraph& graph);
int bgrRenderBarOverlay3D(BGRGraph& graph);
int bgrRenderArea2D(BGRGraph& graph);
int bgrRenderArea3D(BGRGraph& graph);
int bgrRenderScatter(BGRGraph& graph);

// Pie family (render_pies.cpp): the flat pie answers 1 without series, the three-dimensional one 0.
int bgrRenderPie2D(BGRGraph& graph);
int bgrRenderPie3D(BGRGraph& graph);

// The axis passes (axis_paint.cpp): the back pass (walls, floor, grid lines) before the data, the front pass (axis
// lines, tics and labels) around them. Both return at once while the chart library draws the graph.
void bgrPaintAxesBack(BGRGraph& graph);
void bgrPaintAxesFront(BGRGraph& graph);

}  // namespace rp
