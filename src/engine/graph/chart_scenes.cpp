// The scenes that the chart library keeps for three-dimensional graphs: a cartesian chart of columns, bars, lines
// or areas with its three axes, or a pie chart of rings and slices, built once from the graph's last layout and
// shown by every paint until the graph changes.

#include <cmath>
#include <memory>
#include <string>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/chart_bridge.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/graph.h"
#include "engine/graph/pie_placement.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

using bgr_layout_area::kHorizontalLabels;
using bgr_layout_area::kPlot;

// The longest texts a label and an axis text are cut to.
constexpr std::int32_t kPointLabelCapacity = 128;
constexpr std::int32_t kAxisTextCapacity = 1048;
// Radians. The full turn is exactly four quarter turns, so slices whose shares sum to 1 end at
// 1.570796 + 6.283184 = 7.85398, the angle they started from.
constexpr double kQuarterTurn = 1.570796, kFullTurn = 6.283184;

std::int32_t Trunc(double value) {
  return static_cast<std::int32_t>(value);
}

// The opacity of a transparency percentage.
std::uint32_t Alpha(std::int32_t transparency) {
  // Transparency 0 gives 255 and 100 gives 0; 50 gives 127.5, which is cut to 127. The mask keeps
  // one byte.
  return static_cast<std::uint32_t>(Trunc((100 - transparency) * 0.01 * 255)) & 0xFF;
}

// The point to draw, or null when it is absent, marked null or has no value. Callers may use the
// `y` of a point returned here without testing it again.
const BGRDataItem* DrawnPoint(const BGRSeries& series, std::int32_t i) {
  const BGRDataItem* point = series.Point(i);
  return point != nullptr && !point->isNull && point->y ? point : nullptr;
}

// The label of a bar or a point: its value's text when labelling is on for it, else empty.
std::u16string PointLabel(const BGRSeries& series, std::int32_t i, const BGRDataItem& point) {
  // Starts at 0 so that labelling counts as off if the series writes nothing. The transparency
  // below starts at 0, opaque, in the same way.
  std::int32_t labelling = 0;
  series.ItemLabelling(i, labelling);
  return labelling != 0 ? point.y->ToText(kPointLabelCapacity) : std::u16string{};
}

// The series is asked by number, not through the point.
std::uint32_t PointAlpha(const BGRSeries& series, std::int32_t i) {
  std::int32_t transparency = 0;
  series.ItemTransparency(i, transparency);
  return Alpha(transparency);
}

// The result owns nothing: it views `shown` and points at the font inside `text`, so both must
// outlive the library call it is passed to. Colours are 0 when the text has no attributes.
BGRChartLabel LabelOf(const BGRText& text, std::u16string_view shown) {
  return {shown, &text.font, text.attributes ? text.attributes->Color(BGRColourRole::Foreground) : 0,
          text.attributes ? text.attributes->Color(BGRColourRole::Background) : 0};
}

// The tics of an axis, one per label from its label walk, and its title from the anchor's computed field.
void BuildAxisTicsAndTitle(BGRGraph& graph, BGRChartHandle chart, BGRAxis& axis, int titleKind,
                           const BGRChartLibrary::CreateTic& createTic,
                           const BGRChartLibrary::CreateAxisTitle& createTitle, bool countFromLowest) {
  // One anchor serves all the label walks and then the title, so it has to live to the end of the
  // function.
  BGRAnchorControl anchor(graph);
  const BGRText& labelText = *axis.labelText;
  auto tic = [&](std::int32_t number, BGRValue& label) {
    std::u16string full = label.ToText(kAxisTextCapacity);
    // With N = 3 the tics 0, 3 and 6 show their text. The others still get a tic, with an empty
    // shown text but the full text beside it; N = 0 shows all and also avoids a division by zero.
    bool shown = axis.labelEveryN == 0 || number % axis.labelEveryN == 0;
    createTic(chart, number, LabelOf(labelText, shown ? std::u16string_view(full) : std::u16string_view()), full);
  };
  std::unique_ptr<BGRValue> label;
  std::int32_t number = 0;
  if (countFromLowest) {
    // The labels below the first are numbered first, down to 0 at the lowest; then the first and those above.
    std::int32_t below = 0;
    // This walk only counts. If the first label is 0 and -10 and -20 lie below it, `below` becomes
    // 2.
    if (axis.GetFirstLabel(&anchor, label) == 0) {
      while (axis.GetPreviousLabel(&anchor, label) == 0) ++below;
    }
    // The count left the walk at its lower end, so it starts again from the first label. In the
    // example -10 now gets number 1 and -20 number 0.
    if (axis.GetFirstLabel(&anchor, label) == 0) {
      std::int32_t down = below;
      while (axis.GetPreviousLabel(&anchor, label) == 0) tic(--down, *label);
    }
    // The first label continues after those below it: 0 gets number 2 and the next one up gets 3.
    number = below;
  }
  // Fetching the first label again restarts the walk whatever ran before it, which the downward
  // pass relies on.
  for (int result = axis.GetFirstLabel(&anchor, label); result == 0; result = axis.GetNextLabel(&anchor, label)) {
    tic(number++, *label);
  }
  // Closes the label walk once all the passes are over, before the anchor is used for the title.
  axis.EndLabels();

  std::u16string title;
  // An axis without a title object borrows its label text for font and colours, so `titleText` can
  // be used below even when no title value is found.
  const std::shared_ptr<BGRText> titleText = axis.title ? axis.title->SharedText() : axis.labelText;
  if (std::unique_ptr<BGRValue> value = anchor.ReadComputed(anchor.ComputeColumn(titleKind), titleText)) {
    title = value->ToText(kAxisTextCapacity);
  }
  // Called even with an empty title. `title` is declared outside the `if` because the label only
  // views it.
  createTitle(chart, LabelOf(*titleText, title));
}

// Only the value axis counts from its lowest label, as its walk may begin above some labels; the
// other two number their labels in walk order.
void BuildCartesianAxes(BGRGraph& graph, BGRChartHandle chart) {
  BGRChartLibrary& library = bgrChartLibrary();
  BuildAxisTicsAndTitle(graph, chart, *graph.seriesAxis, bgr_display_kind::kSeriesAxisTitle, library.createSeriesTic,
                        library.createSeriesAxisTitle, false);
  BuildAxisTicsAndTitle(graph, chart, *graph.categoryAxis, bgr_display_kind::kCategoryAxisTitle,
                        library.createCategoryTic, library.createCategoryAxisTitle, false);
  BuildAxisTicsAndTitle(graph, chart, *graph.valueAxis, bgr_display_kind::kValueAxisTitle, library.createValuesTic,
                        library.createValuesAxisTitle, true);
}

enum class CartesianKind { Column, Bar, Line, Area };

// The geometry of a cartesian scene, relative to the centre of the plot.
struct CartesianScene {
  std::int32_t seriesCount = 0;
  // Distance between neighbouring categories, kept as a double so that its fraction is not lost
  // from slot to slot.
  double pitch = 0;
  double categoryStart = 0;  // the first category's slot, before the centre is taken off
  // Device positions with the centre not yet taken off. Upright charts have valueStart greater
  // than valueEnd, because y grows downwards.
  std::int32_t valueStart = 0, valueEnd = 0, origin = 0;
  double centreX = 0, centreY = 0;
  // Depth of the last series, the distance between series, and half the depth span, which is taken
  // off to centre the scene in z.
  std::int32_t z0 = 0, step = 0, half = 0;
  BGRCartesianFrame frame;
};

// Works out everything in the graph's device units first and takes the centre off only when
// filling the frame. The scene keeps the uncentred values because the series builder computes its
// positions from them.
CartesianScene SceneGeometry(const BGRGraph& graph, CartesianKind kind) {
  const BGRLayout& layout = graph.layout;
  const bool bars = kind == CartesianKind::Bar;
  const std::int32_t x9 = layout.x[kPlot], y9 = layout.y[kPlot], cx9 = layout.cx[kPlot], cy9 = layout.cy[kPlot];
  // Bars lay their categories along the plot's height, the other kinds along its width.
  const std::int32_t categoryLength = bars ? cy9 : cx9;
  const BGRAxis& valueAxis = *graph.valueAxis;
  CartesianScene scene;
  const std::int32_t n = graph.SeriesCount();
  scene.seriesCount = n;
  const std::int32_t barWidth = Trunc(bgrGetBarWidth(graph, categoryLength));
  scene.pitch = bgrGetCategoryPitch(graph, categoryLength);
  scene.categoryStart = (bars ? y9 : x9) + bgrGetCategoryGapWidth(graph, categoryLength);

  if (bars) {
    scene.valueStart = x9;
    scene.valueEnd = x9 + cx9;
  } else {
    scene.valueStart = y9 + cy9;
    scene.valueEnd = y9;
  }
  scene.origin = valueAxis.OriginPosition(scene.valueStart, scene.valueEnd);
  // A negative position is taken as no origin on the axis. For an axis from -50 to -10 the maximum
  // is below zero, so the origin goes to the value end; otherwise it goes to the start.
  if (scene.origin < 0) scene.origin = valueAxis.max >= 0 ? scene.valueStart : scene.valueEnd;

  const double depth = (layout.cx[kHorizontalLabels] - 2) * graph.depthRatio;
  const double unit = bgrGetSeriesDepthUnit(graph, Trunc(depth));
  scene.step = bgrScaleByGap(graph, unit);
  scene.z0 = Trunc(depth - 1 - (unit * graph.gapRatio + 0.5) - unit);
  // Three series with a step of 20 span (3 + 1) * 20 = 80, so `half` is 40. Without series the
  // plot's width stands in, so the frame still has a depth.
  const std::int32_t span = n >= 1 ? (n + 1) * scene.step : cx9;
  scene.half = span / 2;

  const std::int32_t slots = bgrGetMaxDataCount(graph);
  scene.centreX = x9 + cx9 * 0.5;
  scene.centreY = bars ? scene.categoryStart + cy9 * 0.5 : y9 + cy9 * 0.5;
  const double valueCentre = bars ? scene.centreX : scene.centreY;
  const double categoryCentre = bars ? scene.centreY : scene.centreX;

  BGRCartesianFrame& frame = scene.frame;
  frame.valueEnd = static_cast<float>(scene.valueEnd - valueCentre);
  frame.valueStart = static_cast<float>(scene.valueStart - valueCentre);
  frame.origin = static_cast<float>(scene.origin - valueCentre);
  frame.barWidth = static_cast<float>(barWidth);
  frame.depthUnit = static_cast<float>(unit);
  // With those numbers z runs from z0 - 100 to z0 - 20, while the series stand at z0 - 80, z0 - 60
  // and z0 - 40, which leaves one step free at either end.
  frame.zMinimum = static_cast<float>(scene.z0 + scene.step - span - scene.half);
  frame.zMaximum = static_cast<float>(scene.z0 + scene.step - scene.half);
  frame.seriesCount = n;
  // The category range begins one pitch before the first slot. With the first slot at 100, a pitch
  // of 50 and 4 slots it runs from 50 to 300, around points at 100, 150, 200 and 250 (centre not
  // taken off).
  frame.categoryStart = static_cast<float>(scene.categoryStart - scene.pitch - categoryCentre);
  frame.categoryEnd = static_cast<float>(scene.categoryStart + slots * scene.pitch - categoryCentre);
  frame.slotCount = slots;
  frame.majorDivisions = valueAxis.majorDivs;
  frame.reserved = 0;
  return scene;
}

// Returns a reference into the process-wide library, so it must not be kept after that library is
// replaced. Area leaves the switch and takes the last return.
const BGRChartLibrary::CreateCartesianChart& ChartCreator(CartesianKind kind) {
  BGRChartLibrary& library = bgrChartLibrary();
  switch (kind) {
    case CartesianKind::Column:
      return library.createColumnChart;
    case CartesianKind::Bar:
      return library.createBarChart;
    case CartesianKind::Line:
      return library.createLineChart;
    case CartesianKind::Area:
      break;
  }
  return library.createAreaChart;
}

// The series of a cartesian scene, last first, each one depth step in front of the one after it.
void BuildCartesianSeries(BGRGraph& graph, BGRChartHandle chart, CartesianKind kind, const CartesianScene& scene) {
  BGRChartLibrary& library = bgrChartLibrary();
  const BGRAxis& valueAxis = *graph.valueAxis;
  const BGRLogFont* labelFont = &graph.valueAxis->labelText->font;
  const bool bars = kind == CartesianKind::Bar;
  const double valueCentre = bars ? scene.centreX : scene.centreY;
  const double categoryCentre = bars ? scene.centreY : scene.centreX;
  for (std::int32_t s = scene.seriesCount; s >= 1; --s) {
    const BGRSeries* series = graph.Series(s);
    if (series == nullptr) continue;
    // Depth follows from the series number, not from how many were drawn, so a missing series
    // leaves its place empty.
    const std::int32_t zs = scene.z0 - (scene.seriesCount - s) * scene.step;
    const auto z = static_cast<float>(zs - scene.half);
    const std::int32_t count = series->PointCount();
    const std::int32_t overlay = series->overlay ? 1 : 0;
    switch (kind) {
      case CartesianKind::Column:
        library.createColumnChartSeries(chart, s, count, z, overlay);
        break;
      case CartesianKind::Bar:
        library.createBarChartSeries(chart, s, count, z, overlay);
        break;
      case CartesianKind::Line:
        // Overlays are drawn by bar scenes only; a line scene leaves them out but keeps their depth.
        if (series->overlay) continue;
        library.createLineChartSeries(chart, s, count, z);
        break;
      case CartesianKind::Area:
        library.createAreaChartSeries(chart, s, count, z, overlay);
        break;
    }
    double slot = scene.categoryStart;
    // The slot advances in the loop header, so a point that is not drawn still uses up its
    // category.
    for (std::int32_t i = 1; i <= count; ++i, slot += scene.pitch) {
      const BGRDataItem* point = DrawnPoint(*series, i);
      if (point == nullptr) continue;
      // Rounded to a whole unit before centring: slot 112.5 with the centre at 200 becomes 113 -
      // 200 = -87.
      const auto category = static_cast<float>(Trunc(slot + 0.5) - categoryCentre);
      const std::int32_t v = valueAxis.DateTimeToPosition(scene.valueStart, scene.valueEnd, point->y.get());
      const std::uint32_t colour = point->Color(BGRColourRole::Foreground);
      const std::uint32_t alpha = PointAlpha(*series, i);
      const std::u16string label = PointLabel(*series, i, *point);
      // Lines and areas take the value's position alone; the base and length below matter only to
      // columns and bars.
      if (kind == CartesianKind::Line || kind == CartesianKind::Area) {
        auto& create = kind == CartesianKind::Line ? library.createLine : library.createArea;
        create(chart, s, i, category, static_cast<float>(v - valueCentre), colour, alpha, label, labelFont, 0);
        continue;
      }
      // The base is the larger coordinate and the length is not negative, except for overlays.
      // With the origin at y 300, a value at 120 gives base 300 and length 180, and a value at 340
      // gives base 340 and length 40. An overlay at 120 keeps base 120 and length -180.
      std::int32_t base = v, length = v - scene.origin;
      if (scene.origin > v && !series->overlay) {
        base = scene.origin;
        length = scene.origin - v;
      }
      const auto at = static_cast<float>(base - valueCentre);
      if (bars) {
        library.createBar(chart, s, i, at, category, static_cast<float>(length), colour, alpha, label, labelFont, 0);
      } else {
        library.createColumn(chart, s, i, category, at, static_cast<float>(length), colour, alpha, label, labelFont, 0);
      }
    }
  }
}

// Builds the graph's cartesian chart when it has none, and shows it.
int RenderCartesian(BGRGraph& graph, platform::DeviceContext& target, CartesianKind kind) {
  if (bgrLoadD3DChartLibrary() != 0) return -1;
  if (graph.d3dChart == nullptr) {
    CartesianScene scene = SceneGeometry(graph, kind);
    BGRChartHandle chart = ChartCreator(kind)(bgrChartSession(), scene.seriesCount, scene.frame);
    // Without a chart there is no scene to fill: nothing of it reaches the library, and the next paint tries again.
    if (chart == nullptr) return -1;
    // From here the graph holds the chart, and bgrResetD3DChart destroys it. A later paint finds
    // the handle and skips the build, so a change in the graph shows only after the chart is
    // dropped.
    graph.d3dChart = chart;
    BuildCartesianAxes(graph, chart);
    BuildCartesianSeries(graph, chart, kind, scene);
  }
  return bgrShowD3DChart(graph, target);
}

// The pie label of the point loaded into the anchor: its text, its text object's font and colours. The label's
// text is set where it is used, from `text`.
struct PieLabel {
  // Keeps the value alive, because `label.font` points into its text object. Moving the struct
  // leaves that object where it is.
  std::unique_ptr<BGRValue> value;
  // A short string stores its characters inside itself, so a view taken before the struct is moved
  // could dangle; hence the view is set by the user of the label.
  std::u16string text;
  BGRChartLabel label;
};
// Reads whatever point the anchor state holds, so bgrSetAnchorDataPoint must run first. Without a
// value the label has no text, no font and zero colours.
PieLabel ReadPieLabel(BGRGraph& graph) {
  PieLabel result;
  BGRAnchorControl anchor(graph);
  result.value = anchor.ReadComputed(anchor.ComputeColumn(bgr_display_kind::kPie), graph.pieLabelText);
  if (!result.value) return result;
  result.text = result.value->ToText(kAxisTextCapacity);
  const BGRText& text = result.value->Text();
  const std::uint32_t foreground = text.attributes ? text.attributes->Color(BGRColourRole::Foreground) : 0;
  result.label.font = &text.font;
  // An override counts only when its low 24 bits are not all zero; otherwise the foreground colour
  // is used.
  result.label.textColour = (text.textColourOverride & 0xFFFFFF) != 0 ? text.textColourOverride : foreground;
  result.label.backColour = text.attributes ? text.attributes->Color(BGRColourRole::Background) : 0;
  return result;
}

// Builds the rings from the last series, the outermost, inwards. A series that is missing or has
// no positive total gets no ring and, unlike in a cartesian scene, takes no depth step.
void BuildPieSeries(BGRGraph& graph, BGRChartHandle chart) {
  BGRChartLibrary& library = bgrChartLibrary();
  const std::int32_t n = graph.SeriesCount();
  const double radius = bgrGetPieRadius(graph, graph.plotSize / 2);
  const double depth = 2 * radius * graph.depthRatio;
  const double unit = bgrGetSeriesDepthUnit(graph, Trunc(depth));
  const std::int32_t step = bgrScaleByGap(graph, unit);
  std::int32_t z = Trunc(depth - 0.5 - unit * graph.gapRatio) - Trunc(unit + 0.5) - 1;
  for (std::int32_t s = n; s >= 1; --s) {
    BGRSeries* series = graph.Series(s);
    if (series == nullptr) continue;
    // Gives every ring the same area: with 4 series and radius 100 the outer radii are 50, 70.7,
    // 86.6 and 100.
    const double outer = std::sqrt(static_cast<double>(s) / n * radius * radius);
    // Summed once per series and handed to the anchor as well, so slices and labels work from the
    // same totals.
    const BGRAnchorSeriesSums sums = bgrAnchorSeriesSums(*series);
    const BGRSeries::ShareBase& shares = sums.shares;
    if (!(shares.total > 0)) continue;
    bgrSetAnchorSeries(graph, s, &sums);
    library.createPieChartSeries(chart, s, series->PointCount(), static_cast<float>(Trunc(outer + 0.5)), z, step);
    double sum = 0, end = kQuarterTurn;
    bool labelled = false;
    const std::uint32_t seriesColour = series->Color(BGRColourRole::Foreground);
    for (std::int32_t j = 1; j <= series->PointCount(); ++j) {
      const BGRDataItem* point = DrawnPoint(*series, j);
      const double number = series->ItemNumber(j);
      // Zero, negative and non-finite numbers get no slice and leave the running angle alone.
      if (point == nullptr || !(number > 0) || !std::isfinite(number)) continue;
      sum += shares.ShareOf(number);
      const double start = end;
      // Taken from the running sum, so each slice starts exactly where the last one ended. Two
      // shares of 0.25 end at 3.141592 and 4.712388.
      end = sum * kFullTurn + kQuarterTurn;
      const double mid = (start + end) / 2;
      const double explode = point->explodePercent * 0.01;
      // Moves the slice along its middle angle: 20 percent of an outer radius of 100 at angle
      // 2.356 gives dx -14 and dy 14.
      const std::int32_t dx = Trunc(std::cos(mid) * explode * outer), dy = Trunc(std::sin(mid) * explode * outer);
      std::uint32_t colour = point->Color(BGRColourRole::Foreground);
      // A point in the series' own colour gets a default colour by its number, or the slices of a
      // ring could not be told apart.
      if (colour == seriesColour) colour = bgrDefaultSeriesColor(j);
      bgrSetAnchorDataPoint(graph, s, j, &sums);
      // One series labels every slice; several label each ring once, on its first slice.
      PieLabel label;
      // `labelled` is set by the first slice drawn, even if its label turns out empty. `n` counts
      // missing series too.
      if (n == 1 || !labelled) label = ReadPieLabel(graph);
      label.label.text = label.text;
      labelled = true;
      library.createPieSlice(chart, s, j, static_cast<float>(start), static_cast<float>(end), dx, dy, colour,
                             PointAlpha(*series, j), label.label);
    }
    z -= step;
  }
}

// Follows the same build-once, show-every-time course as the cartesian kinds, but needs no frame
// or axes.
int RenderPie(BGRGraph& graph, platform::DeviceContext& target) {
  if (bgrLoadD3DChartLibrary() != 0) return -1;
  if (graph.d3dChart == nullptr) {
    BGRChartHandle chart = bgrChartLibrary().createPieChart(bgrChartSession(), graph.SeriesCount());
    if (chart == nullptr) return -1;
    graph.d3dChart = chart;
    BuildPieSeries(graph, chart);
  }
  return bgrShowD3DChart(graph, target);
}

}  // namespace

int bgrRenderAreaD3D(BGRGraph& graph, platform::DeviceContext& target) {
  return RenderCartesian(graph, target, CartesianKind::Area);
}
int bgrRenderBarD3D(BGRGraph& graph, platform::DeviceContext& target) {
  return RenderCartesian(graph, target, CartesianKind::Bar);
}
int bgrRenderColumnD3D(BGRGraph& graph, platform::DeviceContext& target) {
  return RenderCartesian(graph, target, CartesianKind::Column);
}
int bgrRenderLineD3D(BGRGraph& graph, platform::DeviceContext& target) {
  return RenderCartesian(graph, target, CartesianKind::Line);
}
int bgrRenderPieD3D(BGRGraph& graph, platform::DeviceContext& target) {
  return RenderPie(graph, target);
}

}  // namespace rp
