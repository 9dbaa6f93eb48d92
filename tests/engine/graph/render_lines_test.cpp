// The line, area and scatter renderers and the overlay lines: the painter elements each makes, where it puts
// them, and what a click on each reports.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/bar_placement.h"
#include "engine/graph/category_list.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

using platform::Point;
using Points = std::vector<Point>;

// Runs each line, area, scatter and overlay renderer on a small graph with known values and
// compares the painter's elements with pixel positions worked out by hand. Most tests build a
// LineGraph, fill its series through Add and call Render, which runs one renderer and hands the
// painter's elements to Describe. That turns each element class into the same flat Drawn record,
// so Of and Find can pick records by kind and the checks need no casts. The painter inside the
// graph is the shared state: its elements pile up from one renderer to the next until it is reset.
// The colour and click test goes through the host's functions instead and paints on a raster.
enum class ElementKind { Polyline, Line, Marker, Area, Ribbon, Line3D, AreaProfile3D, Other };

// What an element says, whatever its class: its points (x and y; z apart), its line style and colour part, and
// what a click on it reports.
struct Drawn {
  ElementKind kind = ElementKind::Other;
  std::vector<Point> points;
  // One entry for a ribbon or an area profile, which lie at a single depth, and two for a 3D line,
  // one for each end. Flat elements leave it empty.
  std::vector<int> z;
  std::int32_t style = -1, which = -1, size = 0, thickness = 0;
  // The tests expect type 1 on what belongs to a whole series, such as a joined line or an area,
  // and type 2 on what belongs to one point, such as a marker or a lone piece. Points count from
  // 1, so an index of 0 or -1 names no point.
  std::int32_t objectType = -1, index = 0;
  const BGRAttrObject* series = nullptr;
  bool hidden = false;
  // Empty when the element has no key, which differs from every number: polylines carry -1 and 3D
  // drop lines carry none.
  std::optional<std::int32_t> key;
  // Both stay 0 when the element is not a painted one or has no attributes.
  std::uint32_t foreground = 0, background = 0;
};

// The casts cut the fraction off toward zero, so expected 3D positions are truncated and not
// rounded.
Point Flat(const BGRPoint3& p) {
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// Copies what the tests compare out of an element. The tag is read for every class, while the
// casts below fill in only the fields their class has. A class that none of them matches stays
// Other, with its tag fields still set. The series is kept as a plain pointer, so a record must
// not be used for it after the graph is gone.
Drawn Describe(const BGRElement& element) {
  Drawn d;
  const BGRElementTag& tag = element.Tag();
  d.objectType = tag.objectType;
  d.index = tag.dataIndex;
  d.series = tag.series;
  d.hidden = tag.hidden;
  d.key = tag.key;
  if (const auto* painted = dynamic_cast<const BGRPaintedElement*>(&element); painted && painted->Attrs()) {
    d.foreground = painted->Attrs()->Color(BGRColourRole::Foreground);
    d.background = painted->Attrs()->Color(BGRColourRole::Background);
  }
  // The first cast that succeeds decides the kind and the rest are skipped, so a class derived
  // from another one in this chain would have to be tried before its base.
  if (const auto* e = dynamic_cast<const BGRPolylineElement*>(&element)) {
    d.kind = ElementKind::Polyline;
    d.points = e->points;
    d.style = e->lineStyle;
    d.which = e->which;
  } else if (const auto* e = dynamic_cast<const BGRLineElement*>(&element)) {
    d.kind = ElementKind::Line;
    d.points = {{e->x1, e->y1}, {e->x2, e->y2}};
    d.style = e->lineStyle;
    d.which = e->which;
  } else if (const auto* e = dynamic_cast<const BGRMarkerElement*>(&element)) {
    d.kind = ElementKind::Marker;
    d.points = {{e->x, e->y}};
    d.size = e->width;
    d.which = e->which;
  } else if (const auto* e = dynamic_cast<const BGRAreaElement*>(&element)) {
    d.kind = ElementKind::Area;
    d.points = e->points;
    d.which = e->which;
  } else if (const auto* e = dynamic_cast<const BGRRibbonElement*>(&element)) {
    d.kind = ElementKind::Ribbon;
    d.points = {{e->x1, e->y1}, {e->x2, e->y2}};
    d.z = {e->z};
    d.thickness = e->thickness;
  } else if (const auto* e = dynamic_cast<const BGRLine3DElement*>(&element)) {
    d.kind = ElementKind::Line3D;
    d.points = {Flat(e->from), Flat(e->to)};
    d.z = {static_cast<int>(e->from.z), static_cast<int>(e->to.z)};
    d.style = e->lineStyle;
    d.which = e->which;
  } else if (const auto* e = dynamic_cast<const BGRAreaProfile3DElement*>(&element)) {
    d.kind = ElementKind::AreaProfile3D;
    d.points = e->points;
    // The element closes its outline itself: compare what the renderer gave.
    if (d.points.size() > 2 && d.points.front() == d.points.back()) d.points.pop_back();
    // The profile's points lie in one plane, so its depth is a single z, and the thickness tells
    // how far it reaches from there.
    d.z = {e->z};
    d.thickness = e->thickness;
  }
  return d;
}

// The elements of the graph's painter context in the order they were made.
std::vector<Drawn> Collect(BGRGraph& graph) {
  // Takes whatever the painter holds at the time, including elements of an earlier renderer if it
  // was not reset in between.
  std::vector<Drawn> drawn;
  for (const BGRElement* element : graph.Painter().Elements()) drawn.push_back(Describe(*element));
  return drawn;
}

// Returns copies in their original order, so a loop may run straight over Of(g.Render(...), kind)
// although the full list is gone by the time the loop body starts.
std::vector<Drawn> Of(const std::vector<Drawn>& drawn, ElementKind kind) {
  std::vector<Drawn> chosen;
  for (const Drawn& d : drawn) {
    if (d.kind == kind) chosen.push_back(d);
  }
  return chosen;
}

// Hidden elements count as found too.
bool Find(const std::vector<Drawn>& drawn, ElementKind kind, std::int32_t index) {
  for (const Drawn& d : drawn) {
    if (d.kind == kind && d.index == index) return true;
  }
  return false;
}

// A graph of 400 x 300 (markers 7 pixels) whose plot runs from (10, 20) to (310, 220), over a value axis of
// 0 .. 100.
struct LineGraph {
  // The table of month names has six entries, so categories must lie between 0 and 6. With 0 the
  // caller sets up the categories itself or goes without. Value v stands at y = 220 - 2 * v on
  // this plot where a renderer uses its full height: 10 gives 200 and 50 gives 120.
  explicit LineGraph(BGRGraphType type, int categories = 4) : graph(nullptr, 0, 400, 300) {
    graph.SetType(type);
    graph.layout.SetArea(bgr_layout_area::kPlot, 10, 20, 300, 200);
    graph.valueAxis->min = 0;
    graph.valueAxis->max = 100;
    const char16_t* months[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun"};
    for (int c = 0; c < categories; ++c) graph.Categories().InsertText(months[c], 0, false);
  }
  // A series of the values; NaN makes a null point.
  BGRSeries& Add(const char16_t* name, const std::vector<double>& values) {
    // The position counts from 1 and is what Series() takes, so it can be passed on as it is.
    const std::int32_t position = bgrCreateSeries(graph, name, 0);
    BGRSeries& series = *graph.Series(position);
    for (std::size_t j = 0; j < values.size(); ++j) {
      const auto n = static_cast<std::int32_t>(j + 1);
      // A null point is first stored as 0 and then marked, so that the item exists and the NaN
      // itself never gets into the graph.
      series.SetItem(n, {}, std::isnan(values[j]) ? 0.0 : values[j]);
      if (std::isnan(values[j])) series.MakeItemNull(n);
    }
    return series;
  }
  // Uses EXPECT because ASSERT cannot leave a function that returns a value; after a failed
  // renderer the elements made so far are still collected. Rendering twice on one LineGraph needs
  // Painter().Reset() in between.
  std::vector<Drawn> Render(int (*renderer)(BGRGraph&)) {
    EXPECT_EQ(renderer(graph), 0);
    return Collect(graph);
  }
  BGRGraph graph;
};

// NaN does not equal itself, so Add has to look for it with std::isnan and not with a comparison.
constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
// The line width stands above the low eight bits and the line style within them: style 0 at width
// 1 is 256, and at width 3 it is 768.
constexpr std::int32_t kSolidWidth1 = 1 << 8;

// Fixes the second argument at 0, so that the renderer fits the one-argument function pointer that
// Render and the case tables take.
int Line2D(BGRGraph& graph) {
  return bgrRenderLine2D(graph, 0);
}
int Line3D(BGRGraph& graph) {
  return bgrRenderLine3D(graph, 0);
}

TEST(LineRenderer, NullPointsBreakTheLineUnlessTheyAreToBeJoined) {
  // x: 10, 85, 160, 235, 310; y: 200, 180, -, 140, 120.
  struct Case {
    const char* what;
    std::int32_t option;
    std::vector<Points> polylines;
  };
  const std::vector<Case> cases = {
      {"broken", 0, {{{10, 200}, {85, 180}}, {{235, 140}, {310, 120}}}},
      {"joined", 1, {{{10, 200}, {85, 180}, {235, 140}, {310, 120}}}},
  };
  // A fresh graph for each case keeps the first case's elements out of the second one's list. With
  // option 0 the null third point ends one polyline at x 85 and the next starts at 235; with
  // option 1 a single polyline runs from 85 straight to 235.
  for (const Case& c : cases) {
    LineGraph g(BGRGraphType::Line, 5);
    g.Add(u"North", {10, 20, kNull, 40, 50});
    g.graph.nullDataPlotOption = c.option;
    const std::vector<Drawn> drawn = g.Render(Line2D);
    std::vector<Points> polylines;
    for (const Drawn& d : Of(drawn, ElementKind::Polyline)) {
      polylines.push_back(d.points);
      EXPECT_EQ(d.style, kSolidWidth1) << c.what;
      EXPECT_EQ(d.key, -1) << c.what;
      EXPECT_EQ(d.objectType, 1) << c.what;
      EXPECT_EQ(d.index, -1) << c.what;
    }
    EXPECT_EQ(polylines, c.polylines) << c.what;
    // Every valid point has its marker, the null one none.
    std::vector<int> marked;
    for (const Drawn& d : Of(drawn, ElementKind::Marker)) {
      marked.push_back(d.index);
      EXPECT_EQ(d.size, 7);
      EXPECT_EQ(d.key, -101);
      EXPECT_EQ(d.objectType, 2);
    }
    EXPECT_EQ(marked, (std::vector<int>{1, 2, 4, 5})) << c.what;
  }
}

TEST(LineRenderer, OwnLooksStartNewPolylinesAndAPointWithoutLineIsPassedOver) {
  // x: 10, 110, 210, 310; y: 200, 180, 160, 140.
  {
    LineGraph g(BGRGraphType::Line);
    BGRSeries& series = g.Add(u"North", {10, 20, 30, 40});
    // One point's own colour splits the line twice, before and after it: the piece from 110 to 210
    // and the piece from 210 to 310 each become a polyline. Neighbouring polylines share their end
    // point, so no gap opens between them.
    series.Point(3)->SetColor(BGRColourRole::Foreground, 0x00FF00);
    std::vector<Points> polylines;
    for (const Drawn& d : Of(g.Render(Line2D), ElementKind::Polyline)) polylines.push_back(d.points);
    EXPECT_EQ(polylines,
              (std::vector<Points>{{{10, 200}, {110, 180}}, {{110, 180}, {210, 160}}, {{210, 160}, {310, 140}}}));
  }
  {
    LineGraph g(BGRGraphType::Line);
    BGRSeries& series = g.Add(u"North", {10, 20, 30, 40});
    // Without a line type of its own, point 3 drops out of the polyline but does not break it,
    // unlike a null point: the line goes from x 110 directly to 310.
    series.Point(3)->lineType = bgr_line_style::kNone;
    g.graph.categoryAxis->dropLines = BGRAxisLine::Solid;
    const std::vector<Drawn> drawn = g.Render(Line2D);
    const std::vector<Drawn> polylines = Of(drawn, ElementKind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points, (Points{{10, 200}, {110, 180}, {310, 140}}));
    // The point keeps its marker and its drop line.
    EXPECT_EQ(Of(drawn, ElementKind::Marker).size(), 4u);
    EXPECT_TRUE(Find(drawn, ElementKind::Line, 3));
  }
}

TEST(LineRenderer, DropLinesLeaveOutTheFirstPointAndTheLastBesideASecondaryLine) {
  for (const BGRAxisLine secondary : {BGRAxisLine::None, BGRAxisLine::Solid}) {
    LineGraph g(BGRGraphType::Line);
    g.Add(u"North", {10, 20, 30, 40});
    g.graph.categoryAxis->dropLines = BGRAxisLine::Solid;
    g.graph.categoryAxis->secondaryLine = secondary;
    g.graph.valueAxis->dropLines = BGRAxisLine::Dash;
    std::vector<Drawn> down, across;
    // Both sorts of drop line are plain line elements of this series, so the key tells them apart:
    // 25000 for those that run down to the category axis, -51 for those that run across to the
    // value axis.
    for (const Drawn& d : Of(g.Render(Line2D), ElementKind::Line)) (d.key == 25000 ? down : across).push_back(d);
    std::vector<int> downIndexes, acrossIndexes;
    for (const Drawn& d : down) downIndexes.push_back(d.index);
    for (const Drawn& d : across) acrossIndexes.push_back(d.index);
    // The last point stands on the right edge at x 310, where a secondary line would run. With
    // such a line its drop is left out and only points 2 and 3 remain.
    EXPECT_EQ(downIndexes, secondary == BGRAxisLine::None ? (std::vector<int>{2, 3, 4}) : (std::vector<int>{2, 3}));
    EXPECT_EQ(acrossIndexes, (std::vector<int>{2, 3, 4}));
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down.front().points, (Points{{110, 180}, {110, 220}}));
    EXPECT_EQ(down.front().style, 0);
    // The line runs from the plot's left edge to one pixel past the point: 110 + 1 = 111.
    EXPECT_EQ(across.front().points, (Points{{10, 180}, {111, 180}}));
    EXPECT_EQ(across.front().style, 1);
    EXPECT_EQ(across.front().key, -51);
  }
}

// Points the settings at a file holding `text` for the while of a test.
struct ScopedSettings {
  explicit ScopedSettings(const std::string& text) {
    // The process id keeps test programs that run side by side off each other's file. Within one
    // process the name is the same each time, so only one ScopedSettings may live at once.
    path = std::filesystem::temp_directory_path() / ("render_lines_" + std::to_string(::getpid()) + ".ini");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the reload reads it.
    std::ofstream(path) << text;
    ::setenv(runtime::kSettingsFileVariable, path.c_str(), 1);
    runtime::ReloadSettings();
  }
  ~ScopedSettings() {
    ::unsetenv(runtime::kSettingsFileVariable);
    // The variable has to be unset before this reload, or the test's settings would be read again
    // and reach the tests that follow.
    runtime::ReloadSettings();
    std::filesystem::remove(path);
  }
  std::filesystem::path path;
};

TEST(LineRenderer, OverlaysOnColumnsStandOverTheirCategoriesWithTheSetLineWidth) {
  ScopedSettings settings("[Record Pane]\nOverlayLineWidth=3\n");
  LineGraph g(BGRGraphType::Column, 3);
  g.Add(u"Bars", {10, 20, 30});
  BGRSeries& overlay = g.Add(u"Target", {15, 25, 35});
  overlay.SetOverlay(true, 2);
  // Mode 0 draws only the bars' series, which a column graph has none of as lines.
  ASSERT_EQ(bgrRenderLine2D(g.graph, 1), 0);
  const std::vector<Drawn> drawn = Collect(g.graph);
  const std::vector<Drawn> polylines = Of(drawn, ElementKind::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  // The width of 3 from the settings file, in the bits above the style.
  EXPECT_EQ(polylines[0].style, 3 << 8);
  // These are the helpers for the bars' own measures, given the plot's width of 300. The overlay
  // point is expected in the middle of its category's group, within a pixel for rounding.
  const double gap = bgrGetCategoryGapWidth(g.graph, 300), pitch = bgrGetCategoryPitch(g.graph, 300);
  const double group = bgrGetCategoryGroupWidth(g.graph, 300);
  ASSERT_EQ(polylines[0].points.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(polylines[0].points[j].x, 10 + gap + j * pitch + group / 2, 1.0) << "category " << j + 1;
  }
  // No drop lines for overlays.
  EXPECT_TRUE(Of(drawn, ElementKind::Line).empty());
}

TEST(LineRenderer, ThreeDimensionalPointsStandInTheirOwnSlotsFromEitherSide) {
  for (const std::int16_t rotation : {-20, 30}) {
    // Four slots a hundred apart; a series of two points.
    LineGraph g(BGRGraphType::Line3D);
    g.graph.rotation = rotation;
    g.Add(u"North", {10, 20});
    const std::vector<Drawn> drawn = g.Render(Line3D);
    std::vector<int> xs(3, -1);
    for (const Drawn& d : drawn) {
      // Each point leaves one hidden 3D line with its index, and its start gives the point's x.
      // Visible lines of that kind are drop lines. Slot 0 of xs is unused because the indexes
      // start at 1.
      if (d.kind == ElementKind::Line3D && d.hidden) xs[d.index] = d.points[0].x;
    }
    // Under categories 1 and 2, from either side: only the order of the visit turns with the view.
    EXPECT_EQ(xs[1], 10) << rotation;
    EXPECT_EQ(xs[2], 110) << rotation;
    const std::vector<Drawn> ribbons = Of(drawn, ElementKind::Ribbon);
    ASSERT_EQ(ribbons.size(), 1u);
    // The ribbon's ends are in the same order for both rotations, even though the points are
    // visited the other way round when seen from the right.
    EXPECT_LT(ribbons[0].points[0].x, ribbons[0].points[1].x) << "left to right";
    EXPECT_EQ(ribbons[0].key, 75000);
    EXPECT_EQ(ribbons[0].objectType, 1);
  }
}

TEST(LineRenderer, ThreeDimensionalOverlaysStandOverTheirColumnsFromEitherSide) {
  for (const std::int16_t rotation : {-20, 30}) {
    // Four categories, a short bar series of three and an overlay of two.
    LineGraph g(BGRGraphType::Column3D, 4);
    g.graph.rotation = rotation;
    g.Add(u"Bars", {10, 20, 30});
    g.Add(u"Target", {15, 25}).SetOverlay(true, 2);
    std::vector<BGRBarPlacement> boxes;
    ASSERT_EQ(bgrPlaceBars3D(g.graph, BGRBarOrientation::Columns, boxes), 0);
    // Indexed by point number from 1 to 4; the bars' series fills only 1 to 3. The overlay is
    // shorter still, so an x counted from its own last point instead of from its category would
    // miss these middles.
    std::vector<int> middles(5, -1);
    for (const BGRBarPlacement& box : boxes) middles[box.index] = box.x + box.width / 2;
    std::vector<int> xs(3, -1);
    std::vector<std::int32_t> visited;
    // The lambda captures nothing and therefore converts to the plain function pointer Render
    // takes; it selects mode 1, the overlays.
    for (const Drawn& d : g.Render([](BGRGraph& graph) { return bgrRenderLine3D(graph, 1); })) {
      if (d.kind != ElementKind::Line3D || !d.hidden) continue;
      xs[d.index] = d.points[0].x;
      visited.push_back(d.index);
    }
    for (int j = 1; j <= 2; ++j) EXPECT_NEAR(xs[j], middles[j], 1.0) << "point " << j << ", rotation " << rotation;
    // Seen from the right the points are still visited from the last.
    EXPECT_EQ(visited, rotation > 0 ? (std::vector<std::int32_t>{2, 1}) : (std::vector<std::int32_t>{1, 2}));
  }
}

TEST(LineRenderer, ThreeDimensionalDropLinesRunToBothAxesInTheBackgroundColour) {
  // Category drops stand at the inner points only, value drops at every point but the first; both are drawn in
  // the point's background part and sorted by depth alone.
  struct Case {
    const char* what;
    BGRGraphType type;
    int (*renderer)(BGRGraph&);
  };
  const std::vector<Case> cases = {{"3D line", BGRGraphType::Line3D, Line3D},
                                   {"3D area", BGRGraphType::Area3D, bgrRenderArea3D},
                                   {"3D bar overlay", BGRGraphType::Bar3D, bgrRenderBarOverlay3D}};
  for (const Case& c : cases) {
    LineGraph g(c.type);
    // Only the bar overlay renderer needs an overlay series; the line and area renderers get an
    // ordinary one.
    g.Add(u"North", {10, 20, 30, 40}).SetOverlay(c.type == BGRGraphType::Bar3D, 1);
    g.graph.categoryAxis->dropLines = BGRAxisLine::Dot;
    g.graph.valueAxis->dropLines = BGRAxisLine::Dash;
    std::vector<int> dotted, dashed;
    for (const Drawn& d : g.Render(c.renderer)) {
      if (d.kind != ElementKind::Line3D || d.hidden) continue;
      EXPECT_EQ(d.which, 1) << c.what;
      EXPECT_FALSE(d.key.has_value()) << c.what;
      (d.style == static_cast<std::int32_t>(BGRAxisLine::Dot) ? dotted : dashed).push_back(d.index);
    }
    // The order of the points turns with the view, so the indexes are sorted before they are
    // compared.
    std::sort(dotted.begin(), dotted.end());
    std::sort(dashed.begin(), dashed.end());
    EXPECT_EQ(dotted, (std::vector<int>{2, 3})) << c.what;
    EXPECT_EQ(dashed, (std::vector<int>{2, 3, 4})) << c.what;
  }
}

TEST(LineRenderer, ThreeDimensionalLonePointsGetShortPieces) {
  LineGraph g(BGRGraphType::Line3D, 1);
  g.Add(u"North", {50});
  const std::vector<Drawn> ribbons = Of(g.Render(Line3D), ElementKind::Ribbon);
  ASSERT_EQ(ribbons.size(), 1u);
  // One slot: a step of the plot width, the piece an eighth of it.
  EXPECT_EQ(ribbons[0].points, (Points{{10, 120}, {48, 120}}));
  EXPECT_EQ(ribbons[0].objectType, 2);
  EXPECT_EQ(ribbons[0].index, 1);
}

TEST(LineRenderer, LonePiecesRunAlongTheSeriesOfLinesAndOfBarOverlays) {
  // Points 1, 3 and 5 stand alone: the first reaches an eighth of a step forward, the last an eighth back, the
  // inner one a sixteenth both ways; lines step along x, bar overlays along y.
  struct Case {
    const char* what;
    BGRGraphType type;
    int (*renderer)(BGRGraph&);
    bool vertical;
  };
  const std::vector<Case> cases = {{"3D line", BGRGraphType::Line3D, Line3D, false},
                                   {"3D bar overlay", BGRGraphType::Bar3D, bgrRenderBarOverlay3D, true}};
  for (const Case& c : cases) {
    LineGraph g(c.type, 5);
    g.Add(u"North", {10, kNull, 30, kNull, 50}).SetOverlay(c.vertical, 1);
    const std::vector<Drawn> drawn = g.Render(c.renderer);
    std::vector<Drawn> pieces = Of(drawn, ElementKind::Ribbon);
    ASSERT_EQ(pieces.size(), 3u) << c.what;
    std::sort(pieces.begin(), pieces.end(), [](const Drawn& a, const Drawn& b) { return a.index < b.index; });
    // These two swap the axes for the bar overlay, so that one set of checks serves both
    // directions.
    const auto along = [&](Point p) { return c.vertical ? p.y : p.x; };
    const auto across = [&](Point p) { return c.vertical ? p.x : p.y; };
    std::vector<int> at(6, -1), lengths;
    for (const Drawn& d : drawn) {
      if (d.kind == ElementKind::Line3D && d.hidden) at[d.index] = along(d.points[0]);
    }
    for (const Drawn& d : pieces) {
      EXPECT_EQ(d.objectType, 2) << c.what;
      EXPECT_EQ(across(d.points[0]), across(d.points[1])) << c.what;
      lengths.push_back(along(d.points[1]) - along(d.points[0]));
    }
    EXPECT_EQ((std::vector<int>{pieces[0].index, pieces[1].index, pieces[2].index}), (std::vector<int>{1, 3, 5}));
    EXPECT_GT(lengths[0], 0) << c.what;
    // Two sixteenths make an eighth, so all three pieces come out about equally long: with a step
    // of 75 pixels that is about 9. The tolerance is 2 here because both ends are rounded.
    EXPECT_NEAR(lengths[1], lengths[0], 2) << c.what << ": two sixteenths";
    EXPECT_NEAR(lengths[2], lengths[0], 1) << c.what;
    // Each piece reaches from its point toward where its neighbours would be.
    const int first = along(pieces[0].points[0]) == at[1] ? 0 : 1;
    EXPECT_EQ(along(pieces[0].points[first]), at[1]) << c.what;
    EXPECT_EQ(along(pieces[2].points[1 - first]), at[5]) << c.what;
    // The two ends add up to twice the point's position when the piece is centred on it.
    EXPECT_NEAR(along(pieces[1].points[0]) + along(pieces[1].points[1]), 2 * at[3], 1) << c.what;
  }
}

TEST(LineRenderer, DateCategoriesStandWhereTheCategoryAxisPutsTheirDates) {
  // The 1st, 2nd and 11th of a month on a day axis from the 1st to the 11th: 30 pixels a day, not an even pitch.
  LineGraph g(BGRGraphType::Line, 0);
  BGRAxis& axis = *g.graph.categoryAxis;
  axis.dataType = BGRDataType::Date;
  axis.stepUnit = BGRRoundUnit::Days;
  auto date = [&](int day) {
    runtime::DateTime at;
    at.year = 126;
    at.day = static_cast<std::uint8_t>(day);
    return BGRDateTimeValue(g.graph.defaultText, &at);
  };
  // Ten days over 300 pixels put the 2nd at 10 + 30 = 40. Were the three categories spaced evenly,
  // it would stand at 160. Over the area's 299 pixels a day is 29.9, which rounds to 40 as well,
  // and only the last point moves, to 309.
  for (int day : {1, 2, 11}) g.graph.Categories().InsertAt(date(day), 0, false);
  axis.minValue = std::make_unique<BGRDateTimeValue>(date(1));
  axis.maxValue = std::make_unique<BGRDateTimeValue>(date(11));
  g.Add(u"North", {10, 20, 30});
  // Lines run over the whole plot width, areas one pixel less.
  const std::vector<std::pair<int (*)(BGRGraph&), std::vector<int>>> cases = {{Line2D, {10, 40, 310}},
                                                                              {bgrRenderArea2D, {10, 40, 309}}};
  for (const auto& [renderer, expected] : cases) {
    // Without this the second renderer's list would still hold the markers of the first.
    g.graph.Painter().Reset();
    std::vector<int> xs;
    for (const Drawn& d : g.Render(renderer)) {
      // Lines leave a marker at each point and areas a hidden line, so this picks one x per point
      // from either renderer.
      if (d.kind == ElementKind::Marker || (d.kind == ElementKind::Line && d.hidden)) xs.push_back(d.points[0].x);
    }
    EXPECT_EQ(xs, expected);
  }
}

TEST(BarOverlayRenderer, ThreeDimensionalPointsStandAtTheirBarsFromAboveAndBelow) {
  for (const std::int16_t elevation : {20, -20}) {
    LineGraph g(BGRGraphType::Bar3D, 3);
    g.graph.elevation = elevation;
    g.Add(u"Bars", {10, 20, 30});
    g.Add(u"Target", {15, 25, 35}).SetOverlay(true, 2);
    const std::vector<Drawn> drawn = g.Render(bgrRenderBarOverlay3D);
    std::vector<int> ys(4, -1);
    for (const Drawn& d : drawn) {
      if (d.kind == ElementKind::Line3D && d.hidden) ys[d.index] = d.points[0].y;
    }
    // Bar 1 stands at the bottom, each next one a pitch higher.
    const double pitch = bgrGetCategoryPitch(g.graph, 200);
    // y grows downward, so a larger y means a lower bar.
    EXPECT_GT(ys[1], ys[2]) << elevation;
    EXPECT_NEAR(ys[1] - ys[2], pitch, 1.0) << elevation;
    EXPECT_NEAR(ys[2] - ys[3], pitch, 1.0) << elevation;
    // Point 1 lies less than one pitch above the plot's bottom edge at 220, from above and from
    // below alike. This catches an order that turns over with the elevation, which the distances
    // alone would not tell in full.
    EXPECT_GT(ys[1], 220 - pitch) << elevation;
  }
}

TEST(BarOverlayRenderer, FlatSegmentsJoinValidNeighboursOnly) {
  LineGraph g(BGRGraphType::Bar, 4);
  g.Add(u"Bars", {10, 20, 30, 40});
  g.Add(u"Target", {10, 20, kNull, 40}).SetOverlay(true, 2);
  const std::vector<Drawn> drawn = g.Render(bgrRenderBarOverlay2D);
  const std::vector<Drawn> lines = Of(drawn, ElementKind::Line);
  // Of the pairs 1-2, 2-3 and 3-4 only the first has two valid ends. Point 4 still gets its
  // marker, which makes three markers in all.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].style, 0) << "the style as stored, without the width setting";
  EXPECT_EQ(lines[0].key, 50000);
  EXPECT_GT(lines[0].points[0].y, lines[0].points[1].y) << "point 2 above point 1";
  EXPECT_EQ(lines[0].points[1].x - lines[0].points[0].x, 30) << "10 more of 100 over 300 pixels";
  EXPECT_EQ(Of(drawn, ElementKind::Marker).size(), 3u);
}

TEST(AreaRenderer, SegmentsStripsAndClickableLines) {
  // x: 10, 160, 309 (steps of 149.5); y on 219 .. 21: 10 -> 199, 30 -> 160, 20 -> 179; base 0 -> 219.
  LineGraph g(BGRGraphType::Area, 3);
  g.Add(u"North", {10, 30, 20});
  const std::vector<Drawn> drawn = g.Render(bgrRenderArea2D);
  const std::vector<Drawn> areas = Of(drawn, ElementKind::Area);
  ASSERT_EQ(areas.size(), 2u);
  // Each outline goes from the base up, along the values and back down, and repeats its first
  // corner to close. It starts one pixel right of its left point, 11 for 10 and 161 for 160, so
  // that neighbouring segments do not cover the same column.
  EXPECT_EQ(areas[0].points, (Points{{11, 219}, {11, 199}, {160, 160}, {160, 219}, {11, 219}}));
  EXPECT_EQ(areas[1].points, (Points{{161, 219}, {161, 160}, {309, 179}, {309, 219}, {161, 219}}));
  for (const Drawn& area : areas) {
    EXPECT_EQ(area.key, 75000);
    EXPECT_EQ(area.objectType, 1);
    EXPECT_EQ(area.index, 0);
    EXPECT_EQ(area.background, area.foreground) << "filled in its foreground colour";
  }
  std::vector<int> hidden;
  for (const Drawn& d : Of(drawn, ElementKind::Line)) {
    if (d.hidden) hidden.push_back(d.index);
  }
  EXPECT_EQ(hidden, (std::vector<int>{1, 2, 3}));

  // Lone points get narrow strips: the first one right of it, the last one left of it.
  LineGraph lone(BGRGraphType::Area, 3);
  lone.Add(u"North", {10, kNull, 20});
  const std::vector<Drawn> strips = Of(lone.Render(bgrRenderArea2D), ElementKind::Area);
  ASSERT_EQ(strips.size(), 2u);
  // A strip is two pixels wide and flat at the point's own value: 10 gives 199 here and 20 gives
  // 179 for the last one.
  EXPECT_EQ(strips[0].points, (Points{{11, 219}, {11, 199}, {13, 199}, {13, 219}, {11, 219}}));
  EXPECT_EQ(strips[1].points, (Points{{307, 219}, {307, 179}, {309, 179}, {309, 219}, {307, 219}}));
}

TEST(AreaRenderer, ThreeDimensionalProfilesMeetWhereTheValueCrossesTheBase) {
  // Axis -10 .. 10 over 220 .. 21: base 0 -> 120, +5 -> 71, -5 -> 170; x 10 and 310.
  LineGraph g(BGRGraphType::Area3D, 2);
  g.graph.valueAxis->min = -10;
  g.graph.valueAxis->max = 10;
  g.Add(u"North", {5, -5});
  const std::vector<Drawn> drawn = g.Render(bgrRenderArea3D);
  std::vector<Points> profiles;
  std::vector<int> tabs;
  for (const Drawn& d : Of(drawn, ElementKind::AreaProfile3D)) {
    // Hidden profiles are the clickable tabs, one for each point; the visible ones are the area
    // itself.
    if (d.hidden) {
      tabs.push_back(d.index);
    } else {
      profiles.push_back(d.points);
      EXPECT_EQ(d.objectType, 1);
    }
  }
  // The crossing: 10 + trunc(49 / 99 * 300 + 0.5) = 158.
  EXPECT_EQ(profiles, (std::vector<Points>{{{10, 120}, {10, 71}, {158, 120}}, {{158, 120}, {310, 170}, {310, 120}}}));
  EXPECT_EQ(tabs, (std::vector<int>{1, 2}));
}

TEST(ScatterRenderer, LinesJoinConsecutiveValidPointsAndDropLinesFollowEachPoint) {
  LineGraph g(BGRGraphType::Scatter, 0);
  // Scatter points are placed by their own x on this numeric range and need no categories: x = 3
  // stands at 10 + 3 / 4 * 300 = 235.
  g.graph.categoryAxis->min = 0;
  g.graph.categoryAxis->max = 4;
  const std::int32_t position = bgrCreateSeries(g.graph, u"North", 0);
  BGRSeries& series = *g.graph.Series(position);
  series.lineType = bgr_line_style::kSolid;
  series.SetItemXY(1, 1, 10);
  series.SetItemXY(2, 2, 20);
  series.MakeItemNull(2);
  series.SetItemXY(3, 3, 30);
  series.SetItemXY(4, 4, 40);
  g.graph.valueAxis->dropLines = BGRAxisLine::Dot;
  const std::vector<Drawn> drawn = g.Render(bgrRenderScatter);
  std::vector<Drawn> joins, drops;
  // Joins report the series, type 1, and everything else among the lines is a drop line.
  for (const Drawn& d : Of(drawn, ElementKind::Line)) (d.objectType == 1 ? joins : drops).push_back(d);
  ASSERT_EQ(joins.size(), 1u);
  // x on 10 .. 310 for 0 .. 4, y on 219 .. 20.
  EXPECT_EQ(joins[0].points, (Points{{235, 159}, {310, 139}}));
  EXPECT_EQ(joins[0].key, 50000);
  // Points 1, 3 and 4 each have one. Unlike in the line renderer, the first point is not left out.
  EXPECT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[0].points, (Points{{10, 199}, {86, 199}}));
  EXPECT_EQ(Of(drawn, ElementKind::Marker).size(), 3u);
}

// A painted line graph, through the host's doors: markers in the series' colour (black on a two-colour device),
// and a click on one reports its data point.
TEST(LineRenderer, PaintedMarkersShowTheirSeriesColourAndAnswerClicks) {
  for (const bool monochrome : {false, true}) {
    BGRGraphHandle handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Line)), 0);
    const auto name = reinterpret_cast<const RPChar*>(u"Nord");
    const std::int32_t series = BGR_CreateSeries(handle, name, 0);
    ASSERT_EQ(series, 1);
    const char16_t* months[] = {u"Jan", u"Feb", u"Mär"};
    const double values[] = {120, 80, 150};
    for (int j = 0; j < 3; ++j) {
      BGR_SetItem(handle, series, j + 1, values[j], reinterpret_cast<const RPChar*>(months[j]));
    }
    BGRGraph& graph = *bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    auto dc = platform::DeviceContext::CreateRaster(400, 300);
    dc->SetMonochrome(monochrome);
    // The elements stay in the painter after painting, which both Collect and the click lookup
    // below rely on.
    bgrShowGraphDirect(graph, *dc, *dc, 0, 0, 400, 300);
    std::vector<Drawn> markers = Of(Collect(graph), ElementKind::Marker);
    ASSERT_EQ(markers.size(), 3u);
    for (const Drawn& marker : markers) {
      // Series 1 draws the first marker, a hollow box, in red: its edge, not its middle.
      const Point edge{marker.points[0].x - marker.size / 2, marker.points[0].y};
      // Colours hold red in the lowest byte, so 0x0000FF is red. With a size of 7 the edge lies 3
      // pixels left of the centre.
      EXPECT_EQ(dc->GetPixel(edge), monochrome ? 0x000000u : 0x0000FFu) << marker.index;
      std::int32_t type = 0, clickedSeries = 0, index = 0;
      // The click goes to the middle, which the hollow box leaves unpainted, and must still find
      // the marker.
      ASSERT_EQ(BGR_GetClickedObject(handle, {marker.points[0].x, marker.points[0].y}, &type, &clickedSeries, &index),
                0);
      EXPECT_EQ(type, 2);
      EXPECT_EQ(clickedSeries, 1);
      EXPECT_EQ(index, marker.index);
    }
    BGR_DestroyGraph(handle);
  }
}

TEST(LineRenderers, WithoutDataSlotsOrSeries) {
  LineGraph empty(BGRGraphType::Line, 0);
  // The return values differ between the renderers when there are no categories: 1 for lines and
  // overlays, -1 for areas and 0 for scatter, which does not depend on categories. An area graph
  // that has categories but no series gives -2. None of these cases leaves an element in the
  // painter.
  EXPECT_EQ(bgrRenderLine2D(empty.graph, 0), 1);
  EXPECT_EQ(bgrRenderLine3D(empty.graph, 1), 1);
  EXPECT_EQ(bgrRenderBarOverlay2D(empty.graph), 1);
  EXPECT_EQ(bgrRenderBarOverlay3D(empty.graph), 1);
  EXPECT_EQ(bgrRenderArea2D(empty.graph), -1);
  EXPECT_EQ(bgrRenderArea3D(empty.graph), -1);
  EXPECT_EQ(bgrRenderScatter(empty.graph), 0);
  LineGraph noSeries(BGRGraphType::Area3D, 3);
  EXPECT_EQ(bgrRenderArea3D(noSeries.graph), -2);
  EXPECT_TRUE(Collect(empty.graph).empty());
  EXPECT_TRUE(Collect(noSeries.graph).empty());
}

}  // namespace
}  // namespace rp
