// The column and bar renderers: where the plain, stacked and three-dimensional bars stand, on a plot of 100 x 100
// at (40, 20), and the elements they make of it.

#include "engine/graph/bar_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/layout.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/pie_placement.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "platform/draw/device_context.h"
#include "recordpane/graph.h"
#include "recordpane/window.h"

namespace rp {
namespace {

using Values = std::vector<std::optional<double>>;
using Placer = int (*)(const BGRGraph&, BGRBarOrientation, std::vector<BGRBarPlacement>&);

// What a placement says, in the order x, y, z, width, height, depth, key, series, index.
struct Box {
  std::int32_t x, y, z, width, height, depth, key, series, index;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "{" << b.x << ", " << b.y << ", " << b.z << ", " << b.width << ", " << b.height << ", " << b.depth
             << ", " << b.key << ", s" << b.series << " #" << b.index << "}";
}

class BarRenderers : public ::testing::Test {
 protected:
  // A graph of `type` whose series hold `data` (nullopt: a null point), on a value axis from `low` to `high`.
  void Make(BGRGraphType type, const std::vector<Values>& data, double low = 0, double high = 100) {
    graph.SetType(type);
    graph.seriesSort = BGRSort::Unsorted;
    const char16_t* months[] = {u"Jan", u"Feb", u"Mär", u"Apr"};
    const char16_t* names[] = {u"Nord", u"Süd", u"Ost", u"West"};
    for (std::size_t s = 0; s < data.size(); ++s) {
      const std::int32_t position = bgrCreateSeries(graph, names[s], 0);
      BGRSeries& series = *graph.Series(position);
      for (std::size_t j = 0; j < data[s].size(); ++j) {
        const auto n = static_cast<std::int32_t>(j + 1);
        series.SetItem(n, months[j], data[s][j].value_or(0));
        if (!data[s][j]) series.MakeItemNull(n);
      }
    }
    graph.layout.SetArea(bgr_layout_area::kPlot, 40, 20, 100, 100);
    graph.gapRatio = 1.0;
    graph.overlapRatio = 0.0;
    graph.depthRatio = 1.0;
    BGRAxis& axis = *graph.valueAxis;
    axis.scaleType = BGRScaleType::Linear;
    axis.min = low;
    axis.max = high;
  }

  std::vector<Box> Place(Placer place, BGRBarOrientation orientation, int expected = 0) {
    std::vector<BGRBarPlacement> placements;
    EXPECT_EQ(place(graph, orientation, placements), expected);
    std::vector<Box> boxes;
    for (const BGRBarPlacement& p : placements) {
      EXPECT_EQ(p.point, graph.Series(p.series)->Point(p.index));
      boxes.push_back({p.x, p.y, p.z, p.width, p.height, p.depth, p.orderKey, p.series, p.index});
    }
    return boxes;
  }

  BGRGraph graph{nullptr, 0, 400, 300};
};

using enum BGRBarOrientation;
using enum BGRGraphType;

// Three categories of two bars: bars 10 wide, the groups 20, the gaps and the bars' own distance 10, pitch 30.
TEST_F(BarRenderers, PlainColumnsAndBarsByTheirSeriesSlot) {
  Make(Column, {{10, 20, 30}, {40, std::nullopt, 60}});
  // The last series first; a null point leaves its slot empty but still takes its key.
  EXPECT_EQ(Place(bgrPlacePlainBars, Columns), (std::vector<Box>{{60, 80, 0, 10, 40, 10, 75010, 2, 1},
                                                                 {120, 60, 0, 10, 60, 10, 75004, 2, 3},
                                                                 {50, 110, 0, 10, 10, 10, 75001, 1, 1},
                                                                 {80, 100, 0, 10, 20, 10, 74998, 1, 2},
                                                                 {110, 90, 0, 10, 30, 10, 74995, 1, 3}}));
  // Bars count up from the bottom, and their keys move on only after a drawn bar.
  EXPECT_EQ(Place(bgrPlacePlainBars, Bars), (std::vector<Box>{{40, 90, 0, 40, 10, 10, 75010, 2, 1},
                                                              {40, 30, 0, 60, 10, 10, 75007, 2, 3},
                                                              {40, 100, 0, 10, 10, 10, 75004, 1, 1},
                                                              {40, 70, 0, 20, 10, 10, 75001, 1, 2},
                                                              {40, 40, 0, 30, 10, 10, 74998, 1, 3}}));
}

TEST_F(BarRenderers, AnOverlayAnywhereInTheListLeavesNoEmptySlot) {
  Make(Column, {{10}, {50}, {30}});
  // A sorted list may put the overlay between the bars: the third series still takes the second slot.
  graph.Series(2)->overlay = true;
  // One category of two bars 25 wide, with gaps of 25.
  EXPECT_EQ(Place(bgrPlacePlainBars, Columns),
            (std::vector<Box>{{90, 90, 0, 25, 30, 25, 75010, 3, 1}, {65, 110, 0, 25, 10, 25, 75007, 1, 1}}));
  graph.Series(1)->overlay = true;
  graph.Series(2)->overlay = false;
  EXPECT_EQ(Place(bgrPlacePlainBars, Columns),
            (std::vector<Box>{{90, 90, 0, 25, 30, 25, 75010, 3, 1}, {65, 70, 0, 25, 50, 25, 75007, 2, 1}}));
}

TEST_F(BarRenderers, BaseLineFollowsTheValueAxis) {
  struct Case {
    const char* what;
    double low, high, value;
    std::int32_t top, height;
  };
  const Case cases[] = {
      {"0 inside: negative values hang below it", -50, 50, -25, 70, 25},
      {"positive range without 0: from the bottom", 10, 50, 30, 70, 50},
      {"negative range: from the top", -50, -10, -30, 20, 50},
  };
  Make(Column, {{0}});
  for (const Case& c : cases) {
    graph.valueAxis->min = c.low;
    graph.valueAxis->max = c.high;
    graph.Series(1)->SetItem(1, u"Jan", c.value);
    const std::vector<Box> boxes = Place(bgrPlacePlainBars, Columns);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].y, c.top) << c.what;
    EXPECT_EQ(boxes[0].height, c.height) << c.what;
  }
}

TEST_F(BarRenderers, ThreeDimensionalObjectsNeverOverlapAndCountKeysUp) {
  Make(Column3DObjects, {{10}, {20}});
  graph.overlapRatio = 0.5;
  // Bars 100 / (2 + 2) = 25 side by side, whatever the overlap, with gaps of 25.
  EXPECT_EQ(Place(bgrPlacePlainBars, Columns),
            (std::vector<Box>{{90, 100, 0, 25, 20, 25, 75010, 2, 1}, {65, 110, 0, 25, 10, 25, 75013, 1, 1}}));
}

TEST_F(BarRenderers, StackedSumsGrowBothWaysFromTheBaseLine) {
  // Two categories of one bar 20 wide, gaps 20, pitch 40; 0 stands at 70.
  Make(StackedColumn, {{10, -20}, {30, -10}, {0, 5}}, -50, 50);
  EXPECT_EQ(Place(bgrPlaceStackedBars, Columns), (std::vector<Box>{{60, 60, 0, 20, 10, 20, 74996, 1, 1},
                                                                   {60, 30, 0, 20, 30, 20, 74992, 2, 1},
                                                                   {100, 70, 0, 20, 20, 20, 75004, 1, 2},
                                                                   {100, 90, 0, 20, 10, 20, 75008, 2, 2},
                                                                   {100, 65, 0, 20, 5, 20, 74996, 3, 2}}));
  // Turned: 0 stands at 90; negative sums reach left, positive ones right.
  EXPECT_EQ(Place(bgrPlaceStackedBars, Bars), (std::vector<Box>{{90, 80, 0, 10, 20, 20, 74996, 1, 1},
                                                                {100, 80, 0, 30, 20, 20, 74992, 2, 1},
                                                                {70, 40, 0, 20, 20, 20, 75004, 1, 2},
                                                                {60, 40, 0, 10, 20, 20, 75008, 2, 2},
                                                                {90, 40, 0, 5, 20, 20, 74996, 3, 2}}));
  // A logarithmic axis stacks the positive values only.
  graph.valueAxis->scaleType = BGRScaleType::Log10;
  graph.valueAxis->min = 1;
  graph.valueAxis->max = 100;
  const std::vector<Box> logarithmic = Place(bgrPlaceStackedBars, Columns);
  ASSERT_EQ(logarithmic.size(), 3u);
  for (const Box& b : logarithmic) EXPECT_LT(b.key, 75000) << b;
}

TEST_F(BarRenderers, ThreeDimensionalPointsKeepTheirCategorySlot) {
  // Bars 100 / 7 (14 drawn), gaps 14.5, pitch 28.5; rows 98 / 5 = 19.6 deep, 39 apart, the back one at 57.
  Make(Column3D, {{10, 20, 30}, {40}});
  graph.rotation = 20;
  // Seen from the right each series is built from its last point, but a short series still starts at the left.
  EXPECT_EQ(Place(bgrPlaceBars3D, Columns), (std::vector<Box>{{55, 120, 57, 14, 40, 19, 75000, 2, 1},
                                                              {112, 120, 18, 14, 30, 19, 74994, 1, 3},
                                                              {83, 120, 18, 14, 20, 19, 74988, 1, 2},
                                                              {55, 120, 18, 14, 10, 19, 74982, 1, 1}}));
  graph.rotation = -20;
  const std::vector<Box> fromLeft = Place(bgrPlaceBars3D, Columns);
  ASSERT_EQ(fromLeft.size(), 4u);
  EXPECT_EQ(fromLeft[1], (Box{55, 120, 18, 14, 10, 19, 74994, 1, 1}));
  EXPECT_EQ(fromLeft[3], (Box{112, 120, 18, 14, 30, 19, 74982, 1, 3}));

  // Bars: rows 100 / 5 = 20 deep, 40 apart, the back one at 58. Seen from above point 1 is the bottom bar.
  graph.SetType(Bar3D);
  graph.gapRatio = 1.0;
  graph.depthRatio = 1.0;
  graph.elevation = 20;
  std::vector<Box> bars = Place(bgrPlaceBars3D, Bars);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0], (Box{40, 106, 58, 40, 14, 20, 75000, 2, 1}));
  EXPECT_EQ(bars[3], (Box{40, 49, 18, 30, 14, 20, 74982, 1, 3}));
  // Seen from below the points are visited from the last, each a pitch further down.
  graph.elevation = -10;
  bars = Place(bgrPlaceBars3D, Bars);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0], (Box{40, 120, 58, 40, 14, 20, 75000, 2, 1}));
  EXPECT_EQ(bars[1], (Box{40, 63, 18, 30, 14, 20, 74994, 1, 3}));
}

TEST_F(BarRenderers, NothingToPlace) {
  const Placer all[] = {bgrPlacePlainBars, bgrPlaceStackedBars, bgrPlaceBars3D};
  for (Placer place : all) EXPECT_TRUE(Place(place, Columns, -1).empty());
  // Categories without series: no data slots for the plain and 3D renderers, nothing for the stacked ones.
  graph.Categories().InsertText(u"Jan", 0, true);
  EXPECT_TRUE(Place(bgrPlacePlainBars, Bars, -2).empty());
  EXPECT_TRUE(Place(bgrPlaceBars3D, Bars, -2).empty());
  EXPECT_TRUE(Place(bgrPlaceStackedBars, Bars, 0).empty());
  // The renderers answer the same and add nothing.
  EXPECT_EQ(bgrRenderColumn(graph), -2);
  EXPECT_EQ(bgrRenderBar3D(graph), -2);
  EXPECT_EQ(bgrRenderStackedBar(graph), 0);
  EXPECT_TRUE(graph.Painter().Elements().empty());
}

TEST_F(BarRenderers, RenderersMakeOneTaggedElementPerPlacement) {
  Make(Column, {{10, -20, 30}, {40, std::nullopt, 60}}, -50, 100);
  struct Case {
    const char* what;
    int (*render)(BGRGraph&);
    Placer place;
    BGRBarOrientation orientation;
  };
  const Case cases[] = {
      {"column", bgrRenderColumn, bgrPlacePlainBars, Columns},
      {"bar", bgrRenderBar, bgrPlacePlainBars, Bars},
      {"stacked column", bgrRenderStackedColumn, bgrPlaceStackedBars, Columns},
      {"stacked bar", bgrRenderStackedBar, bgrPlaceStackedBars, Bars},
      {"3D column", bgrRenderColumn3D, bgrPlaceBars3D, Columns},
      {"3D bar", bgrRenderBar3D, bgrPlaceBars3D, Bars},
  };
  for (const Case& c : cases) {
    BGRPainterContext& painter = graph.Painter();
    painter.Reset();
    std::vector<BGRBarPlacement> placed;
    c.place(graph, c.orientation, placed);
    ASSERT_EQ(c.render(graph), 0) << c.what;
    const std::vector<BGRElement*> elements = painter.Elements();
    ASSERT_EQ(elements.size(), placed.size()) << c.what;
    ASSERT_EQ(elements.size(), 5u) << c.what;
    for (std::size_t n = 0; n < placed.size(); ++n) {
      const BGRBarPlacement& p = placed[n];
      const BGRElementTag& tag = elements[n]->Tag();
      EXPECT_EQ(tag.model, p.point) << c.what;
      EXPECT_EQ(tag.series, graph.Series(p.series)) << c.what;
      EXPECT_EQ(tag.dataIndex, p.index) << c.what;
      EXPECT_EQ(tag.objectType, 2) << c.what;
      EXPECT_EQ(tag.painterType, 2) << c.what;
      EXPECT_EQ(tag.key, p.orderKey) << c.what;
      EXPECT_FALSE(tag.hidden) << c.what;
      if (c.place == bgrPlaceBars3D) {
        const auto* box = dynamic_cast<const BGRBar3DElement*>(elements[n]);
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ((Box{box->x, box->y, box->z, box->width, box->height, box->depth, p.orderKey, p.series, p.index}),
                  (Box{p.x, p.y, p.z, p.width, p.height, p.depth, p.orderKey, p.series, p.index}))
            << c.what;
      } else {
        const auto* bar = dynamic_cast<const BGRBarElement*>(elements[n]);
        ASSERT_NE(bar, nullptr) << c.what;
        EXPECT_EQ((Box{bar->x, bar->y, 0, bar->width, bar->height, bar->boxDepth, p.orderKey, p.series, p.index}),
                  (Box{p.x, p.y, 0, p.width, p.height, p.depth, p.orderKey, p.series, p.index}))
            << c.what;
        EXPECT_FALSE(bar->objects3D) << c.what;
      }
    }
  }
}

TEST_F(BarRenderers, ADrawnColumnAnswersTheClickForItsPoint) {
  Make(Column, {{10, 20, 30}, {40, std::nullopt, 60}});
  BGRPainterContext& painter = graph.Painter();
  auto reference = platform::DeviceContext::CreateRecorder();
  auto target = platform::DeviceContext::CreateRecorder();
  painter.referenceDc = reference.get();
  painter.targetDc = target.get();
  ASSERT_EQ(bgrRenderColumn(graph), 0);
  painter.Flush(BGRPaintState::Build);
  // Series 2's third column spans x 120-130 and y 60-120; series 1's first x 50-60, y 110-120.
  BGRElement* hit = nullptr;
  ASSERT_EQ(painter.FindShapeElementAt({125, 90}, hit), 0);
  EXPECT_EQ(hit->Tag().series, graph.Series(2));
  EXPECT_EQ(hit->Tag().dataIndex, 3);
  ASSERT_EQ(painter.FindShapeElementAt({55, 115}, hit), 0);
  EXPECT_EQ(hit->Tag().series, graph.Series(1));
  EXPECT_EQ(hit->Tag().dataIndex, 1);
  // Above the short column, and in the null point's empty slot, nothing is hit.
  EXPECT_EQ(painter.FindShapeElementAt({55, 100}, hit), -1);
  EXPECT_EQ(painter.FindShapeElementAt({95, 115}, hit), -1);
  painter.referenceDc = nullptr;
  painter.targetDc = nullptr;
}

const RPChar* T(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// Through the host's doors: a graph shown in a window's context answers a click on a column or a pie slice with
// the item, its series and its index.
TEST(BarAndPieClicks, AClickOnAShownColumnOrSliceReportsItsItem) {
  rpwRegisterClass(T(u"graph.clicks"), &rpwDefWindowProc);
  const RPHwnd window =
      rpwCreateWindow(0, T(u"graph.clicks"), nullptr, RP_WS_POPUP | RP_WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0);
  ASSERT_NE(window, 0u);
  BGRGraphHandle handle = BGR_CreateGraph(nullptr, nullptr, window, 400, 300);
  BGRGraph& graph = *bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
  BGR_SetGraphType(handle, static_cast<std::int32_t>(Column));
  ASSERT_EQ(BGR_CreateSeries(handle, T(u"Nord"), 0), 1);
  ASSERT_EQ(BGR_CreateSeries(handle, T(u"Süd"), 0), 2);
  const double values[2][3] = {{120.5, 80, 150}, {90, 130, 60}};
  const char16_t* months[] = {u"Jan", u"Feb", u"Mär"};
  for (int s = 0; s < 2; ++s) {
    for (int j = 0; j < 3; ++j) BGR_SetItem(handle, s + 1, j + 1, values[s][j], T(months[j]));
  }
  RPHdc dc = rpwGetDC(window);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(BGR_ShowGraph(handle, dc, 0, 0, 400, 300), 0);
  std::vector<BGRBarPlacement> bars;
  ASSERT_EQ(bgrPlacePlainBars(graph, Columns, bars), 0);
  ASSERT_EQ(bars.size(), 6u);
  for (const BGRBarPlacement& bar : bars) {
    std::int32_t type = 0, series = 0, index = 0;
    ASSERT_EQ(BGR_GetClickedObject(handle, {bar.x + bar.width / 2, bar.y + bar.height / 2}, &type, &series, &index), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(series, bar.series);
    EXPECT_EQ(index, bar.index);
  }

  // The pie of the first series: a click half-way out in the middle of each slice.
  BGR_SetGraphType(handle, static_cast<std::int32_t>(Pie));
  ASSERT_EQ(BGR_DestroySeries(handle, 2), 0);
  ASSERT_EQ(BGR_ShowGraph(handle, dc, 0, 0, 400, 300), 0);
  double start = kBgrPieTwelveOClock;
  for (int j = 0; j < 3; ++j) {
    const double end = start + values[0][j] / (120.5 + 80 + 150) * 2 * kBgrPiePi;
    const BGRPiePoint at = bgrPiePoint(graph.plotCentreX, graph.plotCentreY, (start + end) / 2, graph.plotSize / 4);
    std::int32_t type = 0, series = 0, index = 0;
    ASSERT_EQ(BGR_GetClickedObject(handle, {at.x, at.y}, &type, &series, &index), 0);
    EXPECT_EQ(type, 2) << j;
    EXPECT_EQ(series, 1) << j;
    EXPECT_EQ(index, j + 1) << j;
    start = end;
  }
  rpwReleaseDC(window, dc);
  BGR_DestroyGraph(handle);
  rpwDestroyWindow(window);
}

}  // namespace
}  // namespace rp
