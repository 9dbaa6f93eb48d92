// Test and sample data as a host asks for them, and made again after a change of type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

class GraphSampleData : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (std::int32_t n = 1; n <= graph->SeriesCount(); ++n) names.push_back(graph->Series(n)->name);
    return names;
  }
  std::vector<double> Numbers(std::int32_t series, bool x) const {
    std::vector<double> numbers;
    const BGRSeries& one = *graph->Series(series);
    for (std::int32_t n = 1; n <= one.PointCount(); ++n) {
      double number = -1;
      const BGRDataItem* point = one.Point(n);
      if (point != nullptr && (x ? point->x : point->y)) (x ? point->x : point->y)->GetDouble(number);
      numbers.push_back(number);
    }
    return numbers;
  }
  std::vector<std::u16string> Categories() const {
    std::vector<std::u16string> keys;
    for (std::int32_t n = 1; n <= graph->categories->Count(); ++n) keys.push_back(graph->categories->At(n)->ToText(50));
    return keys;
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
};

TEST_F(GraphSampleData, TestDataOnColumnPieAndScatter) {
  ASSERT_EQ(BGR_CreateTestData(handle), 0);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Mac", u"Unix", u"Windows"}));  // sorted by name
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));
  EXPECT_EQ(Numbers(3, false), (std::vector<double>{689, 721, 823, 893, 949}));
  EXPECT_EQ(graph->dataMode, BGRDataMode::Test);
  // Twice leaves one set.
  ASSERT_EQ(BGR_CreateTestData(handle), 0);
  EXPECT_EQ(graph->SeriesCount(), 3);
  EXPECT_EQ(graph->categories->Count(), 5);
  EXPECT_EQ(graph->Series(1)->PointCount(), 5);

  // A change of type makes the test data again for the new family: one series in a Pie graph.
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Unix"});
  EXPECT_EQ(Numbers(1, false), (std::vector<double>{250, 150, 200, 130, 100}));
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));

  // Scatter with a numeric category axis: each series takes its own row of x values.
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Scatter));
  ASSERT_EQ(graph->categoryAxis->dataType, BGRDataType::Number);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Mac", u"Unix", u"Windows"}));
  EXPECT_EQ(Numbers(1, true), (std::vector<double>{10, 45, 30, 62, 17}));
  EXPECT_EQ(Numbers(2, true), (std::vector<double>{10, 20, 30, 40, 50}));
  EXPECT_EQ(Numbers(1, false), (std::vector<double>{500, 450, 300, 200, 175}));
}

TEST_F(GraphSampleData, SampleDataOfOneOrThreeSeries) {
  ASSERT_EQ(BGR_CreateSampleData(handle, 0), 0);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Series 1"});
  EXPECT_EQ(graph->dataMode, BGRDataMode::Sample);
  ASSERT_EQ(BGR_CreateSampleData(handle, 1), 0);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Series 1", u"Series 2", u"Series 3"}));
  EXPECT_EQ(graph->dataMode, BGRDataMode::SampleOther);
  EXPECT_EQ(Numbers(2, false), (std::vector<double>{500, 450, 300, 200, 175}));
  // Sample data of three series stay three after a change of type, even to Pie.
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Pie));
  EXPECT_EQ(graph->SeriesCount(), 3);
}

TEST_F(GraphSampleData, DateAndTimeKeysAndValues) {
  BGR_SetAllowDataTypeChange(handle, 1);
  ASSERT_EQ(BGR_SetCategoryDataType(handle, static_cast<std::int32_t>(BGRDataType::Date)), 0);
  ASSERT_EQ(BGR_SetValueDataType(handle, static_cast<std::int32_t>(BGRDataType::Time)), 0);
  ASSERT_EQ(BGR_CreateTestData(handle), 0);
  ASSERT_EQ(graph->categories->Count(), 5);
  runtime::DateTime key, value;
  graph->categories->At(2)->GetDateTime(key);
  EXPECT_EQ(key.year, 1995 - 1900);
  EXPECT_EQ(key.month, 1);
  EXPECT_EQ(key.day, 1);
  EXPECT_FALSE(key.HasTime());
  EXPECT_EQ(graph->categories->At(2)->DataType(), BGRDataType::Date);
  // "Windows", the third series, at its second point: hour 2 + 1 + 8.
  graph->Series(3)->Point(2)->y->GetDateTime(value);
  EXPECT_FALSE(value.HasDate());
  EXPECT_EQ(value.hour, 11);
  EXPECT_EQ(graph->Series(3)->Point(2)->y->DataType(), BGRDataType::Time);
}

}  // namespace
}  // namespace rp
