/*
 * Turns a graph into a picture and answers small questions about its types, axes and sizes.
 * bgrPaint fixes the order: scale the axes, size the texts, lay out, set up the projection, fill
 * the background, then let the title, the legend, the axes and the series add their parts, and
 * finally flush the painter context. The stages hand their results on through the graph and its
 * painter context, so their order matters. RenderFamily picks the renderer of the series, and
 * RenderOverlays adds lines over some families.
 */
#include "engine/graph/paint_pipeline.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/axis_scale.h"
#include "engine/graph/category_list.h"
#include "engine/graph/chart_bridge.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/graph.h"
#include "engine/graph/layout_texts.h"
#include "engine/graph/legend.h"
#include "engine/graph/painter_tools.h"
#include "engine/graph/projection.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

namespace area = bgr_layout_area;

// Margins of a graph of that size.
std::int32_t MarginOf(std::int32_t size) {
  // Eight percent, rounded to the nearest pixel: 345 gives 27.6 and so 28.
  return static_cast<std::int32_t>(size * 0.08 + 0.5);
}

// Scales every axis on the data it shows, before the texts are sized and the graph laid out.
void ScaleAxes(BGRGraph& graph) {
  if (BGRAxis* values = graph.valueAxis.get()) {
    // Stacked values reach as far as their sums, so the axis must span the smallest and largest
    // sum, not the single values.
    if (graph.stacked != 0) {
      const BGRNumberValue low(values->labelText, bgrGraphMinStackedSum(graph));
      const BGRNumberValue high(values->labelText, bgrGraphMaxStackedSum(graph));
      values->Scale(&low, &high);
    } else {
      // An axis that is not linear has no place for negative values, so they are left out of the
      // minimum.
      const bool log = values->scaleType != BGRScaleType::Linear;
      values->Scale(log ? bgrGraphMinNonNegativeY(graph) : bgrGraphMinY(graph), bgrGraphMaxY(graph));
    }
  }
  if (BGRAxis* categories = graph.categoryAxis.get()) {
    if (graph.IsScatter()) {
      // Negative x values are left out of the smallest only where the x axis itself cannot show them.
      const bool log = categories->scaleType != BGRScaleType::Linear;
      categories->Scale(log ? bgrGraphMinNonNegativeX(graph) : bgrGraphMinX(graph), bgrGraphMaxX(graph));
    } else {
      // Categories are counted from 1, so with five of them the axis runs from At(1) to At(5).
      BGRCategoryList& list = graph.Categories();
      categories->Scale(list.At(1), list.At(list.Count()));
    }
  }
  if (graph.is3D != 0 && graph.seriesAxis) graph.seriesAxis->Scale(bgrFirstSeriesKey(graph), bgrLastSeriesKey(graph));
}

}  // namespace

void bgrSizeAutomaticTexts(BGRGraph& graph) {
  // For a graph of 400 by 300 the base is 300 / 20 = 15, and the title gets 1.5 times that, cut to
  // 22.
  const std::int32_t base = static_cast<std::int16_t>(std::min(graph.width, graph.height)) / 20;
  // This font is shared by the whole engine, so sizing one graph changes the default height for
  // the others too.
  if (bgrGetDefaultAutosize() != 0) bgrGetDefaultFont().height = base;
  if (BGRText* title = graph.TextObject(bgr_text_kind::kTitle); title && title->autosize != 0) {
    title->font.height = static_cast<std::int32_t>(1.5 * base);
  }
  for (BGRText* text : {graph.defaultText.get(), graph.pieLabelText.get()}) {
    if (text && text->autosize != 0) text->font.height = base;
  }
  if (graph.legend) graph.legend->SetFontHeight(base);
  for (BGRAxis* axis : {graph.seriesAxis.get(), graph.categoryAxis.get(), graph.valueAxis.get()}) {
    if (!axis) continue;
    bgrSetAxisTextHeight(*axis, static_cast<std::int16_t>(base));
    // Whole-number division: a height of 300 gives ticks of 4 and 2, and below 150 the minor ticks
    // have length 0.
    axis->majorTickLength = graph.height / 75;
    axis->minorTickLength = graph.height / 150;
  }
}

namespace {

// Whether the graph draws three-dimensionally through the chart library at this paint.
bool ChartDraws(const BGRGraph& graph) {
  return bgrUsesD3DRendering(graph) != 0;
}

// Draws the series with the renderer of the graph's family, and the axes' front pass before or after them as the
// family needs.
void RenderFamily(BGRGraph& graph) {
  const bool solid = graph.is3D != 0;
  platform::DeviceContext& target = *graph.Painter().targetDc;
  const bool chart = ChartDraws(graph);
  switch (graph.family) {
    case BGRFamily::Area:
      // The chart library comes first, then the three-dimensional renderer, then the flat one.
      // Bars and columns follow the same order and look at stacking only when flat.
      chart ? bgrRenderAreaD3D(graph, target) : solid ? bgrRenderArea3D(graph) : bgrRenderArea2D(graph);
      bgrPaintAxesFront(graph);
      break;
    case BGRFamily::Bar:
      chart                ? bgrRenderBarD3D(graph, target)
      : solid              ? bgrRenderBar3D(graph)
      : graph.stacked != 0 ? bgrRenderStackedBar(graph)
                           : bgrRenderBar(graph);
      bgrPaintAxesFront(graph);
      break;
    case BGRFamily::Column:
      chart                ? bgrRenderColumnD3D(graph, target)
      : solid              ? bgrRenderColumn3D(graph)
      : graph.stacked != 0 ? bgrRenderStackedColumn(graph)
                           : bgrRenderColumn(graph);
      bgrPaintAxesFront(graph);
      break;
    case BGRFamily::Line:
      if (solid) {
        chart ? bgrRenderLineD3D(graph, target) : bgrRenderLine3D(graph, 0);
        bgrPaintAxesFront(graph);
      } else {
        // Flat lines lie over their axes.
        bgrPaintAxesFront(graph);
        bgrRenderLine2D(graph, 0);
      }
      break;
    case BGRFamily::Pie:
      // A pie has no axes, so there is no front pass here.
      chart ? bgrRenderPieD3D(graph, target) : solid ? bgrRenderPie3D(graph) : bgrRenderPie2D(graph);
      break;
    case BGRFamily::Scatter:
      bgrPaintAxesFront(graph);
      bgrRenderScatter(graph);
      break;
    default:
      break;
  }
}

// Draws the overlay series as lines over the family's chart.
void RenderOverlays(BGRGraph& graph) {
  // Tested after RenderFamily has run: while the graph holds a chart object, no overlay is added.
  if (graph.d3dChart != nullptr) return;
  const bool solid = graph.is3D != 0;
  switch (graph.family) {
    case BGRFamily::Area:
    case BGRFamily::Column:
      // The 1 asks the line renderer for the overlay series; RenderFamily passes 0 for a line
      // graph's own series.
      solid ? bgrRenderLine3D(graph, 1) : bgrRenderLine2D(graph, 1);
      break;
    case BGRFamily::Bar:
      // Bars have their category axis upright, so their overlay needs a renderer of its own.
      solid ? bgrRenderBarOverlay3D(graph) : bgrRenderBarOverlay2D(graph);
      break;
    default:
      break;
  }
}

// The painter context's contexts for the while of a paint, and the anchor made for it.
class PaintScope {
 public:
  explicit PaintScope(BGRGraph& graph) : graph_(graph) {}
  // Runs however bgrPaint is left once the scope exists, by an exception too. The anchor is
  // destroyed only if it is still marked releasable at that point.
  ~PaintScope() {
    graph_.painted = true;
    if (graph_.anchorReleasable != 0) bgrDestroyAnchorControl(graph_);
  }
  // A copy would run the destructor's work a second time on the same graph.
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  BGRGraph& graph_;
};

}  // namespace

void bgrPaint(BGRGraph& graph) {
  BGRPainterContext& painter = graph.Painter();
  if (painter.targetDc == nullptr || painter.referenceDc == nullptr) return;
  bgrEnsureD3DAvailable(graph);
  // While the flag is off, bgrLayoutTitle only makes its element; with it on, the title would be
  // drawn at once, before the rest.
  graph.painted = false;
  // Declared before `anchor`, so it is destroyed after it: the local control is gone before the
  // graph's anchor is released.
  const PaintScope scope(graph);
  graph.horizontalMargin = MarginOf(graph.width);
  graph.verticalMargin = MarginOf(graph.height);
  ScaleAxes(graph);
  bgrSizeAutomaticTexts(graph);
  // Drops the elements, shapes and vertices of the last paint, so that they are not drawn again
  // among the new ones.
  painter.Reset();
  // Decides how the painter context compares depths when it sorts, so it must be set before the
  // flush.
  painter.pieFamily = graph.IsPie();
  // A fresh anchor for the texts of this paint, whether the last one was handed out or not.
  bgrCreateExpressionAnchor(graph, 0);
  graph.anchorReleasable = 1;
  bgrLoadAnchorGraph(graph);
  BGRAnchorControl anchor(graph);
  int status = 0;
  {
    BGRAnchorLayoutTexts texts(graph, &anchor);
    status = bgrLayoutGraph(graph, texts);
  }
  bgrSetUpProjection(painter);
  if (graph.is3D != 0 && !graph.IsPie()) {
    bgrAdjust3DLayout(graph, graph.seriesAxis ? graph.seriesAxis->majorTickLength : 0);
  }
  if (graph.is3D != 0) {
    // Only a view projection has a scale; with another one the label heights stay as they are.
    if (const auto* view = dynamic_cast<const BGRViewProjection*>(painter.projection.get())) {
      // Labels follow just a third of the change in scale: 0.7 gives 2.7 / 3 = 0.9, and 1 leaves
      // them unchanged.
      const double scale = (view->GetScale() + 2.0) / 3.0;
      for (BGRAxis* axis : {graph.seriesAxis.get(), graph.categoryAxis.get(), graph.valueAxis.get()}) {
        if (axis) bgrScaleAxisLabelHeight(*axis, scale);
      }
    }
  }
  // This goes straight to the target instead of waiting for the flush, so it must come before it
  // or it would cover the picture.
  bgrFillOriginRect(*graph.Attributes(), *painter.targetDc, graph.width, graph.height, graph.border != 0);
  bgrLayoutTitle(graph);
  bgrPaintLegend(graph);
  // When the layout failed or found no room, the axes and series are skipped, but the background,
  // title and legend still appear.
  if (status >= 0 && status != kBgrLayoutNoRoom) {
    bgrPaintAxesBack(graph);
    if (!graph.IsPie()) {
      bgrLayoutHorizontalAxisLabel(graph);
      bgrLayoutVerticalAxisLabel(graph);
      if (graph.is3D != 0) bgrLayoutSeriesAxisLabel(graph);
    }
    RenderFamily(graph);
    RenderOverlays(graph);
  }
  // One call goes through building, sorting and drawing, so all elements must have been added by
  // now.
  painter.Flush(BGRPaintState::Build);
}

void bgrSetDefaultTextHeight(BGRGraph& graph) {
  bgrGetDefaultFont().height = static_cast<std::int16_t>(graph.height) / 20;
}

void bgrClearLayoutArea(BGRGraph& graph, int index) {
  // The index is checked before it reaches the layout arrays, and without a target there is
  // nothing to fill.
  if (graph.Painter().targetDc == nullptr || index < 0 || index >= area::kCount) return;
  const BGRLayout& layout = graph.layout;
  bgrFillRectAttrs(*graph.Attributes(), *graph.Painter().targetDc, layout.x[index], layout.y[index], layout.cx[index],
                   layout.cy[index] + 1, false);
}

const char16_t* bgrGraphTypeName(BGRGraphType type) {
  // The names run from Area to 3D Line, then "Invalid" one past the last type.
  const std::int32_t number = static_cast<std::int32_t>(type);
  if (number < 0 || number > static_cast<std::int32_t>(BGRGraphType::Line3D) + 1) return nullptr;
  static std::u16string buffer;
  // The string ids follow the type numbers, so Area's id plus the number finds the name. The
  // buffer is shared by all calls: the next one with a valid number replaces the text, so a caller
  // that keeps a name must copy it.
  buffer = std::u16string(runtime::StringTableText(runtime::string_id::kGraphTypeArea + number).value_or(u""));
  if (buffer.size() > 64) buffer.resize(64);
  return buffer.c_str();
}

BGRGraphType bgrCheckGraphType(std::int32_t number) {
  const auto type = static_cast<BGRGraphType>(number);
  // The number is cast first and judged afterwards: a type without a family is not a known one.
  return bgrFamilyOfType(type) ? type : kBgrNoGraphType;
}

BGRAxis* bgrGetAxis(const BGRGraph& graph, std::int32_t selector) {
  return graph.Axis(selector);
}

BGRAxis* bgrVerticalAxis(const BGRGraph& graph) {
  return graph.family == BGRFamily::Bar ? graph.categoryAxis.get() : graph.valueAxis.get();
}

std::int32_t bgrDepthPixelsInner(const BGRGraph& graph) {
  // Not limited below: a depth of 10 gives 8, and a depth of 1 gives -1.
  return bgrDepthPixels(graph) - 2;
}

}  // namespace rp
