// Applying the page state that a generated page posts back: a table of 10,000 or 100,000 rows, and a post that
// changes every tenth row, each change naming its row by the original value of the key. The rows are found
// through an index of the original keys, not a search per change, so ten times the rows and the changes should
// take about ten times as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/stored_rows.h"

namespace {

using namespace rp;

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Rows (k, "name k", k / 4) for k = 1 .. rows, keys in a shuffled order so that no row stands where its key says.
std::unique_ptr<RPInstance> Table(std::int32_t rows) {
  std::string text =
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) "
      "column=(type=char(20) name=name dbname=\"t.name\" update=yes) "
      "column=(type=number name=amount dbname=\"t.amount\" update=yes) update=\"t\")\n"
      "column(band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"20\" name=name)\n"
      "data(";
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::int64_t k = (static_cast<std::int64_t>(i) * 7919) % rows + 1;
    if (i > 0) text += ", ";
    text += std::to_string(k) + ", \"name " + std::to_string(k) + "\", " + std::to_string(k / 4.0);
  }
  text += ")\n";
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(Ascii(text), &error);
  if (instance != nullptr) rpBringUpRows(*instance);
  return instance;
}

// The user's part of a post that renames every tenth row, found by its key.
std::u16string Post(std::int32_t rows) {
  std::string text = "(bench 0)(0 )(";
  for (std::int32_t k = 1; k <= rows; k += 10) {
    text += "(ModifyRow " + std::to_string(k - 1) + " ((1 0 '" + std::to_string(k) + "')) ((2 0 'renamed " +
            std::to_string(k) + "')))";
  }
  text += ")";
  return Ascii(text);
}

// The memory caches as a post finds them: the user read and typed for a while after the page was made, and the
// rows have long left the caches. Writing more than the caches hold pushes them out.
void Cool(std::vector<char>& scratch) {
  for (std::size_t i = 0; i < scratch.size(); i += 64) scratch[i] = static_cast<char>(scratch[i] + 1);
  benchmark::DoNotOptimize(scratch.data());
}

// Each application meets a table as the page showed it: a fresh one per iteration, made and destroyed outside
// the clock, its rows out of the caches. The first application of a run is not timed. Each repetition runs long
// enough (well over 100 ms of applying) that the median of the repetitions is steady at both sizes.
void ApplyPost(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  const std::u16string post = Post(rows);
  std::vector<char> scratch(std::size_t{128} << 20);
  if (Table(rows)->presentation->SetHTMLAction(u"", post) != 0) state.SkipWithError("the post was refused");
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<RPInstance> instance = Table(rows);
    Cool(scratch);
    state.ResumeTiming();
    const std::int16_t result = instance->presentation->SetHTMLAction(u"", post);
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    if (result != 0) state.SkipWithError("the post was refused");
    instance.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ApplyPost)->Arg(10000)->Arg(100000)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
