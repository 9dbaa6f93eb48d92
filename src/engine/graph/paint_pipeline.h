#pragma once
// How a graph becomes a picture: the paint pipeline, which lays the graph out, lets the title, the legend, the axes
// and the renderer of its family make their painter elements and then draws them all into the painter context's
// target; and the off-screen picture that a graph keeps between paints, so that a clean graph is shown again by one
// block transfer.

#include <cstdint>
#include <string>

#include "platform/draw/device_context.h"

namespace rp {

class BGRAxis;
class BGRGraph;
enum class BGRGraphType : std::int32_t;

// The pipeline: draws the whole graph into its painter context's target context, measuring with its reference
// context.
void bgrPaint(BGRGraph& graph);

// The title element in layout area 0, from the computed title. 0; -1 when the title cannot be read. After a paint
// (the painted flag set) the title is drawn at once over a cleared area 0.
int bgrLayoutTitle(BGRGraph& graph);
// The label elements of the horizontal, the vertical and (three-dimensional graphs) the series axis. 0; -1 when the
// computed label cannot be read. Nothing for families without axis labels and while the chart library draws.
int bgrLayoutHorizontalAxisLabel(BGRGraph& graph);
int bgrLayoutVerticalAxisLabel(BGRGraph& graph);
int bgrLayoutSeriesAxisLabel(BGRGraph& graph);
// Draws a changed title into the kept picture of a clean, painted graph, in place. 0; -1 when the graph has to be
// painted again instead (no picture, or it is dirty).
int bgrRepaintTitle(BGRGraph& graph);

// Shows the graph at (x, y) of `dc` with size (cx, cy): the kept picture when the graph is clean, else a new one
// painted first; without a picture the graph is drawn straight into `dc`.
void bgrShowGraph(BGRGraph& graph, platform::DeviceContext& dc, int x, int y, int cx, int cy);
// Draws the graph straight into `target` with its origin at (x, y), measuring with `reference`; no picture is made
// or used.
void bgrShowGraphDirect(BGRGraph& graph, platform::DeviceContext& reference, platform::DeviceContext& target, int x,
                        int y, int cx, int cy);
// Paints the kept picture anew, as a memory context compatible with `dc`. 0; -1 when no picture can be made (the
// graph then stays dirty). A paged target never gets a picture.
int bgrUpdateGraph(BGRGraph& graph, platform::DeviceContext& dc);
// The kept picture as a PNG: painted first when there is none or the graph is dirty (for a screen context, when
// `dc` is null). Empty when it cannot be painted.
std::string bgrGraphPicturePng(BGRGraph& graph, platform::DeviceContext* dc = nullptr);
// Puts a copy of the picture on the clipboard as a PNG. 0; -1 when the picture cannot be painted; -2 when the
// clipboard cannot take it.
[[nodiscard]] int bgrCopyGraphToClipboard(BGRGraph& graph);

// Makes the kept picture the reference and target of the painter context, to draw one text into it in place. 0;
// -1 without a picture. bgrEndBitmapPaint gives the contexts back.
[[nodiscard]] int bgrBeginBitmapPaint(BGRGraph& graph);
void bgrEndBitmapPaint(BGRGraph& graph);
// Drops the kept picture and marks the graph dirty.
void bgrDropBitmap(BGRGraph& graph);

// Store a size, recompute the automatic text sizes and drop the picture.
void bgrSetGraphWidth(BGRGraph& graph, std::int32_t width);
void bgrSetGraphHeight(BGRGraph& graph, std::int32_t height);
// The heights of the texts that size themselves and the axes' tick lengths, from the graph's size.
void bgrSizeAutomaticTexts(BGRGraph& graph);
// The engine-wide default text height: the graph's height / 20.
void bgrSetDefaultTextHeight(BGRGraph& graph);
// Fills layout area `area` (one pixel taller) with the graph's own look, unframed.
void bgrClearLayoutArea(BGRGraph& graph, int area);

// The name of a graph type ("Area" ... "3D Line"), "Invalid" for the number 17; null for another number.
const char16_t* bgrGraphTypeName(BGRGraphType type);
// The type of a number from outside: the type for 0-16, else kBgrNoGraphType (88).
BGRGraphType bgrCheckGraphType(std::int32_t number);
// The axis of a selector: 0 series, 1 category, 2 value; null for another.
BGRAxis* bgrGetAxis(const BGRGraph& graph, std::int32_t selector);
// The axis drawn upright: the value axis, the category axis in the bar family.
BGRAxis* bgrVerticalAxis(const BGRGraph& graph);
// The depth in pixels less 2.
std::int32_t bgrDepthPixelsInner(const BGRGraph& graph);

}  // namespace rp
