// The bridge to the outside chart library, seen through a recording library installed in its place: when the
// library is looked for, what a three-dimensional graph hands to it and in which order, and what is left alone.

#include "engine/graph/chart_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/series.h"
#include "platform/draw/device_context.h"
#include "recordpane/graph.h"

namespace {

using rp::BGRChartAvailability;

// One call that reached the library: its entry, the numbers in argument order and the label texts.
struct Call {
  std::string entry;
  // Integers, floats and colours are widened to double, so one vector can be compared with a whole
  // call. Handles, fonts and the device context are left out. The tests read the entries by index,
  // so the order in which each lambda below lists its arguments is part of what they rely on.
  std::vector<double> numbers;
  // text is the label as shown. fullText is filled by the axis tics alone and stays empty for
  // other entries.
  std::u16string text, fullText;
};

// A chart library that makes charts as addresses of its own and writes down every call.
class RecordingLibrary {
 public:
  // Calls from every chart made in a test land in this one list, in order of arrival, so a test
  // that builds several graphs clears it or remembers its size before the next step.
  std::vector<Call> calls;
  // Counted by the source that hands out the library, not by Entries(), so it tells how often the
  // library was looked for.
  int loads = 0;
  // What createSession answers. A test sets it to 0 to play a library that opens no session.
  rp::BGRChartSession session = 77;
  bool makesCharts = true;
  // The answer getClickedObject gives. The -1 values stand for a click that names no series and no
  // point.
  std::int32_t clickedType = 0, clickedSeries = -1, clickedPoint = -1;

  // The lambdas hold a pointer to this recorder, so it must outlive any use of the returned
  // library. They read session, makesCharts and the clicked values when called, so a test can
  // change those after the library is installed.
  rp::BGRChartLibrary Entries() {
    rp::BGRChartLibrary l;
    // The comma operator records the call first and then yields the session as the return value.
    l.createSession = [this] { return Record("CreateSession", {}), session; };
    l.destroySession = [this](rp::BGRChartSession) { Record("DestroySession", {}); };
    l.destroyChart = [this](rp::BGRChartHandle) { return Record("DestroyChart", {}), std::intptr_t{1}; };
    l.showChart = [this](rp::BGRChartHandle, rp::platform::DeviceContext&, std::int32_t x, std::int32_t y,
                         std::int32_t w, std::int32_t h) {
      Record("ShowChart", {double(x), double(y), double(w), double(h)});
    };
    l.setView = [this](rp::BGRChartHandle, float e, float r, float p) { Record("SetView", {e, r, p}); };
    l.setBkColor = [this](rp::BGRChartHandle, std::uint32_t c) { Record("SetBkColor", {double(c)}); };
    // Indexes 0 and 1 hold the clicked position and 2 to 5 the rectangle it is tested against.
    // Series and point are written on each call, even when they are -1, so the caller has to
    // decide what to pass on.
    l.getClickedObject = [this](rp::BGRChartHandle, std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                                std::int32_t w, std::int32_t h, std::int32_t& s, std::int32_t& p) {
      Record("GetClickedObject", {double(x), double(y), double(left), double(top), double(w), double(h)});
      s = clickedSeries;
      p = clickedPoint;
      return clickedType;
    };
    l.createPieChart = [this](rp::BGRChartSession, std::int32_t n) { return Chart("CreatePieChart", {double(n)}); };
    // Index 3 is the ring's z position and 4 its spacing. The pie test derives the second ring's
    // place from these two.
    l.createPieChartSeries = [this](rp::BGRChartHandle, std::int32_t s, std::int32_t count, float r, std::int32_t z,
                                    std::int32_t spacing) {
      Record("CreatePieChartSeries", {double(s), double(count), r, double(z), double(spacing)});
    };
    // Indexes 2 and 3 are the start and end angles in radians, 4 and 5 the offset that moves an
    // exploded slice out.
    l.createPieSlice = [this](rp::BGRChartHandle, std::int32_t s, std::int32_t j, float start, float end,
                              std::int32_t dx, std::int32_t dy, std::uint32_t colour, std::uint32_t alpha,
                              const rp::BGRChartLabel& label) {
      Record("CreatePieSlice",
             {double(s), double(j), start, end, double(dx), double(dy), double(colour), double(alpha)}, label.text);
    };
    // Indexes used by the tests: 1 to 3 are valueEnd, valueStart and origin, 6 and 7 the z range,
    // 11 the slot count, 12 the major divisions. The name is captured as a plain pointer, which
    // holds because string literals are passed in.
    auto cartesian = [this](const char* name) {
      return [this, name](rp::BGRChartSession, std::int32_t n, const rp::BGRCartesianFrame& f) {
        return Chart(name, {double(n), f.valueEnd, f.valueStart, f.origin, f.barWidth, f.depthUnit, f.zMinimum,
                            f.zMaximum, double(f.seriesCount), f.categoryStart, f.categoryEnd, double(f.slotCount),
                            double(f.majorDivisions), double(f.reserved)});
      };
    };
    // Index 2 is the depth of the series and 3 its overlay flag. Lines have no such flag in their
    // call and so get a lambda of their own further down.
    auto barSeries = [this](const char* name) {
      return [this, name](rp::BGRChartHandle, std::int32_t s, std::int32_t count, float z, std::int32_t overlay) {
        Record(name, {double(s), double(count), z, double(overlay)});
      };
    };
    // Index 2 is x, 3 is y, 4 the length, 5 the colour and 6 the alpha.
    auto barItem = [this](const char* name) {
      return [this, name](rp::BGRChartHandle, std::int32_t s, std::int32_t i, float x, float y, float length,
                          std::uint32_t colour, std::uint32_t alpha, std::u16string_view label, const rp::BGRLogFont*,
                          std::int32_t) {
        Record(name, {double(s), double(i), x, y, length, double(colour), double(alpha)}, label);
      };
    };
    // A point has no length, so colour and alpha sit one place earlier than for a bar, at 4 and 5.
    auto pointItem = [this](const char* name) {
      return [this, name](rp::BGRChartHandle, std::int32_t s, std::int32_t i, float x, float y, std::uint32_t colour,
                          std::uint32_t alpha, std::u16string_view label, const rp::BGRLogFont*, std::int32_t) {
        Record(name, {double(s), double(i), x, y, double(colour), double(alpha)}, label);
      };
    };
    // A tic carries two texts: the one shown, which may be empty, and the full one.
    auto tic = [this](const char* name) {
      return [this, name](rp::BGRChartHandle, std::int32_t number, const rp::BGRChartLabel& shown,
                          std::u16string_view full) { Record(name, {double(number)}, shown.text, full); };
    };
    auto title = [this](const char* name) {
      return [this, name](rp::BGRChartHandle, const rp::BGRChartLabel& t) { Record(name, {}, t.text); };
    };
    l.createColumnChart = cartesian("CreateColumnChart");
    l.createColumnChartSeries = barSeries("CreateColumnChartSeries");
    l.createColumn = barItem("CreateColumn");
    l.createBarChart = cartesian("CreateBarChart");
    l.createBarChartSeries = barSeries("CreateBarChartSeries");
    l.createBar = barItem("CreateBar");
    l.createLineChart = cartesian("CreateLineChart");
    l.createLineChartSeries = [this](rp::BGRChartHandle, std::int32_t s, std::int32_t count, float z) {
      Record("CreateLineChartSeries", {double(s), double(count), z});
    };
    l.createLine = pointItem("CreateLine");
    l.createAreaChart = cartesian("CreateAreaChart");
    l.createAreaChartSeries = barSeries("CreateAreaChartSeries");
    l.createArea = pointItem("CreateArea");
    l.createSeriesTic = tic("SeriesTic");
    l.createCategoryTic = tic("CategoryTic");
    l.createValuesTic = tic("ValuesTic");
    l.createSeriesAxisTitle = title("SeriesAxisTitle");
    l.createCategoryAxisTitle = title("CategoryAxisTitle");
    l.createValuesAxisTitle = title("ValuesAxisTitle");
    return l;
  }

  // Returns copies, so a result stays valid after calls is cleared or grows during another paint.
  std::vector<Call> Named(const std::string& entry) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const Call& c) { return c.entry == entry; });
    return out;
  }
  // Only the names, beginning at index from. With the size of calls taken before a paint, it gives
  // just what that paint added.
  std::vector<std::string> Entries(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].entry);
    return out;
  }

 private:
  // The texts arrive as views that may end with the call, so they are copied into strings here.
  void Record(const char* entry, std::vector<double> numbers, std::u16string_view text = {},
              std::u16string_view full = {}) {
    calls.push_back({entry, std::move(numbers), std::u16string(text), std::u16string(full)});
  }
  // The call is recorded even when no chart is made, so a test can see that the attempt took
  // place. Successful calls return the same address, so handles do not tell two charts apart.
  rp::BGRChartHandle Chart(const char* entry, std::vector<double> numbers) {
    Record(entry, std::move(numbers));
    return makesCharts ? static_cast<void*>(&chart_) : nullptr;
  }
  // Its value is never read; only its address serves, as a chart handle that is not null.
  int chart_ = 0;
};

// The public interface takes RPChar where the literals are char16_t. The pointer is only retyped,
// nothing is copied.
const RPChar* T(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

class ChartBridge : public ::testing::Test {
 protected:
  // Installing a source also puts the availability back to NotTried. The first test counts on
  // this, because the state is shared by the whole process and an earlier test may have left
  // another value.
  void SetUp() override { Install(true); }
  void TearDown() override {
    // The graphs go first, while the recorder is still installed. The empty source then makes sure
    // that nothing later calls into a recorder that has been destroyed with its fixture.
    for (BGRGraphHandle g : graphs) BGR_DestroyGraph(g);
    rp::bgrSetChartLibrarySource({});
  }

  // Puts the recording library in place of the chart library, complete or lacking an entry point.
  void Install(bool complete, std::function<void()> install = nullptr) {
    rp::bgrSetChartLibrarySource({[this, complete]() -> std::optional<rp::BGRChartLibrary> {
                                    ++library.loads;
                                    rp::BGRChartLibrary entries = library.Entries();
                                    // One missing entry is enough to make the whole library
                                    // unusable. The test that uses this asks with a column and a
                                    // line graph, which shows that the gap counts even though it
                                    // lies in the area family.
                                    if (!complete) entries.createArea = nullptr;
                                    return entries;
                                  },
                                  std::move(install)});
  }

  // A graph of `type` laid out over a plot of `width` x `height` at (40, 20), with the new 3D rendering set.
  rp::BGRGraph& MakeGraph(std::int32_t type, std::int32_t width = 300, std::int32_t height = 200) {
    BGRGraphHandle g = BGR_CreateGraph(nullptr, nullptr, 0, width + 100, height + 100);
    // Registers the graph for TearDown and for the search in Handle().
    graphs.push_back(g);
    BGR_SetGraphType(g, type);
    BGR_SetNew3DRendering(g, 1);
    rp::BGRGraph& graph = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(g));
    // The areas are set by hand because the tests call the renderers directly, without the layout
    // of a full paint. For 300 x 200 the body covers 10..370 by 10..250, the plot 40..340 by
    // 20..220 and the labels the strip from 220 to 240 below it.
    graph.layout.SetArea(rp::bgr_layout_area::kBody, 10, 10, width + 60, height + 40);
    graph.layout.SetArea(rp::bgr_layout_area::kHorizontalLabels, 40, 20 + height, width, 20);
    graph.layout.SetArea(rp::bgr_layout_area::kPlot, 40, 20, width, height);
    graph.plotSize = std::min(width, height);
    return graph;
  }
  // The way back from a graph to its handle, for calls to the public interface. It finds only
  // graphs this fixture has registered and gives null for others.
  BGRGraphHandle Handle(const rp::BGRGraph& graph) const {
    for (BGRGraphHandle g : graphs) {
      if (rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(g)) == &graph) return g;
    }
    return nullptr;
  }
  // A value axis from -10 to 10 in steps of 5, scaled by hand.
  static void FixValueAxis(rp::BGRGraph& graph) {
    rp::BGRAxis& axis = *graph.valueAxis;
    // Automatic scaling is switched off so that the limits below stay as set and the pixel
    // positions can be worked out by hand.
    axis.autoScale = 0;
    axis.min = -10;
    axis.max = 10;
    axis.majorStep = 5;
    // Has to agree with the range: 20 / 5 = 4 divisions, hence five labels. On a plot 200 pixels
    // high one unit is 10 pixels, on one 300 pixels wide it is 15.
    axis.majorDivs = 4;
  }
  // The first paint's availability check and, where the library draws, the family's scene.
  int Paint(rp::BGRGraph& graph, int (*render)(rp::BGRGraph&, rp::platform::DeviceContext&)) {
    // This has to come first, since it may take back the graph's wish for the new rendering, which
    // the next line depends on.
    rp::bgrEnsureD3DAvailable(graph);
    // 1 is neither of the renderers' results seen here, 0 and -1, so a test expecting 0 also fails
    // when the library was passed over.
    if (rp::bgrUsesD3DRendering(graph) == 0) return 1;
    return render(graph, *dc);
  }

  RecordingLibrary library;
  std::vector<BGRGraphHandle> graphs;
  std::unique_ptr<rp::platform::DeviceContext> dc = rp::platform::DeviceContext::CreateRecorder();
};

TEST_F(ChartBridge, OnlyThreeDimensionalGraphsWithTheNewRenderingLookForTheLibrary) {
  rp::BGRGraph& flat = MakeGraph(6);
  rp::bgrEnsureD3DAvailable(flat);
  EXPECT_EQ(library.loads, 0);
  EXPECT_EQ(rp::bgrChartAvailability(), BGRChartAvailability::NotTried);
  // The flat graph keeps its setting: it is not refused, it simply does not ask.
  EXPECT_EQ(flat.new3DRendering, 1);

  rp::BGRGraph& solid = MakeGraph(7);
  rp::bgrEnsureD3DAvailable(solid);
  rp::bgrEnsureD3DAvailable(solid);
  EXPECT_EQ(library.loads, 1);  // held from then on
  EXPECT_EQ(rp::bgrChartAvailability(), BGRChartAvailability::Available);
  EXPECT_EQ(solid.new3DRendering, 1);
}

TEST_F(ChartBridge, WithoutAUsableLibraryTheGraphDrawsItselfUntilTheInstallerIsReset) {
  struct Case {
    const char* what;
    // With found false the source itself is empty, so nothing is called and loads stays 0. With
    // complete false a source is called and returns a library with a gap.
    bool found, complete;
    rp::BGRChartSession session;
    BGRChartAvailability state;
  };
  const Case cases[] = {
      {"no library", false, true, 77, BGRChartAvailability::NoLibrary},
      {"an entry point missing", true, false, 77, BGRChartAvailability::NoLibrary},
      {"no session", true, true, 0, BGRChartAvailability::NoSession},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count starts afresh for each case, and the session is set before the library can be
    // asked for one.
    library.loads = 0;
    library.session = c.session;
    if (c.found) {
      Install(c.complete);
    } else {
      rp::bgrSetChartLibrarySource({});
    }
    rp::BGRGraph& graph = MakeGraph(7);
    rp::bgrEnsureD3DAvailable(graph);
    EXPECT_EQ(rp::bgrChartAvailability(), c.state);
    EXPECT_EQ(graph.new3DRendering, 0);
    EXPECT_EQ(rp::bgrUsesD3DRendering(graph), 0);
    // Called directly, the renderer answers 0 when there is a library but no session and -1 when
    // there is no library. Paint() does not get this far, because it checks bgrUsesD3DRendering
    // first.
    EXPECT_EQ(rp::bgrRenderColumnD3D(graph, *dc), c.state == BGRChartAvailability::NoSession ? 0 : -1);

    // Another graph that asks is told at once; the library is not looked for again.
    rp::BGRGraph& other = MakeGraph(16);
    // Taken after the first graph's look-up, so the comparison below sees only what the second
    // graph causes.
    const int loads = library.loads;
    rp::bgrEnsureD3DAvailable(other);
    EXPECT_EQ(other.new3DRendering, 0);
    EXPECT_EQ(library.loads, loads);

    // The reset forgets only a missing library.
    EXPECT_EQ(BGR_ResetDirectXInstaller(0), 0);
    EXPECT_EQ(rp::bgrChartAvailability(), c.state == BGRChartAvailability::NoLibrary ? BGRChartAvailability::NotTried
                                                                                     : BGRChartAvailability::NoSession);
    // The refusal above set the flag to 0, so the wish must be made again before this graph asks a
    // second time.
    BGR_SetNew3DRendering(Handle(other), 1);
    rp::bgrEnsureD3DAvailable(other);
    // Only the incomplete library is loaded once more. An empty source has nothing to count, and
    // the missing session is remembered across the reset.
    EXPECT_EQ(library.loads, c.found && !c.complete ? loads + 1 : loads);
  }
}

TEST_F(ChartBridge, TheInstallerRunsWhenTheLibraryIsMissingAndAGraphPaintedMeanwhileDrawsItself) {
  bool installed = false;
  rp::BGRGraph* during = nullptr;
  auto source = [&]() -> std::optional<rp::BGRChartLibrary> {
    ++library.loads;
    // The first look-up fails and leads to the installer; the second, after installed is set,
    // succeeds.
    if (!installed) return std::nullopt;
    return library.Entries();
  };
  // The installer runs inside the call for the first graph. The nested call for the second graph
  // meets the state Installing and must neither load nor install again. Its dirty flag is cleared
  // just before, so finding it set afterwards proves that this call set it.
  rp::bgrSetChartLibrarySource({source, [&] {
                                  EXPECT_EQ(rp::bgrChartAvailability(), BGRChartAvailability::Installing);
                                  during->dirty = false;
                                  rp::bgrEnsureD3DAvailable(*during);
                                  installed = true;
                                }});
  rp::BGRGraph& graph = MakeGraph(7);
  // Must be set before the first graph asks, because the installer follows this pointer.
  during = &MakeGraph(15);
  graph.dirty = false;
  rp::bgrEnsureD3DAvailable(graph);
  // One look-up before the installation and one after it; the nested request adds none.
  EXPECT_EQ(library.loads, 2);
  EXPECT_EQ(rp::bgrChartAvailability(), BGRChartAvailability::Available);
  EXPECT_EQ(graph.new3DRendering, 1);
  // The first graph is marked for another paint now that the library can draw it. The second one
  // is marked too, but has lost its wish and will draw itself.
  EXPECT_TRUE(graph.dirty);
  EXPECT_EQ(during->new3DRendering, 0);
  EXPECT_TRUE(during->dirty);
}

TEST_F(ChartBridge, AColumnSceneBuildsItsSeriesLastFirstOneDepthStepApart) {
  rp::BGRGraph& graph = MakeGraph(7);
  FixValueAxis(graph);
  const char16_t* names[] = {u"North", u"South", u"East"};
  // The three series get the same values, so what is expected by series number does not depend on
  // the place each name takes in the list.
  for (const char16_t* name : names) BGR_CreateSeries(Handle(graph), T(name), 0);
  for (std::int32_t s = 1; s <= 3; ++s) {
    BGR_SetItem(Handle(graph), s, 0, 5.0, T(u"Q1"));
    BGR_SetItem(Handle(graph), s, 0, -5.0, T(u"Q2"));
  }
  BGR_SetSeriesOverlay(Handle(graph), 2, 1);
  // Only the library shows transparency and labels: a point's own, or its series'.
  BGR_SetItemTransparency(Handle(graph), 1, 1, 40);
  rp::bgrSetItemLabelling(graph, 1, 1, 1);
  // Set on the whole series, so points without a value of their own take it: alpha 0 for series 3.
  rp::bgrSetSeriesTransparency(graph, 3, 100);
  ASSERT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);

  const std::vector<Call> charts = library.Named("CreateColumnChart");
  ASSERT_EQ(charts.size(), 1u);
  const std::vector<double>& frame = charts[0].numbers;
  // Plot 40..340 x 20..220 about its centre (190, 120): top, bottom and the origin at 0.
  EXPECT_EQ(frame[0], 3);
  // Pixels grow downwards, so the top is negative: 20 - 120 = -100. The value 0 lies in the middle
  // of -10..10 and so falls on the centre, 120 - 120 = 0.
  EXPECT_EQ(frame[1], -100);
  EXPECT_EQ(frame[2], 100);
  EXPECT_EQ(frame[3], 0);
  const double zMinimum = frame[6], zMaximum = frame[7];
  EXPECT_EQ(frame[11], 2);  // slots
  EXPECT_EQ(frame[12], 4);  // major divisions

  const std::vector<Call> series = library.Named("CreateColumnChartSeries");
  ASSERT_EQ(series.size(), 3u);
  // The depth step has no fixed number here. It is taken from the first two series, and the other
  // depths are checked against it.
  const double step = series[0].numbers[2] - series[1].numbers[2];
  EXPECT_GT(step, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // The first recorded series is number 3, the last number 1.
    EXPECT_EQ(series[k].numbers[0], 3 - double(k));
    EXPECT_EQ(series[k].numbers[2], zMaximum - double(k + 1) * step);
  }
  // Three series take the steps 1 to 3 behind zMaximum, and one more step leads to zMinimum.
  EXPECT_EQ(zMinimum, zMaximum - 4 * step);
  EXPECT_EQ(series[1].numbers[3], 1);  // the overlay flag

  // Above the origin a bar stands on it; below it hangs from its value; an overlay always starts at its value.
  const std::vector<Call> columns = library.Named("CreateColumn");
  ASSERT_EQ(columns.size(), 6u);
  // Looked up by series and point number, since the recording order is not the order of the
  // series.
  auto column = [&](int s, int i) {
    for (const Call& c : columns) {
      if (c.numbers[0] == s && c.numbers[1] == i) return c.numbers;
    }
    return std::vector<double>{};
  };
  // 5 units at 10 pixels each make 50. The bar of 5 starts at the origin, 0. The bar of -5 starts
  // at its value, 50 pixels below the centre, with the same length.
  EXPECT_EQ(column(1, 1)[3], 0);
  EXPECT_EQ(column(1, 1)[4], 50);
  EXPECT_EQ(column(1, 2)[3], 50);
  EXPECT_EQ(column(1, 2)[4], 50);
  // The overlay of 5 starts at its value's height, -50, and its length is negative as well, where
  // the plain bar had 50.
  EXPECT_EQ(column(2, 1)[3], -50);
  EXPECT_EQ(column(2, 1)[4], -50);
  EXPECT_LT(column(1, 1)[2], column(1, 2)[2]);  // categories left to right
  EXPECT_EQ(column(1, 1)[6], 153);              // 60 % opaque
  // Point 2 has no transparency of its own and neither has its series, so it is fully opaque.
  EXPECT_EQ(column(1, 2)[6], 255);
  EXPECT_EQ(column(3, 1)[6], 0);
  for (const Call& c : columns) EXPECT_EQ(c.text, c.numbers[0] == 1 && c.numbers[1] == 1 ? u"5" : u"");

  // The axes come before the series, the show after them; a second paint only shows.
  const std::vector<std::string> order = library.Entries(0);
  // An entry that was never called gives the size of the list, so the first comparison below also
  // fails when the axis title is missing.
  auto first = [&](const std::string& e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
  EXPECT_LT(first("ValuesAxisTitle"), first("CreateColumnChartSeries"));
  EXPECT_EQ(order.back(), "ShowChart");
  const std::size_t before = library.calls.size();
  ASSERT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);
  // The chart is kept on the graph, so a paint without changed data sets view and background and
  // shows it, without creating anything.
  EXPECT_EQ(library.Entries(before), (std::vector<std::string>{"SetView", "SetBkColor", "ShowChart"}));
}

TEST_F(ChartBridge, TheValueAxisNumbersItsLabelsFromTheLowestUpward) {
  rp::BGRGraph& graph = MakeGraph(7);
  FixValueAxis(graph);
  graph.valueAxis->labelEveryN = 2;
  BGR_CreateSeries(Handle(graph), T(u"Sales"), 0);
  BGR_SetItem(Handle(graph), 1, 0, 4.0, T(u"Jan"));
  ASSERT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);
  std::vector<Call> tics = library.Named("ValuesTic");
  // Sorted by number, so the test does not depend on the order in which the labels are handed
  // over.
  std::sort(tics.begin(), tics.end(), [](const Call& a, const Call& b) { return a.numbers[0] < b.numbers[0]; });
  ASSERT_EQ(tics.size(), 5u);
  const char16_t* values[] = {u"-10", u"-5", u"0", u"5", u"10"};
  for (std::size_t k = 0; k < tics.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(tics[k].numbers[0], double(k));
    EXPECT_EQ(tics[k].fullText, values[k]);
    // With every second label shown, numbers 1 and 3 (-5 and 5) have an empty shown text but keep
    // their full text.
    EXPECT_EQ(tics[k].text, k % 2 == 0 ? std::u16string(values[k]) : std::u16string());
  }
}

TEST_F(ChartBridge, ALineSceneLeavesOverlaysOutAndABarSceneTurnsTheAxes) {
  rp::BGRGraph& line = MakeGraph(16);
  FixValueAxis(line);
  BGR_CreateSeries(Handle(line), T(u"Plan"), 0);
  BGR_CreateSeries(Handle(line), T(u"Actual"), 0);
  BGR_SetItem(Handle(line), 1, 0, 5.0, T(u"Jan"));
  BGR_SetItem(Handle(line), 2, 0, 5.0, T(u"Jan"));
  line.Series(1)->overlay = true;  // a line graph takes no overlays by its setter, but one may come sorted in
  ASSERT_EQ(Paint(line, rp::bgrRenderLineD3D), 0);
  const std::vector<Call> series = library.Named("CreateLineChartSeries");
  ASSERT_EQ(series.size(), 1u);
  // Series 1 is skipped but the numbering is not closed up: the remaining series is still passed
  // as 2.
  EXPECT_EQ(series[0].numbers[0], 2);
  const std::vector<Call> points = library.Named("CreateLine");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].numbers[0], 2);
  // The value 5 lies 50 pixels above the centre, hence -50.
  EXPECT_EQ(points[0].numbers[3], -50);

  // The vectors above are copies and are not touched by this. From here on the list holds only the
  // bar graph's calls.
  library.calls.clear();
  rp::BGRGraph& bar = MakeGraph(2);
  FixValueAxis(bar);
  BGR_CreateSeries(Handle(bar), T(u"Plan"), 0);
  BGR_SetItem(Handle(bar), 1, 0, 5.0, T(u"Q1"));
  BGR_SetItem(Handle(bar), 1, 0, -5.0, T(u"Q2"));
  ASSERT_EQ(Paint(bar, rp::bgrRenderBarD3D), 0);
  const std::vector<Call> charts = library.Named("CreateBarChart");
  ASSERT_EQ(charts.size(), 1u);
  // Value direction x over the plot's 300 pixels: right, left, origin.
  EXPECT_EQ(charts[0].numbers[1], 150);
  EXPECT_EQ(charts[0].numbers[2], -150);
  EXPECT_EQ(charts[0].numbers[3], 0);
  const std::vector<Call> bars = library.Named("CreateBar");
  ASSERT_EQ(bars.size(), 2u);
  // 5 units at 15 pixels each make 75. Both bars run leftwards from their start: the positive one
  // from 75 to 0, the negative one from 0 to -75.
  EXPECT_EQ(bars[0].numbers[2], 75);  // a positive bar starts at its value
  EXPECT_EQ(bars[0].numbers[4], 75);
  EXPECT_EQ(bars[1].numbers[2], 0);  // a negative one at the origin
  EXPECT_EQ(bars[1].numbers[4], 75);
  EXPECT_LT(bars[0].numbers[3], bars[1].numbers[3]);  // categories top down
}

TEST_F(ChartBridge, PieLabelsGoOnEverySliceOfOneRingAndOnceOnEachOfSeveral) {
  for (std::int32_t rings : {1, 2}) {
    SCOPED_TRACE(rings);
    library.calls.clear();
    rp::BGRGraph& pie = MakeGraph(14);
    for (std::int32_t s = 1; s <= rings; ++s) {
      BGR_CreateSeries(Handle(pie), T(s == 1 ? u"Shop" : u"Web"), 0);
      BGR_SetItem(Handle(pie), s, 0, 1.0, T(u"Q1"));
      BGR_SetItem(Handle(pie), s, 0, 1.0, T(u"Q2"));
      BGR_SetItem(Handle(pie), s, 0, 2.0, T(u"Q3"));
      // The values add up to 4, so the three slices take a quarter, a quarter and a half of the
      // ring. The zero gives no slice, which leaves three per ring.
      BGR_SetItem(Handle(pie), s, 0, 0.0, T(u"Q4"));  // no slice
    }
    BGR_SetItemPieExplodePercent(Handle(pie), 1, 3, 20);
    ASSERT_EQ(Paint(pie, rp::bgrRenderPieD3D), 0);
    const std::vector<Call> ringCalls = library.Named("CreatePieChartSeries");
    ASSERT_EQ(ringCalls.size(), std::size_t(rings));
    // Rings are built last first, so with two of them the calls begin with series 2.
    EXPECT_EQ(ringCalls[0].numbers[0], rings);
    if (rings == 2) {
      // The second ring lies one spacing below the first in z.
      EXPECT_EQ(ringCalls[1].numbers[3], ringCalls[0].numbers[3] - ringCalls[0].numbers[4]);
    }

    const std::vector<Call> slices = library.Named("CreatePieSlice");
    ASSERT_EQ(slices.size(), std::size_t(3 * rings));
    int labelled = 0;
    for (std::size_t k = 0; k < slices.size(); ++k) {
      const bool firstOfRing = k % 3 == 0;
      EXPECT_EQ(!slices[k].text.empty(), rings == 1 || firstOfRing) << k;
      labelled += slices[k].text.empty() ? 0 : 1;
    }
    EXPECT_EQ(labelled, rings == 1 ? 3 : 2);
    // Slices of 1, 1 and 2 start at a quarter turn, and meet; only the exploded one moves out.
    const Call& last = slices[rings == 1 ? 2 : 5];
    // Series 1 has its slices at indexes 0 to 2 with one ring and at 3 to 5 with two, because its
    // ring is built last.
    EXPECT_NEAR(slices[rings == 1 ? 0 : 3].numbers[2], 1.570796, 1e-6);
    EXPECT_NEAR(last.numbers[3], 1.570796 + 6.283184, 1e-5);
    // The first two slices cover half a turn together, so the third begins at a quarter turn plus
    // pi and ends one full turn after the start.
    EXPECT_NEAR(last.numbers[2], 1.570796 + 3.141592, 1e-5);
    EXPECT_TRUE(last.numbers[4] != 0 || last.numbers[5] != 0);
    EXPECT_EQ(slices[0].numbers[4], 0);
  }
}

TEST_F(ChartBridge, AChartCreatorThatMakesNoChartStopsTheSceneUntilTheNextPaint) {
  rp::BGRGraph& graph = MakeGraph(7);
  BGR_CreateSeries(Handle(graph), T(u"Sales"), 0);
  BGR_SetItem(Handle(graph), 1, 0, 3.0, T(u"Jan"));
  library.makesCharts = false;
  EXPECT_EQ(Paint(graph, rp::bgrRenderColumnD3D), -1);
  // After the failed creation neither axes nor series nor a show are tried.
  EXPECT_EQ(library.Entries(0), (std::vector<std::string>{"CreateSession", "CreateColumnChart"}));
  EXPECT_EQ(graph.d3dChart, nullptr);

  library.makesCharts = true;
  const std::size_t before = library.calls.size();
  EXPECT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);
  // The session from the first attempt is kept, so the second paint starts directly with the
  // chart.
  EXPECT_EQ(library.calls[before].entry, "CreateColumnChart");
  EXPECT_NE(graph.d3dChart, nullptr);
}

TEST_F(ChartBridge, WidePlotsAreShownLowerThanTheyAreHitTested) {
  struct Case {
    std::int32_t type, width, series;
    // A plot of 2000 x 200 is shown 160 high but hit-tested at 200; without a series the heights
    // are 128 and 160. For the pie the body counts: 5 % of 360 x 240 is 18 and 12. In the wide
    // body of 2060 the shown picture loses 206 on each side, while the hit rectangle moves in by
    // 103 and is 103 narrower.
    std::vector<double> shown, hit;  // left, top, width, height
  };
  const Case cases[] = {
      {7, 300, 1, {40, 20, 300, 200}, {40, 20, 300, 200}},
      {7, 2000, 1, {40, 20, 2000, 160}, {40, 20, 2000, 200}},
      {7, 2000, 0, {40, 20, 2000, 128}, {40, 20, 2000, 160}},
      // A pie shows in its body less 5 % of each side, a wide one less 10 % left and right.
      {14, 300, 1, {10 + 18, 10 + 12, 360 - 18, 240 - 12}, {28, 22, 342, 228}},
      {14, 2000, 1, {10 + 206, 10 + 12, 2060 - 412, 240 - 12}, {10 + 103, 22, 2060 - 103, 228}},
  };
  for (const Case& c : cases) {
    // Gives each row its own number: type 7, width 300 and one series make 70301.
    SCOPED_TRACE(c.type * 10000 + c.width + c.series);
    library.calls.clear();
    rp::BGRGraph& graph = MakeGraph(c.type, c.width);
    if (c.series > 0) {
      BGR_CreateSeries(Handle(graph), T(u"Sales"), 0);
      BGR_SetItem(Handle(graph), 1, 0, 3.0, T(u"Jan"));
    }
    ASSERT_EQ(Paint(graph, c.type == 14 ? rp::bgrRenderPieD3D : rp::bgrRenderColumnD3D), 0);
    EXPECT_EQ(library.Named("ShowChart").back().numbers, c.shown);
    std::int32_t type = 0, series = 0, point = 0;
    rp::bgrGetClickedObjectD3D(graph, 5, 6, &type, &series, &point);
    const std::vector<double> hit = library.Named("GetClickedObject").back().numbers;
    // The first two numbers are the clicked position; the remaining four are the rectangle to
    // compare.
    EXPECT_EQ(std::vector<double>(hit.begin() + 2, hit.end()), c.hit);
  }
}

TEST_F(ChartBridge, AHostsClickThatHitsNoShapeAsksTheLibrary) {
  rp::BGRGraph& graph = MakeGraph(7);
  BGR_CreateSeries(Handle(graph), T(u"Sales"), 0);
  BGR_SetItem(Handle(graph), 1, 0, 3.0, T(u"Jan"));
  ASSERT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);
  library.clickedType = 2;
  library.clickedSeries = 1;
  library.clickedPoint = 1;
  std::int32_t type = 0, series = 0, point = 0;
  // The point (5, 6) lies outside the body, which starts at (10, 10), so the answer can only come
  // from the recorder.
  EXPECT_EQ(BGR_GetClickedObject(Handle(graph), BGRPoint{5, 6}, &type, &series, &point), 0);
  EXPECT_EQ(std::vector<std::int32_t>({type, series, point}), std::vector<std::int32_t>({2, 1, 1}));
}

TEST_F(ChartBridge, TheHitTestWritesTheSeriesOnlyWhenTheLibraryNamesOne) {
  rp::BGRGraph& graph = MakeGraph(7);
  // The starting value 5 differs from what the library is made to answer, so an output that was
  // left alone can be told from one that was written.
  std::int32_t type = 5, series = 5, point = 5;
  rp::bgrGetClickedObjectD3D(graph, 1, 1, &type, &series, &point);  // no chart: nothing written
  EXPECT_EQ(std::vector<std::int32_t>({type, series, point}), std::vector<std::int32_t>({5, 5, 5}));
  // Without a chart the hit test does not even open a session.
  EXPECT_TRUE(library.calls.empty());

  BGR_CreateSeries(Handle(graph), T(u"Sales"), 0);
  BGR_SetItem(Handle(graph), 1, 0, 3.0, T(u"Jan"));
  ASSERT_EQ(Paint(graph, rp::bgrRenderColumnD3D), 0);
  library.clickedType = 11;
  rp::bgrGetClickedObjectD3D(graph, 1, 1, &type, &series, &point);
  // The library names no series here (-1), so only the type is passed on, and series and point
  // keep their old values.
  EXPECT_EQ(std::vector<std::int32_t>({type, series, point}), std::vector<std::int32_t>({11, 5, 5}));
  library.clickedType = 2;
  library.clickedSeries = 1;
  library.clickedPoint = 1;
  rp::bgrGetClickedObjectD3D(graph, 1, 1, &type, &series, &point);
  EXPECT_EQ(std::vector<std::int32_t>({type, series, point}), std::vector<std::int32_t>({2, 1, 1}));
}

// Through a whole paint: the library draws the scene of a three-dimensional graph, and the graph adds neither its
// own bars nor axes; a flat graph that asks for the new rendering never reaches the library.
TEST_F(ChartBridge, APaintHandsTheSceneToTheLibraryInPlaceOfTheGraphsOwnBarsAndAxes) {
  // Runs the whole paint instead of a single renderer and returns the kinds of element the graph
  // itself has put into its painter. The set holds plain numbers, so it outlives the recording
  // screen.
  auto paint = [&](BGRGraphHandle g) {
    auto screen = rp::platform::DeviceContext::CreateRecorder();
    rp::BGRGraph& graph = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(g));
    rp::bgrShowGraph(graph, *screen, 0, 0, 400, 300);
    std::set<std::int32_t> types;
    for (const rp::BGRElement* element : graph.Painter().Elements()) types.insert(element->Tag().objectType);
    return types;
  };
  // The graph joins the fixture's list, so graphs.back() further down is the one made last, the
  // three-dimensional one.
  auto make = [&](std::int32_t type) {
    BGRGraphHandle g = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    graphs.push_back(g);
    BGR_SetGraphType(g, type);
    BGR_CreateTestData(g);
    BGR_SetNew3DRendering(g, 1);
    return g;
  };
  const std::set<std::int32_t> flat = paint(make(6));
  EXPECT_EQ(library.loads, 0);
  EXPECT_TRUE(flat.count(2) == 1 && flat.count(11) == 1) << "a flat graph draws its bars and value axis";

  const std::set<std::int32_t> solid = paint(make(7));
  // Types 2 and 11 were present in the flat graph above, so their absence here is due to the
  // library taking over the scene.
  for (std::int32_t type : {2, 9, 10, 11}) EXPECT_EQ(solid.count(type), 0u) << type;
  EXPECT_EQ(library.Named("CreateColumnChart").size(), 1u);
  EXPECT_EQ(library.Named("ShowChart").size(), 1u);
  EXPECT_FALSE(library.Named("CreateColumn").empty());

  // A click that meets nothing of the graph's own asks the library, whose answer the host gets.
  library.clickedType = 2;
  library.clickedSeries = 3;
  library.clickedPoint = 4;
  const rp::BGRGraph& graph = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(graphs.back()));
  const rp::BGRLayout& layout = graph.layout;
  // The middle of the plot, a place where the graph's own shapes would come into question if it
  // had drawn them.
  const BGRPoint inside{layout.x[rp::bgr_layout_area::kPlot] + layout.cx[rp::bgr_layout_area::kPlot] / 2,
                        layout.y[rp::bgr_layout_area::kPlot] + layout.cy[rp::bgr_layout_area::kPlot] / 2};
  std::int32_t type = 0, series = 0, point = 0;
  ASSERT_EQ(BGR_GetClickedObject(graphs.back(), inside, &type, &series, &point), 0);
  // 3 and 4 are the recorder's made-up answer, so getting exactly these back shows that they were
  // passed through unchanged.
  EXPECT_EQ(std::vector<std::int32_t>({type, series, point}), std::vector<std::int32_t>({2, 3, 4}));
  const std::vector<Call> asked = library.Named("GetClickedObject");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].numbers[0], inside.x);
}

// Without a chart library the new rendering is only a wish: every family that could be drawn through one paints
// exactly as it does without the wish, from the first paint on.
TEST_F(ChartBridge, WithoutALibraryTheNewRenderingPaintsPixelForPixelAsWithoutIt) {
  // Takes away the library that SetUp installed, before any graph has asked for it.
  rp::bgrSetChartLibrarySource({});
  auto picture = [&](std::int32_t type, bool newRendering) {
    BGRGraphHandle g = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    graphs.push_back(g);
    BGR_SetGraphType(g, type);
    BGR_CreateTestData(g);
    BGR_SetNew3DRendering(g, newRendering ? 1 : 0);
    rp::BGRGraph& graph = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(g));
    auto screen = rp::platform::DeviceContext::CreateRaster(400, 300);
    rp::bgrShowGraph(graph, *screen, 0, 0, 400, 300);
    // Holds for both pictures: the plain graph never had the wish, and the other loses it during
    // this first paint.
    EXPECT_EQ(graph.new3DRendering, 0);
    return screen->Pixels();
  };
  for (rp::BGRGraphType kind : {rp::BGRGraphType::Column3D, rp::BGRGraphType::Bar3D, rp::BGRGraphType::Line3D,
                                rp::BGRGraphType::Area3D, rp::BGRGraphType::Pie3D}) {
    const auto type = static_cast<std::int32_t>(kind);
    SCOPED_TRACE(type);
    // Checked for enough pixels that are not white, since two blank pictures would also be equal.
    const std::vector<std::uint32_t> plain = picture(type, false);
    // The graph's own three-dimensional renderers drew something to compare.
    EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](std::uint32_t pixel) { return pixel != 0xFFFFFFu; }), 1000);
    EXPECT_TRUE(picture(type, true) == plain);
  }
  EXPECT_EQ(rp::bgrChartAvailability(), BGRChartAvailability::NoLibrary);
  // The recorder stays silent because the empty source replaced it before the first paint.
  EXPECT_TRUE(library.calls.empty());
}

}  // namespace
