// Replays fuzz inputs without libFuzzer: `fuzz_replay TARGET PATH...` sends every file named after the target, and
// every file inside each folder named, once through that target's entry point. A missing folder is skipped (a target
// may have no findings yet). Exits 0 when every input ran; a fault is reported by the sanitizers, which end the
// program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "replay_targets.h"

namespace {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

Entry FindTarget(std::string_view name) {
  for (std::size_t i = 0; i < rp::fuzz::kReplayTargetCount; ++i) {
    if (name == rp::fuzz::kReplayTargets[i].name) return rp::fuzz::kReplayTargets[i].run;
  }
  return nullptr;
}

bool RunFile(Entry run, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A copy of exactly the file's size, so that a read past the end is caught as it would be under libFuzzer.
  std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  run(input.empty() ? nullptr : input.data(), input.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Entry run = argc > 1 ? FindTarget(argv[1]) : nullptr;
  if (run == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...; TARGET is one of");
    for (std::size_t i = 0; i < rp::fuzz::kReplayTargetCount; ++i) {
      std::fprintf(stderr, " %s", rp::fuzz::kReplayTargets[i].name);
    }
    std::fprintf(stderr, "\n");
    return 2;
  }
  int ran = 0;
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        ok = RunFile(run, file) && ok;
        ++ran;
      }
    } else if (std::filesystem::exists(path, error)) {
      ok = RunFile(run, path) && ok;
      ++ran;
    }
  }
  std::printf("replayed %d inputs\n", ran);
  return ok && ran > 0 ? 0 : 1;
}
