/*
 * Turns a graph's axes into lines, walls and labels, which it hands to a sink instead of drawing
 * them. The back pass gives walls, floor and the series grid; the front pass gives axis lines,
 * tics, grid lines and labels. Each axis is sent to an upright, lying or series routine, which
 * describes its geometry once in a walk and then steps through the axis' labels, adding what
 * belongs at each division. The label cursor lives in the axis itself, so a walk opened with
 * FirstLabel is closed with EndLabels before the next one starts. The sink at the end turns the
 * calls into elements of the graph's painter context.
 */
#include "engine/graph/axis_paint.h"

#include <algorithm>
#include <cmath>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/elements.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/layout.h"
#include "engine/graph/projection.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

constexpr BGRAxisLine kNone = BGRAxisLine::None;

// Label rotations are held in tenths of a degree, as font escapements are; this factor turns them
// into radians.
constexpr double kRadiansPerTenth = 0.001745328888888889;
// Indexed by the digit itself, so kLog10Of[2] is the logarithm of 2. The entry for 0 only keeps
// the index direct: bgrLogMinorTicPosition returns before it would read it.
constexpr double kLog10Of[10] = {0,           0,          0.301029995, 0.477121254, 0.602059991,
                                 0.698970004, 0.77815125, 0.84509804,  0.903089987, 0.95424509};

int Trunc(double value) {
  return static_cast<int>(std::trunc(value));
}
// Halves go to the next pixel: 12.5 gives 13, while 12.4 gives 12.
int RoundHalfUp(double value) {
  return Trunc(value + 0.5);
}

// The tangent of a label rotation, with the half-right angles exact and tiny slopes flat.
double ShearTangent(int tenths) {
  if (tenths == 450) return 1;
  if (tenths == 3150) return -1;
  const double t = std::tan(tenths * kRadiansPerTenth);
  return std::fabs(t) < 0.0001 ? 0 : t;
}

// The edges of the plot area and the depth of the graph, in pixels.
struct PlotEdges {
  // Pixel rows grow downward, so top is the smaller number of top and bottom; the upright walks
  // rely on it.
  int left, right, top, bottom, depth;
};
PlotEdges PlotEdgesOf(const BGRGraph& graph) {
  const BGRLayout& l = graph.layout;
  const int p = bgr_layout_area::kPlot;
  return {l.x[p], l.x[p] + l.cx[p], l.y[p], l.y[p] + l.cy[p], bgrDepthPixels(graph)};
}

// The axes in painting order, each to the pass of its side: the series axis, then the category axis along the bottom
// (upright in bar graphs), then the value axis upright (along the bottom in bar graphs).
template <class Series, class Upright, class Lying>
void ForEachAxis(BGRGraph& graph, Series series, Upright upright, Lying lying) {
  // Bar graphs swap the two directions, and this is where the swap is made: the passes called from
  // here work with upright and lying axes. An axis the graph doesn't have is skipped.
  const bool bars = graph.family == BGRFamily::Bar;
  if (graph.seriesAxis) series(*graph.seriesAxis);
  if (BGRAxis* category = graph.categoryAxis.get()) {
    if (bars)
      upright(*category);
    else
      lying(*category);
  }
  if (BGRAxis* value = graph.valueAxis.get()) {
    if (bars)
      lying(*value);
    else
      upright(*value);
  }
}

}  // namespace

// c is the axis' coordinate and d the sign of the direction that leads out of the plot. With
// length 4, c 100 and d -1, an outside tic spans 96 to 100 and an inside one 100 to 104. The first
// end is the smaller one for a positive length, whichever way the tic points.
std::pair<int, int> bgrTicExtent(BGRTicType ticType, int length, int c, int d) {
  switch (ticType) {
    case BGRTicType::Inside:
      return d == 1 ? std::pair{c - length, c} : std::pair{c, c + length};
    case BGRTicType::Outside:
      return d == -1 ? std::pair{c - length, c} : std::pair{c, c + length};
    case BGRTicType::Straddle:
      return {c - length, c + length};
    default:
      return {c, c};
  }
}

// Places the k-th of the ticks 2 to 9 inside one division on a logarithmic scale. From 0 to 100, k
// = 2 gives 30 and k = 5 gives 70. An upright axis passes an end smaller than its start; the
// difference is then negative and the ticks climb.
int bgrLogMinorTicPosition(int start, int end, int k) {
  if (k < 2) return start;
  if (k > 9) return end;
  return start + static_cast<int>(std::round((end - start) * kLog10Of[k]));
}

// One axis' walk along the plot. Positions run from `start` to `end` (bottom to top, or left to right); the axis
// stands at `edge`, the opposite side of the plot at `far`; the labels stand at `labelAt` across the axis, `z` deep.
struct BGRAxisPainter::Walk {
  bool upright = true;
  Plot plot{};
  int start = 0, end = 0;
  // direction is the sign that leads out of the plot across the axis: -1 toward the left or the
  // top, 1 toward the right or the bottom.
  int edge = 0, far = 0, direction = 1;
  int labelAt = 0;
  // z is the depth at which tics and labels stand; depth is the back plane, used by the grid
  // lines.
  int z = 0, depth = 0;
  // across is the height of the label band of a lying axis; an upright walk leaves it at 0.
  int labelWidth = 0, labelHeight = 0, across = 0;
  // Kept within 0 to 3599 by SetRotation, which the tests on multiples of 900 and on half turns
  // count on.
  int escapement = 0;
  BGRAlignment alignment = BGRAlignment::Left;
  BGRAnchoring anchoring = BGRAnchoring::Top;
  int offset = 0;  // how far an upright axis' label is lifted
  int shift = 0;   // how far a lying axis' label is moved along it
  // The positions of the minor tics and grid lines that follow a division at `at`.
  std::vector<int> MinorPositions(const BGRAxis& axis, int at, double pitch) const;
};

// The gap that is filled lies on the maximum side of the division, even when the labels are walked
// downward, so neighbouring divisions don't fill the same gap twice. An upright division at 300
// with pitch 50 and 5 minor divisions gives 290, 280, 270 and 260.
std::vector<int> BGRAxisPainter::Walk::MinorPositions(const BGRAxis& axis, int at, double pitch) const {
  std::vector<int> positions;
  if (axis.minorDivs < 1) return positions;
  const double m = pitch / axis.minorDivs;
  const int step = upright ? -1 : 1;
  for (int i = 1; i <= axis.minorDivs; ++i) {
    const int p = RoundHalfUp(at + step * i * m);
    // Stops past the end of the axis, as the last division has no full gap after it.
    if (upright ? p < end : p > end) break;
    if (axis.scaleType == BGRScaleType::Log10) {
      // On a logarithmic scale each minor gap gets its own ticks 2 to 9. With one minor division
      // from 300 up to 250, the tick for 2 stands at 285.
      const int from = p - step * RoundHalfUp(m);
      for (int k = 2; k <= 9; ++k) positions.push_back(bgrLogMinorTicPosition(from, p, k));
    }
    // The last step falls on the next division, which gets its own major tic and grid line. The
    // loop still has to reach it, because the logarithmic ticks of the last gap are made in that
    // round.
    if (i < axis.minorDivs) positions.push_back(p);
  }
  return positions;
}

// The sides on which the axes stand are settled here, once, from the graph's rotation and
// elevation, so a painter has to be made after these are final. A flat graph keeps its axes at the
// left and the bottom.
BGRAxisPainter::BGRAxisPainter(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                               const BGRProjection* projection)
    : graph_(graph),
      sink_(sink),
      anchor_(anchor),
      projection_(projection),
      threeD_(graph.is3D != 0),
      uprightOnRight_(graph.is3D != 0 && graph.rotation > 0 && !bgrBackShiftsRight(graph)),
      lyingOnTop_(graph.is3D != 0 && graph.elevation < 0 && !bgrBackShiftsUp(graph)) {}

// The shift in pixels, right and up, between the front and the back copy of the axis lines. It
// stays 0 if the call leaves the offset untouched.
int BGRAxisPainter::ObjectOffset() const {
  double offset = 0;
  bgrGet3DObjectDepthOffset(graph_, offset);
  return Trunc(offset);
}

// The axis that crosses this one, or null when the graph lacks it. A series axis has no single
// partner and gets null as well.
BGRAxis* BGRAxisPainter::Perpendicular(const BGRAxis& axis) const {
  switch (axis.kind) {
    case BGRAxisKind::Value:
      return graph_.categoryAxis.get();
    case BGRAxisKind::Category:
      return graph_.valueAxis.get();
    default:
      return nullptr;
  }
}

void BGRAxisPainter::AddLine(BGRAxis& owner, BGRPoint3 from, BGRPoint3 to, std::int32_t style, std::int32_t tag) {
  sink_.AddLine(owner, from, to, threeD_, style, tag);
}

void BGRAxisPainter::AddTic(BGRAxis& owner, BGRPoint3 from, BGRPoint3 to) {
  sink_.AddLine(owner, from, to, threeD_, static_cast<std::int32_t>(BGRAxisLine::Solid), kBgrAxisTicTag);
}

// The passes.

void BGRAxisPainter::PaintBack() {
  if (bgrUsesD3DRendering(graph_) || !graph_.HasAxes()) return;
  const PlotEdges e = PlotEdgesOf(graph_);
  ForEachAxis(
      graph_, [&](BGRAxis& axis) { PaintSeriesBack(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); },
      [&](BGRAxis& axis) { PaintVerticalBack(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); },
      [&](BGRAxis& axis) { PaintHorizontalBack(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); });
  // Comes after the walk over the axes, so the grid lines reach the sink later than the walls and
  // the floor they lie on.
  if (graph_.seriesAxis) PaintSeriesGrid(*graph_.seriesAxis, e.left, e.right, e.bottom, e.top, 0, e.depth);
}

void BGRAxisPainter::PaintFront() {
  if (bgrUsesD3DRendering(graph_) || !graph_.HasAxes()) return;
  const PlotEdges e = PlotEdgesOf(graph_);
  ForEachAxis(
      graph_, [&](BGRAxis& axis) { PaintSeries(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); },
      [&](BGRAxis& axis) { PaintVertical(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); },
      [&](BGRAxis& axis) { PaintHorizontal(axis, e.left, e.right, e.bottom, e.top, 0, e.depth); });
}

// Walls, floor and the series grid.

void BGRAxisPainter::PaintVerticalBack(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (!threeD_ || axis.primaryLine == kNone || axis.frame == kNone) return;
  const double x = uprightOnRight_ ? right : left;
  sink_.AddWall(axis,
                {BGRPoint3{x, double(top), double(front)},
                 {x, double(top), double(depth)},
                 {x, double(bottom), double(depth)},
                 {x, double(bottom), double(front)}},
                static_cast<std::int32_t>(axis.frame), axis.shadeBackEdge != 0);
}

void BGRAxisPainter::PaintHorizontalBack(BGRAxis& axis, int left, int right, int bottom, int top, int front,
                                         int depth) {
  if (!threeD_ || axis.primaryLine == kNone || axis.frame == kNone) return;
  const double y = lyingOnTop_ ? top : bottom;
  sink_.AddWall(axis,
                {BGRPoint3{double(left), y, double(depth)},
                 {double(right), y, double(depth)},
                 {double(right), y, double(front)},
                 {double(left), y, double(front)}},
                static_cast<std::int32_t>(axis.frame), axis.shadeBackEdge != 0);
}

// Paints the back wall at full depth, then the axis line that runs from front to back along the
// floor, or along the top when the lying axis stands there. Returns -1 for an axis of another
// kind, 0 otherwise.
int BGRAxisPainter::PaintSeriesBack(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (axis.kind != BGRAxisKind::Series) return -1;
  if (!threeD_ || axis.primaryLine == kNone) return 0;
  const double l = left, r = right, b = bottom, t = top, d = depth;
  if (axis.frame != kNone)
    sink_.AddWall(axis, {BGRPoint3{l, t, d}, {r, t, d}, {r, b, d}, {l, b, d}}, static_cast<std::int32_t>(axis.frame),
                  axis.shadeBackEdge != 0);
  // The primary line starts at the corner where the upright and the lying axis meet, the secondary
  // one at the opposite side of the plot.
  const double x = uprightOnRight_ ? r : l, other = uprightOnRight_ ? l : r;
  const double y = lyingOnTop_ ? t : b;
  AddLine(axis, {x, y, double(front)}, {x, y, d}, static_cast<std::int32_t>(axis.primaryLine), kBgrAxisLineTag);
  if (axis.secondaryLine != kNone)
    AddLine(axis, {other, y, double(front)}, {other, y, d}, static_cast<std::int32_t>(axis.secondaryLine),
            kBgrAxisLineTag);
  return 0;
}

// Returns -1 for an axis of another kind, 1 when there is no grid to draw and 0 after the grid has
// been handled.
int BGRAxisPainter::PaintSeriesGrid(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (axis.kind != BGRAxisKind::Series) return -1;
  const int n = graph_.SeriesCount();
  // A series axis that is not shown draws no grid either.
  if (!threeD_ || n < 1 || axis.primaryLine == kNone || axis.majorGridLine == kNone) return 1;
  const bool bars = graph_.family == BGRFamily::Bar;
  // The grid lines lie on the floor and the side wall, whose frames belong to the other two axes.
  // Without its frame a surface isn't painted, so it gets no lines.
  const BGRAxis* floorAxis = bars ? graph_.valueAxis.get() : graph_.categoryAxis.get();
  const BGRAxis* wallAxis = bars ? graph_.categoryAxis.get() : graph_.valueAxis.get();
  const bool floor = floorAxis && floorAxis->frame != kNone;
  const bool wall = wallAxis && wallAxis->frame != kNone;
  const double y = lyingOnTop_ ? top : bottom, x = uprightOnRight_ ? right : left;
  const auto style = static_cast<std::int32_t>(axis.majorGridLine);
  auto lineAt = [&](double z) {
    if (floor) AddLine(axis, {double(left), y, z}, {double(right), y, z}, style, kBgrAxisLineTag);
    if (wall) AddLine(axis, {x, double(bottom), z}, {x, double(top), z}, style, kBgrAxisLineTag);
  };
  if (!graph_.IsScatter()) {
    // Same spacing as the rows in PaintSeries, so each line runs through a row: 3 series in a
    // depth of 80 stand at 20, 40 and 60.
    for (int k = 1; k <= n; ++k) lineAt(k * depth / (n + 1));
    return 0;
  }
  double z = front;
  // A scatter graph has a numeric depth axis, so its lines start at the origin if the axis can
  // place it, else at the front.
  if (double origin = 0; axis.OriginPositionExact(front, depth, origin) == 0) z = origin;
  const double step = double(depth - front) / (axis.divisions > 0 ? axis.divisions : 5);
  // Without this test a plot with no depth would never leave the loop below.
  if (step <= 0) return 0;
  // The small allowance keeps the last line, which rounding errors of the repeated addition could
  // otherwise push just past the depth.
  for (; z <= depth + 1e-9; z += step) lineAt(RoundHalfUp(z));
  return 0;
}

// Axis lines.

void BGRAxisPainter::PaintLines(BGRAxis& axis, const Plot& plot, bool upright) {
  const int o = ObjectOffset();
  const auto primary = static_cast<std::int32_t>(axis.primaryLine);
  const auto secondary = static_cast<std::int32_t>(axis.secondaryLine);
  if (upright) {
    const double x = uprightOnRight_ ? plot.right : plot.left, other = uprightOnRight_ ? plot.left : plot.right;
    const double b = plot.bottom, t = plot.top;
    AddLine(axis, {x, b, 0}, {x, t, 0}, primary, kBgrAxisLineTag);
    if (o > 0) {
      AddLine(axis, {x + o, b - o, 0}, {x + o, t - o, 0}, primary, kBgrAxisLineTag);
      AddLine(axis, {x, t, 0}, {x + o, t - o, 0}, primary, kBgrAxisLineTag);
    }
    // The secondary line stands on the far side of the plot and takes the offset too, so it
    // belongs to the back copy; with no offset it lies on the edge of the plot.
    if (axis.secondaryLine != kNone)
      AddLine(axis, {other + o, b - o, 0}, {other + o, t - o, 0}, secondary, kBgrAxisLineTag);
    return;
  }
  const double y = lyingOnTop_ ? plot.top : plot.bottom, other = lyingOnTop_ ? plot.bottom : plot.top;
  const double l = plot.left, r = plot.right;
  AddLine(axis, {l, y, 0}, {r, y, 0}, primary, kBgrAxisLineTag);
  if (o > 0) {
    AddLine(axis, {l + o, y - o, 0}, {r + o, y - o, 0}, primary, kBgrAxisLineTag);
    AddLine(axis, {r, y, 0}, {r + o, y - o, 0}, primary, kBgrAxisLineTag);
  }
  if (axis.secondaryLine != kNone)
    AddLine(axis, {l + o, other - o, 0}, {r + o, other - o, 0}, secondary, kBgrAxisLineTag);
}

// True only when zero lies strictly between the bounds; with zero on a bound, the line would fall
// on the edge of the plot. Read position only after a true result.
bool BGRAxisPainter::OriginLineAt(const BGRAxis& axis, double start, double end, double& position) const {
  if (!axis.IsNumberAxis() || axis.originLine == kNone) return false;
  if (!(axis.min < 0 && 0 < axis.max)) return false;
  // A logarithmic scale maps a bound to 0: no origin line there.
  if (bgrAxisValueToScale(axis.scaleType, axis.min) == 0 || bgrAxisValueToScale(axis.scaleType, axis.max) == 0)
    return false;
  return axis.OriginPositionExact(start, end, position) == 0;
}

void BGRAxisPainter::PaintOriginLine(BGRAxis& axis, const Plot& plot, bool upright) {
  double position = 0;
  if (!OriginLineAt(axis, upright ? plot.bottom : plot.left, upright ? plot.top : plot.right, position)) return;
  // The zero line of one axis runs in the direction of the other, so it is added in the name of
  // that other axis, while its style comes from the axis whose zero it marks. Without a crossing
  // axis there is no line.
  BGRAxis* owner = Perpendicular(axis);
  if (!owner) return;
  const double at = RoundHalfUp(position);
  const auto style = static_cast<std::int32_t>(axis.originLine);
  if (upright)
    AddLine(*owner, {double(plot.left), at, 0}, {double(plot.right), at, 0}, style, kBgrAxisTicTag);
  else
    AddLine(*owner, {at, double(plot.bottom), 0}, {at, double(plot.top), 0}, style, kBgrAxisTicTag);
}

// Tics, grids and labels at a division.

void BGRAxisPainter::PaintTics(BGRAxis& axis, const Walk& walk, int at, double pitch, bool alongOrigin) {
  int edge = walk.edge;
  if (alongOrigin) {
    const BGRAxis* other = Perpendicular(axis);
    double position = 0;
    const Plot& plot = walk.plot;
    if (!other ||
        !OriginLineAt(*other, walk.upright ? plot.left : plot.bottom, walk.upright ? plot.right : plot.top, position))
      return;
    edge = RoundHalfUp(position);
    // A zero line on the opposite edge of the plot gets no tics.
    if (edge == walk.far) return;
  }
  const double z = walk.z;
  auto tic = [&](std::pair<int, int> ends, int p) {
    if (walk.upright)
      AddTic(axis, {double(ends.first), double(p), z}, {double(ends.second + 1), double(p), z});
    else
      AddTic(axis, {double(p), double(ends.first), z}, {double(p), double(ends.second + 1), z});
  };
  tic(bgrTicExtent(axis.majorTic, axis.majorTickLength, edge, walk.direction), at);
  if (graph_.family == BGRFamily::Bar) return;
  // Minor tics need a numeric scale: value axes have one, and so do the other axes of a scatter
  // graph.
  if (axis.kind != BGRAxisKind::Value && !graph_.IsScatter()) return;
  if (axis.minorTic == BGRTicType::None) return;
  for (int p : walk.MinorPositions(axis, at, pitch))
    tic(bgrTicExtent(axis.minorTic, axis.minorTickLength, edge, walk.direction), p);
}

void BGRAxisPainter::PaintGrid(BGRAxis& axis, const Walk& walk, int at, double pitch) {
  const int o = ObjectOffset();
  const bool seriesFrame = graph_.seriesAxis && graph_.seriesAxis->frame != kNone;
  const double edge = walk.edge, far = walk.far, depth = walk.depth;
  auto gridAt = [&](double p, std::int32_t style) {
    if (walk.upright) {
      // In 3D this line lies on the back wall, which PaintSeriesBack only paints when the series
      // axis has a frame. A flat graph has no such wall and gets the line regardless.
      if (!threeD_ || seriesFrame)
        AddLine(axis, {edge + o, p - o, depth}, {far + o, p - o, depth}, style, kBgrAxisLineTag);
      // Joins the division on the front copy of the axis to the same division on the shifted copy.
      if (o > 0) AddLine(axis, {edge, p, 0}, {edge + o, p - o, 0}, style, kBgrAxisLineTag);
      // In 3D the line also runs along the axis' own wall or floor, from front to back.
      if (threeD_ && axis.frame != kNone) AddLine(axis, {edge, p, 0}, {edge, p, depth}, style, kBgrAxisLineTag);
    } else {
      if (!threeD_ || seriesFrame)
        AddLine(axis, {p + o, edge - o, depth}, {p + o, far - o, depth}, style, kBgrAxisLineTag);
      if (o > 0) AddLine(axis, {p, edge, 0}, {p + o, edge - o, 0}, style, kBgrAxisLineTag);
      if (threeD_ && axis.frame != kNone) AddLine(axis, {p, edge, 0}, {p, edge, depth}, style, kBgrAxisLineTag);
    }
  };
  // Not on the axis line itself.
  const bool offEdge = walk.upright ? at < walk.start : at > walk.start;
  // Minor lines need no such test, because MinorPositions starts beyond the division.
  if (axis.majorGridLine != kNone && offEdge) gridAt(at, static_cast<std::int32_t>(axis.majorGridLine));
  if (graph_.family == BGRFamily::Bar || axis.minorGridLine == kNone) return;
  for (int p : walk.MinorPositions(axis, at, pitch)) gridAt(p, static_cast<std::int32_t>(axis.minorGridLine));
}

// Works out the anchor of the text and the box that belongs to it, then passes both to the sink,
// which takes over the text. The pitch given here is the one scaled by BoxScale, not the spacing
// of the divisions in the plot. A null text adds nothing.
void BGRAxisPainter::AddLabel(BGRAxis& axis, const Walk& walk, int at, double pitch, std::unique_ptr<BGRValue> text) {
  if (!text) return;
  const int e = walk.escapement;
  const int every = std::max<int>(axis.labelEveryN, 1);
  const int rounded = RoundHalfUp(pitch);
  // The room of a label along the axis. Level and upright text may fill the whole pitch, slanted
  // text only the height of a line, and a label that stands for several divisions gets the room of
  // them all. Pitch 40, label height 12 and every second label give 80, or 24 when slanted.
  const int along = (e % 900 == 0 ? rounded : std::min(rounded, walk.labelHeight)) * every;
  BGRAxisLabel label;
  label.text = std::move(text);
  label.alignment = walk.alignment;
  label.anchoring = walk.anchoring;
  const bool centred = walk.alignment == BGRAlignment::Centre;
  const int w = walk.labelWidth;
  if (walk.upright) {
    const int y = at - walk.offset;
    label.anchor = {double(walk.labelAt), double(y), double(walk.z)};
    // The box follows the anchoring, so it grows upward from the anchor for bottom-anchored text
    // and downward otherwise.
    label.boxTop = centred ? y - along / 2 : walk.anchoring == BGRAnchoring::Bottom ? y - along : y;
    label.boxHeight = along;
    label.boxLeft = walk.alignment == BGRAlignment::Right ? walk.labelAt - w
                    : centred                             ? walk.labelAt - w / 2
                                                          : walk.labelAt;
    label.boxWidth = w;
  } else {
    // Only the anchor takes the shift; the box stays at the division, so the shift merely centres
    // the glyphs of upright text in it.
    label.anchor = {double(at + walk.shift), double(walk.labelAt), double(walk.z)};
    label.boxLeft = centred ? at - along / 2 : walk.alignment == BGRAlignment::Right ? at - along : at;
    label.boxWidth = along;
    label.boxTop = lyingOnTop_ ? walk.labelAt - walk.across : walk.labelAt;
    label.boxHeight = walk.across;
  }
  if (e % 900 != 0) {
    // A rotated label: the box sheared along the slope of its text.
    const int x0 = label.boxLeft, x1 = label.boxLeft + label.boxWidth;
    const int y0 = label.boxTop, y1 = label.boxTop + label.boxHeight;
    const double tangent = ShearTangent(e);
    if (walk.upright) {
      // The end at the anchor stays in place and the other one moves. For a width of 60 at 450
      // tenths s is 60: right-aligned text lowers its left end by 60, left-aligned text raises its
      // right end by 60, and centred text splits this into 30 and 30.
      const int s = Trunc(w * tangent);
      const int leftDrop = walk.alignment == BGRAlignment::Right ? s : centred ? s / 2 : 0;
      const int rightDrop = leftDrop - s;
      label.outline = {
          {x0, y0 + leftDrop}, {x1, y0 + rightDrop}, {x1, y1 + rightDrop}, {x0, y1 + leftDrop}, {x0, y0 + leftDrop}};
    } else {
      // Beside a lying axis the top edge stays and the bottom edge slides: a box 40 high at 450
      // tenths has its bottom 40 pixels further left, at 3150 tenths 40 further right. The outline
      // repeats its first point to close itself.
      const int s = tangent == 0 ? 0 : Trunc((y1 - y0) / tangent);
      label.outline = {{x0, y0}, {x1, y0}, {x1 - s, y1}, {x0 - s, y1}, {x0, y0}};
    }
  }
  sink_.AddLabel(axis, std::move(label), threeD_);
}

// The walk of an axis: which side it stands on and how its labels turn.
BGRAxisPainter::Walk BGRAxisPainter::MakeWalk(BGRAxis& axis, const Plot& plot, bool upright, int labelWidth,
                                              int labelHeight) const {
  Walk walk;
  walk.upright = upright;
  walk.plot = plot;
  walk.depth = plot.depth;
  walk.z = plot.front;
  walk.labelWidth = labelWidth;
  walk.labelHeight = labelHeight;
  // Labels start one and a half tic lengths from the axis, clear of an outside tic: a tic of 4
  // puts them at 6. The integer division drops half pixels.
  const int reach = axis.majorTickLength * 3 / 2;
  if (upright) {
    walk.start = plot.bottom;
    walk.end = plot.top;
    walk.edge = uprightOnRight_ ? plot.right : plot.left;
    walk.far = uprightOnRight_ ? plot.left : plot.right;
    walk.direction = uprightOnRight_ ? 1 : -1;
    walk.labelAt = uprightOnRight_ ? plot.right + reach : plot.left - reach;
    walk.alignment = uprightOnRight_ ? BGRAlignment::Left : BGRAlignment::Right;
  } else {
    walk.start = plot.left;
    walk.end = plot.right;
    walk.edge = lyingOnTop_ ? plot.top : plot.bottom;
    walk.far = lyingOnTop_ ? plot.bottom : plot.top;
    walk.direction = lyingOnTop_ ? -1 : 1;
    walk.labelAt = lyingOnTop_ ? plot.top - reach : plot.bottom + reach;
    // Labels along a lying axis are centred on their divisions, as those beside an upright axis are, whatever
    // alignment their text object keeps for other uses.
    walk.alignment = BGRAlignment::Centre;
    walk.across = std::max(graph_.layout.cy[bgr_layout_area::kHorizontalLabels], labelHeight);
  }
  // Has to come last: the rotation reads the direction, the alignment and the label height set
  // above and may replace the alignment. The axis must have a label text, as it is dereferenced
  // here.
  SetRotation(walk, *axis.labelText);
  return walk;
}

void BGRAxisPainter::SetRotation(Walk& walk, const BGRText& labels) const {
  // The remainder keeps the sign of the escapement, so a negative angle is lifted by a full turn:
  // -450 becomes 3150.
  int e = labels.font.escapement % 3600;
  if (e < 0) e += 3600;
  walk.escapement = e;
  if (!walk.upright && e != 0) {
    // The font height may be negative, hence the absolute value.
    SetLyingRotation(walk, std::abs(labels.font.height) / 2);
    return;
  }
  const bool right = walk.alignment == BGRAlignment::Right, left = walk.alignment == BGRAlignment::Left;
  if (e == 900) {
    // Text turned upright runs along the axis, so it is centred on its division. At 900 the feet
    // of the glyphs face right, at 2700 left; anchoring the bottom when the feet face the axis
    // keeps the text out of the plot.
    walk.alignment = BGRAlignment::Centre;
    walk.anchoring = right ? BGRAnchoring::Bottom : BGRAnchoring::Top;
  } else if (e == 2700) {
    walk.alignment = BGRAlignment::Centre;
    walk.anchoring = left ? BGRAnchoring::Bottom : BGRAnchoring::Top;
  } else if (e >= 1 && e <= 1800) {
    walk.anchoring = right ? BGRAnchoring::Bottom : e > 450 ? BGRAnchoring::Baseline : BGRAnchoring::Top;
  } else if (e > 1800) {
    walk.anchoring = !right ? BGRAnchoring::Bottom : e < 3150 ? BGRAnchoring::Baseline : BGRAnchoring::Top;
  } else if (walk.upright) {
    // Unrotated labels beside an upright axis are centred on their division.
    walk.anchoring = BGRAnchoring::Top;
    // The text is anchored at its top, so lifting it by half its height puts its middle on the
    // division: height 14 at 200 starts at 193.
    walk.offset = walk.labelHeight / 2;
  } else {
    walk.anchoring = lyingOnTop_ ? BGRAnchoring::Bottom : BGRAnchoring::Top;
  }
}

void BGRAxisPainter::SetLyingRotation(Walk& walk, int halfLine) const {
  // A turned label under (or over) a lying axis keeps clear of the plot: its end nearest the axis stands at the
  // label line, and a label turned upright is centred on its division.
  const int e = walk.escapement;
  const bool below = !lyingOnTop_;
  const BGRAlignment towardAxis = below ? BGRAlignment::Right : BGRAlignment::Left;
  const BGRAlignment awayFromAxis = below ? BGRAlignment::Left : BGRAlignment::Right;
  walk.offset = 0;
  if (e == 900 || e == 2700) {
    // Text at 900 reads upward, so its end is uppermost; at 2700 its beginning is. Below the plot
    // that upper end has to touch the label line, above the plot the lower one.
    walk.alignment = e == 900 ? towardAxis : awayFromAxis;
    walk.anchoring = BGRAnchoring::Bottom;
    // The anchor lies at the feet of the glyphs, which face right at 900 and left at 2700. Half a
    // line of shift brings the middle of the text onto the division: with a font height of 16, a
    // label at 200 is anchored at 208 or 192.
    walk.shift = e == 900 ? halfLine : -halfLine;
  } else if (e == 1800) {
    // Text standing on its head has its feet uppermost, so below the plot its bottom is what meets
    // the label line.
    walk.alignment = BGRAlignment::Centre;
    walk.anchoring = below ? BGRAnchoring::Bottom : BGRAnchoring::Top;
  } else if (e < 1800) {
    walk.alignment = towardAxis;
    walk.anchoring = below ? BGRAnchoring::Top : BGRAnchoring::Bottom;
  } else {
    walk.alignment = awayFromAxis;
    walk.anchoring = below ? BGRAnchoring::Top : BGRAnchoring::Bottom;
  }
}

// How much the projection stretches or shrinks the axis, measured along its own direction. An axis
// of 300 pixels that projects to 240 gives 0.8, so a pitch of 50 leaves a label box 40. It is 1
// for a flat graph, without a projection, and for an axis of no length, which would divide by
// zero.
double BGRAxisPainter::BoxScale(const Walk& walk) const {
  if (!threeD_ || !projection_ || walk.start == walk.end) return 1;
  const double across = walk.edge;
  const BGRPoint3 a = walk.upright ? projection_->Project({across, double(walk.start), 0})
                                   : projection_->Project({double(walk.start), across, 0});
  const BGRPoint3 b = walk.upright ? projection_->Project({across, double(walk.end), 0})
                                   : projection_->Project({double(walk.end), across, 0});
  const double projected = walk.upright ? b.y - a.y : b.x - a.x;
  return std::fabs(projected / (walk.end - walk.start));
}

// Returns -1 for a series axis, which PaintSeries handles, and 0 otherwise. An axis without a
// primary line counts as hidden and loses its tics, grid and labels too.
int BGRAxisPainter::PaintVertical(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (axis.kind == BGRAxisKind::Series) return -1;
  if (axis.primaryLine == kNone) return 0;
  const Plot plot{left, right, bottom, top, front, depth};
  if (UsesCategoryPainter(axis)) {
    PaintCategories(axis, plot, true);
  } else {
    PaintNumbers(axis, plot, true);
  }
  return 0;
}

int BGRAxisPainter::PaintHorizontal(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (axis.kind == BGRAxisKind::Series) return -1;
  if (axis.primaryLine == kNone) return 0;
  const Plot plot{left, right, bottom, top, front, depth};
  if (UsesCategoryPainter(axis)) {
    PaintCategories(axis, plot, false);
  } else {
    PaintNumbers(axis, plot, false);
  }
  return 0;
}

bool BGRAxisPainter::UsesCategoryPainter(const BGRAxis& axis) const {
  // A scatter graph places its category axis by number, so that axis goes to PaintNumbers.
  if (axis.kind != BGRAxisKind::Category || graph_.IsScatter()) return false;
  // Dates and times of a category axis that spans a range of dates stand where their dates fall, as the lines and
  // areas put their data; without that range (a single category) they stand on the division points, as the data do.
  const bool slots = graph_.family == BGRFamily::Column || graph_.family == BGRFamily::Bar;
  return slots || !bgrIsDateTimeType(axis.dataType) || !axis.minValue || !axis.maxValue;
}

// Paints an axis whose divisions are spread evenly over a range or follow dates. The walk starts
// at the first label, goes toward the maximum and, for numbers, turns back to cover the divisions
// below the first label.
void BGRAxisPainter::PaintNumbers(BGRAxis& axis, const Plot& plot, bool upright) {
  int width = 0, height = 0;
  axis.MeasureLabels(anchor_, width, height);
  // An upright axis uses the width its layout area has reserved, not the measured one.
  if (upright) width = graph_.layout.cx[bgr_layout_area::kVerticalLabels];
  const Walk walk = MakeWalk(axis, plot, upright, width, height);
  PaintLines(axis, plot, upright);
  const bool dates = bgrIsDateTimeType(axis.dataType);
  if (axis.kind != BGRAxisKind::Value && !graph_.IsScatter() && !dates) return;
  PaintOriginLine(axis, plot, upright);

  const double length = std::abs(walk.end - walk.start);
  // An axis without a division count is treated as having 5.
  const double pitch = length / (axis.divisions > 0 ? axis.divisions : 5);
  const double boxPitch = pitch * BoxScale(walk);
  const double up = upright ? -pitch : pitch;  // one division toward the axis' maximum
  const bool numbers = axis.IsNumberAxis();
  const BGRAxis* other = Perpendicular(axis);
  double originAcross = 0;
  const bool ticsAlongOrigin =
      other && OriginLineAt(*other, upright ? plot.left : plot.bottom, upright ? plot.right : plot.top, originAcross);

  if (axis.FirstLabel(anchor_) != 0) {
    axis.EndLabels();
    return;
  }
  double first = walk.start;
  if (numbers) {
    // The first label is placed at zero when the range holds it, at the maximum when the range is
    // wholly negative, else at the start. A failed origin call may have changed first, so it is
    // set back.
    if (axis.min <= 0 && 0 <= axis.max) {
      if (axis.OriginPositionExact(walk.start, walk.end, first) != 0) first = walk.start;
    } else if (axis.max < 0) {
      first = walk.end;
    }
  }
  // A wholly negative range starts at its maximum, so only the downward walk applies.
  bool upward = !(numbers && axis.max < 0);
  double position = first;
  // From -20 to 40 in 3 divisions, between 300 at the bottom and 0 at the top, the pitch is 100
  // and zero stands at 200. The walk paints 200, 100 and 0, then turns and paints 300.
  for (;;) {
    // Dates are placed by their value, since months, for example, differ in length; position is
    // then not used.
    const int at = dates ? axis.DateTimeToPosition(walk.start, walk.end, axis.stepValue.get()) : RoundHalfUp(position);
    // AddLabel takes over the text it is given, so it gets a clone and the axis keeps its current
    // label.
    if (axis.LabelIsShown()) AddLabel(axis, walk, at, boxPitch, axis.currentLabel->Clone());
    if (axis.majorTic != BGRTicType::None) {
      // Tics appear at divisions whose label is hidden too, unlike in PaintCategories.
      PaintTics(axis, walk, at, pitch, false);
      if (ticsAlongOrigin) PaintTics(axis, walk, at, pitch, true);
    }
    if (axis.majorGridLine != kNone || axis.minorGridLine != kNone) PaintGrid(axis, walk, at, pitch);
    if (upward) {
      if (axis.NextLabel(anchor_) == 0) {
        position += up;
        continue;
      }
      // The walk turns: downward from the first label.
      if (!numbers || axis.FirstLabel(anchor_) != 0 || axis.PreviousLabel(anchor_) != 0) break;
      upward = false;
      // FirstLabel and PreviousLabel have moved the label cursor to the one below the first, so
      // the position starts one division below as well; the first division isn't painted twice.
      position = first - up;
    } else {
      if (axis.PreviousLabel(anchor_) != 0) break;
      position -= up;
    }
  }
  axis.EndLabels();
}

// Paints an axis whose labels stand one per category. Column and bar graphs centre them on the
// groups, the others put them on the data points.
void BGRAxisPainter::PaintCategories(BGRAxis& axis, const Plot& plot, bool upright) {
  int width = 0, height = 0;
  axis.MeasureLabels(anchor_, width, height);
  if (upright) width = graph_.layout.cx[bgr_layout_area::kVerticalLabels];
  const Walk walk = MakeWalk(axis, plot, upright, width, height);
  PaintLines(axis, plot, upright);
  const int n = bgrGetMaxDataCount(graph_);
  if (n < 1) return;
  const double length = std::abs(walk.end - walk.start);
  const int step = upright ? -1 : 1;
  double pitch = 0, first = walk.start;
  if (graph_.family == BGRFamily::Column || (upright && graph_.family == BGRFamily::Bar)) {
    // In the middle of each category's group of bars.
    pitch = bgrGetCategoryPitch(graph_, length);
    // The pitch holds one gap and one group. With start 100, gap 20 and pitch 60 the first group
    // spans 120 to 160, and its middle is 100 + (20 + 60) / 2 = 140.
    first = walk.start + step * (bgrGetCategoryGapWidth(graph_, length) + pitch) / 2;
  } else if (n > 1) {
    // The first and last points stand on the edges of the plot: 5 points over 400 pixels are 100
    // apart.
    pitch = length / (n - 1);
  } else {
    // A single point stands in the middle; the formula above would divide by zero for it.
    pitch = length;
    first = walk.start + step * length / 2;
  }
  const double boxPitch = pitch * BoxScale(walk);
  const BGRAxis* other = Perpendicular(axis);
  double originAcross = 0;
  const bool ticsAlongOrigin =
      other && OriginLineAt(*other, upright ? plot.left : plot.bottom, upright ? plot.right : plot.top, originAcross);
  if (axis.FirstLabel(anchor_) != 0) {
    axis.EndLabels();
    return;
  }
  double position = first;
  do {
    // Only the drawn position is rounded. The running one stays fractional, so a pitch of 133.33
    // doesn't drift across many categories.
    const int at = RoundHalfUp(position);
    const bool shown = axis.LabelIsShown();
    if (shown) AddLabel(axis, walk, at, boxPitch, axis.currentLabel->Clone());
    // A category whose label is skipped loses its tic as well, but keeps its grid lines.
    if (shown && axis.majorTic != BGRTicType::None) {
      PaintTics(axis, walk, at, pitch, false);
      if (ticsAlongOrigin) PaintTics(axis, walk, at, pitch, true);
    }
    if (axis.majorGridLine != kNone || axis.minorGridLine != kNone) PaintGrid(axis, walk, at, pitch);
    position += step * pitch;
  } while (axis.NextLabel(anchor_) == 0);
  axis.EndLabels();
}

// Paints the labels and tics of the series along the depth of the graph; the axis line itself
// comes from PaintSeriesBack. Returns -1 for an axis of another kind, 0 otherwise.
int BGRAxisPainter::PaintSeries(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth) {
  if (axis.kind != BGRAxisKind::Series) return -1;
  if (!threeD_ || axis.primaryLine == kNone) return 0;
  const int n = graph_.SeriesCount();
  if (n < 1) return 0;
  int width = 0, height = 0;
  axis.MeasureLabels(anchor_, width, height);
  const Plot plot{left, right, bottom, top, front, depth};
  // The series labels stand on the side away from the upright axis, along the floor.
  Walk walk;
  // Series labels stand beside the plot as those of an upright axis do, so the upright rules for
  // rotation and boxes apply. Only z changes from row to row.
  walk.upright = true;
  walk.plot = plot;
  walk.depth = depth;
  walk.labelWidth = width;
  walk.labelHeight = height;
  const bool labelsRight = !uprightOnRight_;
  const int reach = axis.majorTickLength * 3 / 2;
  walk.start = bottom;
  walk.end = top;
  walk.edge = labelsRight ? right : left;
  walk.far = labelsRight ? left : right;
  walk.direction = labelsRight ? 1 : -1;
  walk.labelAt = labelsRight ? right + reach : left - reach;
  walk.alignment = labelsRight ? BGRAlignment::Left : BGRAlignment::Right;
  SetRotation(walk, *axis.labelText);
  const int y = lyingOnTop_ ? top : bottom;

  std::vector<std::int32_t> order;
  // Overlay series take the front rows, except in line and scatter graphs, where they get no row.
  const bool overlaysFirst = graph_.family != BGRFamily::Line && !graph_.IsScatter();
  if (overlaysFirst)
    for (std::int32_t s = 1; s <= n; ++s)
      if (graph_.Series(s) && graph_.Series(s)->overlay) order.push_back(s);
  for (std::int32_t s = 1; s <= n; ++s)
    if (graph_.Series(s) && !graph_.Series(s)->overlay) order.push_back(s);

  const auto valueColumn = static_cast<std::uint16_t>(bgr_display_kind::kSeriesText);
  const std::uint16_t computeColumn = anchor_ ? anchor_->ComputeColumn(bgr_display_kind::kSeriesText) : 0;
  int row = 0;
  for (std::int32_t s : order) {
    ++row;
    // With 4 series and a depth of 80 the rows stand at 16, 32, 48 and 64, on the lines of
    // PaintSeriesGrid. In a scatter graph with front 0 they stand at 0, 20, 40 and 60.
    walk.z = graph_.IsScatter() ? front + (row - 1) * (depth - front) / n : row * depth / (n + 1);
    const BGRSeries& series = *graph_.Series(s);
    // The test for 0 comes first, as 0 means that no label is skipped and would otherwise be a
    // divisor.
    const bool shown = axis.labelEveryN == 0 || (row - 1) % axis.labelEveryN == 0;
    if (shown && anchor_) {
      anchor_->SetSeries(s);
      // The label text is computed from the series key, so the series and its key have to be set
      // before ReadComputed is called. Without an anchor the rows get tics but no labels.
      if (series.key) anchor_->WriteValue(valueColumn, *series.key);
      // Divisions of this axis lie in depth and have no pitch on the plot, so the height of a line
      // serves as the room for the label.
      AddLabel(axis, walk, y, height, anchor_->ReadComputed(computeColumn, axis.labelText));
    }
    if (axis.majorTic != BGRTicType::None) {
      const auto [a, b] = bgrTicExtent(axis.majorTic, axis.majorTickLength, walk.edge, walk.direction);
      AddTic(axis, {double(a), double(y), double(walk.z)}, {double(b + 1), double(y), double(walk.z)});
    }
  }
  return 0;
}

// The passes that the paint pipeline calls.

void bgrPaintAxesBackTo(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                        const BGRProjection* projection) {
  // The painter lives for one pass. A null projection is accepted and leaves the label boxes
  // unscaled.
  BGRAxisPainter(graph, sink, anchor, projection).PaintBack();
}

void bgrPaintAxesFrontTo(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                         const BGRProjection* projection) {
  BGRAxisPainter(graph, sink, anchor, projection).PaintFront();
}

namespace {

// The sink of a paint: painter elements in the graph's painter context, reporting their axis when clicked.
class AxisElementMaker final : public BGRAxisElementSink {
 public:
  explicit AxisElementMaker(BGRPainterContext& context) : context_(context) {}

  void AddLine(BGRAxis& owner, const BGRPoint3& from, const BGRPoint3& to, bool threeD, std::int32_t lineStyle,
               std::int32_t tag) override {
    const BGRElementTag elementTag = Tag(owner, owner.ClickedObjectType(), tag);
    // A 3D line keeps its exact points; a flat one is cut to whole pixels and loses its depth.
    if (threeD) {
      context_.Make<BGRLine3DElement>(elementTag, from, to, lineStyle, 0);
      return;
    }
    context_.Make<BGRLineElement>(elementTag, Trunc(from.x), Trunc(from.y), Trunc(to.x), Trunc(to.y), lineStyle, 0);
  }

  void AddWall(BGRAxis& owner, const std::array<BGRPoint3, 4>& corners, std::int32_t frameStyle, bool shaded) override {
    const BGRElementTag tag = Tag(owner, kBgrOwnerObjectType, kBgrAxisLineTag);
    // The shading is made before the outline, so the two reach the context in that order.
    if (shaded) context_.Make<BGRQuad3DElement>(tag, corners, 2);
    context_.Make<BGRQuadOutline3DElement>(tag, corners, frameStyle, 0);
  }

  void AddLabel(BGRAxis& owner, BGRAxisLabel label, bool threeD) override {
    int width = 0, height = 0;
    // Measured first, because the text is moved into the element below and label.text is empty
    // after that.
    bgrMeasureText(*label.text, width, height);
    const BGRElementTag tag = Tag(owner, owner.ClickedObjectType(), std::nullopt);
    const int x = Trunc(label.anchor.x), y = Trunc(label.anchor.y);
    // The text is not cut to its box, nor clipped by a turned label's outline, which the glyphs of a turned text
    // reach past: its hit box is the text itself.
    if (threeD) {
      context_.Make<BGRLabelElement>(tag, std::move(label.text), width, height, label.alignment, label.anchoring, -1,
                                     -1, -1, -1, label.anchor, 0, 0, owner.labelText->font.escapement);
    } else {
      context_.Make<BGRTextElement>(tag, std::move(label.text), width, height, label.alignment, label.anchoring, x, y,
                                    -1, -1);
    }
  }

 private:
  // The owner is stored as a plain pointer, so the axis has to outlive the elements that carry the
  // tag. The key is the line or tic tag, or nothing for a label.
  static BGRElementTag Tag(BGRAxis& owner, std::int32_t objectType, BGROrderKey key) {
    return BGRElementTag{&owner, objectType, owner.ClickedObjectType(), nullptr, 0, false, key};
  }

  BGRPainterContext& context_;
};

}  // namespace

// The sink and the anchor last only for this call, while the elements made through them go into
// the graph's painter context. The front pass below builds its own pair, so no label state is
// carried over in the anchor.
void bgrPaintAxesBack(BGRGraph& graph) {
  BGRPainterContext& painter = graph.Painter();
  AxisElementMaker sink(painter);
  BGRAnchorControl anchor(graph);
  bgrPaintAxesBackTo(graph, sink, &anchor, painter.projection.get());
}

void bgrPaintAxesFront(BGRGraph& graph) {
  BGRPainterContext& painter = graph.Painter();
  AxisElementMaker sink(painter);
  BGRAnchorControl anchor(graph);
  bgrPaintAxesFrontTo(graph, sink, &anchor, painter.projection.get());
}

}  // namespace rp
