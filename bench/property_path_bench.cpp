// A script's dot path over the sales rows (1,000,000 unless RECORDPANE_BENCH_ROWS says how many): the customer
// column read as an array, and that array written back over the column. A column of a million rows does not fit
// one program argument, so the write is measured here, in the process, through the script interface a host uses.
// The figures are seconds, set beside the whole-process dump of the same rows by run.sh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/text_ref.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/recordpane.h"
#include "recordpane/script.h"
#include "recordpane/window.h"

namespace {

using namespace rp;

constexpr char16_t kDefinition[] =
    uR"def(release 11.5;
recordpane(units=1 color=16777215 processing=1)
header(height=20)
detail(height=20)
summary(height=0)
footer(height=0)
table(column=(type=long name=id dbname="sales.id" key=yes update=yes) column=(type=char(24) name=customer dbname="sales.customer" update=yes) update="sales")
column(name=id band=detail id=1 x="4" y="2" width="80" height="16" tabsequence=10)
column(name=customer band=detail id=2 x="90" y="2" width="200" height="16" tabsequence=20)
)def";

std::int32_t Rows() {
  const char* rows = std::getenv("RECORDPANE_BENCH_ROWS");
  return rows != nullptr && std::atoi(rows) > 0 ? std::atoi(rows) : 1000000;
}

const RPChar* R(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// A shown control over the sales rows (their ids and customers, as the bench table makes them), its script
// context and root reference.
class Sales {
 public:
  Sales() {
    platform::ResetWindowSystem();
    platform::WindowClass host;
    host.name = u"bench.host";
    host.proc = [](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    platform::RegisterClass(host);
    parent_ =
        platform::CreateWindowEx(0, u"bench.host", u"", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 400, 300, {});
    context_ = rpScriptContextCreate();
    RPChar error[256] = {0};
    object_ = rpCompile(R(kDefinition), error, 256, context_);
    window_ = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 400, 300, parent_.ToParam(), 7,
                             nullptr, object_);
    RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(window_));
    const std::int32_t rows = Rows();
    char customer[32];
    for (std::int32_t i = 1; i <= rows; ++i) {
      const std::int32_t row = rpAppendNewRow(*instance->table, 0);
      instance->table->primary->StoreItemAt(row, 1, i);
      std::snprintf(customer, sizeof customer, "Customer %06lld", static_cast<long long>(i) * 7919 % 100003);
      const std::string text(customer);
      instance->table->primary->StoreItemAt(row, 2, TextRef(std::u16string(text.begin(), text.end())));
    }
    root_ = rpCreateObjectStorage(window_, rpScriptHostObjectCreate(context_), context_);
  }
  Sales(const Sales&) = delete;
  Sales& operator=(const Sales&) = delete;
  ~Sales() {
    rpScriptRootFree(root_);
    rpFree(object_);
    platform::ResetWindowSystem();
    rpScriptContextFree(context_);
  }

  // The customers as an array; false when the path fails.
  bool Read(RPScriptValue& customers) {
    RPChar error[128] = {0};
    return rpScriptGetPath(context_, root_, R(u"customer.primary"), &customers, error, 128) == 0 &&
           rpScriptArrayLength(context_, &customers) == Rows();
  }
  bool Write(const RPScriptValue& customers) {
    RPChar error[128] = {0};
    return rpScriptSetPath(context_, root_, R(u"customer.primary"), &customers, error, 128) == 0;
  }
  void Free(RPScriptValue& value) { rpScriptValueFree(context_, &value); }

 private:
  platform::Hwnd parent_;
  RPScriptContext* context_ = nullptr;
  ::RPObject object_ = nullptr;
  RPHwnd window_ = 0;
  RPScriptRoot* root_ = nullptr;
};

void ReadColumn(benchmark::State& state) {
  Sales sales;
  for (auto _ : state) {
    RPScriptValue customers;
    if (!sales.Read(customers)) {
      state.SkipWithError("the column was not read");
      break;
    }
    sales.Free(customers);
  }
}
BENCHMARK(ReadColumn)->Iterations(3)->Unit(benchmark::kSecond);

void WriteColumnBack(benchmark::State& state) {
  Sales sales;
  RPScriptValue customers;
  if (!sales.Read(customers)) {
    state.SkipWithError("the column was not read");
    return;
  }
  for (auto _ : state) {
    if (!sales.Write(customers)) {
      state.SkipWithError("the column was not written");
      break;
    }
  }
  sales.Free(customers);
}
BENCHMARK(WriteColumnBack)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
