// The title and the axis labels of a graph: their computed texts laid out in their layout areas as text elements.

#include <memory>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

namespace area = bgr_layout_area;

// The clicked-object types of the title and the axis labels.
constexpr std::int32_t kTitleType = 4, kSeriesLabelType = 5, kCategoryLabelType = 6, kValueLabelType = 7;
// The alignment code of titles and labels: placed by the text's own alignment.
constexpr std::uint32_t kOwnAlignment = 88;

// What one axis label is made of.
struct AxisLabel {
  BGRAxis* axis;
  int displayKind;
  std::int32_t objectType;
  int layoutArea;
};

// The computed text of a display kind, shown with `format`; null when it cannot be read.
std::unique_ptr<BGRValue> ReadComputed(BGRGraph& graph, int displayKind, std::shared_ptr<BGRText> format) {
  BGRAnchorControl anchor(graph);
  return anchor.ReadComputed(anchor.ComputeColumn(displayKind), std::move(format));
}

bool HasAxisLabels(const BGRGraph& graph) {
  return !graph.IsPie() && (graph.family == bgr_family::kArea || graph.family == bgr_family::kBar ||
                            graph.family == bgr_family::kColumn || graph.family == bgr_family::kLine ||
                            graph.IsScatter());
}

int LayoutAxisLabel(BGRGraph& graph, const AxisLabel& label) {
  if (!HasAxisLabels(graph) || bgrUsesD3DRendering(graph) != 0 || label.axis == nullptr || !label.axis->title) {
    return 0;
  }
  std::unique_ptr<BGRValue> text = ReadComputed(graph, label.displayKind, label.axis->title->SharedText());
  if (!text) return -1;
  int width = 0, height = 0;
  bgrMeasureText(*text, width, height);
  // TODO: the label's text element (flat) or label element (three-dimensional) once the elements exist.
  (void)kOwnAlignment;
  return 0;
}

}  // namespace

int bgrLayoutTitle(BGRGraph& graph) {
  std::unique_ptr<BGRValue> text = ReadComputed(graph, bgr_display_kind::kTitle, graph.title->SharedText());
  if (!text) return -1;
  int width = 0, height = 0;
  bgrMeasureText(*text, width, height);
  // TODO: the title's text element once the elements exist.
  (void)kTitleType;
  if (graph.painted) bgrClearLayoutArea(graph, area::kTitle);
  return 0;
}

int bgrLayoutHorizontalAxisLabel(BGRGraph& graph) {
  const bool bar = graph.family == bgr_family::kBar;
  return LayoutAxisLabel(graph, {bar ? graph.valueAxis.get() : graph.categoryAxis.get(),
                                 bar ? bgr_display_kind::kValueAxisTitle : bgr_display_kind::kCategoryAxisTitle,
                                 bar ? kValueLabelType : kCategoryLabelType, area::kHorizontalTitle});
}

int bgrLayoutVerticalAxisLabel(BGRGraph& graph) {
  const bool bar = graph.family == bgr_family::kBar;
  return LayoutAxisLabel(graph, {bar ? graph.categoryAxis.get() : graph.valueAxis.get(),
                                 bar ? bgr_display_kind::kCategoryAxisTitle : bgr_display_kind::kValueAxisTitle,
                                 bar ? kCategoryLabelType : kValueLabelType, area::kVerticalTitle});
}

int bgrLayoutSeriesAxisLabel(BGRGraph& graph) {
  if (graph.is3D == 0) return 0;
  return LayoutAxisLabel(graph, {graph.seriesAxis.get(), bgr_display_kind::kSeriesAxisTitle, kSeriesLabelType,
                                 area::kSeriesTitle});
}

int bgrRepaintTitle(BGRGraph& graph) {
  if (!graph.bitmap || graph.dirty || !graph.painted) return -1;
  if (bgrBeginBitmapPaint(graph) != 0) return -1;
  // The anchor of the paint is gone: one is made for the title and goes again.
  const bool made = graph.anchorWindow == 0;
  if (made && bgrCreateExpressionAnchor(graph, 0) == 0) bgrLoadAnchorGraph(graph);
  const int result = bgrLayoutTitle(graph);
  if (made && graph.anchorReleasable != 0) bgrDestroyAnchorControl(graph);
  bgrEndBitmapPaint(graph);
  return result;
}

}  // namespace rp
