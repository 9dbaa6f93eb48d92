// Saving and loading 200,000 rows through a flat report file, against saving the same rows as CSV (the
// baseline): both write every item of the Primary buffer to a file, the report file in its stored item form.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/tqr_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace {

using namespace rp;

// Also the expected result: the CSV save and the load are each checked against this count.
constexpr std::int32_t kRows = 200000;
// The order of the columns gives the numbers 1 to 5 under which Sales() stores its items, so the
// two must change together.
constexpr std::u16string_view kDefinition =
    u"release 11.5;\ntable(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=customer "
    u"dbname=\"customer\") column=(type=number name=qty dbname=\"qty\") column=(type=decimal(2) name=price "
    u"dbname=\"price\") column=(type=date name=sold dbname=\"sold\"))\n";

const std::string& Directory() {
  static const std::string directory = [] {
    // Static, so that the directory object outlives the lambda; both the saves and the load use
    // its path later in the run.
    static std::optional<runtime::TempDirectory> made = runtime::TempDirectory::Create("rp-report-bench");
    return made ? made->Path() : std::string("/tmp");
  }();
  return directory;
}

// Serves both as the start of the filled table and as the target of each load, so the loaded rows
// meet the same columns they were saved from.
std::unique_ptr<RPInstance> Empty() {
  std::unique_ptr<RPInstance> instance = rpCompile(kDefinition);
  RPTableRecord& table = *instance->table;
  rpMakeBuffers(table);
  // The buffer is given the instance's raw address, which stays the same when the unique_ptr is
  // returned and moved.
  table.primary->Attach(instance.get(), &table);
  return instance;
}

// Filled once, on the first call, and then shared by both save benchmarks, which call it ahead of
// their timed loops.
RPInstance& Sales() {
  static std::unique_ptr<RPInstance> instance = [] {
    std::unique_ptr<RPInstance> made = Empty();
    RPDataBuffer& primary = *made->table->primary;
    for (std::int32_t i = 0; i < kRows; ++i) {
      const std::int32_t row = primary.AppendNewRow();
      primary.PutItem(row, 1, i);
      primary.PutItem(row, 2, TextRef(u"customer " + runtime::Utf8ToUtf16(std::to_string(i % 977))));
      primary.PutItem(row, 3, static_cast<double>(i % 50));
      runtime::Decimal price;
      // Quarters from 0 to 99.75 are exact in binary and need no more than the column's two
      // decimals.
      runtime::shDecFromDouble(price, 0.25 * (i % 400));
      primary.PutItem(row, 4, price);
      runtime::DateTime sold;
      // Days stop at 28, so each month has them: i = 1234 gives year 2020 + 4, month 1 + 10, day 1
      // + 2, that is 3 November 2024.
      runtime::shDateTimeBuild(sold, 2020 + i % 5, 1 + i % 12, 1 + i % 28, runtime::kNoTime, 0, 0, 0);
      primary.PutItem(row, 5, sold);
    }
    return made;
  }();
  return *instance;
}

const std::u16string& ReportPath() {
  static const std::u16string path = runtime::Utf8ToUtf16(Directory() + "/sales.tqr");
  return path;
}

void SaveCsv(benchmark::State& state) {
  RPInstance& sales = Sales();
  const std::string out = Directory() + "/sales.csv";
  for (auto _ : state) {
    if (rpSaveRows(*sales.table, {out, 3, true}) != kRows) state.SkipWithError("the save failed");
  }
  std::remove(out.c_str());
}

// An iteration covers creating the storage, writing the rows and the commit; the first step that
// fails skips the rest. Unlike the CSV, the file is left in place, because LoadReportFile reads
// it.
void SaveReportFile(benchmark::State& state) {
  RPInstance& sales = Sales();
  for (auto _ : state) {
    std::shared_ptr<runtime::RPStorage> root;
    if (runtime::KFStgCreateDocfile(ReportPath(), root) != runtime::kStgOk ||
        RPTQRFile::SaveRowsToStorage(*root, sales, false) != kReportOk || root->Commit() != runtime::kStgOk) {
      state.SkipWithError("the save failed");
    }
  }
}

void LoadReportFile(benchmark::State& state) {
  RPTQRFile file(TQRTextForm::Unicode);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<RPInstance> instance = Empty();
    state.ResumeTiming();
    std::shared_ptr<runtime::RPStorage> root;
    // The row count is compared as well, so a load that reports success but brings in fewer rows
    // still counts as failed.
    if (runtime::KFStgOpenStorage(ReportPath(), root) != runtime::kStgOk ||
        file.LoadData(*root, *instance, false) != kReportOk || instance->table->primary->RowCount() != kRows) {
      state.SkipWithError("the load failed");
    }
    state.PauseTiming();
    // Destroyed by hand while the clock is paused; left to the end of the scope, the rows would be
    // freed after timing resumes.
    instance.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(SaveCsv)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveReportFile)->Iterations(3)->Unit(benchmark::kMillisecond);
// Must stay registered after SaveReportFile, since benchmarks run in this order by default.
BENCHMARK(LoadReportFile)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
