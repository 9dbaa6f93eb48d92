// The slices and labels of the flat and three-dimensional pies.

#include "engine/graph/pie_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graph/anchor_control.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/data_item.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

// The longest label text a pie shows.
constexpr std::int32_t kLabelCapacity = 2049;
constexpr std::int32_t kSliceKey = 99999;

std::int32_t Trunc(double value) {
  return static_cast<std::int32_t>(value);
}

// The slice's own look: a copy of its point's group, with the palette colour of its position when the point has
// no colour of its own (its foreground is its series').
std::unique_ptr<BGRDisplayAttributes> SliceAttributes(const BGRSeries& series, const BGRDataItem& point,
                                                      std::int32_t index) {
  const auto& group = point.Attributes() ? point.Attributes() : series.Attributes();
  auto copy = group ? std::make_unique<BGRDisplayAttributes>(*group)
                    : std::make_unique<BGRDisplayAttributes>(0x000000, 0xFFFFFF, 0x7F7F7F, 0);
  if (point.Color(BGRColourRole::Foreground) == series.Color(BGRColourRole::Foreground)) {
    const std::uint32_t colour = bgrDefaultSeriesColor(index);
    copy->SetColor(BGRColourRole::Foreground, colour);
    copy->SetColor(BGRColourRole::Shade, bgrHalvedColour(colour));
  }
  return copy;
}

// The pie label computed for what the anchor holds now; null when it cannot be read or is empty.
std::unique_ptr<BGRValue> ReadLabel(BGRGraph& graph, std::uint16_t column) {
  std::unique_ptr<BGRValue> label;
  if (bgrReadComputedValue(&graph, graph.pieLabelText, graph.anchorWindow, 1, column, &label) != 0 || !label)
    return nullptr;
  if (label->ToText(kLabelCapacity).empty()) return nullptr;
  return label;
}

// What differs between the flat and the three-dimensional pie.
struct PieStyle {
  bool threeD = false;
  std::int32_t thickness = 0;
  std::int32_t spacing = 0;
};

void WalkPie(BGRGraph& graph, const PieStyle& style, std::int32_t firstZ, BGRPieSink& sink) {
  const std::int32_t count = graph.SeriesCount();
  BGRAnchorControl anchor(graph);
  const std::uint16_t column = anchor.ComputeColumn(9);
  const std::int32_t outer = graph.plotSize / 2;
  const double radius = bgrGetPieRadius(graph, outer);
  const std::int32_t cx = graph.plotCentreX, cy = graph.plotCentreY;
  std::int32_t z = firstZ;
  for (std::int32_t s = count; s >= 1; --s) {
    const BGRSeries* series = graph.Series(s);
    const BGRAnchorSeriesSums sums = series != nullptr ? bgrAnchorSeriesSums(*series) : BGRAnchorSeriesSums{};
    bgrSetAnchorSeries(graph, s, series != nullptr ? &sums : nullptr);
    // Rings of equal width in the flat pie, of equal area in the 3D one.
    const double share = static_cast<double>(s) / count, inner = static_cast<double>(s - 1) / count;
    const std::int32_t ro =
        style.threeD ? Trunc(std::sqrt(share * radius * radius) + 0.5) : Trunc(share * radius + 0.5);
    const double ri = style.threeD ? std::sqrt(inner * radius * radius) : Trunc(inner * radius + 0.5);
    const BGRSeries::ShareBase& shares = sums.shares;
    double end = kBgrPieTwelveOClock, cumulative = 0.0;
    for (std::int32_t j = 1; shares.total > 0 && j <= series->PointCount(); ++j) {
      BGRDataItem* point = series->Point(j);
      if (point == nullptr || point->isNull) continue;
      // Infinity and NaN have no share of a total: they get no slice, as values of 0 and below.
      const double value = series->ItemNumber(j);
      if (!(value > 0) || !std::isfinite(value)) continue;
      bgrSetAnchorDataPoint(graph, s, j, &sums);
      cumulative += shares.ShareOf(value);
      BGRPieSlicePlacement slice;
      slice.point = point;
      slice.series = s;
      slice.index = j;
      slice.start = end;
      end = cumulative * 2 * kBgrPiePi + kBgrPieTwelveOClock;
      slice.end = end;
      const double middle = (slice.start + end) / 2;
      const double explode = point->explodePercent * 0.01;
      slice.centreX = cx - Trunc(std::cos(middle) * ro * explode);
      slice.centreY = cy - Trunc(std::sin(middle) * ro * explode);
      slice.radius = ro;
      slice.attributes = SliceAttributes(*series, *point, j);
      if (style.threeD) {
        slice.z = z;
        slice.thickness = style.thickness;
        slice.orderKey = z;
      } else {
        slice.orderKey = kSliceKey;
      }
      const std::int32_t sliceX = slice.centreX, sliceY = slice.centreY;
      sink.Slice(slice);
      if (count != 1) continue;
      std::unique_ptr<BGRValue> text = ReadLabel(graph, column);
      if (!text) continue;
      BGRPieLabelPlacement label;
      label.series = s;
      label.index = j;
      label.objectType = 2;
      label.text = std::move(text);
      if (style.threeD) {
        // From half-way out on the slice, just in front of it, to the slice's outer edge.
        label.anchorX = sliceX - Trunc(std::cos(middle) * ro);
        label.anchorY = sliceY - Trunc(std::sin(middle) * ro);
        label.fromX = sliceX - Trunc((std::cos(middle) * ro + 1) * 0.5);
        label.fromY = sliceY - Trunc((std::sin(middle) * ro + 1) * 0.5);
        label.fromZ = z - 1;
        label.leaderKey = z - 1;
        label.vertical = label.anchorY <= cy ? BGRAnchoring::Bottom : BGRAnchoring::Top;
      } else {
        // From the middle of the slice's ring to a tenth beyond the plot's half size.
        const BGRPiePoint at = bgrPiePoint(cx, cy, middle, 1.1 * outer);
        const BGRPiePoint from = bgrPiePoint(sliceX, sliceY, middle, (Trunc(ri) + ro) / 2);
        label.anchorX = at.x;
        label.anchorY = at.y;
        label.fromX = from.x;
        label.fromY = from.y;
        label.leaderKey = -1;
        label.vertical = label.anchorY < cy ? BGRAnchoring::Bottom : BGRAnchoring::Top;
      }
      label.horizontal = label.anchorX > cx ? BGRAlignment::Left : BGRAlignment::Right;
      sink.Label(label);
    }
    if (count > 1) {
      if (std::unique_ptr<BGRValue> text = ReadLabel(graph, column)) {
        // The rings' labels stand on the left half, spread evenly from the top down.
        const double angle = static_cast<double>(s) / (count + 1) * kBgrPiePi + kBgrPieTwelveOClock;
        BGRPieLabelPlacement label;
        label.series = s;
        label.index = -1;
        label.objectType = 1;
        label.text = std::move(text);
        if (style.threeD) {
          label.fromX = cx - Trunc((std::cos(angle) * (ri + ro) + 1) * 0.5);
          label.fromY = cy - Trunc((std::sin(angle) * (ri + ro) + 1) * 0.5);
          label.fromZ = z - 1;
          label.anchorX = cx - Trunc(std::cos(angle) * outer);
          label.anchorY = cy - Trunc(std::sin(angle) * outer);
          label.leaderKey = std::nullopt;
          label.vertical = label.anchorY <= cy ? BGRAnchoring::Bottom : BGRAnchoring::Top;
        } else {
          const BGRPiePoint at = bgrPiePoint(cx, cy, angle, 1.1 * outer);
          const BGRPiePoint from = bgrPiePoint(cx, cy, angle, (Trunc(ri) + ro) / 2);
          label.anchorX = at.x;
          label.anchorY = at.y;
          label.fromX = from.x;
          label.fromY = from.y;
          label.leaderKey = -1;
          label.vertical = label.anchorY < cy ? BGRAnchoring::Bottom : BGRAnchoring::Top;
        }
        label.horizontal = label.anchorX > cx ? BGRAlignment::Left : BGRAlignment::Right;
        sink.Label(label);
      }
    }
    z -= style.spacing;
  }
}

}  // namespace

BGRPiePoint bgrPiePoint(std::int32_t centreX, std::int32_t centreY, double angle, double radius) {
  return {centreX - Trunc(std::cos(angle) * radius - 0.5), centreY - Trunc(std::sin(angle) * radius - 0.5)};
}

double bgrGetPieRadius(const BGRGraph& graph, double outer) {
  const std::int32_t count = graph.SeriesCount();
  double reach = 0;
  for (std::int32_t i = count; i >= 1; --i) {
    const double ring = std::sqrt(i * outer * outer / count);
    std::int32_t largest = 0, previous = 0;
    if (const BGRSeries* series = graph.Series(i)) {
      for (std::int32_t n = 1; n <= series->PointCount(); ++n) {
        // A missing point explodes as the one before it.
        const BGRDataItem* point = series->Point(n);
        if (point != nullptr) previous = point->explodePercent;
        largest = std::max(largest, previous);
      }
    }
    reach = std::max(reach, ring * largest * 0.01);
  }
  return outer > 0 ? outer * outer / (reach + outer) : 1.0;
}

int bgrPlacePie2D(BGRGraph& graph, BGRPieSink& sink) {
  if (graph.SeriesCount() == 0) return 1;
  WalkPie(graph, PieStyle{}, 0, sink);
  return 0;
}

void bgrPlacePie3D(BGRGraph& graph, BGRPieSink& sink) {
  if (graph.SeriesCount() == 0) return;
  const double radius = bgrGetPieRadius(graph, graph.plotSize / 2);
  const BGRDepthRows rows = bgrDepthRows(graph, 2 * radius * graph.depthRatio, true);
  PieStyle style;
  style.threeD = true;
  style.thickness = Trunc(rows.unit + 0.5);
  style.spacing = rows.spacing;
  WalkPie(graph, style, rows.lastZ, sink);
}

}  // namespace rp
