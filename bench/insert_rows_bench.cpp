// Inserting rows one at a time into a shown control whose rows stand in groups, each group with a trailer that sums
// it, as a host does through the control's insert message, and then the one paint that shows them: 2,000 and
// 20,000 rows. An insert must cost the same however many rows stand before it, so ten times the rows should take
// about ten times as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/api/create_window.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/aggregate_cache.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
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

}  // namespace

BENCHMARK(Inserts)->ArgName("rows")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
