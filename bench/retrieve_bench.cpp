// The table against the dump: retrieving, sorting, filtering and summing the sales table, inserting and setting
// rows one by one, and (up to a million rows) saving it as CSV and text and importing its CSV, each timed in a
// process of its own (its peak memory is that process's), against the SQLite shell's CSV dump of the same table
// into a file. Prints one line per measure and table size:
//   measure rows seconds dump-seconds peak-kB
// Usage: retrieve_bench [ROWS...] [MEASURE...] (default 1000000 10000000, every measure). Up to a million rows each
// measure runs three times and the fastest counts; larger tables run twice.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/item_operations.h"
#include "engine/data/new_row.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table_record.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/render/import_file.h"
#include "recordpane/database.h"
#include "recordpane/import.h"
#include "recordpane/recordpane.h"
#include "sales_table.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Dumps the table as CSV into a file; the seconds it took.
double DumpOnce(const std::string& database, const std::string& out) {
  std::string program = "sqlite3", csv = "-csv", file = database, query = "select * from sales";
  char* argv[] = {program.data(), csv.data(), file.data(), query.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start sqlite3\n");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return Seconds(start);
}

// The fastest of three dumps of the table into a file.
double DumpSeconds(const std::string& database, const std::string& out) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    best = std::min(best, DumpOnce(database, out));
  }
  std::remove(out.c_str());
  return best;
}

// An object over the sales definition on a transaction of the database.
struct Sales {
  RPDbTransaction transaction = nullptr;
  RPObject object = nullptr;
  rp::RPInstance* instance = nullptr;

  explicit Sales(const std::string& database) {
    const std::u16string target = rp::runtime::Utf8ToUtf16(database);
    transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), nullptr, 0);
    const std::u16string definition(rp::bench::kSalesDefinition);
    RPChar error[512] = {0};
    object = rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), error, std::size(error), nullptr);
    if (transaction == nullptr || object == nullptr) {
      std::fprintf(stderr, "cannot set up the object\n");
      std::exit(1);
    }
    rpSetTransaction(object, transaction);
    instance = rp::ResolveInstance(reinterpret_cast<rp::InstanceHandle>(object));
  }
  std::int32_t Retrieve() const { return rpRetrieveRows(object, 0, nullptr, 0); }
  rp::RPTableRecord& Table() const { return *instance->table; }
};

// Runs `prepare` and then the timed `work` in a child process; the child's seconds and peak resident kB.
struct Measure {
  double seconds = 0;
  long peakKb = 0;
};
Measure InChildOnce(const std::function<void()>& prepare, const std::function<void()>& work) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    prepare();
    const auto start = Clock::now();
    work();
    const double seconds = Seconds(start);
    if (write(pipe_ends[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
    _exit(0);
  }
  close(pipe_ends[1]);
  Measure measure;
  if (read(pipe_ends[0], &measure.seconds, sizeof measure.seconds) != sizeof measure.seconds) {
    std::fprintf(stderr, "a measure failed\n");
    std::exit(1);
  }
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  measure.peakKb = usage.ru_maxrss;
  return measure;
}

// How often each measure runs; the fastest run counts (the machine may be busy with other work).
int repeats = 3;

Measure InChild(const std::function<void()>& prepare, const std::function<void()>& work) {
  Measure best = InChildOnce(prepare, work);
  for (int run = 1; run < repeats; ++run) {
    const Measure next = InChildOnce(prepare, work);
    best.seconds = std::min(best.seconds, next.seconds);
    best.peakKb = std::max(best.peakKb, next.peakKb);
  }
  return best;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    _exit(1);
  }
}

// The measures asked for on the command line; all when none was named.
std::vector<std::string> only;
bool Wanted(const char* measure) {
  return only.empty() || std::find(only.begin(), only.end(), measure) != only.end();
}

void Report(const char* measure, std::int64_t rows, const Measure& m, double dump) {
  std::printf("%s %lld %.3f %.3f %ld\n", measure, static_cast<long long>(rows), m.seconds, dump, m.peakKb);
  std::fflush(stdout);
}

void RunSize(const std::string& directory, std::int64_t rows) {
  repeats = rows > 1000000 ? 2 : 3;
  const std::string database = directory + "/sales-" + std::to_string(rows) + ".db";
  const std::u16string failure = rp::bench::MakeSalesDatabase(database, rows);
  if (!failure.empty()) {
    std::fprintf(stderr, "cannot build the table: %s\n", rp::runtime::Utf16ToUtf8(failure).c_str());
    std::exit(1);
  }
  const double dump = DumpSeconds(database, directory + "/dump.csv");
  std::unique_ptr<Sales> sales;
  auto open = [&] { sales = std::make_unique<Sales>(database); };
  auto retrieved = [&] {
    open();
    Check(sales->Retrieve() == rows, "retrieve");
  };

  if (Wanted("retrieve"))
    Report("retrieve", rows, InChild(open, [&] { Check(sales->Retrieve() == rows, "retrieve"); }), dump);
  if (Wanted("sort"))
    Report("sort", rows,
           InChild(retrieved,
                   [&] {
                     Check(rpSetSort(*sales->instance, u"customer A, price D") == 1, "sort text");
                     Check(rp::rpSortPrimary(*sales->instance) >= 0, "sort");
                   }),
           dump);
  if (Wanted("filter"))
    Report("filter", rows,
           InChild(retrieved,
                   [&] {
                     Check(rpSetFilter(*sales->instance, u"qty > 25 and price < 500") == 0, "filter text");
                     Check(rp::rpFilter(*sales->instance) > 0, "filter");
                   }),
           dump);
  if (Wanted("sum"))
    Report("sum", rows,
           InChild(retrieved,
                   [&] {
                     const auto answer =
                         rp::rpDescribeInstance(sales->instance, u"evaluate('sum(qty * price for all)', 1)");
                     Check(answer && !answer->empty() && answer->front() != u'!', "sum");
                   }),
           dump);
  if (Wanted("insert"))
    Report("insert", rows,
           InChild(open,
                   [&] {
                     rp::RPTableRecord& table = sales->Table();
                     for (std::int64_t i = 1; i <= rows; ++i) {
                       const auto row = rp::rpInsertRowAt(table, 0, 0);
                       Check(row > 0, "insert");
                       Check(
                           rp::rpSetItemTyped(table, row, 5, 12, 0, rp::RPItemValue(static_cast<double>(i % 50))) >= 0,
                           "set");
                     }
                   }),
           dump);
  if (Wanted("set"))
    Report("set", rows,
           InChild(retrieved,
                   [&] {
                     rp::RPTableRecord& table = sales->Table();
                     for (std::int64_t i = 1; i <= rows; ++i) {
                       Check(rp::rpSetItemTyped(table, static_cast<std::int32_t>(i), 5, 12, 0,
                                                rp::RPItemValue(static_cast<double>(i % 40))) >= 0,
                             "set");
                     }
                   }),
           dump);
  // Saving and importing through the engine's table, at the size the targets are set for.
  const std::string saved = directory + "/saved";
  const auto save = [&](int type) { Check(rp::rpSaveRows(sales->Table(), {saved, type, true}) == rows, "save"); };
  if (rows <= 1000000 && Wanted("savecsv")) Report("savecsv", rows, InChild(retrieved, [&] { save(3); }), dump);
  if (rows <= 1000000 && Wanted("savetext")) Report("savetext", rows, InChild(retrieved, [&] { save(2); }), dump);
  if (rows <= 1000000 && Wanted("importcsv")) {
    const std::string csv = directory + "/import.csv";
    DumpOnce(database, csv);
    const std::u16string source = rp::runtime::Utf8ToUtf16(csv);
    Report(
        "importcsv", rows,
        InChild(open,
                [&] {
                  RPImportRequest request{
                      reinterpret_cast<const RPChar*>(source.c_str()), RP_IMPORT_CSV | RP_IMPORT_FILE, 1, 0, 1, 0, 1};
                  Check(rp::rpImportFile(*sales->instance, &request) == rows, "import");
                }),
        dump);
    std::remove(csv.c_str());
  }
  std::remove(saved.c_str());
  std::remove(database.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] >= '0' && argv[i][0] <= '9') {
      sizes.push_back(std::atoll(argv[i]));
    } else {
      only.emplace_back(argv[i]);
    }
  }
  if (sizes.empty()) sizes = {1000000, 10000000};
  char pattern[] = "/tmp/rp-retrieve-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  for (const std::int64_t rows : sizes) RunSize(pattern, rows);
  rmdir(pattern);
  return 0;
}
