// The legend model: its defaults and the geometry of its entries.

#include <gtest/gtest.h>

#include "engine/graph/category_list.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

TEST(GraphLegend, StartsAtTheBottomWithACopyOfTheDefaultText) {
  BGRText defaults;
  defaults.font.faceName = u"Arial";
  BGRLegend legend(defaults);
  EXPECT_EQ(legend.position, bgr_legend_position::kBottom);
  EXPECT_EQ(legend.legendText.font.faceName, u"Arial");
  legend.SetFontHeight(-11);
  EXPECT_EQ(legend.legendText.font.height, -11);
  legend.legendText.autosize = 0;
  legend.SetFontHeight(-30);
  EXPECT_EQ(legend.legendText.font.height, -11);
  EXPECT_EQ(defaults.font.height, bgrGetDefaultFont().height);  // the copy is the legend's own
}

TEST(GraphLegend, EntryGeometryOfAListOnTheLeftAndAlongTheBottom) {
  BGRLegend legend{BGRText()};
  legend.position = bgr_legend_position::kLeft;
  BGRLegendGeometry g = legend.Geometry(10, 20, 100, 200, 4, 400, 300, 32, false);
  EXPECT_EQ(g.padding, 16);
  EXPECT_EQ(g.rowStep, 44);
  EXPECT_EQ(g.keyWidth, 16);
  EXPECT_EQ(g.keyHeight, 12);
  EXPECT_EQ(g.firstRowBottom, 20 + 44);
  EXPECT_EQ(g.keyX, 10 + 10);
  EXPECT_EQ(g.textX, 10 + 20 + 16);
  EXPECT_EQ(g.columnStep, 0);

  legend.position = bgr_legend_position::kBottom;
  g = legend.Geometry(0, 250, 400, 50, 5, 400, 300, 32, true);  // line keys are 7/8 as big
  EXPECT_EQ(g.columnStep, (400 - 30) / 5);
  EXPECT_EQ(g.keyWidth, 14);
  EXPECT_EQ(g.keyHeight, 10);
  EXPECT_EQ(g.rowStep, 0);
  EXPECT_EQ(g.firstRowBottom, 250 + 50 - 3 * 4);
  EXPECT_EQ(g.textWidth, 74 - (14 + 10));

  g = legend.Geometry(0, 250, 100, 50, 10, 400, 300, 32, false);  // narrow columns: narrow keys
  EXPECT_EQ(g.columnStep, 7);
  EXPECT_EQ(g.keyWidth, 1);
}

// An anchor whose legend text names the series or category number: "entry 1", "entry 22".
class NumberingAnchor final : public BGRExpressionAnchor {
 public:
  void SetSeries(std::int32_t position) override { row = position; }
  void SetCategory(std::int32_t position) override { row = position * 11; }
  int WriteValue(std::uint16_t, const BGRValue&) override { return 0; }
  std::uint16_t ComputeColumn(int displayKind) override { return static_cast<std::uint16_t>(displayKind); }
  std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) override {
    if (column != bgr_display_kind::kLegend) return nullptr;
    std::u16string text = u"entry ";
    for (char c : std::to_string(row)) text += static_cast<char16_t>(c);
    return std::make_unique<BGRStringValue>(format, text);
  }
  std::int32_t row = 0;
};

TEST(GraphLegend, MeasuresTheWidestEntryAsTheAnchorComputesIt) {
  BGRGraph graph(nullptr, 0, 400, 300);
  bgrCreateSeries(graph, u"Nord", 0);
  bgrCreateSeries(graph, u"Süd", 0);
  graph.categories->InsertText(u"a", 0, true);
  graph.categories->InsertText(u"b", 0, true);
  NumberingAnchor anchor;
  int width = -1, height = -1;
  EXPECT_EQ(graph.legend->Measure(graph, nullptr, width, height), -1);
  ASSERT_EQ(graph.legend->Measure(graph, &anchor, width, height), 0);
  BGRStringValue widest(std::make_shared<BGRText>(graph.legend->legendText), u"entry 2");
  int w = 0, h = 0;
  bgrMeasureText(widest, w, h);
  EXPECT_EQ(width, w);
  EXPECT_EQ(height, h);

  graph.SetType(bgr_graph_type::kPie);  // one entry per category
  ASSERT_EQ(graph.legend->Measure(graph, &anchor, width, height), 0);
  BGRStringValue pieWidest(std::make_shared<BGRText>(graph.legend->legendText), u"entry 22");
  bgrMeasureText(pieWidest, w, h);
  EXPECT_EQ(width, w);

  graph.legend->position = bgr_legend_position::kNone;
  EXPECT_EQ(graph.legend->Measure(graph, &anchor, width, height), 1);
  EXPECT_EQ(width, 0);
}

}  // namespace
}  // namespace rp
