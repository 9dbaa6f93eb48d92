// The expression anchor: the hidden one-row control that computes every graph text, driven as the graph drives it
// and through the exports a host calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp {
namespace {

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
  bool IsNull(int column) {
    return rpGetItemLength(static_cast<RPHwnd>(graph->anchorWindow), 1, column, 0, 0) == 0 &&
           Number(column) == -12345.0;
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

}  // namespace
}  // namespace rp
