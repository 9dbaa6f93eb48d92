// Fetching one million sales rows through the database layer, against the SQLite shell's CSV dump of the same
// table into a file (the baseline).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/db/db_transaction.h"
#include "runtime/files/text_encoding.h"

extern char** environ;

namespace {

using rp::runtime::DbTransaction;
using rp::runtime::DbValue;

std::string Directory() {
  static std::string directory = [] {
    char pattern[] = "/tmp/rp-db-bench-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp");
  }();
  return directory;
}

std::string SalesDatabase() {
  static std::string path = [] {
    std::string file = Directory() + "/sales.db";
    std::ifstream source(RECORDPANE_SALES_SQL);
    std::stringstream text;
    text << source.rdbuf();
    std::string script = text.str();
    auto db = DbTransaction::Open(rp::runtime::Utf8ToUtf16(file));
    // The script holds two statements: the table and its rows.
    std::size_t split = script.find(";\n");
    db->ExecSql(rp::runtime::Utf8ToUtf16(script.substr(0, split + 1)));
    db->ExecSql(rp::runtime::Utf8ToUtf16(script.substr(split + 2)));
    db->Commit();
    if (!db->Ok()) {
      std::fprintf(stderr, "cannot build the table: %s\n", rp::runtime::Utf16ToUtf8(db->ErrorText()).c_str());
    }
    return file;
  }();
  return path;
}

void Dump(benchmark::State& state) {
  std::string file = SalesDatabase();
  std::string out = Directory() + "/dump.csv";
  for (auto _ : state) {
    std::string program = "sqlite3";
    std::string csv = "-csv";
    std::string query = "select * from sales";
    char* argv[] = {program.data(), csv.data(), file.data(), query.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  std::remove(out.c_str());
}

void Fetch(benchmark::State& state) {
  auto db = DbTransaction::Open(rp::runtime::Utf8ToUtf16(SalesDatabase()));
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    db->Prepare(u"select * from sales");
    db->Execute();
    std::vector<DbValue> row;
    while (db->Fetch(row)) {
      ++rows;
      benchmark::DoNotOptimize(row.data());
    }
  }
  // Every run reports the same columns to the CSV reporter, so an empty fetch is an error, not a counter.
  if (rows == 0) state.SkipWithError("the sales table gave no rows");
}

BENCHMARK(Dump)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
