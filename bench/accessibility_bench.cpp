// What an accessibility client asks a shown control most: the child under a point, the focused child and a child
// by id, with 1,000 and 1,000,000 rows, the screen at the top or at the end of the rows. Children are made only
// when asked for and a question looks only at the rows on screen, so a million rows should answer about as fast
// as a thousand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/control/create_window.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/accessible.h"

namespace {

using namespace rp;

constexpr char16_t kDefinition[] =
    uR"def(release 11.5;
recordpane(units=1 color=16777215)
header(height=24)
detail(height=20)
summary(height=0)
footer(height=0)
table(column=(type=long name=qty dbname="t.qty") column=(type=char(20) name=name dbname="t.name"))
text(name=qty_t band=header x="4" y="4" width="80" height="16" text="Qty")
column(name=qty band=detail id=1 x="4" y="2" width="80" height="16" tabsequence=10)
column(name=name band=detail id=2 x="90" y="2" width="200" height="16" tabsequence=20)
)def";

// A host window with the control shown in it over `rows` rows, and the control's accessible object.
class ShownControl {
 public:
  ShownControl(std::int32_t rows, bool atEnd) {
    platform::ResetWindowSystem();
    platform::WindowClass host;
    host.name = u"bench.host";
    host.proc = [](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    platform::RegisterClass(host);
    parent_ = platform::CreateWindowEx(0, u"bench.host", u"", platform::WS_POPUP, 0, 0, 400, 330, {});
    std::u16string error;
    std::unique_ptr<RPInstance> made = rpCompile(kDefinition, &error);
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t row = rpAppendNewRow(*made->table, 0);
      made->table->primary->StoreItemAt(row, 1, row);
    }
    RPInstance& instance = *made;
    handle_ = AdoptInstance(std::move(made));
    platform::ShowWindow(parent_, platform::SW_SHOW);
    RPCreateWindowArgs args;
    args.style = platform::WS_CHILD | platform::WS_VISIBLE;
    args.width = 400;
    args.height = 330;
    args.parent = parent_;
    args.id = 7;
    control_ = rpCreateControlWindow(instance, args);
    if (atEnd) {
      instance.view.vScrollPos = static_cast<std::int32_t>(rpRowGeometry(instance).TotalHeight() - 300);
    }
    rpComputeVisibleRows(instance);
    // The cell a few rows down the screen is current, and the control has the focus.
    instance.table->currentRow = instance.table->firstRowOnScreen + 3;
    instance.table->currentColumn = 1;
    platform::SetFocus(control_);
    KF_CreateRecordpaneAccessible(static_cast<RPHwnd>(control_.ToParam()), &accessible_);
    data_.hostObject = 1;
    platform::SetProp(control_, u"CTLDATA", reinterpret_cast<std::intptr_t>(&data_));
    firstOnScreen_ = instance.table->firstRowOnScreen;
  }
  ShownControl(const ShownControl&) = delete;
  ShownControl& operator=(const ShownControl&) = delete;
  ~ShownControl() {
    if (accessible_ != nullptr) accessible_->lpVtbl->Release(accessible_);
    if (RPInstance* instance = ResolveInstance(handle_)) rpFreeInstance(*instance);
    platform::ResetWindowSystem();
  }

  IKF_RP_Accessible* Accessible() const { return accessible_; }
  // The screen point of the second column in the screen's fifth row.
  platform::Point PointInRows() const { return platform::ClientToScreen(control_, {120, 24 + 1 + 4 * 20 + 8}); }
  // The id of a child among the rows on screen: the header text, then two per row.
  std::int32_t IdOnScreen(std::int32_t step) const { return 2 + (firstOnScreen_ + step % 12) * 2; }

 private:
  platform::Hwnd parent_, control_;
  InstanceHandle handle_ = 0;
  IKF_RP_Accessible* accessible_ = nullptr;
  RPControlData data_{};
  std::int32_t firstOnScreen_ = 0;
};

void ReleaseFound(RPVariant& found) {
  if (found.vt == RP_VT_DISPATCH && found.value.pdispVal != nullptr) {
    auto* child = static_cast<IKF_RP_ChildAccessible*>(found.value.pdispVal);
    child->lpVtbl->Release(child);
  }
}

void HitTest(benchmark::State& state) {
  ShownControl shown(static_cast<std::int32_t>(state.range(0)), state.range(1) != 0);
  IKF_RP_Accessible* accessible = shown.Accessible();
  const platform::Point point = shown.PointInRows();
  for (auto _ : state) {
    RPVariant found{};
    if (accessible->lpVtbl->accHitTest(accessible, point.x, point.y, &found) != RP_S_OK || found.vt != RP_VT_DISPATCH) {
      state.SkipWithError("no child under the point");
      break;
    }
    ReleaseFound(found);
  }
}

void Focus(benchmark::State& state) {
  ShownControl shown(static_cast<std::int32_t>(state.range(0)), state.range(1) != 0);
  IKF_RP_Accessible* accessible = shown.Accessible();
  for (auto _ : state) {
    RPVariant found{};
    if (accessible->lpVtbl->get_accFocus(accessible, &found) != RP_S_OK || found.vt != RP_VT_DISPATCH) {
      state.SkipWithError("no focused child");
      break;
    }
    ReleaseFound(found);
  }
}

void ChildById(benchmark::State& state) {
  ShownControl shown(static_cast<std::int32_t>(state.range(0)), state.range(1) != 0);
  IKF_RP_Accessible* accessible = shown.Accessible();
  std::int32_t step = 0;
  for (auto _ : state) {
    RPVariant id{};
    id.vt = RP_VT_I4;
    id.value.lVal = shown.IdOnScreen(step++);
    void* child = nullptr;
    if (accessible->lpVtbl->get_accChild(accessible, id, &child) != RP_S_OK) {
      state.SkipWithError("no child of the id");
      break;
    }
    static_cast<IKF_RP_ChildAccessible*>(child)->lpVtbl->Release(static_cast<IKF_RP_ChildAccessible*>(child));
  }
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"rows", "end"});
  for (const std::int64_t rows : {1000, 1000000}) {
    for (const std::int64_t end : {0, 1}) bench->Args({rows, end});
  }
  bench->Unit(benchmark::kMicrosecond);
}
BENCHMARK(HitTest)->Apply(Sizes);
BENCHMARK(Focus)->Apply(Sizes);
BENCHMARK(ChildById)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
