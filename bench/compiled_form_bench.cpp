// Loading an object from its compiled form against compiling its definition.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/files/compiled/compiled_object.h"

namespace {

std::u16string Definition() {
  // Binary mode keeps the bytes as stored, and each byte becomes one UTF-16 unit without decoding.
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream file(RECORDPANE_EXAMPLES "/presentation-objects.rps", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return std::u16string(bytes.begin(), bytes.end());
}

void Compile(benchmark::State& state) {
  const std::u16string text = Definition();
  for (auto _ : state) {
    // The instance dies at the end of each pass, so the time covers freeing it as well as
    // compiling; the file was read before the loop.
    auto instance = rp::rpCompile(text, nullptr);
    benchmark::DoNotOptimize(instance.get());
  }
}
BENCHMARK(Compile)->Iterations(200);

void ReadCompiled(benchmark::State& state) {
  const auto compiled = rp::rpCompile(Definition(), nullptr);
  // Made once, untimed. A failed write leaves an empty stream for the loop to read.
  const std::string stream = rp::rpWriteCompiledObject(*compiled).value_or(std::string());
  for (auto _ : state) {
    auto instance = rp::rpReadCompiledObject(stream, nullptr);
    benchmark::DoNotOptimize(instance.get());
  }
}
BENCHMARK(ReadCompiled)->Iterations(200);

void WriteCompiled(benchmark::State& state) {
  const auto compiled = rp::rpCompile(Definition(), nullptr);
  for (auto _ : state) {
    // Every pass serializes the same instance into a new result.
    auto stream = rp::rpWriteCompiledObject(*compiled);
    benchmark::DoNotOptimize(stream);
  }
}
BENCHMARK(WriteCompiled)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
