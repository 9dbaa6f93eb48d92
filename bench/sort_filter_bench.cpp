// Sorting and filtering a million rows: a number key, a text key in linguistic order, and a filter that keeps
// half the rows and then brings them all back.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"

namespace {

using namespace rp;

// Sorting and filtering run here on a table built directly in memory, with no database or
// definition text. MakeRows sets up the columns first and then the buffers, and fills them with a
// random number and a random eight-letter name per row. Sort and FilterAndUnfilter each build
// their own instance before the timed loop and then work on it in place, so every iteration starts
// from the state the previous one left.
std::unique_ptr<RPInstance> MakeRows(std::int32_t count) {
  auto instance = std::make_unique<RPInstance>();
  instance->table = std::make_unique<RPTableRecord>();
  RPTableRecord& table = *instance->table;
  table.instance = instance.get();
  table.columns.resize(3);
  // Slot 0 is taken by the Row type, so the data columns are 1 and 2, the numbers used when
  // storing items below.
  table.columns[0].type = ColumnType::Row;
  table.columns[1].name = u"qty";
  table.columns[1].type = ColumnType::Long;
  table.columns[2].name = u"name";
  table.columns[2].type = ColumnType::Char;
  table.columns[2].size = 21;
  rpMakeBuffers(table);
  // The fixed seed gives every benchmark and every run the same rows.
  std::mt19937 random(1);
  for (std::int32_t r = 0; r < count; ++r) {
    table.primary->StoreItemAt(r, 1, static_cast<std::int32_t>(random() % 100000));
    std::u16string name;
    for (int i = 0; i < 8; ++i) name += static_cast<char16_t>((random() % 2 != 0 ? u'a' : u'A') + random() % 26);
    table.primary->PutItem(r, 2, TextRef(name));
  }
  return instance;
}

void Sort(benchmark::State& state, const char16_t* keys) {
  auto instance = MakeRows(static_cast<std::int32_t>(state.range(0)));
  rpSetSort(*instance, std::u16string_view(keys));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rpSortPrimary(*instance));
    // Turning the direction round makes the next iteration reorder the rows; otherwise it would
    // sort rows already in order. front() relies on rpSetSort having left at least one key.
    instance->table->sortKeys.front().direction =
        instance->table->sortKeys.front().direction == SortDirection::Ascending ? SortDirection::Descending
                                                                                : SortDirection::Ascending;
  }
}

void SortNumber(benchmark::State& state) {
  Sort(state, u"qty a");
}
void SortText(benchmark::State& state) {
  Sort(state, u"name a");
}

void FilterAndUnfilter(benchmark::State& state) {
  auto instance = MakeRows(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    // qty runs from 0 to 99999, so about half the rows pass: 49999 stays and 50000 goes.
    rpSetFilter(*instance, u"qty < 50000");
    benchmark::DoNotOptimize(rpReapplyFilterSortGroup(*instance, false, false));
    rpSetFilter(*instance, u"");
    benchmark::DoNotOptimize(rpReapplyFilterSortGroup(*instance, false, false));
  }
}

BENCHMARK(SortNumber)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SortText)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FilterAndUnfilter)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
