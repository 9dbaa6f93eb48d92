// Editing rows one at a time on a shown control whose rows stand in groups, each group with a trailer that sums it,
// with redraw on, as a host does through the control's messages and its item calls, and then the one paint that
// shows them: 2,000 and 20,000 rows. `Inserts` inserts rows; `InsertsAndSets` follows each insert with a set of the
// grouping column; `Deletes` deletes every row of a filled control one by one from the end, `DeletesFromTop` from
// the top; `Edits` is n inserts each followed by a set, then n deletes. A change must cost the same however many
// rows stand beside it, so ten times the rows should take about ten times as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/control/create_window.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/aggregate_cache.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"

namespace {

using namespace rp;

constexpr char16_t kDefinition[] =
    uR"def(release 11.5;
recordpane(units=1 color=16777215)
header(height=20)
detail(height=20)
summary(height=20)
footer(height=0)
table(column=(type=long name=a dbname="t.a" initial="0") column=(type=long name=b dbname="t.b" initial="3"))
group(level=1 header.height=20 trailer.height=20 by=("a"))
column(name=a band=detail id=1 x="0" y="0" width="100" height="20" tabsequence=10)
column(name=b band=detail id=2 x="100" y="0" width="100" height="20" tabsequence=20)
compute(name=group_sum band=trailer.1 x="100" y="0" width="100" height="20" expression="sum(b for group 1)")
compute(name=total band=summary x="100" y="0" width="100" height="20" expression="sum(b for all)")
)def";

// A host window with the control shown in it, its instance compiled from the definition, without rows.
class ShownControl {
 public:
  ShownControl() {
    platform::ResetWindowSystem();
    platform::WindowClass host;
    host.name = u"bench.host";
    host.proc = [](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    platform::RegisterClass(host);
    parent_ = platform::CreateWindowEx(0, u"bench.host", u"", platform::WS_POPUP, 0, 0, 400, 300, {});
    std::u16string error;
    instance_ = rpCompile(kDefinition, &error);
    RPInstance& instance = *instance_;
    handle_ = AdoptInstance(std::move(instance_));
    platform::ShowWindow(parent_, platform::SW_SHOW);
    RPCreateWindowArgs args;
    args.style = platform::WS_CHILD | platform::WS_VISIBLE;
    args.width = 400;
    args.height = 300;
    args.parent = parent_;
    args.id = 7;
    control_ = rpCreateControlWindow(instance, args);
    rows_ = instance.table->primary.get();
  }
  ShownControl(const ShownControl&) = delete;
  ShownControl& operator=(const ShownControl&) = delete;
  ~ShownControl() {
    if (RPInstance* instance = ResolveInstance(handle_)) rpFreeInstance(*instance);
    platform::ResetWindowSystem();
  }

  // Appends a row through the insert message and puts it in a group of ten.
  void Insert() {
    const auto row = static_cast<std::int32_t>(platform::SendMessage(control_, RPM_INSERTROW, 0, 0));
    if (row > 0 && rows_ != nullptr) rows_->StoreItemAt(row - 1, 1, (row - 1) / 10);
  }
  // Appends a row through the insert message and sets its group key through the item call, as a host fills a row.
  void InsertAndSet() {
    const auto row = static_cast<std::int32_t>(platform::SendMessage(control_, RPM_INSERTROW, 0, 0));
    const std::int32_t key = (row - 1) / 10;
    if (row > 0) rpSetItemLong(control_.ToParam(), row, 1, &key);
  }
  // Deletes the last of `rows` rows through the delete message.
  void DeleteLast(std::int32_t rows) { platform::SendMessage(control_, RPM_DELETEROW, 0, rows); }
  // Deletes the first row through the delete message: every row below it moves up.
  void DeleteFirst() { platform::SendMessage(control_, RPM_DELETEROW, 0, 1); }
  // The paint that the host's next turn of its message loop brings.
  void Paint() { platform::UpdateWindow(parent_); }
  // The rows the paint showed, and how often the aggregates were computed.
  std::int32_t RowsShown() const {
    const RPInstance* instance = ResolveInstance(handle_);
    return instance != nullptr ? instance->table->lastRowOnScreen - instance->table->firstRowOnScreen + 1 : 0;
  }
  std::int64_t Recomputes() const {
    RPInstance* instance = ResolveInstance(handle_);
    return instance != nullptr ? rpInstanceAggregates(*instance).Recomputes() : 0;
  }

 private:
  platform::Hwnd parent_;
  platform::Hwnd control_;
  std::unique_ptr<RPInstance> instance_;
  InstanceHandle handle_ = 0;
  RPDataBuffer* rows_ = nullptr;
};

void Inserts(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto shown = std::make_unique<ShownControl>();
    state.ResumeTiming();
    for (std::int32_t r = 0; r < rows; ++r) shown->Insert();
    shown->Paint();
    state.PauseTiming();
    state.counters["shown"] = shown->RowsShown();
    state.counters["recomputes"] = static_cast<double>(shown->Recomputes());
    shown.reset();
    state.ResumeTiming();
  }
}

// Each round starts from a shown control without rows; `work` runs timed, followed by the paint that shows it.
template <class Work>
void Timed(benchmark::State& state, Work&& work, bool filled = false) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto shown = std::make_unique<ShownControl>();
    if (filled) {
      for (std::int32_t r = 0; r < rows; ++r) shown->Insert();
      shown->Paint();
    }
    state.ResumeTiming();
    work(*shown, rows);
    shown->Paint();
    state.PauseTiming();
    state.counters["shown"] = shown->RowsShown();
    shown.reset();
    state.ResumeTiming();
  }
}

// The issue's measure: n inserts each followed by a set, then n deletes, and the paint.
void Edits(benchmark::State& state) {
  Timed(state, [](ShownControl& shown, std::int32_t rows) {
    for (std::int32_t r = 0; r < rows; ++r) shown.InsertAndSet();
    for (std::int32_t r = rows; r > 0; --r) shown.DeleteLast(r);
  });
}

void InsertsAndSets(benchmark::State& state) {
  Timed(state, [](ShownControl& shown, std::int32_t rows) {
    for (std::int32_t r = 0; r < rows; ++r) shown.InsertAndSet();
  });
}

void Deletes(benchmark::State& state) {
  Timed(
      state,
      [](ShownControl& shown, std::int32_t rows) {
        for (std::int32_t r = rows; r > 0; --r) shown.DeleteLast(r);
      },
      true);
}

void DeletesFromTop(benchmark::State& state) {
  Timed(
      state,
      [](ShownControl& shown, std::int32_t rows) {
        for (std::int32_t r = 0; r < rows; ++r) shown.DeleteFirst();
      },
      true);
}

}  // namespace

BENCHMARK(Inserts)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Edits)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertsAndSets)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Deletes)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeletesFromTop)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
