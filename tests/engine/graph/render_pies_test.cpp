// The pie renderers: the slices and labels of the flat and three-dimensional pies, on a plot of 200 centred at
// (150, 120), and the elements made of them.

#include "engine/graph/pie_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/colour_word.h"
#include "engine/graph/data_item.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "platform/draw/device_context.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

// What the recorder writes for a leader without an order key.
constexpr std::int32_t kNoKey = -99999;

// A copy by value of what the sink is handed, so tests can check it after placement has returned.
// The colours are looked up at copying time and stored as plain numbers.
struct Slice {
  std::int32_t series, index, centreX, centreY, z, thickness, radius, key;
  double start, end;
  std::uint32_t foreground, shade;
};

// The defaulted equality also compares the text. Expectations below that pass a label's own text
// back in therefore check position, key and alignment alone.
struct Label {
  std::int32_t series, index, objectType, fromX, fromY, fromZ, anchorX, anchorY, key, horizontal, vertical;
  std::u16string text;
  bool operator==(const Label&) const = default;
};

// GoogleTest prints a Label through this operator when a comparison fails. The text is left out,
// so two labels that differ only there print alike.
std::ostream& operator<<(std::ostream& out, const Label& l) {
  return out << "{s" << l.series << " #" << l.index << " type " << l.objectType << " from (" << l.fromX << ", "
             << l.fromY << ", " << l.fromZ << ") to (" << l.anchorX << ", " << l.anchorY << ") key " << l.key
             << " align " << l.horizontal << "/" << l.vertical << "}";
}

// Stands where the renderers would make elements: the placement functions call it once per slice
// or label. Besides the copies it keeps the sequence of calls as letters, so "slsl" means each
// slice was followed by its label.
class Recorder final : public BGRPieSink {
 public:
  void Slice(BGRPieSlicePlacement& s) override {
    // The values are matched to the members of Slice by position. The first eight share one
    // integer type, so two of them swapped would still compile.
    slices.push_back({s.series, s.index, s.centreX, s.centreY, s.z, s.thickness, s.radius, s.orderKey, s.start, s.end,
                      s.attributes->Color(BGRColourRole::Foreground), s.attributes->Color(BGRColourRole::Shade)});
    order.push_back('s');
  }
  void Label(BGRPieLabelPlacement& l) override {
    // An absent leader key needs a number of its own, because -1 is a key that labels of the flat
    // pie really carry.
    labels.push_back({l.series, l.index, l.objectType, l.fromX, l.fromY, l.fromZ, l.anchorX, l.anchorY,
                      l.leaderKey.value_or(kNoKey), static_cast<std::int32_t>(l.horizontal),
                      static_cast<std::int32_t>(l.vertical), l.text->ToText(100)});
    order.push_back('l');
  }
  // The qualified name is needed: inside this class plain Slice means the member function.
  std::vector<rp::Slice> slices;
  std::vector<rp::Label> labels;
  std::string order;
};

constexpr double kQuarter = kBgrPiePi / 2;

class PieRenderers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handle owns the graph's lifetime; the pointer resolved from it is borrowed and must not
    // be used after TearDown.
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 500, 300);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    // A fatal failure here skips the test body, but TearDown still runs and is given the handle.
    ASSERT_NE(graph, nullptr);
    BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie));
    // Written straight into the graph so the expected pixels follow from these numbers: half the
    // plot is 100, so an unexploded pie reaches from x 50 to 250 and from y 20 to 220.
    graph->plotSize = 200;
    graph->plotCentreX = 150;
    graph->plotCentreY = 120;
    graph->gapRatio = 1.0;
    graph->depthRatio = 1.0;
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  // Items are numbered from 1 and take the category at the same position, so series added one
  // after another share categories. There are five names, so pass at most five values.
  BGRSeries& AddSeries(const std::u16string& name, const std::vector<double>& values) {
    BGRSeries& series = *graph->Series(bgrCreateSeries(*graph, name.c_str(), 0));
    const char16_t* categories[] = {u"Äpfel", u"Birnen", u"Kirschen", u"Pflaumen", u"Quitten"};
    for (std::size_t j = 0; j < values.size(); ++j)
      series.SetItem(static_cast<std::int32_t>(j + 1), categories[j], values[j]);
    return series;
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
};

TEST_F(PieRenderers, SlicesOfOneTwoAndFourQuartersRunClockwiseFromTwelve) {
  // The total is 4, so a value of 1 is exactly one quarter turn and the last point gets half the
  // circle.
  BGRSeries& series = AddSeries(u"Obst", {1, 1, 2});
  // Only the second point gets a colour of its own, so one run shows both the own colour and the
  // fallback to the palette.
  series.Point(2)->SetColor(BGRColourRole::Foreground, 0x123456);
  Recorder got;
  ASSERT_EQ(bgrPlacePie2D(*graph, got), 0);
  ASSERT_EQ(got.slices.size(), 3u);
  const double sweeps[] = {kQuarter, kQuarter, 2 * kQuarter};
  double start = kBgrPieTwelveOClock;
  for (std::size_t n = 0; n < 3; ++n) {
    const Slice& s = got.slices[n];
    EXPECT_NEAR(s.start, start, 1e-9) << n;
    EXPECT_NEAR(s.end - s.start, sweeps[n], 1e-9) << n;
    // Carries the end over as the next expected start, which checks that slices join without gap
    // or overlap.
    start = s.end;
    EXPECT_EQ(s.index, static_cast<std::int32_t>(n + 1));
    EXPECT_EQ(s.radius, 100);
    // Flat slices share one key, so the key cannot decide which is on top; the order of making
    // does.
    EXPECT_EQ(s.key, 99999);
    EXPECT_EQ(s.centreX, 150);
    EXPECT_EQ(s.centreY, 120);
  }
  // The first slice from twelve o'clock to three o'clock.
  const BGRPiePoint twelve = bgrPiePoint(150, 120, got.slices[0].start, 100);
  const BGRPiePoint three = bgrPiePoint(150, 120, got.slices[0].end, 100);
  EXPECT_EQ(twelve.x, 150);
  // Straight up, the point lands on 21 and not on 120 - 100 = 20, while to the right it is exactly
  // 250. The left label below shows the same pixel: 41, not 150 - 110 = 40.
  EXPECT_EQ(twelve.y, 21);
  EXPECT_EQ(three.x, 250);
  EXPECT_EQ(three.y, 120);

  // Points without a colour of their own take the palette colour of their position and its half-bright shade.
  EXPECT_EQ(got.slices[0].foreground, bgrDefaultSeriesColor(1));
  EXPECT_EQ(got.slices[0].shade, bgrHalvedColour(bgrDefaultSeriesColor(1)));
  EXPECT_EQ(got.slices[1].foreground, 0x123456u);
  EXPECT_EQ(got.slices[1].shade, series.Point(2)->Color(BGRColourRole::Shade));
  EXPECT_EQ(got.slices[2].foreground, bgrDefaultSeriesColor(3));

  // One series: each slice is labelled right after it, from the middle of its ring to 1.1 times the half plot.
  EXPECT_EQ(got.order, "slslsl");
  ASSERT_EQ(got.labels.size(), 3u);
  // The slice's middle is at 45 degrees. The leader starts at half the radius, 50 * 0.707 = 35
  // right of the centre, and ends at 110 * 0.707 = 78, giving x 185 and 228. Horizontal alignment
  // is 0 right of the centre and 2 left of it.
  EXPECT_EQ(got.labels[0], (Label{1, 1, 2, 185, 86, 0, 228, 43, -1, 0, 1, got.labels[0].text}));
  EXPECT_EQ(got.labels[2], (Label{1, 3, 2, 101, 120, 0, 41, 120, -1, 2, 0, got.labels[2].text}));
  EXPECT_EQ(got.labels[0].text, u"25.00%");
  EXPECT_EQ(got.labels[2].text, u"50.00%");
}

TEST_F(PieRenderers, ZeroNegativeAndNullPointsGetNoSliceAndTheRestCloseTheRing) {
  BGRSeries& series = AddSeries(u"Saldo", {0, 3, -2, 5, 1});
  // The value 5 is set first and then nulled. If it still counted, the total would be 9 instead of
  // 3 + 1 = 4.
  series.MakeItemNull(4);
  Recorder got;
  ASSERT_EQ(bgrPlacePie2D(*graph, got), 0);
  ASSERT_EQ(got.slices.size(), 2u);
  // A slice keeps the position of its point in the series, not its rank among the slices drawn, so
  // skipped points leave gaps in the numbering.
  EXPECT_EQ(got.slices[0].index, 2);
  EXPECT_EQ(got.slices[1].index, 5);
  EXPECT_NEAR(got.slices[0].end - got.slices[0].start, 3 * kQuarter, 1e-9);
  EXPECT_NEAR(got.slices[1].end, kBgrPieTwelveOClock + 4 * kQuarter, 1e-9);
  // The labels share the total the slices are cut from (4), not the signed sum (2): they add up to 100 %.
  ASSERT_EQ(got.labels.size(), 2u);
  // Over the signed sum, 3 + 1 - 2 = 2, this label would read 150 % and the next one 50 %.
  EXPECT_EQ(got.labels[0].text, u"75.00%");
  EXPECT_EQ(got.labels[1].text, u"25.00%");
}

TEST_F(PieRenderers, AnExplodedSliceMovesOutAndTheRingShrinksToLeaveItRoom) {
  BGRSeries& series = AddSeries(u"Obst", {1, 1, 2});
  series.Point(3)->explodePercent = 20;
  // The ring radius leaves room for a fifth more: 100 * 100 / 120.
  EXPECT_NEAR(bgrGetPieRadius(*graph, 100), 10000.0 / 120, 1e-9);
  Recorder got;
  ASSERT_EQ(bgrPlacePie2D(*graph, got), 0);
  ASSERT_EQ(got.slices.size(), 3u);
  // 83.33 is cut to 83. With the shift of 16 the exploded slice reaches 99, still inside the half
  // plot of 100.
  EXPECT_EQ(got.slices[0].radius, 83);
  // Only the exploded slice leaves the centre, but the smaller radius holds for the whole ring.
  EXPECT_EQ(got.slices[0].centreX, 150);
  // The half slice faces nine o'clock: its centre moves trunc(83 * 0.2) = 16 to the left.
  EXPECT_EQ(got.slices[2].centreX, 134);
  EXPECT_EQ(got.slices[2].centreY, 120);
  // With no room at all the radius stays at 1 instead of dropping to zero.
  EXPECT_EQ(bgrGetPieRadius(*graph, 0), 1.0);
}

TEST_F(PieRenderers, TwoRingsOfEqualWidthWithTheirSeriesLabels) {
  // The first series becomes the inner disc. Its single value is the whole total, so its slice is
  // a full turn.
  AddSeries(u"Nord", {3});
  AddSeries(u"Süd", {1, 1});
  Recorder got;
  ASSERT_EQ(bgrPlacePie2D(*graph, got), 0);
  // The outer ring first, so that the inner disc, made later with the same key, paints over its middle.
  EXPECT_EQ(got.order, "sslsl");
  ASSERT_EQ(got.slices.size(), 3u);
  EXPECT_EQ(got.slices[0].series, 2);
  EXPECT_EQ(got.slices[0].radius, 100);
  EXPECT_EQ(got.slices[2].series, 1);
  EXPECT_EQ(got.slices[2].radius, 50);
  EXPECT_NEAR(got.slices[2].end - got.slices[2].start, 4 * kQuarter, 1e-9);
  // Series labels at pi/2 + 2 pi/3 and pi/2 + pi/3, from the middle of the ring.
  ASSERT_EQ(got.labels.size(), 2u);
  const BGRPiePoint outer = bgrPiePoint(150, 120, kBgrPieTwelveOClock + 2 * kBgrPiePi / 3, 110);
  // The outer ring runs from 50 to 100, so its leader starts at 75. The inner disc's starts at 25,
  // which gives the point (172, 108) below.
  const BGRPiePoint ring = bgrPiePoint(150, 120, kBgrPieTwelveOClock + 2 * kBgrPiePi / 3, 75);
  // With more than one series a label belongs to a series, not a point: the index is -1 and the
  // object type 1 instead of 2.
  EXPECT_EQ(got.labels[0], (Label{2, -1, 1, ring.x, ring.y, 0, outer.x, outer.y, -1, 0, 0, got.labels[0].text}));
  EXPECT_EQ(got.labels[1], (Label{1, -1, 1, 172, 108, 0, 245, 66, -1, 0, 1, got.labels[1].text}));
  EXPECT_FALSE(got.labels[1].text.empty());
}

TEST_F(PieRenderers, ThreeDimensionalRingsOfEqualAreaStackInDepth) {
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie3D));
  // Set again after the change of type, so the depths below rest on ratios of 1.0 whatever that
  // change leaves behind.
  graph->gapRatio = 1.0;
  graph->depthRatio = 1.0;
  AddSeries(u"Nord", {3});
  AddSeries(u"Süd", {1, 1});
  Recorder got;
  bgrPlacePie3D(*graph, got);
  ASSERT_EQ(got.slices.size(), 3u);
  // Depth 200: rows 40 thick and 80 apart, the back one at trunc(200 - 0.5 - 40) - 40 - 1.
  const Slice& back = got.slices[0];
  EXPECT_EQ(back.radius, 100);
  EXPECT_EQ(back.z, 118);
  EXPECT_EQ(back.key, 118);
  EXPECT_EQ(back.thickness, 40);
  const Slice& front = got.slices[2];
  EXPECT_EQ(front.radius, 71);  // sqrt(1/2) of the outer ring: the same area
  // One row spacing in front of the back ring: 118 - 80 = 38. In depth the key equals z, so it
  // differs from ring to ring, unlike in the flat pie.
  EXPECT_EQ(front.z, 38);
  EXPECT_EQ(front.key, 38);
  ASSERT_EQ(got.labels.size(), 2u);
  // The leader starts one unit in front of its slice, 38 - 1 = 37, and has no key of its own.
  EXPECT_EQ(got.labels[1].fromZ, 37);
  EXPECT_EQ(got.labels[1].key, kNoKey);
  EXPECT_EQ(got.labels[1].objectType, 1);
}

TEST_F(PieRenderers, WithoutSeries) {
  Recorder got;
  // An empty graph makes the flat placement and renderer return 1, while the three-dimensional
  // renderer returns 0. Neither makes any element.
  EXPECT_EQ(bgrPlacePie2D(*graph, got), 1);
  bgrPlacePie3D(*graph, got);
  EXPECT_TRUE(got.order.empty());
  EXPECT_EQ(bgrRenderPie2D(*graph), 1);
  EXPECT_EQ(bgrRenderPie3D(*graph), 0);
  EXPECT_TRUE(graph->Painter().Elements().empty());
}

// The class codes of the elements, in the order they were made.
std::vector<BGRElementClass> Classes(const BGRPainterContext& painter) {
  std::vector<BGRElementClass> codes;
  for (const BGRElement* element : painter.Elements()) codes.push_back(element->ClassCode());
  return codes;
}

TEST_F(PieRenderers, RenderersMakeASliceElementPerSliceAndALeaderAndTextPerLabel) {
  using enum BGRElementClass;
  BGRSeries& series = AddSeries(u"Obst", {1, 1, 2});
  BGRPainterContext& painter = graph->Painter();
  ASSERT_EQ(bgrRenderPie2D(*graph), 0);
  EXPECT_EQ(Classes(painter),
            (std::vector<BGRElementClass>{PieSlice, Line, Text, PieSlice, Line, Text, PieSlice, Line, Text}));
  const std::vector<BGRElement*> elements = painter.Elements();
  // Each slice yields three elements, so the third slice is at 6, its leader at 7 and its text at
  // 8. The cast to a reference throws if the class is another one.
  const auto& slice = dynamic_cast<const BGRPieSliceElement&>(*elements[6]);
  EXPECT_EQ(slice.Tag().model, series.Point(3));
  EXPECT_EQ(slice.Tag().series, &series);
  EXPECT_EQ(slice.Tag().dataIndex, 3);
  EXPECT_EQ(slice.Tag().objectType, 2);
  EXPECT_EQ(slice.Tag().key, 99999);
  EXPECT_EQ(slice.radius, 100);
  EXPECT_NEAR(slice.endAngle - slice.startAngle, kBgrPiePi, 1e-9);
  ASSERT_NE(slice.Attrs(), nullptr);
  EXPECT_EQ(slice.Attrs()->Color(BGRColourRole::Foreground), bgrDefaultSeriesColor(3));
  const auto& leader = dynamic_cast<const BGRLineElement&>(*elements[7]);
  // The leader's model is the graph, whereas the slice's model is its data point.
  EXPECT_EQ(leader.Tag().model, graph);
  EXPECT_EQ(leader.Tag().key, -1);
  EXPECT_EQ((std::vector<int>{leader.x1, leader.y1, leader.x2, leader.y2}), (std::vector<int>{101, 120, 41, 120}));
  const auto& text = dynamic_cast<const BGRTextElement&>(*elements[8]);
  EXPECT_EQ(text.Tag().painterType, 12);
  EXPECT_EQ(text.Tag().objectType, 2);
  EXPECT_EQ(text.Tag().dataIndex, 3);
  EXPECT_EQ(text.horizontal, BGRAlignment::Right);
  EXPECT_EQ(text.text->ToText(100), u"50.00%");
  EXPECT_GT(text.textWidth, 0);

  // Without this the flat elements would still be in the list compared below. The references taken
  // above are not read again.
  painter.Reset();
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie3D));
  ASSERT_EQ(bgrRenderPie3D(*graph), 0);
  EXPECT_EQ(Classes(painter), (std::vector<BGRElementClass>{PieSlice3D, Leader3D, Text, PieSlice3D, Leader3D, Text,
                                                            PieSlice3D, Leader3D, Text}));
}

TEST_F(PieRenderers, DrawnRingsAnswerTheClickForTheirSlices) {
  BGRSeries& inner = AddSeries(u"Nord", {3});
  BGRSeries& outer = AddSeries(u"Süd", {1, 1});
  BGRPainterContext& painter = graph->Painter();
  auto reference = platform::DeviceContext::CreateRecorder();
  auto target = platform::DeviceContext::CreateRecorder();
  painter.referenceDc = reference.get();
  painter.targetDc = target.get();
  ASSERT_EQ(bgrRenderPie2D(*graph), 0);
  painter.Flush(BGRPaintState::Build);
  struct Case {
    int x, y;
    const BGRSeries* series;
    std::int32_t index;
  };
  // The inner disc is a full wedge over the middle of the outer ring's slices: the right half, then the left.
  const Case cases[] = {{150, 110, &inner, 1}, {140, 130, &inner, 1}, {220, 100, &outer, 1}, {80, 140, &outer, 2}};
  for (const Case& c : cases) {
    BGRElement* hit = nullptr;
    // Fatal on failure, so hit is not dereferenced when nothing was found.
    ASSERT_EQ(painter.FindShapeElementAt({c.x, c.y}, hit), 0) << c.x << ", " << c.y;
    EXPECT_EQ(hit->Tag().series, c.series) << c.x << ", " << c.y;
    EXPECT_EQ(hit->Tag().dataIndex, c.index) << c.x << ", " << c.y;
  }
  // The painter lives until TearDown but the two contexts die with this function, so its pointers
  // to them are cleared first.
  painter.referenceDc = nullptr;
  painter.targetDc = nullptr;
}

}  // namespace
}  // namespace rp
