// Hit tests of a painted graph, as a host asks them: the part under a point with its series and index, the axis
// bands of the layout, the names of the object types, and the outlines a host inverts.

#include "engine/graph/hit_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "platform/window/paint.h"
#include "recordpane/graph.h"
#include "recordpane/window.h"

namespace rp {
namespace {

using platform::Point;

std::u16string S(const RPChar* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"<null>";
}

TEST(GraphHitTest, ALineIsHitWithinTwoUnits) {
  struct Case {
    int px, py, x1, y1, x2, y2, hit;
  };
  // The slanted rows show that the true distance decides, not the vertical gap. Below the line
  // from (0,0) to (20,20), the point (10,12) is 2/√2, about 1.4 away, and hits, while (10,13) is
  // 3/√2, about 2.1 away, and misses. The reach also extends past the ends: x = 102 still hits a
  // line that ends at 100, and 103 does not.
  const std::vector<Case> cases = {
      {50, 52, 0, 50, 100, 50, 1}, {50, 53, 0, 50, 100, 50, 0},  {50, 48, 0, 50, 100, 50, 1},
      {50, 47, 0, 50, 100, 50, 0}, {102, 50, 0, 50, 100, 50, 1}, {103, 50, 0, 50, 100, 50, 0},
      {10, 12, 0, 0, 20, 20, 1},   {10, 13, 0, 0, 20, 20, 0},  // slanted: the distance from the line counts
      {3, 10, 0, 0, 2, 20, 1},     {4, 10, 0, 0, 2, 20, 0},    // steep: 2 beside it still hits, 3 not
      {-1, 10, 0, 0, 2, 20, 1},    {-2, 10, 0, 0, 2, 20, 0},     {12, 50, 10, 0, 10, 100, 1},
      {8, -2, 10, 0, 10, 100, 1},  // vertical: anywhere in the box enlarged by 2
      {13, 50, 10, 0, 10, 100, 0}, {10, 103, 10, 0, 10, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bgrLineHit(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.hit) << c.px << "," << c.py;
  }
}

class GraphHits : public ::testing::Test {
 protected:
  // North becomes series 1 and South series 2, the numbers the expectations below use. The fatal
  // assertion stops the setup before an unresolved graph is dereferenced.
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
    BGR_CreateSeries(handle, reinterpret_cast<const RPChar*>(u"North"), 0);
    BGR_CreateSeries(handle, reinterpret_cast<const RPChar*>(u"South"), 0);
    // Both device contexts point at one recorder, so elements can be painted without a window or
    // screen. The fixture owns the recorder, and TearDown destroys the graph before the fixture's
    // members go, so the graph's borrowed pointers stay valid throughout.
    context().referenceDc = context().targetDc = recorder.get();
  }
  void TearDown() override { BGR_DestroyGraph(handle); }
  BGRPainterContext& context() { return graph->Painter(); }
  void Paint() { context().Flush(BGRPaintState::Build); }

  // The defaulted comparison lets a test check type, series and index in one expectation.
  struct Clicked {
    std::int32_t type, series, index;
    friend bool operator==(const Clicked&, const Clicked&) = default;
  };
  Clicked Click(int x, int y) {
    // Series and index start at -7, a value no test expects, so a call that failed to write them
    // would show. The type starts at 0 because a click on nothing leaves it untouched; the 0 in
    // those expectations is this start value.
    Clicked c{0, -7, -7};
    EXPECT_EQ(BGR_GetClickedObject(handle, BGRPoint{x, y}, &c.type, &c.series, &c.index), 0);
    return c;
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
  std::unique_ptr<platform::DeviceContext> recorder = platform::DeviceContext::CreateRecorder();
};

TEST_F(GraphHits, AClickReportsTheTypeSeriesAndIndexOfTheUppermostPart) {
  BGRSeries* south = graph->Series(2);
  // A bar of South's third point, a legend key of North over part of it, a hidden marker, a title.
  context().Make<BGRBarElement>(BGRElementTag{south, 2, 2, south, 3, false, 10}, 10, 10, 40, 40, 0, 0, false);
  // The key starts at (40,40) and the bar spans 10 to 50 both ways, so (45,45) lies in both and
  // tells which one wins.
  context().Make<BGRLegendKeyElement>(BGRElementTag{graph->Series(1), 8, 8, graph->Series(1), 0, false, 5}, 40, 40, 30,
                                      30, 0);
  context().Make<BGRMarkerElement>(BGRElementTag{south, 2, 2, south, 4, true, -1}, 200, 200, 8, 8, 0, 1);
  // The tag names North as its object but has no series object, which is why the click below
  // reports series 0 rather than 1.
  context().Make<BGRLineElement>(BGRElementTag{graph->Series(1), 51, 51, nullptr, 0, false, std::nullopt}, 100, 100,
                                 150, 100, 0, 0);
  Paint();
  EXPECT_EQ(Click(20, 20), (Clicked{2, 2, 3}));
  EXPECT_EQ(Click(45, 45), (Clicked{8, 1, 0})) << "the key is drawn later";
  EXPECT_EQ(Click(202, 198), (Clicked{2, 2, 4})) << "hidden shapes are hit";
  EXPECT_EQ(Click(120, 102), (Clicked{1, 0, 0})) << "51 takes the model object's type";
  EXPECT_EQ(Click(120, 103), (Clicked{0, 0, 0}));
  EXPECT_EQ(Click(300, 20), (Clicked{0, 0, 0})) << "nothing: the type stays as given";

  // Starting from -3 proves that the call wrote the 2. A null output pointer makes either query
  // return -1.
  std::int32_t painterType = -3;
  EXPECT_EQ(BGR_GetPainterObject(handle, BGRPoint{20, 20}, &painterType), 0);
  EXPECT_EQ(painterType, 2);
  EXPECT_EQ(BGR_GetPainterObject(handle, BGRPoint{20, 20}, nullptr), -1);
  std::int32_t t = 0, s = 0;
  EXPECT_EQ(BGR_GetClickedObject(handle, BGRPoint{20, 20}, &t, &s, nullptr), -1);
}

TEST_F(GraphHits, APartWhoseSeriesWasDestroyedSinceThePaintStillAnswers) {
  BGRSeries* south = graph->Series(2);
  context().Make<BGRLegendKeyElement>(BGRElementTag{south, 51, 51, south, 0, false, std::nullopt}, 0, 0, 20, 20, 0);
  Paint();
  // The series goes between the paint and the click, so the element outlives the object its tag
  // points to. The expected type 1 must therefore not depend on reading the series at click time.
  ASSERT_EQ(BGR_DestroySeries(handle, 2), 0);
  EXPECT_EQ(Click(10, 10), (Clicked{1, 0, 0})) << "the type it was painted with; no series of that number now";
}

TEST_F(GraphHits, PolylinesAreHitNearTheirSegmentsOnEitherSide) {
  // Three collinear points (an empty polygon) and a zigzag whose closed polygon lies on one side of each segment.
  context().Make<BGRPolylineElement>(BGRElementTag{graph, 1, 1, graph->Series(1), 0, false, std::nullopt},
                                     BGRPoints{{0, 50}, {50, 50}, {100, 50}}, 0, 0);
  context().Make<BGRPolylineElement>(BGRElementTag{graph, 1, 1, graph->Series(2), 0, false, std::nullopt},
                                     BGRPoints{{0, 200}, {50, 150}, {100, 200}, {150, 150}}, 0, 0);
  Paint();
  for (int y : {48, 50, 52}) EXPECT_EQ(Click(25, y), (Clicked{1, 1, 0})) << y;
  EXPECT_EQ(Click(25, 47).type, 0);
  EXPECT_EQ(Click(75, 53).type, 0);
  // Each clicked x is the middle of a 45 degree segment, where y is 175. Moving 2 up or down is
  // only about 1.4 from the line, so both sides hit.
  for (int d : {-2, 0, 2}) {
    EXPECT_EQ(Click(25, 175 + d), (Clicked{1, 2, 0})) << d;
    EXPECT_EQ(Click(75, 175 + d), (Clicked{1, 2, 0})) << d;
    EXPECT_EQ(Click(125, 175 + d), (Clicked{1, 2, 0})) << d;
  }
  // Four units above the segment is 4/√2, about 2.8 away, just beyond the tolerance of 2.
  EXPECT_EQ(Click(75, 171).type, 0) << "3 units from the line";
}

TEST_F(GraphHits, APaintedLineGraphIsHitAlongItsLine) {
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Line));
  BGR_DestroySeries(handle, 2);
  // The last three values are equal, so the line ends in two flat segments, where vertical
  // distance and distance from the line are the same.
  const double values[] = {10, 30, 20, 20, 20};
  const char16_t* months[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai"};
  for (int j = 0; j < 5; ++j) BGR_InsertItem(handle, 1, 0, values[j], reinterpret_cast<const RPChar*>(months[j]));
  auto screen = platform::DeviceContext::CreateRaster(400, 300);
  bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
  const BGRPolylineElement* line = nullptr;
  // The class code is checked before the static cast. If there were several polylines, the last
  // one would be kept.
  for (const BGRElement* e : graph->Painter().Elements()) {
    if (e->ClassCode() == BGRElementClass::Polyline) line = static_cast<const BGRPolylineElement*>(e);
  }
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->points.size(), 5u);
  for (std::size_t i = 1; i < line->points.size(); ++i) {
    const Point a = line->points[i - 1], b = line->points[i];
    const int x = (a.x + b.x) / 2;
    // The halved x is truncated, so y is worked out at that x instead of averaging the two ends.
    // From (0,10) to (5,20), x is 2 and the line is at y = 14, while the average would give 15.
    const int y = static_cast<int>(std::lround(a.y + double(b.y - a.y) * (x - a.x) / (b.x - a.x)));
    // The line as a whole belongs to the series and not to one of its points, hence the index -1.
    for (int d : {-2, 0, 2}) EXPECT_EQ(Click(x, y + d), (Clicked{1, 1, -1})) << "segment " << i << " by " << d;
  }
  // The flat end: 2 above it hits, 3 does not.
  const Point last = line->points.back();
  EXPECT_EQ(Click(last.x - 20, last.y - 2).type, 1);
  EXPECT_EQ(Click(last.x - 20, last.y - 3).type, 0);
  EXPECT_EQ(Click(last.x - 20, last.y + 3).type, 0);
}

TEST_F(GraphHits, FacesTurnedAwayAreNeitherListedNorHit) {
  BGRPainterContext& c = context();
  // Paints one square face whose corner order is chosen by the flag, so that the two halves of the
  // test differ only in the direction the face turns.
  struct Maker final : BGRPaintedElement {
    Maker(BGRPainterContext& context, const BGRElementTag& tag, bool clockwise)
        : BGRPaintedElement(context, tag), clockwise(clockwise) {}
    int Draw(bool paintNow) override {
      return Redraw(paintNow, [&] {
        BGRPainterContext& ctx = *Context();
        std::vector<BGRVertex*> v = {&ctx.AddVertex({10, 60, 0}), &ctx.AddVertex({10, 10, 0}),
                                     &ctx.AddVertex({60, 10, 0}), &ctx.AddVertex({60, 60, 0})};
        // Reversing the corners reverses the winding and so the sign of the normal.
        if (!clockwise) std::reverse(v.begin(), v.end());
        std::vector<BGRVertexList> edges;
        // Each edge joins a corner to the next; the modulo closes the outline from corner 3 back
        // to corner 0.
        for (int k = 0; k < 4; ++k) edges.push_back({v[k], v[(k + 1) % 4]});
        NewShape<BGRFacetedShape>(Style(0), std::move(edges));
      });
    }
    bool clockwise;
  };
  auto& away = c.Make<Maker>(BGRElementTag{graph, 3, 3, nullptr, 0, false, std::nullopt}, false);
  Paint();
  EXPECT_TRUE(c.DepthList().empty());
  // The shape exists and has a positive z normal; it is only kept out of the depth list, and the
  // click finds nothing there.
  EXPECT_GE(away.Shapes().at(0)->NormalZ(), 1);
  EXPECT_EQ(Click(30, 30).type, 0);
  c.Reset();
  c.Make<Maker>(BGRElementTag{graph, 3, 3, nullptr, 0, false, std::nullopt}, true);
  Paint();
  EXPECT_EQ(c.DepthList().size(), 1u);
  EXPECT_EQ(Click(30, 30).type, 3);
}

TEST_F(GraphHits, AClickOnNothingFindsTheAxisBands) {
  // Flat: the horizontal labels' band is the category axis', the vertical one the value axis'; Bar swaps them.
  graph->layout.SetArea(bgr_layout_area::kHorizontalLabels, 50, 250, 300, 20);
  graph->layout.SetArea(bgr_layout_area::kVerticalLabels, 10, 40, 40, 200);
  // No element was made, so only the bands can answer. The point (100,260) lies in the horizontal
  // band, x 50 to 350 and y 250 to 270.
  EXPECT_EQ(Click(100, 260).type, 10);
  EXPECT_EQ(Click(20, 100).type, 11);
  EXPECT_EQ(Click(200, 100).type, 0);
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Bar));
  EXPECT_EQ(Click(100, 260).type, 11);
  EXPECT_EQ(Click(20, 100).type, 10);
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie));
  EXPECT_EQ(Click(100, 260).type, 0) << "pies have no axes";
}

TEST_F(GraphHits, OutlinesFollowTheObjectTypeAndTheFamily) {
  EXPECT_EQ(bgrInvertArea(BGRFamily::Bar, 10), bgr_layout_area::kVerticalLabels);
  EXPECT_EQ(bgrInvertArea(BGRFamily::Column, 10), bgr_layout_area::kHorizontalLabels);
  EXPECT_EQ(bgrInvertArea(BGRFamily::Bar, 6), bgr_layout_area::kVerticalTitle);
  EXPECT_EQ(bgrInvertArea(BGRFamily::Column, 4), bgr_layout_area::kTitle);
  graph->layout.SetArea(bgr_layout_area::kVerticalLabels, 10, 40, 40, 200);
  BGRAreaOutline outline;
  ASSERT_EQ(bgrAreaPolygon(*graph, bgr_layout_area::kVerticalLabels, 5, 7, outline), 0);
  // The origin (5,7) is added to the area: 10 + 5 = 15, 40 + 7 = 47, and the far corner is 15 + 40
  // = 55 by 47 + 200 = 247. The first point is repeated to close the outline.
  EXPECT_EQ(outline, (BGRAreaOutline{Point{15, 47}, {55, 47}, {55, 247}, {15, 247}, {15, 47}}));
  // Three-dimensional label areas are the boxes of their label shapes: none painted, no outline.
  graph->is3D = 1;
  EXPECT_EQ(bgrAreaPolygon(*graph, bgr_layout_area::kHorizontalTitle, 0, 0, outline), -1);
  EXPECT_EQ(bgrAreaPolygon(*graph, bgr_layout_area::kPlot, 0, 0, outline), -1);

  // Type 12 succeeds even with a null window, whereas the axis type 10 below fails without one.
  EXPECT_EQ(BGR_InvertPainterObject(handle, 0, 0, 0, 12), 0);
  EXPECT_EQ(BGR_InvertPainterObject(handle, 0, 0, 0, 13), -1);
  EXPECT_EQ(BGR_InvertPainterObject(handle, 0, 0, 0, 3), -1);
  EXPECT_EQ(BGR_InvertPainterObject(handle, 0, 0, 0, 10), -1) << "no window, no context";
}

TEST_F(GraphHits, InvertingAnAxisOfABarGraphInvertsItsBandInTheWindow) {
  constexpr RPChar kHostClass[] = {'g', 'r', 'a', 'p', 'h', '.', 'i', 'n', 'v', 0};
  rpwRegisterClass(kHostClass, &rpwDefWindowProc);
  const RPHwnd window = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP | RP_WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0);
  ASSERT_NE(window, 0u);
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Bar));
  // The category axis of a Bar graph labels the vertical band, area 7.
  graph->layout.SetArea(bgr_layout_area::kVerticalLabels, 10, 20, 30, 40);
  graph->layout.SetArea(bgr_layout_area::kHorizontalLabels, 60, 150, 100, 20);
  platform::DeviceContext* buffer = platform::BackBuffer(platform::Hwnd::FromParam(window));
  ASSERT_NE(buffer, nullptr);
  const std::vector<std::uint32_t> before = buffer->Pixels();
  // The origin (5,5) moves the band to x 15 to 45 and y 25 to 65. The probe (12,22) lies in the
  // band as laid out but not in the moved one, so it catches a missing offset.
  ASSERT_EQ(BGR_InvertPainterObject(handle, window, 5, 5, bgr_object_type::kCategoryAxis), 0);
  const std::vector<std::uint32_t> after = buffer->Pixels();
  // The index assumes rows of 200 pixels, the width of the window; the mask leaves the top byte
  // out of the comparison.
  auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) { return pixels[y * 200 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(after, 30, 40), ~at(before, 30, 40) & 0xFFFFFF) << "inside the band, moved by the origin";
  EXPECT_EQ(at(after, 12, 22), at(before, 12, 22)) << "before the origin's offset";
  EXPECT_EQ(at(after, 100, 160), at(before, 100, 160)) << "the value axis' band stays";
  rpwDestroyWindow(window);
}

TEST(GraphHitNames, TypeNamesComeFromTheStringTable) {
  EXPECT_EQ(S(BGR_GetClickedObjectTypeName(51)), u"Owner");
  EXPECT_EQ(S(BGR_GetClickedObjectTypeName(11)), u"Value Axis");
  EXPECT_EQ(S(BGR_GetClickedObjectTypeName(0)), u"Graph");
  EXPECT_EQ(S(BGR_GetClickedObjectTypeName(50)), u"Display Definition");
  // The type without a name returns the text left by the call before it, so the check for 50 must
  // stay directly above this one.
  EXPECT_EQ(S(BGR_GetClickedObjectTypeName(99)), u"Display Definition") << "no name: the buffer as it was";
}

TEST_F(GraphHits, APieLabelIsHitWhereItIsDrawnOnEitherSideOfThePie) {
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie));
  ASSERT_EQ(BGR_CreateTestData(handle), 0);
  auto screen = platform::DeviceContext::CreateRaster(400, 300);
  bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
  int left = 0, right = 0;
  for (const BGRElement* e : graph->Painter().Elements()) {
    const auto* label = dynamic_cast<const BGRTextElement*>(e);
    if (label == nullptr || e->ClickedType() != bgr_object_type::kItem) continue;
    // Right-aligned labels stand left of their anchor, left-aligned ones right of it; bottom-anchored ones above.
    const bool leftSide = label->horizontal == BGRAlignment::Right;
    (leftSide ? left : right) += 1;
    // The anchor is on the edge of the text, so the point is moved 4 units into it, and below by
    // half the text height. A bottom-anchored label at y = 100 with height 12 is clicked at 94.
    const int x = label->x + (leftSide ? -4 : 4);
    const int y = label->y + (label->vertical == BGRAnchoring::Bottom ? -label->textHeight / 2 : label->textHeight / 2);
    std::int32_t series = 0;
    // Finds the number of the label's series by comparing object pointers; it stays 0 if none
    // matches.
    for (std::int32_t n = 1; n <= graph->SeriesCount(); ++n) {
      if (static_cast<const BGRAttrObject*>(graph->Series(n)) == e->SeriesObject()) series = n;
    }
    EXPECT_EQ(Click(x, y), (Clicked{bgr_object_type::kItem, series, e->DataIndex()}))
        << "label " << e->DataIndex() << (leftSide ? " left" : " right") << " of the pie";
  }
  // Without these counts the test would pass even if no label had been found on one side.
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
}  // namespace rp
