// The chart handle: which calls drop a graph's chart of the chart library, and which graphs are drawn through it.

#include "engine/graph/chart_handle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "recordpane/graph.h"

namespace {

// Collects the pointers FakeDestroyChart receives, in call order. It sits at file scope because a
// free function has no fixture to write to, and SetUp empties it so that one test's calls never
// count in the next.
std::vector<void*> destroyed;
std::intptr_t FakeDestroyChart(void* chart) {
  destroyed.push_back(chart);
  // The value differs from the 0 that resetting answers without a chart, so a test can tell a
  // passed-on result from a default.
  return 7;
}

class ChartHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    destroyed.clear();
    rp::bgrChartLibrary().destroyChart = &FakeDestroyChart;
    graph = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    BGR_CreateSeries(graph, reinterpret_cast<const RPChar*>(u"S"), 0);
    BGR_SetItem(graph, 1, 0, 2.0, reinterpret_cast<const RPChar*>(u"Q1"));
  }
  // The graph goes first, while the fake is still installed. The library entry is then cleared
  // because it outlives the fixture.
  void TearDown() override {
    BGR_DestroyGraph(graph);
    rp::bgrChartLibrary().destroyChart = nullptr;
  }
  // Resolves the handle anew on each call. The reference is into the live graph, so it must not be
  // kept across BGR_DestroyGraph.
  rp::BGRGraph& Model() const { return *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(graph)); }

  BGRGraphHandle graph = nullptr;
  int chart = 0;  // its address stands for a chart the library made
};

TEST_F(ChartHandle, ChangesOfTheSceneDropTheChartOthersKeepIt) {
  struct Case {
    const char* what;
    std::int32_t (*call)(BGRGraphHandle);
    bool drops;
  };
  const Case cases[] = {
      {"graph type", [](BGRGraphHandle g) { return BGR_SetGraphType(g, 7); }, true},
      {"same graph type", [](BGRGraphHandle g) { return BGR_SetGraphType(g, 6); }, false},
      {"category sort", [](BGRGraphHandle g) { return BGR_SetCategorySort(g, 2); }, true},
      {"reset", [](BGRGraphHandle g) { return BGR_Reset(g, 3); }, true},
      {"point transparency", [](BGRGraphHandle g) { return BGR_SetItemTransparency(g, 1, 1, 40); }, true},
      {"new 3D switch", [](BGRGraphHandle g) { return BGR_SetNew3DRendering(g, 1); }, true},
      {"colour", [](BGRGraphHandle g) { return BGR_SetColor(g, 0x102030); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the graph back to type 6 with the switch off, so that 7 is a change and 6 is none. A
    // chart kept by the previous case may still be set here, which is why the record is cleared
    // only after the new one is planted.
    BGR_SetGraphType(graph, 6);
    BGR_SetNew3DRendering(graph, 0);
    BGR_SetItem(graph, 1, 0, 2.0, reinterpret_cast<const RPChar*>(u"Q1"));
    Model().d3dChart = &chart;
    destroyed.clear();
    c.call(graph);
    if (c.drops) {
      EXPECT_EQ(Model().d3dChart, nullptr);
      // Comparing with a one-element vector also fails when the same chart is destroyed twice.
      EXPECT_EQ(destroyed, std::vector<void*>{&chart});
    } else {
      EXPECT_EQ(Model().d3dChart, &chart);
      EXPECT_TRUE(destroyed.empty());
    }
  }
  // The last case keeps its chart, so the pointer is taken out before TearDown destroys the graph.
  Model().d3dChart = nullptr;
}

TEST_F(ChartHandle, ACopyHasNoChartAndDestroyingAGraphDestroysItsChart) {
  Model().d3dChart = &chart;
  BGRGraphHandle copy = BGR_CopyGraph(graph);
  ASSERT_NE(copy, nullptr);
  // A copied pointer would give one chart two owners, and destroying both graphs would destroy it
  // twice.
  EXPECT_EQ(rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(copy))->d3dChart, nullptr);
  BGR_DestroyGraph(copy);
  EXPECT_TRUE(destroyed.empty());
  BGR_DestroyGraph(graph);
  // Keeps TearDown from passing on a handle that has already been destroyed.
  graph = nullptr;
  EXPECT_EQ(destroyed, std::vector<void*>{&chart});
}

TEST_F(ChartHandle, ResettingAnswersTheLibrarysResult) {
  EXPECT_EQ(rp::bgrResetD3DChart(Model()), 0);  // no chart: nothing to destroy
  EXPECT_TRUE(destroyed.empty());
  Model().d3dChart = &chart;
  EXPECT_EQ(rp::bgrResetD3DChart(Model()), 7);
  EXPECT_EQ(Model().d3dChart, nullptr);
  // Without the library's entry the handle still goes.
  rp::bgrChartLibrary().destroyChart = nullptr;
  Model().d3dChart = &chart;
  rp::bgrDestroyD3DChart(Model());
  EXPECT_EQ(Model().d3dChart, nullptr);
}

TEST_F(ChartHandle, OnlyThreeDimensionalFamiliesOtherThanScatterUseTheLibrary) {
  struct Case {
    int type, new3D;
    bool scatter3D;
    int uses;
  };
  const Case cases[] = {
      {7, 1, false, 1},  {7, 0, false, 0},  {6, 1, false, 0},  {2, 1, false, 1}, {14, 1, false, 1},
      {15, 1, false, 1}, {16, 1, false, 1}, {12, 1, false, 0}, {13, 1, true, 0},
  };
  for (const Case& c : cases) {
    BGR_SetGraphType(graph, c.type);
    BGR_SetNew3DRendering(graph, c.new3D);
    // Written to the model after the type is set, so the row for type 13 is three-dimensional with
    // the switch on and must still answer 0.
    if (c.scatter3D) Model().is3D = 1;
    EXPECT_EQ(rp::bgrUsesD3DRendering(Model()), c.uses) << "type " << c.type << ", new 3D " << c.new3D;
  }
}

}  // namespace
