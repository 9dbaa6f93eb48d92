// The division of a graph's rectangle: title on top, the legend on its side, the body with the axis bands around
// the plot area. All divisions of integers truncate toward zero.

#include "engine/graph/layout.h"

#include <algorithm>
#include <cstdlib>

#include "engine/graph/bar_geometry.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/projection.h"

namespace rp {

using namespace bgr_layout_area;

// `measure` must depend on `height` itself, since the loop changes nothing else. A height of 6 can
// go to 5 and then 4, where the loop stops even if the text is still too large, so the answer may
// exceed `limit`. In PositiveOnly mode a negative height is measured once and kept.
int bgrShrinkFontHeight(std::int32_t& height, BGRShrinkMode mode, int limit, const std::function<int()>& measure) {
  int measured = measure();
  while (measured > limit && (mode == BGRShrinkMode::Magnitude ? std::abs(height) >= 5 : height >= 5)) {
    height += height > 0 ? -1 : 1;
    measured = measure();
  }
  return measured;
}

namespace {

// The axis selectors of the horizontal and vertical axes: category and value, exchanged for the Bar family.
int HorizontalAxis(const BGRGraph& graph) {
  // Selector 1 is the category axis and 2 the value axis; VerticalAxis answers the other one, so
  // each is measured once.
  return graph.family == BGRFamily::Bar ? 2 : 1;
}
int VerticalAxis(const BGRGraph& graph) {
  return graph.family == BGRFamily::Bar ? 1 : 2;
}
constexpr int kSeriesAxis = 0;

struct Rect {
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
};

// Lays out the legend and answers the body; false for an unknown legend position.
bool PlaceLegend(BGRGraph& graph, BGRLayoutTexts& texts, std::int32_t titleBottom, Rect& body) {
  const std::int32_t W = graph.width, H = graph.height;
  const std::int32_t mx3 = graph.horizontalMargin / 3, my3 = graph.verticalMargin / 3;
  const bool pie = graph.IsPie();
  const std::int32_t entries = pie ? graph.Categories().Count() : graph.SeriesCount();
  const BGRLegendPosition position = graph.legend ? graph.legend->position : BGRLegendPosition::None;
  // A pie lists its categories and needs one entry for a legend; other graphs list series and need
  // two. An unknown position with too few entries therefore still succeeds.
  const bool shown = position != BGRLegendPosition::None && (pie ? entries >= 1 : entries >= 2);
  if (!shown) {
    body = {mx3, titleBottom + my3, W - 2 * mx3, 0};
    body.cy = H - 2 * my3 - body.y;
    return true;
  }
  int lw = 0, le = 0;
  texts.MeasureLegend(lw, le);
  const std::int32_t legendWidth = lw + W / 35 + 4 * mx3;
  // A tenth of the text height is added as line spacing: 20 becomes 22. Failed measures arrive as
  // 0, which is why the divisor below is held at 1 or more.
  const std::int32_t entryHeight = le + le / 10;
  const std::int32_t w = std::min(legendWidth, W / 2);
  std::int32_t band = 4 * my3;
  // The band of a top or bottom legend grows to hold one entry, unless that entry would take half
  // the graph's height or more.
  if (entryHeight > band && entryHeight < H / 2) band = entryHeight;
  // A list taller or wider than the graph shows the entries that fit in a box inside the graph: rows one text
  // height apart, columns at least one text height wide.
  const std::int32_t text = std::max<std::int32_t>(entryHeight, 1);
  // Seven thirds of the margin are kept free: five go into the box height `h` and two stay outside
  // it. With H = 400, my3 = 10 and entries 22 high, 15 rows fit, h is 380 and the box starts at
  // 10.
  const std::int32_t rows = std::max<std::int32_t>(1, (H - 7 * my3) / text);
  const std::int32_t columns = std::max<std::int32_t>(1, (W - 4 * mx3) / text);
  const bool upright = position == BGRLegendPosition::Left || position == BGRLegendPosition::Right;
  graph.legend->entriesShown = std::min(entries, upright ? rows : columns);
  const std::int32_t h = 5 * my3 + graph.legend->entriesShown * entryHeight;
  BGRLayout& layout = graph.layout;
  switch (position) {
    case BGRLegendPosition::Left:
      layout.SetArea(kLegend, mx3, (H - h) / 2, w, h);
      body.x = 2 * mx3 + w;
      body.y = titleBottom + my3;
      body.cx = W - mx3 - body.x;
      body.cy = H - 2 * my3 - body.y;
      return true;
    case BGRLegendPosition::Right:
      layout.SetArea(kLegend, W - 2 * mx3 - w, (H - h) / 2, w, h);
      body.x = mx3;
      body.y = titleBottom + my3;
      // Leaves one mx3 between the body, which starts at mx3, and the legend.
      body.cx = layout.x[kLegend] - 2 * mx3;
      body.cy = H - 2 * my3 - body.y;
      return true;
    case BGRLegendPosition::Top:
      layout.SetArea(kLegend, 2 * mx3, titleBottom + my3, W - 4 * mx3, band);
      body.x = mx3;
      body.y = titleBottom + my3 + band + 3 * my3;
      body.cx = W - 2 * mx3;
      body.cy = H - my3 - body.y;
      return true;
    case BGRLegendPosition::Bottom:
      layout.SetArea(kLegend, 2 * mx3, H - graph.verticalMargin - band, W - 4 * mx3, band);
      body.x = mx3;
      body.y = titleBottom + my3;
      body.cx = W - 2 * mx3;
      body.cy = layout.y[kLegend] - 2 * my3 - titleBottom;
      return true;
    default:
      return false;
  }
}

}  // namespace

// ReadTitle has to come first, because MeasureTitle works on the title it read. On an early return
// the areas set so far remain in the layout, while the plot centre and size are not updated.
int bgrLayoutGraph(BGRGraph& graph, BGRLayoutTexts& texts) {
  BGRLayout& layout = graph.layout;
  layout.Clear();
  if (!texts.ReadTitle()) return -1;
  const std::int32_t W = graph.width, H = graph.height;
  const std::int32_t mx = graph.horizontalMargin, my = graph.verticalMargin;

  // The title, centred over the width inside the margins.
  const std::int32_t available = W - 2 * mx;
  int titleWidth = 0, titleHeight = 0;
  if (!texts.MeasureTitle(titleWidth, titleHeight)) {
    // A title that cannot be measured still reserves a height taken from the margin, so the body
    // does not move up to the top edge.
    titleHeight = (4 * my) / 5;
  } else if (titleWidth > available) {
    texts.ShrinkToFit(BGRLayoutText::Title, 0, available);
    int width = 0, height = 0;
    // A smaller font is also lower, so the height is measured again; if that fails, the first
    // height stands.
    if (texts.MeasureTitle(width, height)) titleHeight = height;
  }
  layout.SetArea(kTitle, (W - available) / 2, my / 5, available, titleHeight);
  // The title starts at my / 5, which leaves my / 3 free beneath it.
  const std::int32_t titleBottom = my / 3 + my / 5 + titleHeight;

  Rect body;
  if (!PlaceLegend(graph, texts, titleBottom, body)) return -1;
  if (graph.objects3D != 0) {
    // The depth offset is measured on the plot, which is the body until the bands are known.
    layout.SetArea(kPlot, body.x, body.y, body.cx, body.cy);
    double offset = 0;
    bgrGet3DObjectDepthOffset(graph, offset);
    const auto d = static_cast<std::int32_t>(offset);
    // Room is taken at the top and the right, where the depth shows; the lower edge stays, since y
    // grows by as much as cy shrinks.
    body.cx -= d;
    body.y += d;
    body.cy -= d;
  }
  layout.SetArea(kBody, body.x, body.y, body.cx, body.cy);
  if (body.cx < 1 || body.cy < 1) return kBgrLayoutNoRoom;

  // The bands of the axis labels and titles.
  const int horizontal = HorizontalAxis(graph), vertical = VerticalAxis(graph);
  const bool threeD = graph.is3D != 0;
  int width = 0, height = 0;
  texts.MeasureAxisLabels(horizontal, width, height);
  // Labels get at most a third of the height, plus one and a half tick lengths: a tick of 5 adds
  // 15 / 2 = 7.
  const std::int32_t labelsHigh = std::min(height, H / 3) + 3 * texts.TickLength(horizontal) / 2;
  texts.MeasureAxisLabels(vertical, width, height);
  const std::int32_t labelsWide = std::min(width, W / 3) + 3 * texts.TickLength(vertical) / 2;
  const std::int32_t seriesTick = 3 * texts.TickLength(kSeriesAxis) / 2;
  std::int32_t seriesLabelsWide = 0;
  if (threeD) {
    texts.MeasureAxisLabels(kSeriesAxis, width, height);
    seriesLabelsWide = std::min(width, W / 3) + seriesTick;
  }
  const std::int32_t titleHigh = texts.MeasureAxisTitle(horizontal, width, height) ? std::min(height, H / 3) : 0;
  const std::int32_t titleWide = texts.MeasureAxisTitle(vertical, width, height) ? std::min(width, W / 4) : 0;
  const std::int32_t seriesTitleWide =
      threeD && texts.MeasureAxisTitle(kSeriesAxis, width, height) ? std::min(width, W / 5) : 0;

  const std::int32_t leftOffset = mx / 5 + titleWide + labelsWide;
  // The series title and the series labels share the space right of the plot, so the wider need
  // counts, not the sum. The tick is reserved in a flat graph too if its series axis has one.
  const std::int32_t rightReserve = std::max(seriesTick + seriesTitleWide, seriesLabelsWide);
  std::int32_t plotWidth = body.cx - (rightReserve + leftOffset);
  const BGRFamily family = graph.family;
  if ((family == BGRFamily::Column && threeD) || family == BGRFamily::Area || family == BGRFamily::Bar ||
      family == BGRFamily::Line || family == BGRFamily::Scatter)
    plotWidth -= mx / 3;

  layout.SetArea(kHorizontalTitle, body.x + leftOffset, body.y + body.cy - titleHigh, plotWidth, titleHigh);
  if (texts.HorizontalLabelsShrinkable(horizontal))
    texts.ShrinkToFit(BGRLayoutText::HorizontalLabels, horizontal, plotWidth);
  // labelsHigh dates from before the font was shrunk, so shrinking the labels does not enlarge the
  // plot.
  const std::int32_t plotHeight = body.cy - titleHigh - labelsHigh;
  layout.SetArea(kVerticalTitle, body.x, body.y, titleWide, plotHeight);
  if (texts.VerticalLabelsShrinkable(vertical))
    texts.ShrinkToFit(BGRLayoutText::RotatedVerticalLabels, vertical, plotHeight);
  layout.SetArea(kHorizontalLabels, layout.x[kHorizontalTitle], body.y + plotHeight, plotWidth, labelsHigh);
  layout.SetArea(kVerticalLabels, body.x + mx / 5 + titleWide, body.y, labelsWide, plotHeight);
  if (threeD) {
    layout.SetArea(kSeriesLabels, layout.x[kHorizontalLabels] + plotWidth, body.y, seriesLabelsWide, plotHeight);
    // Either case puts the series title one seriesTick right of the plot for the families that
    // gave up mx / 3 above. With tick 7, title 20 and labels 30 the shift is 23, and the reserve
    // of 30 places the plot's edge 7 further left.
    const std::int32_t shift =
        seriesTick + seriesTitleWide > seriesLabelsWide ? seriesTitleWide : seriesLabelsWide - seriesTick;
    layout.SetArea(kSeriesTitle, body.x + body.cx - mx / 3 - shift, body.y, seriesTitleWide, plotHeight);
  }
  layout.SetArea(kPlot, layout.x[kHorizontalLabels], layout.y[kVerticalLabels], plotWidth, plotHeight);
  // Pies must pass this test as well, although they are then sized from the body.
  if (plotWidth < 1 || plotHeight < 1) return kBgrLayoutNoRoom;

  if (!graph.IsPie()) {
    graph.plotCentreX = layout.x[kPlot] + layout.cx[kPlot] / 2;
    graph.plotCentreY = layout.y[kPlot] + layout.cy[kPlot] / 2;
    graph.plotSize = std::min(layout.cx[kPlot], layout.cy[kPlot]);
    return 0;
  }
  // A pie fills the body, less its labels on either side.
  texts.MeasurePieLabels(width, height);
  if (width > body.cx / 4) {
    texts.ShrinkToFit(BGRLayoutText::PieLabels, 0, body.cx / 4);
    // Measured again because a font that does not size itself keeps its width; the check below
    // then decides whether a pie still fits.
    texts.MeasurePieLabels(width, height);
  }
  const std::int32_t across = body.cx - 2 * width, down = body.cy - 2 * height;
  if (across < 10 || down < 10) return kBgrLayoutNoRoom;
  graph.plotSize = std::min(across, down);
  graph.plotCentreX = body.x + body.cx / 2;
  graph.plotCentreY = body.y + body.cy / 2;
  return 0;
}

// Moves the bands but keeps their sizes, so plotSize stays valid. Run it once after each
// bgrLayoutGraph: a second run would start from the moved positions and shift them again.
void bgrAdjust3DLayout(BGRGraph& graph, int seriesTick) {
  if (graph.is3D == 0 || graph.IsPie()) return;
  BGRLayout& l = graph.layout;
  if (!bgrBackShiftsUp(graph) && graph.elevation < 0) {
    // Seen from below: the horizontal bands go above the plot.
    l.y[kHorizontalTitle] = l.y[kPlot];
    l.y[kHorizontalLabels] = l.y[kHorizontalTitle] + l.cy[kHorizontalTitle];
    l.y[kPlot] = l.y[kHorizontalLabels] + l.cy[kHorizontalLabels];
    for (int area : {kVerticalTitle, kSeriesTitle, kVerticalLabels, kSeriesLabels}) l.y[area] = l.y[kPlot];
  }
  if (!bgrBackShiftsRight(graph) && graph.rotation > 0) {
    // Seen from the right: the series bands go left, the vertical bands right.
    const std::int32_t t = 3 * seriesTick / 2;
    // Both cases end the series labels at the plot's new left side and the title t short of it.
    // With left edge 10, t = 7, title 20 and labels 30, the labels span 17 to 47 and the title 20
    // to 40.
    if (l.cx[kSeriesTitle] + t <= l.cx[kSeriesLabels]) {
      l.x[kSeriesLabels] = l.x[kVerticalTitle] + t;
      l.x[kSeriesTitle] = l.x[kSeriesLabels] + l.cx[kSeriesLabels] - t - l.cx[kSeriesTitle];
    } else {
      l.x[kSeriesTitle] = l.x[kVerticalTitle];
      l.x[kSeriesLabels] = l.x[kSeriesTitle] + l.cx[kSeriesTitle] + t - l.cx[kSeriesLabels];
    }
    l.x[kHorizontalLabels] = l.x[kHorizontalTitle] = l.x[kPlot] = l.x[kSeriesLabels] + l.cx[kSeriesLabels];
    l.x[kVerticalLabels] = l.x[kHorizontalLabels] + l.cx[kHorizontalLabels];
    // Written last, since the series bands above are placed from the old x of the vertical title.
    l.x[kVerticalTitle] = l.x[kVerticalLabels] + l.cx[kVerticalLabels];
  }
  graph.plotCentreX = l.x[kPlot] + l.cx[kPlot] / 2;
  graph.plotCentreY = l.y[kPlot] + l.cy[kPlot] / 2;
}

namespace {

// The projections of a point at the front and at the back of the scene.
std::pair<BGRPoint3, BGRPoint3> FrontAndBack(const BGRGraph& graph, double x, double y) {
  // Sets up its own projection from the graph's view instead of using the painter's, so the answer
  // does not depend on an earlier paint.
  BGRViewProjection projection;
  const BGRView view = bgrViewOf(graph);
  projection.SetUp(view);
  const double depth = view.depthPixels - 2;
  return {projection.Project({x, y, 0}), projection.Project({x, y, depth})};
}

}  // namespace

bool bgrBackShiftsUp(const BGRGraph& graph) {
  if (graph.is3D == 0) return false;
  const auto [front, back] = FrontAndBack(graph, graph.width / 2, graph.verticalMargin);
  // y grows downward, so a smaller y at the back means higher up. Equal values answer false, and
  // the callers then go on to test the sign of the angle.
  return front.y > back.y;
}

bool bgrBackShiftsRight(const BGRGraph& graph) {
  if (graph.is3D == 0) return false;
  const auto [front, back] = FrontAndBack(graph, graph.width - graph.horizontalMargin, graph.height / 2);
  return front.x < back.x;
}

}  // namespace rp
