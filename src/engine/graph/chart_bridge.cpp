/*
 * Connects graphs to a chart library that is loaded at run time and draws their three-dimensional
 * scenes. bgrEnsureD3DAvailable settles once per process whether library and session exist, trying
 * an installer if loading fails, and switches a graph's new rendering off when they do not.
 * Showing a chart and testing a click then share one view setup and one rectangle calculation, and
 * both do nothing without a chart and a held library.
 */
#include "engine/graph/chart_bridge.h"

#include <cmath>
#include <utility>

#include "engine/graph/chart_handle.h"
#include "engine/graph/graph.h"

namespace rp {
namespace {

// What the process knows of the chart library. The library, once held, is never let go.
struct LibraryState {
  BGRChartLibrarySource source;  // the product's finds no library
  // Kept apart from the session, because a library can be held although its session came back as
  // 0.
  bool held = false;
  BGRChartSession session = 0;
  BGRChartAvailability availability = BGRChartAvailability::NotTried;
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

// Degrees of the view to the radians the library takes.
constexpr double kRadiansPerDegree = 3.141592 / 180;

}  // namespace

// Entry points are called elsewhere without a test of their own, so a newly used one has to be
// added to this list.
bool BGRChartLibrary::Complete() const {
  return createSession && destroySession && destroyChart && showChart && setView && setBkColor && getClickedObject &&
         createPieChart && createPieChartSeries && createPieSlice && createColumnChart && createColumnChartSeries &&
         createColumn && createBarChart && createBarChartSeries && createBar && createLineChart &&
         createLineChartSeries && createLine && createAreaChart && createAreaChartSeries && createArea &&
         createSeriesTic && createCategoryTic && createValuesTic && createSeriesAxisTitle && createCategoryAxisTitle &&
         createValuesAxisTitle;
}

BGRChartAvailability bgrChartAvailability() {
  return State().availability;
}

// The state is reset before the new source is stored; the other way round the reset would wipe the
// source. Availability returns to NotTried, so the next three-dimensional graph tries to load
// again.
void bgrSetChartLibrarySource(BGRChartLibrarySource source) {
  LibraryState& state = State();
  state = LibraryState{};
  state.source = std::move(source);
  bgrChartLibrary() = BGRChartLibrary{};
}

BGRChartSession bgrChartSession() {
  return State().held ? State().session : 0;
}

// An answer of 0 means the library is held, not that a session exists; the caller checks the
// session separately. Repeated calls return at once and create no second session.
int bgrLoadD3DChartLibrary() {
  LibraryState& state = State();
  if (state.held) return 0;
  if (!state.source.load) return -1;
  std::optional<BGRChartLibrary> library = state.source.load();
  // A library without every entry point cannot draw a scene: it is treated as missing.
  if (!library || !library->Complete()) return -1;
  // The entry points must be in place before the session is created, because the call goes through
  // bgrChartLibrary().
  bgrChartLibrary() = std::move(*library);
  state.held = true;
  state.session = bgrChartLibrary().createSession();
  return 0;
}

// The outcome is remembered for the process, but new3DRendering belongs to the graph, so each
// later graph passes through the switch and is turned off there if need be.
void bgrEnsureD3DAvailable(BGRGraph& graph) {
  if (graph.is3D == 0 || graph.new3DRendering == 0) return;
  LibraryState& state = State();
  switch (state.availability) {
    case BGRChartAvailability::Available:
      return;
    case BGRChartAvailability::Installing:
      graph.new3DRendering = 0;
      graph.MarkDirty();
      return;
    case BGRChartAvailability::NoLibrary:
    case BGRChartAvailability::NoSession:
      graph.new3DRendering = 0;
      return;
    case BGRChartAvailability::NotTried:
      break;
  }
  if (bgrLoadD3DChartLibrary() != 0 && state.source.install) {
    // Set before the installer runs, so that a nested call ends in the Installing case above
    // instead of starting a second installation.
    state.availability = BGRChartAvailability::Installing;
    graph.MarkDirty();
    // The installer may paint; a graph painted meanwhile draws without the library.
    std::function<void()> install = state.source.install;
    // Run from a local copy, so that replacing the source meanwhile does not destroy the function
    // being executed.
    install();
    // The result is not needed, since `held` tells the same below.
    bgrLoadD3DChartLibrary();
  }
  if (!state.held) {
    graph.new3DRendering = 0;
    state.availability = BGRChartAvailability::NoLibrary;
  } else if (state.session != 0) {
    state.availability = BGRChartAvailability::Available;
  } else {
    graph.new3DRendering = 0;
    state.availability = BGRChartAvailability::NoSession;
  }
}

void bgrResetDirectXInstaller() {
  LibraryState& state = State();
  // Only a missing library is worth another try. After NoSession the library is already held, so
  // loading would return at once without creating a session.
  if (state.availability == BGRChartAvailability::NoLibrary) state.availability = BGRChartAvailability::NotTried;
}

namespace {

struct ChartRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// Where the chart is shown: the body of a three-dimensional pie less its margins, else the plot area. Showing
// shrinks very wide plots (`showing`); the hit test does not.
ChartRect ChartRectangle(const BGRGraph& graph, bool showing) {
  using namespace bgr_layout_area;
  const BGRLayout& layout = graph.layout;
  ChartRect rect;
  if (graph.type == BGRGraphType::Pie3D) {
    std::int32_t x = layout.x[kBody], y = layout.y[kBody], cx = layout.cx[kBody], cy = layout.cy[kBody];
    // A body of 1000 by 600 gives margins of 50 and 30, hence a width of 950 and a height of 570;
    // the right and bottom edges stay where they were.
    auto a = static_cast<std::int32_t>(cx * 0.05), b = static_cast<std::int32_t>(cy * 0.05);
    rect.top = y + b;
    rect.height = cy - b;
    // A wide body is narrowed and centred instead: 2400 gives c = 480, so the left edge moves by
    // 240 and the width becomes 1920.
    if (showing && cx >= 2000) {
      auto c = static_cast<std::int32_t>(cx * 0.2);
      rect.left = x + c / 2;
      rect.width = cx - c;
    } else {
      rect.left = x + a;
      rect.width = cx - a;
    }
    return rect;
  }
  rect.left = layout.x[kPlot];
  rect.top = layout.y[kPlot];
  rect.width = layout.cx[kPlot];
  rect.height = layout.cy[kPlot];
  // The two reductions can combine: a plot of 2500 by 1000 without series is shown 800 high after
  // the first and 640 after the second.
  if (graph.SeriesCount() == 0) rect.height = static_cast<std::int32_t>(rect.height * 0.8);
  if (showing && rect.width >= 2000) rect.height = static_cast<std::int32_t>(rect.height * 0.8);
  return rect;
}

// Both angles change sign on the way to the library: an elevation of 30 degrees is passed as about
// -0.5236. The perspective goes through unscaled.
void SetChartView(const BGRGraph& graph) {
  bgrChartLibrary().setView(graph.d3dChart, static_cast<float>(-graph.elevation * kRadiansPerDegree),
                            static_cast<float>(-graph.rotation * kRadiansPerDegree),
                            static_cast<float>(graph.perspective));
}

}  // namespace

int bgrShowD3DChart(BGRGraph& graph, platform::DeviceContext& target) {
  if (graph.d3dChart == nullptr || !State().held) return -1;
  ChartRect rect = ChartRectangle(graph, true);
  // View and background are set on the chart before showChart draws with them.
  SetChartView(graph);
  BGRChartLibrary& library = bgrChartLibrary();
  library.setBkColor(graph.d3dChart, graph.Color(BGRColourRole::Background));
  library.showChart(graph.d3dChart, target, rect.left, rect.top, rect.width, rect.height);
  return 0;
}

// Without a chart or library no output is written, and series and point are also left alone when
// no series was hit, so the caller gives them starting values.
void bgrGetClickedObjectD3D(const BGRGraph& graph, std::int32_t x, std::int32_t y, std::int32_t* type,
                            std::int32_t* series, std::int32_t* point) {
  if (graph.d3dChart == nullptr || !State().held) return;
  ChartRect rect = ChartRectangle(graph, false);
  SetChartView(graph);
  // Starting at -1 makes a call that leaves these unset count as no series hit.
  std::int32_t hitSeries = -1, hitPoint = -1;
  std::int32_t hitType = bgrChartLibrary().getClickedObject(graph.d3dChart, x, y, rect.left, rect.top, rect.width,
                                                            rect.height, hitSeries, hitPoint);
  if (type != nullptr) *type = hitType;
  if (hitSeries >= 0) {
    if (series != nullptr) *series = hitSeries;
    if (point != nullptr) *point = hitPoint;
  }
}

}  // namespace rp
