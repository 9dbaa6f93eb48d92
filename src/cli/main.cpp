// recordpane: compiles a definition into a hidden control and runs steps on it. Uses only the public headers.

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "recordpane/recordpane.h"
#include "session.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// SIGINT or SIGTERM ends the run at once, also in the middle of a step or with a window shown: the files that a
// save in progress writes are removed (its target keeps its old content), and the program dies of the signal.
void EndOnSignal(int signal) {
  rpRemovePendingFiles();
  raise(signal);  // taken once the handler returns, by the default action the handler was reset to
}

void EndOnSignals() {
  struct sigaction action {};
  action.sa_handler = &EndOnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM}) {
    sigaction(signal, &action, nullptr);
  }
}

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
  EndOnSignals();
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
    // What a step printed is out before the next one starts, which a signal may end.
    std::fflush(stdout);
  }
  return 0;
}
