/*
 * Decides from an output path or a port name where a document is written, and prints it with lp
 * when the port is a queue. Begin picks the file and leaves the idle state, the caller then writes
 * that file, and Finish or Abort returns to idle. Only a queued document gets a temporary
 * directory, which is held until lp has run or the job is dropped.
 */
#include "platform/print/print_spool.h"

#include <fmt/format.h>

#include <utility>

#include "platform/print/command_runner.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform {
namespace {

// One prompt for the whole process, empty until SetPrintFilePrompt installs one; while it is
// empty, printing to "FILE:" does not start.
PrintFilePrompt& FilePrompt() {
  static PrintFilePrompt prompt;
  return prompt;
}

// A leading dash could be taken by lp for an option. The bytes are read as unsigned so that those
// of non-ASCII UTF-8 letters, 0x80 and up, do not count as control characters.
bool IsQueueNameValid(std::string_view name) {
  if (name.empty() || name.front() == '-' || name.size() > 127) {
    return false;
  }
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '#' || c == '\'' || c == '"') {
      return false;
    }
  }
  return true;
}

// A title without control characters, which a queue would refuse or show garbled.
std::string CleanTitle(std::u16string_view title) {
  std::u16string clean(title.substr(0, 255));
  for (char16_t& c : clean) {
    if (c < 0x20 || c == 0x7F) {
      c = u' ';
    }
  }
  return runtime::Utf16ToUtf8(clean);
}

}  // namespace

PrintFilePrompt SetPrintFilePrompt(PrintFilePrompt prompt) {
  return std::exchange(FilePrompt(), std::move(prompt));
}

std::optional<PortTarget> ParsePort(std::u16string_view port) {
  if (port.empty()) {
    return std::nullopt;
  }
  if (port == u"FILE:") {
    return PortTarget{PortTarget::Kind::AskForFile, {}};
  }
  if (port.starts_with(u"lp:")) {
    // "lp:Office" names the queue Office; "lp:" alone gives an empty name, which is accepted and
    // makes LpArguments leave out -d, so lp picks its default destination.
    std::string queue = runtime::Utf16ToUtf8(port.substr(3));
    if (!queue.empty() && !IsQueueNameValid(queue)) {
      return std::nullopt;
    }
    return PortTarget{PortTarget::Kind::Queue, std::move(queue)};
  }
  // A path ends at its first null character once it reaches the system, so such a port would name
  // another file.
  if (port.find(u'\0') != std::u16string_view::npos) {
    return std::nullopt;
  }
  return PortTarget{PortTarget::Kind::File, runtime::Utf16ToUtf8(port)};
}

// Each value is an argument of its own, so spaces in a title need no quoting. Two collated copies
// on Office give: lp -d Office -n 2 -o collate=true, then the other options and the file.
std::vector<std::string> LpArguments(const std::string& queue, const SpoolJob& job, const std::string& file) {
  std::vector<std::string> arguments = {"lp"};
  if (!queue.empty()) {
    arguments.insert(arguments.end(), {"-d", queue});
  }
  if (job.copies > 1) {
    arguments.insert(arguments.end(), {"-n", fmt::format("{}", job.copies)});
    if (job.collate) {
      arguments.insert(arguments.end(), {"-o", "collate=true"});
    }
  }
  // Without a duplex setting no option is sent and the queue's own default holds, whereas Simplex
  // asks for one-sided explicitly.
  if (job.duplex) {
    const char* sides = *job.duplex == Duplex::Vertical     ? "sides=two-sided-long-edge"
                        : *job.duplex == Duplex::Horizontal ? "sides=two-sided-short-edge"
                                                            : "sides=one-sided";
    arguments.insert(arguments.end(), {"-o", sides});
  }
  if (!job.media.empty()) {
    arguments.insert(arguments.end(), {"-o", "media=" + job.media});
  }
  if (!job.title.empty()) {
    arguments.insert(arguments.end(), {"-t", CleanTitle(job.title)});
  }
  arguments.push_back(file);
  return arguments;
}

std::optional<std::string> PrintSpool::Begin(std::u16string_view port, std::string_view outputPath, SpoolJob job) {
  if (state_ != State::Idle) {
    return std::nullopt;
  }
  // An explicit path wins over the port, which is then not even parsed.
  if (!outputPath.empty()) {
    state_ = State::ToFile;
    file_ = outputPath;
    return file_;
  }
  const std::optional<PortTarget> target = ParsePort(port);
  if (!target) {
    return std::nullopt;
  }
  if (target->kind == PortTarget::Kind::AskForFile) {
    // Calls a copy, so the prompt stays alive even if it installs another one while it runs.
    const PrintFilePrompt prompt = FilePrompt();
    std::optional<std::string> chosen = prompt ? prompt(job.title) : std::nullopt;
    if (!chosen || chosen->empty()) {
      return std::nullopt;
    }
    state_ = State::ToFile;
    file_ = std::move(*chosen);
    return file_;
  }
  if (target->kind == PortTarget::Kind::File) {
    state_ = State::ToFile;
    file_ = target->value;
    return file_;
  }
  directory_ = runtime::TempDirectory::Create("rp-print-");
  if (!directory_) {
    return std::nullopt;
  }
  // Set only once the directory exists, so that a failure above leaves the spool idle and ready
  // for another Begin.
  state_ = State::Queued;
  queue_ = target->value;
  file_ = directory_->Path() + (job.format == PagedFormat::PostScript ? "/document.ps" : "/document.pdf");
  job_ = std::move(job);
  return file_;
}

int PrintSpool::Finish() {
  const State state = std::exchange(state_, State::Idle);
  if (state == State::ToFile) {
    return 1;
  }
  if (state != State::Queued) {
    return -1;
  }
  const int status = RunCommand(LpArguments(queue_, job_, file_));
  // Released only after RunCommand has waited for lp, which reads the file from this directory.
  directory_.reset();
  return status == 0 ? 1 : -1;
}

// A document going to a file of the user's choice is not deleted here; only the temporary
// directory of a queued one is let go.
void PrintSpool::Abort() {
  state_ = State::Idle;
  directory_.reset();
}

}  // namespace rp::platform
