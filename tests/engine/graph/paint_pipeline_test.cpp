// The paint pipeline of a graph: what it draws, in which order, and the picture it keeps between paints.

#include "engine/graph/paint_pipeline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

class PaintPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    ASSERT_NE(handle, nullptr);
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
};

TEST_F(PaintPipeline, Look) {
  const char* out = std::getenv("RP_LOOK");
  if (out == nullptr) GTEST_SKIP();
  for (int type : {0, 1, 2, 6, 7, 9, 11, 12, 13, 14, 15, 16}) {
    BGR_SetGraphType(handle, type);
    BGR_CreateTestData(handle);
    auto dc = platform::DeviceContext::CreateRaster(400, 300);
    bgrShowGraph(*graph, *dc, 0, 0, 400, 300);
    dc->WritePng(std::string(out) + "/type" + std::to_string(type) + ".png");
  }
}

}  // namespace
}  // namespace rp
