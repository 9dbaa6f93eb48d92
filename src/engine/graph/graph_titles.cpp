// The title and the axis labels of a graph: their computed texts laid out in their layout areas as text elements.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/elements.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/layout.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/projection.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

namespace area = bgr_layout_area;

// The clicked-object types of the title and the axis labels.
constexpr std::int32_t kTitleType = 4, kSeriesLabelType = 5, kCategoryLabelType = 6, kValueLabelType = 7;
// Titles and labels are placed by the text's own alignment.
constexpr std::optional<BGRAlignment> kOwnAlignment = std::nullopt;
constexpr std::optional<BGRAnchoring> kOwnAnchoring = std::nullopt;

// The key of titles and flat labels; the labels of a three-dimensional graph come after every keyed shape.
constexpr std::int32_t kTextKey = -1, kLabelKey = -99999;
// The longest text that placing a label reads.
constexpr int kPlaceCapacity = 2048;

BGRElementTag TagOf(BGRGraph& graph, std::int32_t objectType, std::int32_t key) {
  return BGRElementTag{&graph, objectType, objectType, nullptr, 0, false, key};
}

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

// The point of the plane at depth z that the view shows at (x, y). Over one plane the view is nearly affine, so a
// few corrections, each from the view's slope around the last guess, settle it within the view's rounding.
BGRPoint3 WorldAtScreen(const BGRViewProjection& projection, double x, double y, double z) {
  constexpr double kStep = 100.0;  // wide enough that the rounded projection gives a true slope
  BGRPoint3 world{x, y, z};
  for (int pass = 0; pass < 6; ++pass) {
    const BGRPoint3 at = projection.Project(world);
    const BGRPoint3 ax = projection.Project({world.x + kStep, world.y, z});
    const BGRPoint3 ay = projection.Project({world.x, world.y + kStep, z});
    const double a = (ax.x - at.x) / kStep, b = (ay.x - at.x) / kStep;
    const double c = (ax.y - at.y) / kStep, d = (ay.y - at.y) / kStep;
    const double det = a * d - b * c;
    if (std::abs(det) < 1e-9) break;
    const double ex = x - at.x, ey = y - at.y;
    if (std::abs(ex) < 0.5 && std::abs(ey) < 0.5) break;
    world.x += (d * ex - b * ey) / det;
    world.y += (a * ey - c * ex) / det;
  }
  return world;
}

bool HasAxisLabels(const BGRGraph& graph) {
  return !graph.IsPie() && (graph.family == BGRFamily::Area || graph.family == BGRFamily::Bar ||
                            graph.family == BGRFamily::Column || graph.family == BGRFamily::Line || graph.IsScatter());
}

int LayoutAxisLabel(BGRGraph& graph, const AxisLabel& label) {
  if (!HasAxisLabels(graph) || bgrUsesD3DRendering(graph) != 0 || label.axis == nullptr || !label.axis->title) {
    return 0;
  }
  std::unique_ptr<BGRValue> text = ReadComputed(graph, label.displayKind, label.axis->title->SharedText());
  if (!text) return -1;
  int width = 0, height = 0;
  bgrMeasureText(*text, width, height);
  BGRPainterContext& painter = graph.Painter();
  painter.RemoveElements(label.objectType, &graph);
  const BGRLayout& layout = graph.layout;
  const int a = label.layoutArea;
  const bool flat = graph.is3D == 0;
  if (flat) {
    // A label with a clear background is laid over its band cleared first.
    if (graph.painted && (label.axis->title->Text().attributes &&
                          (label.axis->title->Text().attributes->Color(BGRColourRole::Background) &
                           bgr_colour_flag::kTransparent) != 0)) {
      bgrClearLayoutArea(graph, a);
    }
    auto& element = painter.Make<BGRTextElement>(TagOf(graph, label.objectType, kTextKey), std::move(text), width,
                                                 height, kOwnAlignment, kOwnAnchoring, layout.x[a], layout.y[a],
                                                 layout.cx[a], layout.cy[a]);
    if (graph.painted) element.Draw(true);
    return 0;
  }
  // Three-dimensional: the label stands along its axis in the scene, its base line on the plot's top edge (moved
  // below the x-axis wall when the graph is seen from below).
  const bool seenFromBelow = !bgrBackShiftsUp(graph) && graph.elevation < 0;
  const bool fromBelow = seenFromBelow && a != area::kHorizontalTitle;
  const int plot = bgr_layout_area::kPlot;
  const double z = a == area::kSeriesTitle ? bgrDepthPixelsInner(graph) / 2.0 : 0.0;
  const BGRPoint3 anchor{layout.x[a] + layout.cx[a] / 2.0,
                         fromBelow ? double(layout.y[plot] + layout.cy[plot]) : double(layout.y[a] + layout.cy[a] / 2),
                         z};
  int dy = 0;
  if (seenFromBelow && a == area::kHorizontalTitle) {
    // Seen from below, the horizontal labels stand over the plot's projected top edge and the title over them:
    // its band, projected, would fall among the labels.
    BGRViewProjection projection;
    projection.SetUp(bgrViewOf(graph));
    const double top = layout.y[plot];
    const double left = layout.x[plot], right = left + layout.cx[plot];
    const double edge = std::min(projection.Project({left, top, 0}).y, projection.Project({right, top, 0}).y);
    const double box = projection.Project({anchor.x, double(layout.y[a]), 0}).y;
    dy = static_cast<int>(std::lround(edge - layout.cy[bgr_layout_area::kHorizontalLabels] - layout.cy[a] - box));
  }
  int dx = 0;
  if (a == area::kSeriesTitle && layout.cx[a] > 0) {
    // The series labels stand along the plot's depth, beside its side edge: the title stands beside the middle of
    // them, away from the plot, where its band, projected, would fall on the plot's walls.
    BGRViewProjection projection;
    projection.SetUp(bgrViewOf(graph));
    const bool labelsRight = bgrBackShiftsRight(graph) || graph.rotation <= 0;
    const double side = labelsRight ? layout.x[plot] + layout.cx[plot] : layout.x[plot];
    const double edge = seenFromBelow ? layout.y[plot] : layout.y[plot] + layout.cy[plot];
    const BGRPoint3 middle = projection.Project({side, edge, z});
    const BGRPoint3 box = projection.Project({double(layout.x[a]), double(layout.y[a]), z});
    const double wide = layout.cx[bgr_layout_area::kSeriesLabels];
    const double left = labelsRight ? middle.x + wide : middle.x - wide - layout.cx[a];
    dx = static_cast<int>(std::lround(left - box.x));
    dy = static_cast<int>(std::lround(middle.y - layout.cy[a] / 2.0 - box.y));
  }
  int boxX = layout.x[a], boxY = layout.y[a];
  BGRPoint3 at = anchor;
  if (a == area::kVerticalTitle && layout.cx[a] > 0 && !(graph.rotation > 0 && !bgrBackShiftsRight(graph))) {
    // The value labels stand beside the plot's projected front edge, right-aligned at the tic reach: the title stands
    // left of their column, in the middle of the edge's height. Its band, projected, would fall among the labels.
    // The paint's own view places the labels; a view set up afresh from the laid-out graph would stand apart.
    BGRViewProjection fresh;
    const auto* view = dynamic_cast<const BGRViewProjection*>(painter.projection.get());
    if (view == nullptr) fresh.SetUp(bgrViewOf(graph));
    const BGRViewProjection& projection = view != nullptr ? *view : fresh;
    const double reach = label.axis->majorTickLength * 3 / 2;
    const double left = layout.x[plot] - reach;
    const double top = layout.y[plot], bottom = top + layout.cy[plot];
    const BGRPoint3 high = projection.Project({left, top, 0}), low = projection.Project({left, bottom, 0});
    const double labels = std::min(high.x, low.x) - layout.cx[bgr_layout_area::kVerticalLabels];
    const double boxLeft = labels - layout.cx[a], boxTop = (high.y + low.y - layout.cy[a]) / 2.0;
    const BGRPoint3 corner = WorldAtScreen(projection, boxLeft, boxTop, 0);
    boxX = static_cast<int>(std::lround(corner.x)), boxY = static_cast<int>(std::lround(corner.y));
    // The text stands at its output point in that box, by its own alignment and anchoring, as a flat title does.
    int outX = static_cast<int>(std::lround(boxLeft)), outY = static_cast<int>(std::lround(boxTop));
    BGRText placed = text->Text();
    bgrPlaceText(placed, text->ToText(kPlaceCapacity), layout.cx[a], layout.cy[a], outX, outY);
    at = WorldAtScreen(projection, outX, outY, 0);
    dx = dy = 0;
  }
  painter.Make<BGRLabelElement>(TagOf(graph, label.objectType, kLabelKey), std::move(text), width, height,
                                kOwnAlignment, kOwnAnchoring, boxX, boxY, layout.cx[a], layout.cy[a], at, dx, dy, 0,
                                layout.y[plot]);
  return 0;
}

}  // namespace

int bgrLayoutTitle(BGRGraph& graph) {
  std::unique_ptr<BGRValue> text = ReadComputed(graph, bgr_display_kind::kTitle, graph.title->SharedText());
  if (!text) return -1;
  int width = 0, height = 0;
  bgrMeasureText(*text, width, height);
  BGRPainterContext& painter = graph.Painter();
  painter.RemoveElements(kTitleType, &graph);
  const BGRLayout& layout = graph.layout;
  auto& element = painter.Make<BGRTextElement>(
      TagOf(graph, kTitleType, kTextKey), std::move(text), width, height, kOwnAlignment, BGRAnchoring::Top,
      layout.x[area::kTitle], layout.y[area::kTitle], layout.cx[area::kTitle], layout.cy[area::kTitle]);
  if (graph.painted) {
    bgrClearLayoutArea(graph, area::kTitle);
    element.Draw(true);
  }
  return 0;
}

int bgrLayoutHorizontalAxisLabel(BGRGraph& graph) {
  const bool bar = graph.family == BGRFamily::Bar;
  return LayoutAxisLabel(graph, {bar ? graph.valueAxis.get() : graph.categoryAxis.get(),
                                 bar ? bgr_display_kind::kValueAxisTitle : bgr_display_kind::kCategoryAxisTitle,
                                 bar ? kValueLabelType : kCategoryLabelType, area::kHorizontalTitle});
}

int bgrLayoutVerticalAxisLabel(BGRGraph& graph) {
  const bool bar = graph.family == BGRFamily::Bar;
  return LayoutAxisLabel(graph, {bar ? graph.categoryAxis.get() : graph.valueAxis.get(),
                                 bar ? bgr_display_kind::kCategoryAxisTitle : bgr_display_kind::kValueAxisTitle,
                                 bar ? kCategoryLabelType : kValueLabelType, area::kVerticalTitle});
}

int bgrLayoutSeriesAxisLabel(BGRGraph& graph) {
  if (graph.is3D == 0) return 0;
  return LayoutAxisLabel(
      graph, {graph.seriesAxis.get(), bgr_display_kind::kSeriesAxisTitle, kSeriesLabelType, area::kSeriesTitle});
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
