// recordpane: compiles a definition into a hidden control and runs steps on it. Uses only the public headers.

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "session.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace recordpane_cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto line = ParseCommandLine(args, error);
  if (!line) {
    std::fprintf(stderr, "recordpane: %s\nTry 'recordpane --help'.\n", error.c_str());
    return kBadUsage;
  }
  if (line->help) {
    const std::string help = HelpText();
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  Session session;
  if (!session.Open(*line, error)) {
    std::fprintf(stderr, "recordpane: %s\n", error.c_str());
    return kFailed;
  }
  for (const Step& step : line->steps) {
    if (!session.Run(step, error)) {
      std::fprintf(stderr, "recordpane: %s: %s\n", std::string(step.form->name).c_str(), error.c_str());
      return kFailed;
    }
  }
  return 0;
}
