// The expression anchor: the hidden one-row control that computes every graph text, driven as the graph drives it
// and through the exports a host calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "recordpane/control.h"
#include "recordpane/graph.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp {
namespace {

const RPChar* T(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

class ExpressionAnchor : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 500, 300);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  // The text of the computed field of `kind` in row 1.
  std::u16string Computed(int kind) {
    std::unique_ptr<BGRValue> value;
    const int code = bgrReadComputedValue(graph, graph->defaultText, graph->anchorWindow, 1,
                                          graph->anchorComputeColumns[static_cast<std::size_t>(kind)], &value);
    if (code != 0) return u"<" + std::u16string(1, static_cast<char16_t>(u'0' - code)) + u">";
    return value->ToText(1024);
  }
  double Number(int column) {
    double value = -12345.0;
    rpGetItemDouble(static_cast<RPHwnd>(graph->anchorWindow), 1, column, &value, 0, 0);
    return value;
  }
  // The item of row 1 as text; empty for a null item.
  std::u16string Item(int column) {
    RPChar buffer[256] = {};
    rpGetItemString(static_cast<RPHwnd>(graph->anchorWindow), 1, column, buffer, 256, 0, 0);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
  }
  void SetExpression(int kind, const std::u16string& expression) {
    ASSERT_GE(bgrSetAnchorExpression(*graph, kind, &expression), 0);
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
};

TEST_F(ExpressionAnchor, SeriesPointsAndSharesOfTestData) {
  ASSERT_EQ(BGR_CreateTestData(handle), 0);
  ASSERT_EQ(bgrCreateExpressionAnchor(*graph, 0), 0);
  ASSERT_EQ(bgrLoadAnchorGraph(*graph), 0);
  SetExpression(9, u"series + ' ' + category + ' ' + string(value) + ' ' + string(percentofseries, '0.00%')");
  ASSERT_EQ(bgrSetAnchorDataPoint(*graph, 1, 2), 0);
  EXPECT_EQ(Computed(9), u"Mac B 450 27.69%");
  EXPECT_DOUBLE_EQ(Number(8), 250 + 150 + 200 + 130 + 100 + 500 + 450 + 300 + 200 + 175 + 689 + 721 + 823 + 893 + 949);
  EXPECT_DOUBLE_EQ(Number(16), 3);
  EXPECT_DOUBLE_EQ(Number(17), 5);
  EXPECT_DOUBLE_EQ(Number(18), 7);  // Column, type 6
  EXPECT_DOUBLE_EQ(Number(19), 1);
  EXPECT_DOUBLE_EQ(Number(20), 2);
}

TEST_F(ExpressionAnchor, SharesWhoseDivisorFailsAreNullNotThoseOfTheLastPoint) {
  // "Down" sums to 0, "Up" has no point at "b", and the graph sums to -6.
  const std::u16string up = u"Up", down = u"Down", a = u"a", b = u"b";
  BGR_CreateSeries(handle, T(down), 0);
  BGR_CreateSeries(handle, T(up), 0);
  BGR_SetItem(handle, 1, 0, 3, T(a));
  BGR_SetItem(handle, 1, 0, -3, T(b));
  BGR_SetItem(handle, 2, 0, -6, T(a));
  ASSERT_EQ(graph->Series(2)->name, u"Up");
  ASSERT_EQ(graph->Series(2)->PointCount(), 1);
  ASSERT_EQ(bgrLoadAnchorGraph(*graph), 0);
  ASSERT_DOUBLE_EQ(Number(8), -6);

  // "Down" at "a" first, so that the share columns hold figures.
  ASSERT_EQ(bgrSetAnchorDataPoint(*graph, 1, 1), 0);
  EXPECT_DOUBLE_EQ(Number(11), -0.5);
  // "Up" at "a": -6 of a graph of -6, a series of -6 and a category of -3.
  ASSERT_EQ(bgrSetAnchorDataPoint(*graph, 2, 1), 0);
  EXPECT_DOUBLE_EQ(Number(11), 1);
  EXPECT_DOUBLE_EQ(Number(12), 1);
  EXPECT_EQ(Item(13), u"");         // a category sum that is not positive
  EXPECT_DOUBLE_EQ(Number(14), 1);  // a negative graph sum still gives the series' share
  EXPECT_EQ(Item(15), u"");         // but no category share
  // "Up" has no point at "b": no value and no shares, not those of "a".
  ASSERT_EQ(bgrSetAnchorDataPoint(*graph, 2, 2), 0);
  for (int column : {7, 11, 12, 13}) EXPECT_EQ(Item(column), u"") << column;
  // "Down" at "b": a series that sums to 0.
  ASSERT_EQ(bgrSetAnchorDataPoint(*graph, 1, 2), 0);
  EXPECT_DOUBLE_EQ(Number(7), -3);
  EXPECT_DOUBLE_EQ(Number(11), 0.5);
  EXPECT_EQ(Item(12), u"");
  EXPECT_DOUBLE_EQ(Number(14), 0);

  EXPECT_EQ(bgrSetAnchorSeries(*graph, 3), -2);
  EXPECT_EQ(bgrSetAnchorDataPoint(*graph, 3, 1), -3);
}

TEST_F(ExpressionAnchor, QuotesAndTildesInExpressionsAndFormats) {
  BGR_CreateTestData(handle);
  // An expression with a double quote and a tilde, given before the anchor is made, enters its definition.
  const std::u16string title = u"'say \"hi\" ~~ ' + title";
  graph->title->Text().SetDisplayExpression(&title);
  graph->SetTitleText(u"T");
  ASSERT_EQ(bgrCreateExpressionAnchor(*graph, 0), 0);
  bgrLoadAnchorGraph(*graph);
  EXPECT_EQ(Computed(1), u"say \"hi\" ~ T");

  // The same through a change, and a text that is no expression is shown as it stands.
  const struct {
    std::u16string expression;
    int answer;
    std::u16string shown;
  } cases[] = {
      {u"\"a~\" ~~\" + title", 0, u"a\" ~T"},
      {u"He said \"no\" ~ twice", 1, u"He said \"no\" ~ twice"},
      {u"x\" expression=\"1", 1, u"x\" expression=\"1"},  // no clause slips in
  };
  for (const auto& one : cases) {
    EXPECT_EQ(bgrSetAnchorExpression(*graph, 1, &one.expression), one.answer);
    EXPECT_EQ(Computed(1), one.shown);
  }
  // A format with a quote keeps the field's expression.
  const std::u16string number = u"number(category) * 2", format = u"0.0\" units\"";
  ASSERT_EQ(bgrSetAnchorExpression(*graph, 6, &number), 0);
  EXPECT_EQ(bgrSetAnchorFormat(*graph, 6, &format), 0);
  bgrSetAnchorCategory(*graph, 1);
  std::unique_ptr<BGRValue> value;
  ASSERT_EQ(bgrReadComputedValue(graph, nullptr, graph->anchorWindow, 1, graph->anchorComputeColumns[6], &value), 0);
  EXPECT_EQ(value->DataType(), BGRDataType::Number);
}

TEST_F(ExpressionAnchor, AnAnchorLackingColumnsStillCompiles) {
  BGR_CreateTestData(handle);
  RPHwnd window = 0;
  ASSERT_EQ(BGR_SetExpressionAnchorEx(handle, 0, &window, 5), 0);
  ASSERT_NE(window, 0u);
  for (const std::u16string name : {u"category", u"sumforcategory", u"categorypercentofgraph", u"categorynumber"}) {
    EXPECT_EQ(rpGetColumnNumber(window, T(name)), 0) << std::string(name.begin(), name.end());
  }
  EXPECT_GT(rpGetColumnNumber(window, T(u"seriesnumber")), 0);
  // Every computed field exists, those of the missing columns included, and the series texts are computed.
  for (std::int16_t kind = 1; kind <= 9; ++kind) EXPECT_NE(BGR_GetExpressionComputeColumnNumber(handle, kind), 0u);
  bgrLoadAnchorGraph(*graph);
  bgrSetAnchorSeries(*graph, 2);
  EXPECT_EQ(Computed(5), u"Unix");
  // An existing anchor keeps its columns.
  RPHwnd again = 0;
  EXPECT_EQ(BGR_SetExpressionAnchorEx(handle, 0, &again, 0), 0);
  EXPECT_EQ(again, window);
}

TEST_F(ExpressionAnchor, HandedOutAnchorsStayReleasedOnesGo) {
  RPHwnd window = 0;
  ASSERT_EQ(BGR_SetExpressionAnchor(handle, 0, &window), 0);
  EXPECT_EQ(BGR_DestroyExpressionAnchor(handle), 1);
  BGR_SetGraphType(handle, 12);
  EXPECT_NE(rpwIsWindow(window), 0);
  RPHwnd same = 0;
  EXPECT_EQ(BGR_GetExpressionAnchor(handle, &same), 0);
  EXPECT_EQ(same, window);

  EXPECT_EQ(BGR_ReleaseExpressionAnchor(handle), 0);
  EXPECT_EQ(BGR_DestroyExpressionAnchor(handle), 0);
  EXPECT_EQ(rpwIsWindow(window), 0);
  EXPECT_EQ(BGR_DestroyExpressionAnchor(handle), 0);  // none left

  // A releasable anchor goes with a change of type.
  ASSERT_EQ(BGR_GetExpressionAnchor(handle, &window), 0);
  BGR_SetGraphType(handle, 6);
  EXPECT_EQ(rpwIsWindow(window), 0);

  // Handed out to a parent, the anchor goes with it; the graph then makes a new one.
  const std::u16string definition =
      u"release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"a\"))\n";
  RPChar error[256] = {};
  RPObject host = rpCompile(T(definition), error, 256, nullptr);
  const RPHwnd parent = rpCreateWindow(nullptr, nullptr, 0, 0, 0, 100, 100, 0, 0, nullptr, host);
  ASSERT_NE(parent, 0u);
  ASSERT_EQ(BGR_SetExpressionAnchor(handle, parent, &window), 0);
  EXPECT_EQ(rpwGetParent(window), parent);
  rpwDestroyWindow(parent);
  rpFree(host);
  EXPECT_EQ(rpwIsWindow(window), 0);
  ASSERT_EQ(BGR_GetExpressionAnchor(handle, &same), 0);
  EXPECT_NE(rpwIsWindow(same), 0);
  EXPECT_EQ(bgrLoadAnchorGraph(*graph), 0);

  // Dead handles.
  BGRGraphHandle dead = BGR_CreateGraph(nullptr, nullptr, 0, 10, 10);
  BGR_DestroyGraph(dead);
  window = 7;
  EXPECT_EQ(BGR_GetExpressionAnchor(dead, &window), -1);
  EXPECT_EQ(window, 0u);
  EXPECT_EQ(BGR_SetExpressionAnchor(dead, 0, &window), -1);
  EXPECT_EQ(BGR_CreateTestData(dead), -1);
  EXPECT_EQ(BGR_GetExpressionComputeColumnNumber(dead, 1), 0u);
}

TEST_F(ExpressionAnchor, TitlesReachAnExistingAnchorAndEmptyExpressionsTakeTheirDefaults) {
  RPHwnd window = 0;
  ASSERT_EQ(BGR_GetExpressionAnchor(handle, &window), 0);
  const std::u16string title = u"Sales ~ \"2026\"", axis = u"Größe";
  BGR_SetTitle(handle, T(title));
  BGR_SetAxisLabel(handle, 2, T(axis));
  EXPECT_EQ(Item(1), title);
  EXPECT_EQ(Item(4), axis);
  EXPECT_EQ(Computed(1), title);

  // A new graph has the default expressions; a record whose expression is empty gets the default again.
  EXPECT_EQ(graph->TextObject(9)->displayExpression, u"if(seriescount > 1, series,string(percentofseries,\"0.00%\"))");
  EXPECT_EQ(graph->TextObject(8)->displayExpression, u"series");
  BGRTextAttributes record{};
  ASSERT_EQ(BGR_GetDisplayAttributes(handle, 7, &record), 0);
  const std::u16string none;
  record.displayExpression = T(none);
  ASSERT_EQ(BGR_SetDisplayAttributes(handle, 7, &record), 0);
  EXPECT_EQ(graph->TextObject(7)->displayExpression, u"value");
}

TEST_F(ExpressionAnchor, GraphTypeNumbers) {
  const std::pair<int, double> types[] = {{0, 1}, {6, 7}, {12, 13}, {13, 14}, {14, 17}, {15, 15}, {16, 16}};
  for (const auto& [type, shown] : types) {
    BGR_SetGraphType(handle, type);
    ASSERT_EQ(bgrLoadAnchorGraph(*graph), 0);
    EXPECT_DOUBLE_EQ(Number(18), shown) << type;
  }
}

TEST_F(ExpressionAnchor, LabelsLegendAndTitlesThroughTheAnchor) {
  BGR_CreateTestData(handle);
  BGRAnchorControl anchor(*graph);
  bgrLoadAnchorGraph(*graph);

  std::vector<std::u16string> labels;
  std::unique_ptr<BGRValue> label;
  BGRAxis& categories = *graph->categoryAxis;
  ASSERT_EQ(categories.Scale(graph->categories->At(1), graph->categories->At(5)), 0);
  for (int step = categories.GetFirstLabel(&anchor, label); step == 0; step = categories.GetNextLabel(&anchor, label)) {
    labels.push_back(label->ToText(100));
  }
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));
  int width = 0, height = 0;
  EXPECT_EQ(categories.MeasureLabels(&anchor, width, height), 0);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);

  // The legend of the three series; the series label expression names the series' number.
  const std::u16string numbered = u"string(seriesnumber) + '. ' + series";
  graph->legend->legendText.SetDisplayExpression(&numbered);
  bgrSetAnchorExpression(*graph, 8, nullptr);
  EXPECT_EQ(graph->legend->Measure(*graph, &anchor, width, height), 0);
  EXPECT_GT(width, 0);
  bgrSetAnchorSeries(*graph, 3);
  EXPECT_EQ(Computed(8), u"3. Windows");

  graph->SetAxisTitleText(1, u"Platform");
  bgrLoadAnchorGraph(*graph);
  EXPECT_EQ(bgrMeasureAxisTitle(categories, &anchor, width, height), 0);
  EXPECT_GT(width, 0);
  EXPECT_EQ(Computed(3), u"Platform");

  // Pie labels: the default expression gives each point's share of its one series.
  BGR_SetGraphType(handle, 12);
  BGR_CreateTestData(handle);
  bgrLoadAnchorGraph(*graph);
  EXPECT_EQ(bgrMaxPieLabelSize(*graph, width, height), 0);
  EXPECT_GT(width, 0);
  bgrSetAnchorDataPoint(*graph, 1, 1);
  EXPECT_EQ(Computed(9), u"30.12%");  // 250 of 830
}

// A graph over months, as a report's graph object builds it, switched to a pie: its legend lists the months.
TEST_F(ExpressionAnchor, APieMadeFromAGraphOverDatesListsTheDatesInItsLegend) {
  ASSERT_EQ(BGR_SetAllowDataTypeChange(handle, 1), 0);
  ASSERT_EQ(BGR_SetCategoryDataType(handle, 4), 0);  // dates
  for (int month = 0; month < 3; ++month) {
    RPDateTime date{};
    date.year = 126;
    date.month = static_cast<std::uint8_t>(month);
    date.day = 1;
    BGRHostValue value{};
    value.type = 12;
    value.value.pointer = &date;
    ASSERT_GT(BGR_InsertCategoryHostValue(handle, 0, &value), 0);
  }
  for (const std::u16string name : {u"Altstadt", u"Nordstadt"}) {
    const std::int32_t series = BGR_CreateSeries(handle, T(name), 0);
    for (int point = 1; point <= 3; ++point) ASSERT_GT(BGR_InsertItem(handle, series, 0, 10.0 * point, nullptr), 0);
  }
  ASSERT_EQ(BGR_SetGraphType(handle, 12), 0);
  std::int32_t type = 0;
  BGR_GetCategoryDataType(handle, &type);
  EXPECT_EQ(type, 4) << "the type change made the axis of dates a text axis";

  BGRAnchorControl anchor(*graph);
  ASSERT_EQ(bgrLoadAnchorGraph(*graph), 0);
  int width = 0, height = 0;
  EXPECT_EQ(graph->legend->Measure(*graph, &anchor, width, height), 0);
  EXPECT_GT(width, 0) << "the legend's entries are empty";
  bgrSetAnchorCategory(*graph, 2);
  EXPECT_NE(Computed(8), u"");
}

// A host control prints; while a page is drawn, its event answer makes a graph anchor and reads a text through it.
struct PaintingHost {
  static inline BGRGraphHandle graph = nullptr;
  static inline std::u16string computed;
  static inline int pagesSeen = 0;
  static void Notify(RPHwnd, unsigned, RPWParam wParam, RPLParam, void*, uintptr_t) {
    if (((wParam >> 16) & 0xFFFF) != 2324 || pagesSeen++ != 0) return;
    BGRGraph* model = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph));
    BGRAnchorControl anchor(*model);
    bgrLoadAnchorGraph(*model);
    anchor.SetSeries(1);
    const auto text = anchor.ReadComputed(anchor.ComputeColumn(5), model->defaultText);
    computed = text ? text->ToText(100) : u"<none>";
  }
};

TEST_F(ExpressionAnchor, MadeAndUsedWhileAnotherControlPrints) {
  BGR_CreateTestData(handle);
  const std::u16string definition =
      u"release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      u"table(column=(type=long name=a dbname=\"a\"))\n"
      u"column(name=a band=detail id=1 x=\"2\" y=\"2\" width=\"50\" height=\"16\")\ndata(1, 2, 3)\n";
  RPChar error[256] = {};
  RPObject host = rpCompile(T(definition), error, 256, nullptr);
  ASSERT_NE(host, nullptr);
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0, 0, 0, 200, 100, 0, 0, nullptr, host);
  ASSERT_NE(window, 0u);
  ASSERT_EQ(DS_SetNotifyFunc(host, &PaintingHost::Notify), 0);
  PaintingHost::graph = handle;
  const std::string pdf = ::testing::TempDir() + "anchor-while-printing.pdf";
  rpPrintToPdf(window, pdf.c_str());
  EXPECT_EQ(PaintingHost::pagesSeen, 1);
  EXPECT_EQ(PaintingHost::computed, u"Mac");
  rpwDestroyWindow(window);
  rpFree(host);
}

}  // namespace
}  // namespace rp
