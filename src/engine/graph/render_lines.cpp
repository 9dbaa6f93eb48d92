// The line, area and scatter renderers, and the overlay series drawn as lines over column, area and bar graphs.
// They only make painter elements; the painter context builds, sorts and draws them.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/category_list.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/marker_symbols.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "runtime/settings/settings.h"

namespace rp {

namespace {

using platform::Point;

// The clicked-object types the renderers give their elements.
constexpr std::int32_t kSeriesObject = 1, kItemObject = 2;
constexpr std::int32_t kNoKey = -99999;

std::int32_t Trunc(double v) {
  return static_cast<std::int32_t>(std::trunc(v));
}

// A point of the three-dimensional scene in world units.
struct ScenePoint {
  std::int32_t x = 0, y = 0, z = 0;
  BGRPoint3 World() const { return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)}; }
};

// The painter elements of these renderers, made in the graph's painter context. Each takes the model object it
// draws, what a click on it reports (clicked-object type, series, data index), whether it is only hit (hidden)
// and its order key (-99999: none). `which` chooses the colour part (0 foreground, 1 background, 2 shade); a null
// group is the model object's.
class LineElements {
 public:
  explicit LineElements(BGRGraph& graph) : context_(graph.Painter()) {}

  void Polyline(BGRAttrObject& owner, const std::vector<Point>& points, std::int32_t lineStyle, BGRAttrs attrs,
                std::int32_t objectType, BGRSeries* series, std::int32_t index, std::int32_t key) {
    context_.Make<BGRPolylineElement>(Tag(owner, objectType, series, index, false, key), points, lineStyle, 0,
                                      std::move(attrs));
  }
  void Line(BGRAttrObject& owner, Point from, Point to, std::int32_t lineStyle, BGRWhichPart which, BGRAttrs attrs,
            std::int32_t objectType, BGRSeries* series, std::int32_t index, bool hidden, std::int32_t key) {
    context_.Make<BGRLineElement>(Tag(owner, objectType, series, index, hidden, key), from.x, from.y, to.x, to.y,
                                  lineStyle, which, std::move(attrs));
  }
  // A marker `size` by `size` centred at (x, y), clicked as the data point `index`.
  void Marker(BGRAttrObject& owner, std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t symbol,
              BGRAttrs attrs, BGRSeries* series, std::int32_t index, std::int32_t key) {
    context_.Make<BGRMarkerElement>(Tag(owner, kItemObject, series, index, false, key), x, y, size, size, 0, symbol,
                                    std::move(attrs));
  }
  void Area(BGRAttrObject& owner, const std::vector<Point>& points, BGRWhichPart which, BGRAttrs attrs,
            std::int32_t objectType, BGRSeries* series, std::int32_t index, std::int32_t key) {
    context_.Make<BGRAreaElement>(Tag(owner, objectType, series, index, false, key), points, which, std::move(attrs));
  }
  void Ribbon(BGRAttrObject& owner, Point from, Point to, std::int32_t z, std::int32_t thickness, BGRAttrs attrs,
              std::int32_t objectType, BGRSeries* series, std::int32_t index, std::int32_t key) {
    context_.Make<BGRRibbonElement>(Tag(owner, objectType, series, index, false, key), from.x, from.y, to.x, to.y, z,
                                    thickness, std::move(attrs));
  }
  void Line3D(BGRAttrObject& owner, ScenePoint from, ScenePoint to, std::int32_t lineStyle, BGRWhichPart which,
              BGRAttrs attrs, std::int32_t objectType, BGRSeries* series, std::int32_t index, bool hidden,
              std::int32_t key) {
    context_.Make<BGRLine3DElement>(Tag(owner, objectType, series, index, hidden, key), from.World(), to.World(),
                                    lineStyle, which, std::move(attrs));
  }
  void AreaProfile3D(BGRAttrObject& owner, std::int32_t z, std::int32_t thickness, const std::vector<Point>& points,
                     BGRAttrs attrs, std::int32_t objectType, BGRSeries* series, std::int32_t index, bool hidden,
                     std::int32_t key) {
    context_.Make<BGRAreaProfile3DElement>(Tag(owner, objectType, series, index, hidden, key), z, thickness, points,
                                           std::move(attrs));
  }

 private:
  static BGRElementTag Tag(BGRAttrObject& owner, std::int32_t objectType, BGRSeries* series, std::int32_t index,
                           bool hidden, std::int32_t key) {
    return {&owner, objectType, objectType, series, index, hidden, key == kNoKey ? BGROrderKey{} : BGROrderKey{key}};
  }

  BGRPainterContext& context_;
};

// The plot rectangle of the last layout.
struct Plot {
  std::int32_t left, top, width, height;
  std::int32_t Right() const { return left + width; }
  std::int32_t Bottom() const { return top + height; }
};

Plot PlotOf(const BGRGraph& graph) {
  const BGRLayout& l = graph.layout;
  const int a = bgr_layout_area::kPlot;
  return {l.x[a], l.y[a], l.cx[a], l.cy[a]};
}

bool IsValid(const BGRSeries& series, std::int32_t n) {
  const BGRDataItem* point = series.Point(n);
  return point != nullptr && !point->isNull;
}

// The group a point draws with: its own, else its series'.
const std::shared_ptr<BGRDisplayAttributes>& PointGroup(const BGRSeries& series, const BGRDataItem& point) {
  return point.Attributes() ? point.Attributes() : series.Attributes();
}

BGRAttrs CopyOf(const std::shared_ptr<BGRDisplayAttributes>& group) {
  return group ? std::make_unique<BGRDisplayAttributes>(*group) : nullptr;
}

// The built-in marker symbol point n draws, 0 for none (also for a named bitmap that is no built-in one).
std::int32_t MarkerOf(const BGRSeries& series, std::int32_t n) {
  const BGRDataItem* point = series.Point(n);
  if (point == nullptr) return 0;
  const std::int32_t marker = series.ItemMarker(n);
  if (marker == bgr_marker::kNamed) {
    const bool own = point->marker == bgr_marker::kNamed && point->markerName;
    return bgrMarkerSymbolOfName(own ? std::u16string_view(*point->markerName) : series.markerName);
  }
  return bgrIsMarkerSymbol(marker) ? marker : 0;
}

// Every marker is k by k, k growing with the graph.
std::int32_t MarkerSize(const BGRGraph& graph) {
  return (graph.width + graph.height) / 100;
}

// The number of a point along a value axis: its value's number, its position for another value, 0 without one.
double PointNumber(const BGRSeries& series, std::int32_t n) {
  const BGRDataItem* point = series.Point(n);
  if (point == nullptr || !point->y) return 0.0;
  double number = 0;
  return point->y->GetDouble(number) == 0 ? number : static_cast<double>(n);
}

std::int32_t OverlaySeriesCount(const BGRGraph& graph) {
  std::int32_t overlays = 0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    if (const BGRSeries* series = graph.Series(s); series != nullptr && series->overlay) ++overlays;
  }
  return overlays;
}

bool HasLine(BGRAxisLine axisLineStyle) {
  return axisLineStyle != BGRAxisLine::None;
}

// Where the data slots stand along the category axis: evenly from `x0` by `step`, or, on a date or time category
// axis, where the axis puts each category's date, as its labels are.
struct SlotPlacement {
  const BGRGraph& graph;
  double x0;
  double step;
  std::int32_t slots;
  bool byDate = false;

  SlotPlacement(const BGRGraph& g, double start, double pitch, std::int32_t count, bool datesAllowed)
      : graph(g), x0(start), step(pitch), slots(count) {
    byDate = datesAllowed && g.categoryAxis && bgrIsDateTimeType(g.categoryAxis->dataType) &&
             g.categoryAxis->minValue && g.categoryAxis->maxValue;
  }
  // The position of slot `index` (1-based), rounded as the even pitch rounds.
  std::int32_t X(std::int32_t index) const {
    if (byDate) {
      if (const BGRValue* key = graph.Categories().At(index); key != nullptr) {
        const auto start = static_cast<std::int32_t>(x0);
        const std::int32_t end = start + Trunc((slots - 1) * step + (step < 0 ? -0.5 : 0.5));
        return graph.categoryAxis->DateTimeToPosition(start, end, key);
      }
    }
    return Trunc((index - 1) * step + 0.5) + static_cast<std::int32_t>(x0);
  }
};

// The depth rows of the lines and areas, and the z of the last series in the scene.
struct Depth {
  double unit;
  std::int32_t spacing;
  std::int32_t z;
};

Depth DepthOf(const BGRGraph& graph, double depthLength) {
  const BGRDepthRows rows = bgrDepthRows(graph, depthLength, false);
  return {rows.unit, rows.spacing, rows.lastZ};
}

}  // namespace

int bgrRenderLine2D(BGRGraph& graph, int overlayMode) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return 1;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const std::int32_t k = MarkerSize(graph);
  const std::int32_t widthSetting = runtime::shReadProfileInt(u"record pane", u"OverlayLineWidth", 1);
  const bool plotNulls = static_cast<std::int16_t>(graph.nullDataPlotOption) != 0;
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;

  double x0 = plot.left;
  double step = 0;
  const bool onColumns = overlayMode != 0 && graph.family == BGRFamily::Column;
  if (onColumns) {
    step = bgrGetCategoryPitch(graph, plot.width);
    x0 += Trunc(step + bgrGetCategoryGapWidth(graph, plot.width)) / 2;
  } else if (n == 1) {
    x0 += plot.width / 2;
    step = plot.width / 2;
  } else {
    step = static_cast<double>(plot.width) / (n - 1);
  }
  const SlotPlacement slots(graph, x0, step, n, !onColumns);
  const auto X0 = static_cast<std::int32_t>(x0);

  std::int32_t seriesKey = 0;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    BGRSeries* series = graph.Series(s);
    if (series == nullptr || series->overlay != (overlayMode != 0)) continue;
    --seriesKey;
    // The polyline being gathered: consecutive segments of one style and one group.
    std::vector<Point> pending;
    std::int32_t pendingStyle = 0;
    const BGRDisplayAttributes* pendingGroup = nullptr;
    std::shared_ptr<BGRDisplayAttributes> pendingSource;
    auto emit = [&] {
      if (pending.size() >= 2) {
        out.Polyline(*series, pending, pendingStyle, CopyOf(pendingSource), kSeriesObject, series, -1, seriesKey);
      }
      pending.clear();
    };
    bool restart = true;
    Point previous{};
    const std::int32_t count = series->PointCount();
    for (std::int32_t j = 1; j <= count; ++j) {
      const std::int32_t x = slots.X(j);
      BGRDataItem* point = series->Point(j);
      if (point == nullptr || point->isNull) {
        if (!plotNulls) restart = true;
        continue;
      }
      const std::int32_t y = valueAxis.DateTimeToPosition(plot.Bottom(), plot.top, point->y.get());
      const std::shared_ptr<BGRDisplayAttributes>& group = PointGroup(*series, *point);
      if (restart) {
        // The first valid point of a run only starts the line.
        previous = {x, y};
        restart = false;
      } else if (j > 1) {
        std::int32_t style = series->ItemLineType(j);
        if (bgrLineTypeStyle(style) != bgr_line_style::kNone) {
          if (style != bgr_line_style::kInherit && style != bgr_line_style::kInvalid) style |= widthSetting << 8;
          if (!pending.empty() && pending.back() == previous && pendingGroup == group.get() && pendingStyle == style) {
            pending.push_back({x, y});
          } else {
            emit();
            pending = {previous, {x, y}};
            pendingStyle = style;
            pendingGroup = group.get();
            pendingSource = group;
          }
          previous = {x, y};
        }
      }
      if (const std::int32_t marker = MarkerOf(*series, j); marker != 0) {
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
        out.Marker(*point, x, y, k, marker, CopyOf(group), series, j, seriesKey - 100);
      }
      if (overlayMode == 0 && j > 1) {
        if (HasLine(categoryAxis.dropLines) && (j < count || !HasLine(categoryAxis.secondaryLine))) {
          out.Line(graph, {x, y}, {x, plot.Bottom()}, static_cast<std::int32_t>(categoryAxis.dropLines), 0, nullptr,
                   kItemObject, series, j, false, 25000);
        }
        if (HasLine(valueAxis.dropLines)) {
          out.Line(graph, {X0, y}, {x + 1, y}, static_cast<std::int32_t>(valueAxis.dropLines), 0, nullptr, kItemObject,
                   series, j, false, seriesKey - 50);
        }
      }
    }
    emit();
  }
  return 0;
}

namespace {

// The shared walk of the three-dimensional lines: ribbons between consecutive valid points, end pieces for points
// standing alone, and the cross line that makes every point clickable. The lines run along x, the bar overlay along
// y.
struct Ribbon3D {
  LineElements& out;
  std::int32_t key;

  // One ribbon or end piece between a and b at depth z; the endpoints go in left-to-right (or top-to-bottom)
  // order.
  void Piece(BGRAttrObject& owner, BGRSeries* series, Point a, Point b, std::int32_t z, std::int32_t thickness,
             const std::shared_ptr<BGRDisplayAttributes>& group, std::int32_t objectType, std::int32_t index,
             bool vertical) {
    const bool swap = vertical ? a.y > b.y : a.x > b.x;
    if (swap) std::swap(a, b);
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
    out.Ribbon(owner, a, b, z, thickness, CopyOf(group), objectType, series, index, key);
    key -= 4;
  }

  // Walks the series drawn (the overlay ones, or the others), last first, each one depth spacing further to the
  // front, and their points in the order the view gives (`reversed`: the last first). `at(series, idx)` places a
  // valid point, `step` is the distance to the next point along the series, and `drops(point, at, series, idx,
  // z)` draws its drop lines.
  template <class At, class Drops>
  void Walk(BGRGraph& graph, bool overlay, Depth depth, std::int32_t thickness, double step, bool vertical,
            bool reversed, At at, Drops drops) {
    const auto pieceLength = [&](double divisor) { return Trunc(step / divisor + 0.5); };
    for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
      BGRSeries* series = graph.Series(s);
      if (series == nullptr || series->overlay != overlay) continue;
      const std::int32_t count = series->PointCount();
      const std::int32_t z = depth.z;
      bool first = true;
      Point previous{};
      for (std::int32_t visit = 0; visit < count; ++visit) {
        const std::int32_t idx = reversed ? count - visit : visit + 1;
        const std::int32_t towardPrevious = reversed ? idx + 1 : idx - 1;
        BGRDataItem* point = series->Point(idx);
        if (point != nullptr && !point->isNull) {
          const Point here = at(*series, idx);
          const std::shared_ptr<BGRDisplayAttributes>& group = PointGroup(*series, *point);
          if (!first && IsValid(*series, towardPrevious)) {
            Piece(*series, series, previous, here, z, thickness, group, kSeriesObject, -1, vertical);
          }
          if (!IsValid(*series, idx - 1) && !IsValid(*series, idx + 1)) {
            // A point standing alone: a short piece toward where its neighbours would be.
            Point a = here, b = here;
            std::int32_t& from = vertical ? a.y : a.x;
            std::int32_t& to = vertical ? b.y : b.x;
            if (idx == 1) {
              to += pieceLength(8);
            } else if (idx == count) {
              from -= pieceLength(8);
            } else {
              from -= pieceLength(16);
              to += pieceLength(16);
            }
            Piece(*point, series, a, b, z, thickness, group, kItemObject, idx, vertical);
          }
          out.Line3D(*point, {here.x, here.y, z - 1}, {here.x, here.y, z + thickness}, 0, 0, nullptr, kItemObject,
                     series, idx, true, kNoKey);
          drops(*point, here, series, idx, count, z);
          previous = here;
        }
        first = false;
      }
      depth.z -= depth.spacing;
    }
  }
};

}  // namespace

int bgrRenderLine3D(BGRGraph& graph, int overlayMode) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return 1;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;
  const bool fromRight = graph.rotation > 0;

  // Point j stands in slot j, under its own category (and over its own column), whichever way the scene is seen:
  // only the order in which the points are visited turns with the view.
  double x0 = plot.left;
  double step = 0;
  // The end the value drop lines run to: the left edge, or the right one seen from the right.
  std::int32_t dropEnd = plot.left;
  const bool onColumns = overlayMode != 0 && graph.family == BGRFamily::Column;
  if (onColumns) {
    step = bgrGetCategoryPitch(graph, plot.width);
    const std::int32_t half = Trunc(step + bgrGetCategoryGapWidth(graph, plot.width)) / 2;
    x0 = plot.left + half;
    dropEnd = fromRight ? plot.left + plot.width - half : plot.left + half;
  } else {
    step = n == 1 ? plot.width : static_cast<double>(plot.width) / (n - 1);
    if (fromRight) dropEnd = plot.left + plot.width;
  }
  const SlotPlacement slots(graph, x0, step, n, !onColumns);

  Depth depth = DepthOf(graph, (plot.width - 2) * graph.depthRatio);
  if (overlayMode != 0) depth.z -= (graph.SeriesCount() - OverlaySeriesCount(graph)) * depth.spacing;
  const std::int32_t thickness = Trunc(depth.unit);

  Ribbon3D ribbons{out, overlayMode == 0 ? 75000 : 25000};
  ribbons.Walk(
      graph, overlayMode != 0, depth, thickness, step, false, fromRight,
      [&](const BGRSeries& series, std::int32_t idx) {
        return Point{slots.X(idx), valueAxis.DateTimeToPosition(plot.Bottom(), plot.top, series.Point(idx)->y.get())};
      },
      [&](BGRDataItem& point, Point at, BGRSeries* series, std::int32_t idx, std::int32_t count, std::int32_t z) {
        if (HasLine(categoryAxis.dropLines) && count >= 3 && idx >= 2 && idx <= count - 1) {
          out.Line3D(point, {at.x, at.y, z}, {at.x, plot.Bottom() + 1, z},
                     static_cast<std::int32_t>(categoryAxis.dropLines), 1, nullptr, kItemObject, series, idx, false,
                     kNoKey);
        }
        if (HasLine(valueAxis.dropLines) && idx >= 2) {
          out.Line3D(point, {dropEnd, at.y, z - 1}, {at.x + 1, at.y, z - 1},
                     static_cast<std::int32_t>(valueAxis.dropLines), 1, nullptr, kItemObject, series, idx, false,
                     kNoKey);
        }
      });
  return 0;
}

int bgrRenderBarOverlay2D(BGRGraph& graph) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return 1;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const std::int32_t k = MarkerSize(graph);
  const BGRAxis& valueAxis = *graph.valueAxis;
  const double pitch = bgrGetCategoryPitch(graph, plot.height);
  const std::int32_t y0 = plot.Bottom() - Trunc(bgrGetCategoryGapWidth(graph, plot.height) + pitch) / 2;

  std::int32_t key = 50001;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    --key;
    BGRSeries* series = graph.Series(s);
    if (series == nullptr || !series->overlay) continue;
    Point previous{};
    for (std::int32_t j = 1; j <= series->PointCount(); ++j) {
      BGRDataItem* point = series->Point(j);
      const Point at{valueAxis.ValueToPosition(plot.left, plot.Right(), PointNumber(*series, j)),
                     y0 - Trunc((j - 1) * pitch + 0.5)};
      if (point != nullptr && !point->isNull) {
        const std::shared_ptr<BGRDisplayAttributes>& group = PointGroup(*series, *point);
        const std::int32_t style = series->ItemLineType(j);
        if (j >= 2 && IsValid(*series, j - 1) && bgrLineTypeStyle(style) != bgr_line_style::kNone) {
          // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
          out.Line(*series, previous, at, style, 0, CopyOf(group), kSeriesObject, series, -1, false, key);
        }
        if (const std::int32_t marker = MarkerOf(*series, j); marker != 0) {
          // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
          out.Marker(*point, at.x, at.y, k, marker, CopyOf(group), series, j, key);
        }
      }
      previous = at;
    }
  }
  return 0;
}

int bgrRenderBarOverlay3D(BGRGraph& graph) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return 1;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;
  const std::int32_t bar = Trunc(bgrGetBarWidth(graph, plot.height));
  const double pitch = bgrGetCategoryPitch(graph, plot.height);
  const bool fromAbove = graph.elevation >= 0;

  Depth depth = DepthOf(graph, (plot.width - 2) * graph.depthRatio);
  depth.z -= (graph.SeriesCount() - OverlaySeriesCount(graph)) * depth.spacing;
  const std::int32_t thickness = Trunc(depth.unit);
  // Point j stands across the middle of bar j, which the three-dimensional bars place by the elevation.
  const auto barMiddle = [&](std::int32_t j) {
    const double top = fromAbove ? plot.Bottom() - j * pitch : plot.top + (n - j + 1) * pitch;
    return static_cast<std::int32_t>(std::lround(top)) + bar / 2;
  };
  // Along y the next point stands one pitch higher.
  const double step = -pitch;

  Ribbon3D ribbons{out, 50000};
  ribbons.Walk(
      graph, true, depth, thickness, step, true, fromAbove,
      [&](const BGRSeries& series, std::int32_t idx) {
        return Point{valueAxis.ValueToPosition(plot.left, plot.Right(), PointNumber(series, idx)), barMiddle(idx)};
      },
      [&](BGRDataItem& point, Point at, BGRSeries* series, std::int32_t idx, std::int32_t count, std::int32_t z) {
        if (HasLine(categoryAxis.dropLines) && count >= 3 && idx >= 2 && idx <= count - 1) {
          out.Line3D(point, {plot.left, at.y, z - 1}, {at.x + 1, at.y, z - 1},
                     static_cast<std::int32_t>(categoryAxis.dropLines), 1, nullptr, kItemObject, series, idx, false,
                     kNoKey);
        }
        if (HasLine(valueAxis.dropLines) && idx >= 2) {
          out.Line3D(point, {at.x, at.y, z - 1}, {at.x, plot.Bottom() + 1, z - 1},
                     static_cast<std::int32_t>(valueAxis.dropLines), 1, nullptr, kItemObject, series, idx, false,
                     kNoKey);
        }
      });
  return 0;
}

namespace {

// The value areas grow from: the axis maximum when it is negative, else its minimum when positive, else 0.
double AreaBaseValue(const BGRAxis& valueAxis) {
  if (valueAxis.max < 0) return valueAxis.max;
  if (valueAxis.min > 0) return valueAxis.min;
  return 0.0;
}

}  // namespace

int bgrRenderArea2D(BGRGraph& graph) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return -1;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;
  const double step = n >= 2 ? static_cast<double>(plot.width - 1) / (n - 1) : plot.width - 1;
  const std::int32_t bottom = plot.Bottom() - 1, top = plot.top + 1;
  const std::int32_t base = valueAxis.ValueToPosition(bottom, top, AreaBaseValue(valueAxis));
  const SlotPlacement slots(graph, plot.left, step, n, true);

  std::int32_t key = 75001;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    --key;
    BGRSeries* series = graph.Series(s);
    if (series == nullptr || series->overlay) continue;
    const std::int32_t count = series->PointCount();
    Point previous{};
    for (std::int32_t j = 0; j < count; ++j) {
      const std::int32_t idx = j + 1;
      BGRDataItem* point = series->Point(idx);
      const std::int32_t x = slots.X(idx);
      if (point == nullptr || point->isNull) continue;
      const std::int32_t y = valueAxis.DateTimeToPosition(bottom, top, point->y.get());
      // Each area takes the point's look, filled and outlined in its foreground colour.
      auto areaGroup = [&] {
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
        auto copy = CopyOf(PointGroup(*series, *point));
        if (copy) copy->SetColor(BGRColourRole::Background, copy->Color(BGRColourRole::Foreground));
        return copy;
      };
      if (j >= 1 && IsValid(*series, idx - 1)) {
        const std::int32_t xp = previous.x + 1;
        out.Area(*point, {{xp, base}, {xp, previous.y}, {x, y}, {x, base}, {xp, base}}, 0, areaGroup(), kSeriesObject,
                 series, 0, key);
      } else if (n > 1 && !IsValid(*series, idx + 1)) {
        // A point standing alone: a narrow strip.
        std::int32_t from = x - 1, to = x + 1;
        if (j == 0) {
          from = x + 1;
          to = x + 3;
        } else if (idx == count) {
          from = x - 2;
          to = x;
        }
        out.Area(*point, {{from, base}, {from, y}, {to, y}, {to, base}, {from, base}}, 0, areaGroup(), kSeriesObject,
                 series, 0, key);
      }
      out.Line(*point, {x, base}, {x, y}, 0, 1, nullptr, kItemObject, series, idx, true, -1);
      if (HasLine(categoryAxis.dropLines) && count > 2 && idx >= 2 && idx <= count - 1) {
        out.Line(graph, {x, y}, {x, base + 1}, static_cast<std::int32_t>(categoryAxis.dropLines), 0, nullptr,
                 kItemObject, series, idx, false, -1);
      }
      if (HasLine(valueAxis.dropLines) && idx >= 2) {
        out.Line(graph, {plot.left, y}, {x + 1, y}, static_cast<std::int32_t>(valueAxis.dropLines), 0, nullptr,
                 kItemObject, series, idx, false, -1);
      }
      previous = {x, y};
    }
  }
  return 0;
}

int bgrRenderArea3D(BGRGraph& graph) {
  const std::int32_t n = bgrGetMaxDataCount(graph);
  if (n == 0) return -1;
  if (graph.SeriesCount() == 0) return -2;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;
  const double baseValue = AreaBaseValue(valueAxis);
  const std::int32_t base = valueAxis.ValueToPosition(plot.Bottom(), plot.top + 1, baseValue);
  const double step = n == 1 ? plot.width : static_cast<double>(plot.width) / (n - 1);
  const std::int32_t tab = Trunc(step * 0.2);
  Depth depth = DepthOf(graph, (plot.width - 2) * graph.depthRatio);
  const std::int32_t thickness = Trunc(depth.unit);
  // Slot j (0-based) at the plot left plus j steps, rounded; dates where the category axis holds them.
  const SlotPlacement slots(graph, plot.left, step, n, true);
  const auto slotX = [&](std::int32_t idx) {
    return slots.byDate ? slots.X(idx) : static_cast<std::int32_t>(std::lround(plot.left + (idx - 1) * step));
  };

  std::int32_t key = 75000;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    BGRSeries* series = graph.Series(s);
    if (series == nullptr || series->overlay) continue;
    const std::int32_t count = series->PointCount();
    const std::int32_t z = depth.z;
    std::vector<Point> profile;
    BGRDataItem* profileOwner = nullptr;
    // Closes the profile down to the base line and hands it over.
    auto emit = [&] {
      if (profile.size() < 2 || profileOwner == nullptr) {
        profile.clear();
        return;
      }
      if (profile.size() == 2 && profile[0].x == profile[1].x) {
        // One point straight above its base: two pixels wide.
        if (count == 1) {
          profile.push_back({profile.back().x + Trunc(step + 0.5), profile.back().y});
        } else if (profile.back().x > plot.left) {
          profile.insert(profile.begin() + 1, {profile.back().x - 1, profile.back().y});
          profile.front().x -= 1;
        } else {
          profile.push_back({profile.back().x + 1, profile.back().y});
        }
      }
      profile.push_back({profile.back().x, base});
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
      out.AreaProfile3D(*profileOwner, z, thickness, profile, CopyOf(PointGroup(*series, *profileOwner)), kSeriesObject,
                        series, -1, false, key);
      key -= 4;
      profile.clear();
    };
    Point previous{};
    bool previousNegative = false;
    for (std::int32_t idx = 1; idx <= count; ++idx) {
      BGRDataItem* point = series->Point(idx);
      if (point == nullptr || point->isNull) {
        emit();
        continue;
      }
      const std::int32_t x = slotX(idx);
      const std::int32_t y = valueAxis.DateTimeToPosition(plot.Bottom(), plot.top + 1, point->y.get());
      const bool negative = PointNumber(*series, idx) < 0;
      if (profile.empty()) {
        profile.push_back({x, base});
        profileOwner = point;
      } else if (negative != previousNegative) {
        // The value crosses its base: the profile closes where the line meets the base line.
        std::int32_t crossing = previous.x;
        if (std::abs(previous.y - y) >= 1 && x > previous.x) {
          crossing =
              previous.x + Trunc(static_cast<double>(previous.y - base) / (previous.y - y) * (x - previous.x) + 0.5);
        }
        profile.push_back({crossing, base});
        out.AreaProfile3D(*profileOwner, z, thickness, profile, CopyOf(PointGroup(*series, *profileOwner)),
                          kSeriesObject, series, -1, false, key);
        key -= 4;
        profile = {{crossing, base}};
        profileOwner = point;
      }
      profile.push_back({x, y});
      previous = {x, y};
      previousNegative = negative;

      out.AreaProfile3D(*point, z - 1, 1, {{x - tab, base}, {x - tab, y}, {x + tab, y}, {x + tab, base}}, nullptr,
                        kItemObject, series, idx, true, key - 1);
      if (HasLine(categoryAxis.dropLines) && idx >= 2 && idx <= count - 1) {
        out.Line3D(*point, {x, y, z - 1}, {x, base, z - 1}, static_cast<std::int32_t>(categoryAxis.dropLines), 1,
                   nullptr, kItemObject, series, idx, false, kNoKey);
      }
      if (HasLine(valueAxis.dropLines) && idx >= 2) {
        out.Line3D(*point, {plot.left, y, z - 1}, {x + 1, y, z - 1}, static_cast<std::int32_t>(valueAxis.dropLines), 1,
                   nullptr, kItemObject, series, idx, false, kNoKey);
      }
    }
    emit();
    depth.z -= depth.spacing;
  }
  return 0;
}

int bgrRenderScatter(BGRGraph& graph) {
  if (graph.SeriesCount() == 0) return 0;
  const Plot plot = PlotOf(graph);
  LineElements out(graph);
  const std::int32_t k = MarkerSize(graph);
  const BGRAxis& categoryAxis = *graph.categoryAxis;
  const BGRAxis& valueAxis = *graph.valueAxis;
  for (std::int32_t s = graph.SeriesCount(); s >= 1; --s) {
    BGRSeries* series = graph.Series(s);
    if (series == nullptr) continue;
    Point previous{};
    for (std::int32_t j = 1; j <= series->PointCount(); ++j) {
      BGRDataItem* point = series->Point(j);
      if (point == nullptr || point->isNull) continue;
      const Point at{categoryAxis.DateTimeToPosition(plot.left, plot.Right(), point->x.get()),
                     valueAxis.DateTimeToPosition(plot.Bottom() - 1, plot.top, point->y.get())};
      const std::shared_ptr<BGRDisplayAttributes>& group = PointGroup(*series, *point);
      if (const std::int32_t marker = MarkerOf(*series, j); marker != 0) {
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
        out.Marker(*point, at.x, at.y, k, marker, CopyOf(group), series, j, -1);
      }
      const std::int32_t style = series->ItemLineType(j);
      if (j >= 2 && IsValid(*series, j - 1) && bgrLineTypeStyle(style) != bgr_line_style::kNone &&
          style != bgr_line_style::kInherit) {
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the copy moves into the element made
        out.Line(graph, previous, at, style, 0, CopyOf(group), kSeriesObject, series, -1, false, 50000);
      }
      if (HasLine(categoryAxis.dropLines)) {
        out.Line(graph, at, {at.x, plot.Bottom() - 1}, static_cast<std::int32_t>(categoryAxis.dropLines), 0, nullptr,
                 kItemObject, series, j, false, 50000);
      }
      if (HasLine(valueAxis.dropLines)) {
        out.Line(graph, {plot.left, at.y}, {at.x + 1, at.y}, static_cast<std::int32_t>(valueAxis.dropLines), 0, nullptr,
                 kItemObject, series, j, false, 50000);
      }
      previous = at;
    }
  }
  return 0;
}

}  // namespace rp
