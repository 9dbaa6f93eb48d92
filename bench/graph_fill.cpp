// Fills a graph from the rows of the sales table through the graph's C interface, as a host does, or sorts the
// same rows as the baseline that a fill is measured against:
//   graph_fill MODE DATABASE [ROWS]
// MODE sort: reads (product, qty) and sorts the rows by product, then sums each run (the baseline);
//      categories: one category per product, each point the sum of its rows' qty;
//      series: the same with one series per region;
//      points: one point per row, in row order;
//      scattered: a category of its own for each row, in scattered order, into a sorted list.
// Prints the number of categories (or points) and the sum of all values, which sqlite3 computes as well.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recordpane/graph.h"

namespace {

struct Row {
  std::u16string product, region;
  int qty = 0;
};

std::u16string Widen(const unsigned char* text) {
  std::u16string wide;
  if (text == nullptr) return wide;
  for (const unsigned char* c = text; *c != 0; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

std::vector<Row> ReadRows(const char* path, long limit) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "graph_fill: cannot open %s\n", path);
    std::exit(2);
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "select product, region, qty from sales order by id limit ?", -1, &statement, nullptr);
  sqlite3_bind_int64(statement, 1, limit);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    rows.push_back({Widen(sqlite3_column_text(statement, 0)), Widen(sqlite3_column_text(statement, 1)),
                    sqlite3_column_int(statement, 2)});
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

const RPChar* T(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Adds `qty` to the point of the row's category in `series`.
void AddToCategory(BGRGraphHandle graph, int series, const Row& row) {
  int position = BGR_InsertCategory(graph, 0, T(row.product));
  double sum = BGR_GetItemNumber(graph, series, position, 1);
  BGR_SetItem(graph, series, position, sum + row.qty, nullptr);
}

// The category count and the sum of every point of every series.
void PrintGraph(BGRGraphHandle graph, bool points) {
  double sum = 0;
  long count = points ? BGR_GetItemCount(graph, 1) : BGR_GetCategoryCount(graph);
  for (int s = 1; s <= BGR_GetSeriesCount(graph); ++s) {
    for (int n = 1; n <= BGR_GetItemCount(graph, s); ++n) sum += BGR_GetItemNumber(graph, s, n, 1);
  }
  std::printf("%ld %.0f\n", count, sum);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: graph_fill sort|categories|series|points|scattered DATABASE [ROWS]\n");
    return 2;
  }
  std::string mode = argv[1];
  std::vector<Row> rows = ReadRows(argv[2], argc > 3 ? std::atol(argv[3]) : -1);
  if (mode == "sort") {
    // One permutation of the rows by product, as a sort of rows by a key does, then one walk over its runs.
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return rows[a].product < rows[b].product; });
    long groups = 0;
    double sum = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i == 0 || rows[order[i]].product != rows[order[i - 1]].product) ++groups;
      sum += rows[order[i]].qty;
    }
    std::printf("%ld %.0f\n", groups, sum);
    return 0;
  }
  BGR_Init(nullptr);
  BGRGraphHandle graph = BGR_CreateGraph(nullptr, nullptr, 0, 800, 600);
  if (mode == "categories") {
    std::u16string name = u"qty";
    BGR_CreateSeries(graph, T(name), 0);
    for (const Row& row : rows) AddToCategory(graph, 1, row);
  } else if (mode == "series") {
    for (const Row& row : rows) AddToCategory(graph, BGR_CreateSeries(graph, T(row.region), 0), row);
  } else if (mode == "scattered") {
    std::u16string name = u"qty";
    BGR_CreateSeries(graph, T(name), 0);
    BGR_SetCategorySort(graph, 1);
    // 1000003 is prime: every row below it has a category of its own.
    std::uint64_t key = 0;
    for (Row& row : rows) {
      key = (key + 7919) % 1000003;
      const std::string digits = std::to_string(key);
      row.product.assign(digits.begin(), digits.end());
      AddToCategory(graph, 1, row);
    }
  } else if (mode == "points") {
    std::u16string name = u"qty";
    BGR_CreateSeries(graph, T(name), 0);
    for (const Row& row : rows) BGR_InsertItem(graph, 1, 0, row.qty, nullptr);
  } else {
    std::fprintf(stderr, "graph_fill: unknown mode %s\n", mode.c_str());
    return 2;
  }
  PrintGraph(graph, mode == "points");
  BGR_DestroyGraph(graph);
  return 0;
}
