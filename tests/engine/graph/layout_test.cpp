// The layout of a graph's picture, on texts of fixed sizes.

#include "engine/graph/layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/layout_texts.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

using namespace bgr_layout_area;

// Texts of fixed sizes; the title and pie labels measure 10 units of width per unit of font height.
class FixedTexts final : public BGRLayoutTexts {
 public:
  bool titleReadable = true, titleMeasurable = true;
  std::int32_t titleFont = -20;
  std::int32_t pieFont = -10;
  int legendWidth = 50, legendEntry = 10;
  int labelWidth[3] = {20, 40, 30}, labelHeight[3] = {12, 12, 12};
  int titleWidth[3] = {0, 60, 16}, titleHeight[3] = {0, 14, 60};
  bool titleShown[3] = {false, true, true};
  int tick = 6;
  int horizontalLimit = -1, verticalLimit = -1;

  int TitleWidth() const { return 10 * std::abs(titleFont); }
  bool ReadTitle() override { return titleReadable; }
  bool MeasureTitle(int& width, int& height) override {
    width = TitleWidth();
    height = std::abs(titleFont);
    return titleMeasurable;
  }
  void MeasureLegend(int& width, int& entryHeight) override {
    width = legendWidth;
    entryHeight = legendEntry;
  }
  void MeasureAxisLabels(int selector, int& width, int& height) override {
    width = labelWidth[selector];
    height = labelHeight[selector];
  }
  bool MeasureAxisTitle(int selector, int& width, int& height) override {
    width = titleWidth[selector];
    height = titleHeight[selector];
    return titleShown[selector];
  }
  int TickLength(int) override { return tick; }
  void MeasurePieLabels(int& width, int& height) override {
    width = 10 * std::abs(pieFont);
    height = std::abs(pieFont);
  }
  bool HorizontalLabelsShrinkable(int) override { return true; }
  bool VerticalLabelsShrinkable(int) override { return true; }
  void ShrinkToFit(BGRLayoutText text, int, int limit) override {
    switch (text) {
      case BGRLayoutText::Title:
        bgrShrinkFontHeight(titleFont, BGRShrinkMode::Magnitude, limit, [&] { return TitleWidth(); });
        break;
      case BGRLayoutText::PieLabels:
        bgrShrinkFontHeight(pieFont, BGRShrinkMode::PositiveOnly, limit, [&] { return 10 * std::abs(pieFont); });
        break;
      case BGRLayoutText::HorizontalLabels:
        horizontalLimit = limit;
        break;
      case BGRLayoutText::RotatedVerticalLabels:
        verticalLimit = limit;
        break;
    }
  }
};

struct Area {
  std::int32_t x, y, cx, cy;
  bool operator==(const Area&) const = default;
};
Area AreaOf(const BGRGraph& graph, int area) {
  const BGRLayout& l = graph.layout;
  return {l.x[area], l.y[area], l.cx[area], l.cy[area]};
}
std::ostream& operator<<(std::ostream& out, const Area& a) {
  return out << "(" << a.x << ", " << a.y << ", " << a.cx << ", " << a.cy << ")";
}

// A 400 x 300 graph with margins 32 and 24 and `series` series.
void Prepare(BGRGraph& graph, int series) {
  graph.horizontalMargin = 32;
  graph.verticalMargin = 24;
  for (int s = 0; s < series; ++s) bgrCreateSeries(graph, s == 0 ? u"North" : s == 1 ? u"South" : u"Éast", 0);
}

TEST(GraphLayout, FlatColumnGraphOfOneSeries) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 1);
  graph.legend->position = static_cast<BGRLegendPosition>(5);  // ignored: one series shows no legend
  FixedTexts texts;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  // The title: y = 24/5, width 400 - 64; its zone ends at 8 + 4 + 20.
  EXPECT_EQ(AreaOf(graph, kTitle), (Area{32, 4, 336, 20}));
  EXPECT_EQ(AreaOf(graph, kLegend), (Area{0, 0, 0, 0}));
  EXPECT_EQ(AreaOf(graph, kBody), (Area{10, 40, 380, 244}));
  // Label bands: 12 + 9 high below, 30 + 9 wide at the left; titles 14 high and 16 wide; the series tick
  // reserves 9 at the right.
  EXPECT_EQ(AreaOf(graph, kHorizontalTitle), (Area{71, 270, 310, 14}));
  EXPECT_EQ(AreaOf(graph, kVerticalTitle), (Area{10, 40, 16, 209}));
  EXPECT_EQ(AreaOf(graph, kHorizontalLabels), (Area{71, 249, 310, 21}));
  EXPECT_EQ(AreaOf(graph, kVerticalLabels), (Area{32, 40, 39, 209}));
  EXPECT_EQ(AreaOf(graph, kSeriesLabels), (Area{0, 0, 0, 0}));
  EXPECT_EQ(AreaOf(graph, kPlot), (Area{71, 40, 310, 209}));
  EXPECT_EQ(graph.plotCentreX, 71 + 155);
  EXPECT_EQ(graph.plotCentreY, 40 + 104);
  EXPECT_EQ(graph.plotSize, 209);
  EXPECT_EQ(texts.horizontalLimit, 310);
  EXPECT_EQ(texts.verticalLimit, 209);
}

TEST(GraphLayout, LegendOnEachSide) {
  struct Case {
    BGRLegendPosition position;
    Area legend, body;
  };
  // Legend width 50 + 400/35 + 4 * 10 = 101; entries 10 + 1 high, three of them below 5 * 8.
  const Case cases[] = {
      {BGRLegendPosition::Left, {10, 113, 101, 73}, {121, 40, 269, 244}},
      {BGRLegendPosition::Right, {279, 113, 101, 73}, {10, 40, 259, 244}},
      {BGRLegendPosition::Top, {20, 40, 360, 32}, {10, 96, 380, 196}},
      {BGRLegendPosition::Bottom, {20, 244, 360, 32}, {10, 40, 380, 196}},
  };
  for (const Case& c : cases) {
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 3);
    graph.legend->position = c.position;
    FixedTexts texts;
    ASSERT_EQ(bgrLayoutGraph(graph, texts), 0) << static_cast<int>(c.position);
    EXPECT_EQ(AreaOf(graph, kLegend), c.legend) << static_cast<int>(c.position);
    EXPECT_EQ(AreaOf(graph, kBody), c.body) << static_cast<int>(c.position);
  }
  // A tall entry widens the band at the top or bottom, unless it would take half the height.
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 3);
  graph.legend->position = BGRLegendPosition::Bottom;
  FixedTexts texts;
  texts.legendEntry = 40;  // 44
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(AreaOf(graph, kLegend), (Area{20, 300 - 24 - 44, 360, 44}));
  texts.legendEntry = 140;  // 154: at least half of 300
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(AreaOf(graph, kLegend).cy, 32);
}

// A legend of more entries than the graph can list keeps its box inside the graph and lists those that fit, one
// text height apart.
TEST(GraphLayout, ALegendOfThousandsOfEntriesStaysInsideTheGraph) {
  for (const BGRLegendPosition position :
       {BGRLegendPosition::Left, BGRLegendPosition::Right, BGRLegendPosition::Top, BGRLegendPosition::Bottom}) {
    SCOPED_TRACE(static_cast<int>(position));
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 2000);
    graph.legend->position = position;
    FixedTexts texts;
    ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
    const Area legend = AreaOf(graph, kLegend);
    EXPECT_GE(legend.x, 0);
    EXPECT_GE(legend.y, 0);
    EXPECT_LE(legend.x + legend.cx, 400);
    EXPECT_LE(legend.y + legend.cy, 300);
    const bool upright = position == BGRLegendPosition::Left || position == BGRLegendPosition::Right;
    const std::int32_t shown = graph.legend->entriesShown;
    EXPECT_GT(shown, 1);
    EXPECT_LE(shown * 11, upright ? legend.cy : legend.cx);
  }
}

TEST(GraphLayout, Failures) {
  {
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 2);
    graph.legend->position = static_cast<BGRLegendPosition>(5);
    FixedTexts texts;
    EXPECT_EQ(bgrLayoutGraph(graph, texts), -1);
    EXPECT_EQ(AreaOf(graph, kTitle), (Area{32, 4, 336, 20}));  // the title is laid out all the same
  }
  {
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 1);
    FixedTexts texts;
    texts.titleReadable = false;
    EXPECT_EQ(bgrLayoutGraph(graph, texts), -1);
  }
  {
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 1);
    graph.width = 16;  // the body has no width left
    FixedTexts texts;
    EXPECT_EQ(bgrLayoutGraph(graph, texts), kBgrLayoutNoRoom);
  }
  {
    BGRGraph graph(nullptr, 0, 400, 300);
    Prepare(graph, 1);
    graph.width = 80;  // a body but no plot beside the bands
    FixedTexts texts;
    EXPECT_EQ(bgrLayoutGraph(graph, texts), kBgrLayoutNoRoom);
  }
}

TEST(GraphLayout, TitleShrinksToTheWidthOrTakesAHeightFromTheMargin) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 1);
  FixedTexts texts;
  texts.titleFont = -40;  // 400 wide: shrinks to 33, 330 wide
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(texts.titleFont, -33);
  EXPECT_EQ(AreaOf(graph, kTitle), (Area{32, 4, 336, 33}));
  texts.titleMeasurable = false;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(AreaOf(graph, kTitle).cy, 4 * 24 / 5);
}

TEST(GraphLayout, ShrinkStopsAtFiveAndLeavesCharacterHeightsOnlyByMagnitude) {
  struct Case {
    std::int32_t height;
    BGRShrinkMode mode;
    int limit;
    std::int32_t after;
  };
  const Case cases[] = {
      {-20, BGRShrinkMode::Magnitude, 150, -15}, {20, BGRShrinkMode::Magnitude, 150, 15},
      {-20, BGRShrinkMode::Magnitude, 0, -4},    {-20, BGRShrinkMode::PositiveOnly, 0, -20},
      {20, BGRShrinkMode::PositiveOnly, 0, 4},   {4, BGRShrinkMode::Magnitude, 0, 4},
      {-20, BGRShrinkMode::Magnitude, 500, -20},
  };
  for (const Case& c : cases) {
    std::int32_t height = c.height;
    bgrShrinkFontHeight(height, c.mode, c.limit, [&] { return 10 * std::abs(height); });
    EXPECT_EQ(height, c.after) << c.height << " to " << c.limit;
  }
}

TEST(GraphLayout, BarGraphsExchangeTheAxesAndLoseAMarginThird) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 1);
  graph.SetType(BGRGraphType::Bar);
  FixedTexts texts;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  // The vertical axis is the category axis (labels 40 wide, title 60 wide) and the horizontal one the value axis
  // (its title 60 high): lo = 6 + 60 + 49; pw = 380 - 9 - 115 - 10.
  EXPECT_EQ(AreaOf(graph, kPlot), (Area{125, 40, 246, 244 - 60 - 21}));
}

TEST(GraphLayout, ThreeDimensionalBandsAndObjectDepth) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 1);
  graph.SetType(BGRGraphType::Column3D);
  FixedTexts texts;
  texts.titleShown[0] = true;
  texts.titleWidth[0] = 25;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  // Series labels 20 + 9, title 25: the right reserve is max(9 + 25, 29); a 3D column loses 32/3.
  const std::int32_t plotWidth = 380 - (34 + 61) - 10;
  EXPECT_EQ(AreaOf(graph, kPlot), (Area{71, 40, plotWidth, 209}));
  EXPECT_EQ(AreaOf(graph, kSeriesLabels), (Area{71 + plotWidth, 40, 29, 209}));
  EXPECT_EQ(AreaOf(graph, kSeriesTitle), (Area{10 + 380 - 10 - 25, 40, 25, 209}));

  // Columns drawn as 3D objects: the body loses the bars' depth offset at its top and right.
  BGRGraph objects(nullptr, 0, 400, 300);
  Prepare(objects, 1);
  objects.SetType(BGRGraphType::Column3DObjects);
  objects.Categories().InsertText(u"Jan", 0, true);
  FixedTexts flat;
  ASSERT_EQ(bgrLayoutGraph(objects, flat), 0);
  // One slot over the body's 380: bar 380 / 3 = 126; (int)sqrt(0.5 * 126^2) / 2 = 89 / 2 = 44.
  EXPECT_EQ(AreaOf(objects, kBody), (Area{10, 40 + 44, 380 - 44, 244 - 44}));
}

TEST(GraphLayout, PieFillsTheBodyLessItsLabels) {
  BGRGraph graph(nullptr, 0, 400, 300);
  Prepare(graph, 1);
  graph.SetType(BGRGraphType::Pie);
  graph.legend->position = BGRLegendPosition::None;
  FixedTexts texts;
  texts.pieFont = 12;  // 120 wide > 380 / 4: shrinks to 9
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(texts.pieFont, 9);
  EXPECT_EQ(graph.plotSize, std::min(380 - 180, 244 - 18));
  EXPECT_EQ(graph.plotCentreX, 10 + 190);
  EXPECT_EQ(graph.plotCentreY, 40 + 122);
  texts.pieFont = -19;  // a character height is left as it is: 380 - 380 leaves no pie
  EXPECT_EQ(bgrLayoutGraph(graph, texts), kBgrLayoutNoRoom);
}

// An anchor that computes only the title.
class TitleAnchor final : public BGRExpressionAnchor {
 public:
  void SetSeries(std::int32_t) override {}
  void SetCategory(std::int32_t) override {}
  int WriteValue(std::uint16_t, const BGRValue&) override { return 0; }
  std::uint16_t ComputeColumn(int displayKind) override { return static_cast<std::uint16_t>(displayKind); }
  std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) override {
    if (column != bgr_display_kind::kTitle) return nullptr;
    return std::make_unique<BGRStringValue>(format, title);
  }
  std::u16string title = u"Umsätze der Filialen im ganzen Jahr, Monat für Monat";
};

TEST(GraphLayout, AnchorTextsShrinkAnAutomaticTitleInItsTextObjectAndCountTheTicks) {
  BGRGraph graph(nullptr, 0, 300, 200);
  graph.horizontalMargin = 20;
  graph.verticalMargin = 20;
  bgrCreateSeries(graph, u"North", 0);
  BGRText& title = graph.title->Text();
  title.autosize = 1;
  title.font.height = -30;
  TitleAnchor anchor;
  BGRAnchorLayoutTexts texts(graph, &anchor);
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_GT(title.font.height, -30);  // kept for the next layout
  int width = 0, height = 0;
  ASSERT_TRUE(texts.MeasureTitle(width, height));
  EXPECT_LE(width, 300 - 40);
  EXPECT_EQ(graph.layout.cy[kTitle], height);

  // A title of fixed size stays as it is and is cut to its box later.
  title.autosize = 0;
  title.font.height = -30;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(title.font.height, -30);

  // The major ticks widen the label bands by half again.
  const std::int32_t plotHeight = graph.layout.cy[kPlot];
  graph.categoryAxis->majorTickLength = 4;
  ASSERT_EQ(bgrLayoutGraph(graph, texts), 0);
  EXPECT_EQ(graph.layout.cy[kPlot], plotHeight - 6);

  // Without an anchor the title cannot be read.
  BGRAnchorLayoutTexts none(graph, nullptr);
  EXPECT_EQ(bgrLayoutGraph(graph, none), -1);
}

}  // namespace
}  // namespace rp
