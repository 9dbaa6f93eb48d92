// Painting one screenful: the whole-pane paint of a tabular object (header texts, three columns and a line per
// row, a footer) into an off-screen raster, with 1,000 and 1,000,000 rows, scrolled to the top and to the end.
// Painting walks only the rows on screen: the cost must not grow with the number of rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "platform/draw/device_context.h"

namespace {

using namespace rp;

// The compute makes every painted row evaluate an expression, and the rule at y 19 fills the last
// line of a row 20 high. The band heights here also fix kHeight below.
constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1 color=16777215)
header(height=24 color="15265512")
detail(height=20)
summary(height=0)
footer(height=20 color="15265512")
table(column=(type=long name=qty dbname="t.qty") column=(type=char(20) name=name dbname="t.name"))
text(name=qty_t band=header x="4" y="4" width="80" height="16" text="Qty" font.face="Liberation Sans" font.height="-10")
text(name=name_t band=header x="90" y="4" width="200" height="16" text="Name" font.face="Liberation Sans" font.height="-10")
column(name=qty band=detail id=1 x="4" y="2" width="80" height="16" alignment="1" font.face="Liberation Sans" font.height="-10")
column(name=name band=detail id=2 x="90" y="2" width="200" height="16" font.face="Liberation Sans" font.height="-10")
compute(name=twice band=detail x="300" y="2" width="80" height="16" expression="qty * 2" font.face="Liberation Sans" font.height="-10")
line(name=rule band=detail x1="0" y1="19" x2="400" y2="19" pen.color="12632256")
text(name=page band=footer x="4" y="2" width="200" height="16" text="footer" font.face="Liberation Sans" font.height="-10")
)";

constexpr int kWidth = 800;
// 24 + 30 * 20 + 20 = 644; a changed band height in the definition needs a new value here, or a
// row is cut off at the bottom.
constexpr int kHeight = 644;  // a header, thirty rows and a footer

// Only qty gets a value, the row's own number; name stays as the append leaves it. The client size
// is set here, before Screenful reads the height of the detail area.
std::unique_ptr<RPInstance> MakeInstance(std::int32_t rows) {
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(kDefinition, &error);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, row);
  }
  instance->presentation->EnsureHelperObjects();
  instance->presentation->PaintSetClientSize(kWidth, kHeight);
  return instance;
}

void Screenful(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  const bool atEnd = state.range(1) != 0;
  auto instance = MakeInstance(rows);
  // The last screenful starts one detail area above the end of the rows: with 1,000 rows of 20 and
  // an area of 600, at 20,000 - 600 = 19,400.
  if (atEnd) {
    instance->view.vScrollPos =
        static_cast<std::int32_t>(rpRowGeometry(*instance).TotalHeight() - instance->view.detailAreaHeight);
  }
  // The scroll position was written straight into the view, so the visible rows are worked out
  // again from it, outside the timed loop.
  rpComputeVisibleRows(*instance);
  // One raster serves all iterations, which keeps its creation out of the figure; the contexts
  // hold only a raw pointer to it.
  auto raster = platform::DeviceContext::CreateRaster(kWidth, kHeight);
  for (auto _ : state) {
    RPPaintContext context;
    context.dc = raster.get();
    context.paintRequest = {0, 0, kWidth, kHeight};
    benchmark::DoNotOptimize(instance->presentation->PaintWithContext(context));
  }
  // Both ends are inclusive, hence the + 1: rows 0 to 29 count as 30. Similar "shown" figures at
  // both sizes confirm that the timings compare equal work.
  state.counters["first"] = instance->table->firstRowOnScreen;
  state.counters["shown"] = instance->table->lastRowOnScreen - instance->table->firstRowOnScreen + 1;
}

}  // namespace

BENCHMARK(Screenful)
    ->ArgNames({"rows", "end"})
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
