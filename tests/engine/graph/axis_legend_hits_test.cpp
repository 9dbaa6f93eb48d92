// What a host's click reports of the axes and the legend once they have made their elements: the axis parts
// report their axis, walls their owner, legend entries the legend with their series.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/legend.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/projection.h"
#include "engine/graph/renderers.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "platform/draw/device_context.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

class AxisHits : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
    for (const char16_t* name : {u"North", u"South", u"Öst"})
      BGR_CreateSeries(handle, reinterpret_cast<const RPChar*>(name), 0);
    for (const char16_t* name : {u"Jan", u"Feb"}) graph->categories->InsertText(name, 0, true);
    graph->Painter().referenceDc = graph->Painter().targetDc = recorder.get();
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  // Lays the graph out by hand: the plot from (60, 30) to (360, 230), the legend along the bottom.
  // `adjust` changes the graph once its type has set its defaults.
  void Paint(BGRGraphType type, const std::function<void()>& adjust = {}) {
    graph->SetType(type);
    if (adjust) adjust();
    graph->horizontalMargin = 30;
    graph->layout.SetArea(bgr_layout_area::kBody, 10, 10, 380, 240);
    graph->layout.SetArea(bgr_layout_area::kPlot, 60, 30, 300, 200);
    graph->plotCentreX = 210;
    graph->plotCentreY = 130;
    graph->layout.SetArea(bgr_layout_area::kVerticalLabels, 10, 30, 40, 200);
    graph->layout.SetArea(bgr_layout_area::kLegend, 0, 260, 400, 40);
    auto numbers = std::make_shared<BGRText>();
    BGRNumberValue low(numbers, -40), high(numbers, 95);
    graph->valueAxis->Scale(&low, &high);
    for (BGRAxis* axis : {graph->seriesAxis.get(), graph->categoryAxis.get(), graph->valueAxis.get()})
      axis->majorTickLength = 4;
    BGRPainterContext& painter = graph->Painter();
    painter.Reset();
    bgrSetUpProjection(painter);
    bgrPaintAxesBack(*graph);
    bgrPaintAxesFront(*graph);
    ASSERT_EQ(bgrPaintLegend(*graph), 0);
    painter.Flush(BGRPaintState::Build);
  }
  struct Clicked {
    std::int32_t type, series, index;
    friend bool operator==(const Clicked&, const Clicked&) = default;
  };
  Clicked Click(double x, double y) {
    Clicked c{0, -7, -7};
    EXPECT_EQ(BGR_GetClickedObject(handle, BGRPoint{int(x), int(y)}, &c.type, &c.series, &c.index), 0);
    return c;
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
  std::unique_ptr<platform::DeviceContext> recorder = platform::DeviceContext::CreateRecorder();
};

TEST_F(AxisHits, FlatAxesAndLegendEntriesReportWhatTheyBelongTo) {
  Paint(BGRGraphType::Column);
  // The value axis line on the left edge, 2 pixels off still; its tic at the top; the category axis at the bottom.
  EXPECT_EQ(Click(60, 100), (Clicked{11, 0, 0}));
  EXPECT_EQ(Click(62, 100), (Clicked{11, 0, 0}));
  EXPECT_EQ(Click(57, 30), (Clicked{11, 0, 0}));
  EXPECT_EQ(Click(200, 230), (Clicked{10, 0, 0}));
  // The origin line across the plot (at 0 of -50..100) is the category axis'.
  EXPECT_EQ(Click(200, 30 + 200 * 100 / 150), (Clicked{10, 0, 0}));
  // The legend along the bottom: three entries of c = (400 - 30) / 3 = 123; the second key is South's.
  const BGRLegendGeometry g = graph->legend->Geometry(0, 260, 400, 40, 3, 400, 300, 30, false);
  const int keyX = g.keyX + g.columnStep + g.keyWidth / 2, keyY = g.firstRowBottom - g.keyHeight / 2;
  EXPECT_EQ(Click(keyX, keyY), (Clicked{1, 2, 0}));
  // Its text reports the legend with the series.
  EXPECT_EQ(Click(g.textX + g.columnStep + 2, g.firstRowBottom - 3), (Clicked{8, 2, 0}));
  // Between the entries: the legend box.
  EXPECT_EQ(Click(2, 262), (Clicked{8, 0, 0}));
  // The box is ordered first, the keys with the last keyed parts (before the unkeyed texts).
  std::vector<BGROrderKey> keys;
  for (BGRElement* element : graph->Painter().Elements())
    if (dynamic_cast<BGRLegendKeyElement*>(element)) keys.push_back(element->Tag().key);
  EXPECT_EQ(keys, (std::vector<BGROrderKey>{99999, -99999, -99999, -99999}));
}

TEST_F(AxisHits, CategoryLabelsAreHitOnBothSidesOfTheirDivision) {
  // Centred under the middle of their group though their text object is left-aligned.
  Paint(BGRGraphType::Column, [&] {
    graph->categoryAxis->labelText->alignment = BGRAlignment::Left;
    graph->categoryAxis->Scale(graph->categories->At(1), graph->categories->At(2));
  });
  int seen = 0;
  for (BGRElement* element : graph->Painter().Elements())
    if (auto* text = dynamic_cast<BGRTextElement*>(element); text && element->ClickedType() == 10) {
      ++seen;
      const int y = text->y + text->textHeight / 2;
      EXPECT_EQ(Click(text->x - text->textWidth / 3, y).type, 10);
      EXPECT_EQ(Click(text->x + text->textWidth / 3, y).type, 10);
    }
  EXPECT_EQ(seen, 2);
}

TEST_F(AxisHits, ValueLabelsAreTheAnchorsTextsOfTheirNumbers) {
  Paint(BGRGraphType::Column);
  std::vector<std::u16string> texts;
  for (BGRElement* element : graph->Painter().Elements())
    if (auto* text = dynamic_cast<BGRTextElement*>(element); text && element->ClickedType() == 11)
      texts.push_back(text->text->ToText(100));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"0", u"50", u"100", u"-50"}));
}

TEST_F(AxisHits, WallsOfAThreeDimensionalPlotReportTheirAxes) {
  Paint(BGRGraphType::Column3D);
  const BGRProjection& view = *graph->Painter().projection;
  const double depth = bgrDepthPixels(*graph);
  // The back wall belongs to the series axis, the floor to the category axis, the side wall to the value axis.
  const BGRPoint3 back = view.Project({210, 100, depth});
  EXPECT_EQ(Click(back.x, back.y).type, 9);
  const BGRPoint3 floor = view.Project({210, 230, depth / 2 + 7});
  EXPECT_EQ(Click(floor.x, floor.y).type, 10);
  const BGRPoint3 wall = view.Project({60, 110, depth / 2 + 7});
  EXPECT_EQ(Click(wall.x, wall.y).type, 11);
}

}  // namespace
}  // namespace rp
