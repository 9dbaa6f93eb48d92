// recordpane: compiles a definition into a hidden control and runs steps on it. Uses only the public headers.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "kept_entries.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "session.h"
#include "text_convert.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// The engine's messages that reach no person (a crosstab that holds fewer columns than its data, a web-service or
// database error, a refused value), in the order they came, until the step that left them is over.
std::vector<std::string> engineMessages;

void KeepEngineMessage(void* /*context*/, const RPChar* text, const RPChar* /*caption*/) {
  std::u16string units;
  for (; text != nullptr && *text != 0; ++text) units.push_back(static_cast<char16_t>(*text));
  engineMessages.push_back(recordpane_cli::Utf16ToUtf8(units));
}

// A text with each run of white space made one blank, for comparing.
std::string Blanked(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!blank) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Prints the engine's messages of a step on standard error as warnings, each once (a message of every row would
// repeat), each of its lines after the first indented; a message that the step's failure (empty for none)
// already says is not repeated.
void PrintEngineMessages(const std::string& failure) {
  const std::string said = Blanked(failure);
  std::vector<std::string> printed;
  for (const std::string& message : engineMessages) {
    const std::string blanked = Blanked(message);
    if (blanked.empty() || (!said.empty() && said.find(blanked) != std::string::npos)) continue;
    if (std::find(printed.begin(), printed.end(), blanked) != printed.end()) continue;
    printed.push_back(blanked);
    std::string text = message;
    if (text.starts_with("Warning: ")) text.erase(0, 9);
    std::string lines;
    for (const char c : text) {
      if (c == '\r') continue;
      lines += c;
      if (c == '\n') lines += "  ";
    }
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == ' ')) lines.pop_back();
    std::fprintf(stderr, "recordpane: warning: %s\n", lines.c_str());
  }
  engineMessages.clear();
}

// SIGINT or SIGTERM ends the run at once, also in the middle of a step or with a window shown: the programs that a
// save or print in progress runs are ended and the files it writes removed (its target keeps its old content), and
// the program dies of the signal. A second signal while that is done waits for it: both are held in the handler,
// and a handler entered meanwhile on another thread waits for the first to end the process.
std::atomic<bool> ending{false};

void EndOnSignal(int signal) {
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  rpRemovePendingFiles();
  recordpane_cli::KeptEntries::PutBackOnSignal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int each : {SIGINT, SIGTERM}) {
    sigaction(each, &fallback, nullptr);
  }
  raise(signal);  // held until the handler returns, then taken by the default action
}

void EndOnSignals() {
  struct sigaction action {};
  action.sa_handler = &EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM}) {
    sigaddset(&action.sa_mask, signal);
  }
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
  // A message of the engine is a warning: the exit code is the steps'.
  rpwSetMessageLog(&KeepEngineMessage, nullptr);
  Session session;
  const bool opened = session.Open(*line, error) && session.EvaluatedAll(error);
  PrintEngineMessages(opened ? std::string() : error);
  if (!opened) {
    std::fprintf(stderr, "recordpane: %s\n", error.c_str());
    return kFailed;
  }
  for (const Step& step : line->steps) {
    const bool ran = session.Run(step, error) && session.EvaluatedAll(error);
    PrintEngineMessages(ran ? std::string() : error);
    if (!ran) {
      std::fprintf(stderr, "recordpane: %s: %s\n", std::string(step.form->name).c_str(), error.c_str());
      return kFailed;
    }
    // What a step printed is out before the next one starts, which a signal may end.
    std::fflush(stdout);
  }
  return 0;
}
