// Saving one million sales rows as CSV and as tab-separated text through the row writers, against the SQLite
// shell's CSV dump of the same table into a file (the baseline). The rows are held in memory as the table's
// primary buffer holds them, so the measure is the writers' own work: formatting, quoting, encoding and the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/files/temp_file.h"
#include "runtime/writers/row_writer.h"
#include "sales_table.h"

// The same sales rows go out in two ways: Dump has the sqlite3 shell read them from a database
// file, while SaveCsv and SaveText push them from memory through a RowWriter in Save. SalesRow
// supplies both sides, so the values agree. The database, the rows and the working directory are
// function-local statics, built on first use and kept for later benchmarks. Dump and Save fetch
// them before their loops, which keeps the building out of the measured time.
extern char** environ;

namespace {

using namespace rp::runtime;

constexpr std::int64_t kRows = 1000000;

// The optional is static as well, so the TempDirectory object outlives the lambda that creates it.
// If none can be made, the files go straight into /tmp.
const std::string& Directory() {
  static const std::string directory = [] {
    static std::optional<TempDirectory> made = TempDirectory::Create("rp-save-bench");
    return made ? made->Path() : std::string("/tmp");
  }();
  return directory;
}

const std::string& SalesDatabase() {
  static const std::string path = [] {
    std::string file = Directory() + "/sales.db";
    const std::u16string error = rp::bench::MakeSalesDatabase(file, kRows);
    if (!error.empty()) {
      std::fprintf(stderr, "cannot build the table: %s\n", Utf16ToUtf8(error).c_str());
    }
    return file;
  }();
  return path;
}

// One row as the primary buffer keeps it.
struct SalesItems {
  double id;
  std::u16string region, customer, product;
  double qty;
  Decimal price;
  double discount;
  DateTime sold;
};

// Indexes 0 to 7 follow the column order of SalesRow, and std::get throws if a value has another
// type than the one named. Row 1 becomes id 1, "Region H", "Customer 007919", "Product 0573", qty
// 32, price 7.13, discount 0.13 and 2020-01-18.
const std::vector<SalesItems>& Rows() {
  static const std::vector<SalesItems> rows = [] {
    std::vector<SalesItems> made;
    made.reserve(kRows);
    for (std::int64_t i = 1; i <= kRows; ++i) {
      std::vector<DbValue> row = rp::bench::SalesRow(i);
      SalesItems items;
      items.id = static_cast<double>(std::get<std::int64_t>(row[0]));
      items.region = std::get<std::u16string>(row[1]);
      items.customer = std::get<std::u16string>(row[2]);
      items.product = std::get<std::u16string>(row[3]);
      items.qty = static_cast<double>(std::get<std::int64_t>(row[4]));
      shDecFromDouble(items.price, std::get<double>(row[5]));
      items.discount = std::get<double>(row[6]);
      shParseDateTime(items.sold, std::get<std::u16string>(row[7]), DateTimeKind::Date);
      made.push_back(std::move(items));
    }
    return made;
  }();
  return rows;
}

void Dump(benchmark::State& state) {
  std::string file = SalesDatabase();
  std::string out = Directory() + "/dump.csv";
  for (auto _ : state) {
    // The argument vector needs writable char pointers, so the fixed words are held in strings
    // that live until the spawn.
    std::string program = "sqlite3";
    std::string csv = "-csv";
    std::string query = "select * from sales";
    char* argv[] = {program.data(), csv.data(), file.data(), query.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output, so the shell writes straight into the file.
    // O_TRUNC makes each iteration start from an empty file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting here puts the shell's whole run into the iteration; without it the clock would stop
    // while the dump is still being written.
    waitpid(pid, &status, 0);
  }
  std::remove(out.c_str());
}

// Each iteration covers a complete save, from creating the writer through the column definitions
// and values to End.
void Save(benchmark::State& state, DataFormat format) {
  const std::vector<SalesItems>& rows = Rows();
  const std::string out = Directory() + "/saved";
  for (auto _ : state) {
    WriterSetup setup;
    setup.fileName = out;
    setup.rowCount = static_cast<std::int64_t>(rows.size());
    setup.columnCount = 8;
    setup.options = static_cast<std::uint32_t>(WriterOption::HeaderRow);
    std::unique_ptr<RowWriter> writer = BeginRowWriter(format, setup);
    // A null writer ends the chain before any call on it. The eight definitions match columnCount
    // and stand in the order in which the values are put below.
    bool ok = writer && writer->DefineColumn({u"id", 8, ColumnKind::Number}) &&
              writer->DefineColumn({u"region", 12, ColumnKind::String}) &&
              writer->DefineColumn({u"customer", 24, ColumnKind::String}) &&
              writer->DefineColumn({u"product", 24, ColumnKind::String}) &&
              writer->DefineColumn({u"qty", 8, ColumnKind::Number}) &&
              writer->DefineColumn({u"price", 2, ColumnKind::Decimal}) &&
              writer->DefineColumn({u"discount", 8, ColumnKind::Number}) &&
              writer->DefineColumn({u"sold", 12, ColumnKind::Date});
    for (const SalesItems& row : rows) {
      // After the first failure ok stays false, so the remaining rows are passed over without
      // another PutValue.
      ok = ok && writer->PutValue(row.id) && writer->PutValue(std::u16string_view(row.region)) &&
           writer->PutValue(std::u16string_view(row.customer)) && writer->PutValue(std::u16string_view(row.product)) &&
           writer->PutValue(row.qty) && writer->PutValue(row.price) && writer->PutValue(row.discount) &&
           writer->PutValue(row.sold);
    }
    if (!ok || !writer->End()) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("the save failed");
      break;
    }
  }
  std::remove(out.c_str());
}

void SaveCsv(benchmark::State& state) {
  Save(state, DataFormat::Csv);
}
void SaveText(benchmark::State& state) {
  Save(state, DataFormat::Text);
}

BENCHMARK(Dump)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveCsv)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveText)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
