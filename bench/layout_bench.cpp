// Laying out one screenful of rows: the rows on screen, every detail object's laid-out rectangle and a hit test,
// with 1,000 and 1,000,000 rows, scrolled to the top and to the end, with fixed and with auto-sized rows. Layout
// is lazy: the cost must not grow with the number of rows. The same screenful on a screen paged by its groups
// shows what those pages cost: once laid out, a screenful; after a change, a walk over every row.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"

namespace {

using namespace rp;

constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
header(height=24)
detail(height=20)
summary(height=0)
footer(height=0)
table(column=(type=long name=qty dbname="t.qty") column=(type=char(20) name=name dbname="t.name"))
text(name=qty_t band=header x="4" y="4" width="80" height="16" text="Qty")
column(name=qty band=detail id=1 x="4" y="2" width="80" height="16" tabsequence=10)
column(name=name band=detail id=2 x="90" y="2" width="200" height="16" tabsequence=20 slideup=directlyabove)
line(name=rule band=detail x1="0" y1="19" x2="300" y2="19")
)";

// Groups of ten rows under a 24-pixel header, each group's qty the same.
constexpr char16_t kGroups[] = u"group(level=1 header.height=24 trailer.height=0 by=(\"qty\"))\n";

std::unique_ptr<RPInstance> MakeInstance(std::int32_t rows, bool autosize, bool grouped = false) {
  std::u16string error;
  std::u16string definition = kDefinition;
  if (grouped) definition += kGroups;
  std::unique_ptr<RPInstance> instance = rpCompile(definition, &error);
  instance->detail->heightAutosize = autosize;
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, grouped ? row / 10 : row);
  }
  instance->view.clientWidth = 800;
  instance->view.clientHeight = 624;
  instance->view.detailAreaHeight = 600;
  return instance;
}

// The rows on screen, every detail object's rectangle in them and a hit test.
std::int64_t AskForScreenful(RPInstance& instance) {
  rpComputeVisibleRows(instance);
  const RPTableRecord& table = *instance.table;
  std::int64_t sum = 0;
  for (std::int32_t r = table.firstRowOnScreen; r <= table.lastRowOnScreen; ++r) {
    const std::int64_t top = rpSectionWindowTop(instance, instance.detail.get(), r);
    for (const auto& object : instance.detail->objects) {
      sum += rpObjectWindowRect(instance, *object, r, 0, top).bottom;
    }
  }
  RPHitResult hit;
  return sum + rpHitTest(instance, 100, 300, hit);
}

void Screenful(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  const bool atEnd = state.range(1) != 0;
  const bool autosize = state.range(2) != 0;
  auto instance = MakeInstance(rows, autosize);
  RPRowGeometry& geometry = rpRowGeometry(*instance);
  if (atEnd) instance->view.vScrollPos = static_cast<std::int32_t>(geometry.TotalHeight() - 600);
  for (auto _ : state) {
    // Every question starts over, as after a change of the definition.
    rpInvalidateLayout(*instance);
    benchmark::DoNotOptimize(AskForScreenful(*instance));
  }
  state.counters["first"] = instance->table->firstRowOnScreen;
  state.counters["shown"] = instance->table->lastRowOnScreen - instance->table->firstRowOnScreen + 1;
  state.counters["measured"] = static_cast<double>(rpRowGeometry(*instance).MeasuredLines());
}

void GroupedScreenful(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  const bool atEnd = state.range(1) != 0;
  const bool changed = state.range(2) != 0;
  auto instance = MakeInstance(rows, false, true);
  RPRowGeometry& geometry = rpRowGeometry(*instance);
  if (atEnd) instance->view.vScrollPos = static_cast<std::int32_t>(geometry.TotalHeight() - 600);
  for (auto _ : state) {
    // After a change the pages are laid out again.
    if (changed) rpInvalidateLayout(*instance);
    benchmark::DoNotOptimize(AskForScreenful(*instance));
  }
  state.counters["first"] = instance->table->firstRowOnScreen;
  state.counters["paged"] = rpRowGeometry(*instance).Paged() ? 1 : 0;
}

}  // namespace

BENCHMARK(Screenful)
    ->ArgNames({"rows", "end", "autosize"})
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(GroupedScreenful)
    ->ArgNames({"rows", "end", "changed"})
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
