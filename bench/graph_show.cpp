// Shows graphs as a window's paint does, for whole-process timing:
//   graph_show MODE COUNT
// MODE again: a column graph of test data shown once, then COUNT times more while it stays clean;
//      blit:  the same graph shown once, then its kept picture copied COUNT times (the baseline of "again");
//      line:  a line graph of one series of COUNT points shown once;
//      pie:   a pie graph of COUNT labelled slices shown once;
//      fill:  the line graph's data alone, not shown (what "line" costs before its paint);
//      column3d: a 3D column graph of one series of COUNT categories shown once.
// Prints the number of shapes of the last paint, so that a run that painted nothing is seen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/paint_pipeline.h"
#include "platform/draw/device_context.h"
#include "recordpane/graph.h"

namespace {

using namespace rp;

constexpr int kWidth = 800, kHeight = 600;

const RPChar* Chars(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// One series of `count` points whose values wander, in categories "0000001" ... that arrive in their sorted order,
// as a time series does.
void FillSeries(BGRGraphHandle graph, long count) {
  BGR_CreateSeries(graph, Chars(u"Umsatz"), 0);
  for (long i = 1; i <= count; ++i) {
    const double value = 500.0 + 400.0 * std::sin(static_cast<double>(i) / 37.0) + static_cast<double>(i % 13);
    const std::u16string category = [&] {
      std::u16string text;
      char digits[24];
      std::snprintf(digits, sizeof digits, "%07ld", i);
      for (const char* c = digits; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
      return text;
    }();
    BGR_InsertItem(graph, 1, 0, value, Chars(category));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: graph_show again|blit|line|pie|fill|column3d COUNT\n");
    return 2;
  }
  const std::string mode = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  BGRGraphHandle handle = BGR_CreateGraph(nullptr, nullptr, 0, kWidth, kHeight);
  BGRGraph* graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
  if (graph == nullptr || count < 0) return 2;
  auto screen = platform::DeviceContext::CreateRaster(kWidth, kHeight);

  if (mode == "again" || mode == "blit") {
    BGR_CreateTestData(handle);
    bgrShowGraph(*graph, *screen, 0, 0, kWidth, kHeight);
    for (long i = 0; i < count; ++i) {
      if (mode == "again") {
        bgrShowGraph(*graph, *screen, 0, 0, kWidth, kHeight);
      } else {
        screen->BitBlt({0, 0, kWidth, kHeight}, *graph->bitmap, {0, 0});
      }
    }
  } else if (mode == "line" || mode == "pie" || mode == "fill" || mode == "column3d") {
    const BGRGraphType type = mode == "pie"        ? BGRGraphType::Pie
                              : mode == "column3d" ? BGRGraphType::Column3D
                                                   : BGRGraphType::Line;
    BGR_SetGraphType(handle, static_cast<std::int32_t>(type));
    FillSeries(handle, count);
    if (mode != "fill") bgrShowGraph(*graph, *screen, 0, 0, kWidth, kHeight);
  } else {
    std::fprintf(stderr, "graph_show: unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::printf("%zu\n", graph->Painter().ShapeCount());
  BGR_DestroyGraph(handle);
  return 0;
}
