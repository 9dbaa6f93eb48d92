#include "platform/print/postscript_to_pdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <optional>
#include <string>

#include "platform/print/command_runner.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp::platform {
namespace {

constexpr int kBadArgument = -1;
constexpr int kCannotStart = -2;
constexpr int kConversionFailed = -3;
constexpr int kCannotWrite = -4;

// Ghostscript reads "%d" and its sisters in an output name as the page number.
std::string EscapePercent(std::string_view path) {
  std::string escaped;
  for (char c : path) {
    escaped += c;
    if (c == '%') {
      escaped += '%';
    }
  }
  return escaped;
}

bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Copies `source` over `target` through a file written beside it and renamed, which keeps an existing target's
// permissions.
bool ReplaceFile(const std::string& source, const std::string& target) {
  const std::optional<std::string> bytes = runtime::ReadWholeFile(source);
  return bytes && runtime::WriteFileAtomically(target, *bytes);
}

// The Ghostscript arguments that convert into `output`, before the input is named.
std::vector<std::string> ConversionArguments(int pdfMinorVersion, const std::string& output) {
  return {"gs",
          "-dSAFER",
          "-dBATCH",
          "-dNOPAUSE",
          "-dQUIET",
          "-sDEVICE=pdfwrite",
          fmt::format("-dCompatibilityLevel=1.{}", pdfMinorVersion),
          "-sOutputFile=" + EscapePercent(output)};
}

// A PostScript string literal of a path: backslashes and parentheses escaped.
std::string PostScriptString(std::string_view text) {
  std::string literal = "(";
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      literal += c == '\n' ? "\\n" : "\\r";
      continue;
    }
    if (c == '\\' || c == '(' || c == ')') {
      literal += '\\';
    }
    literal += c;
  }
  return literal + ")";
}

}  // namespace

int shPostScriptToPdf(std::string_view postScriptPath, std::string_view pdfPath, int pdfMinorVersion) {
  const std::string input(postScriptPath);
  const std::string target(pdfPath);
  if (pdfMinorVersion < 2 || pdfMinorVersion > 7 || target.empty() || !IsReadableFile(input)) {
    return kBadArgument;
  }
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("rp-pdf-");
  if (!directory) {
    return kCannotWrite;
  }
  const std::string output = directory->Path() + "/document.pdf";
  std::vector<std::string> arguments = ConversionArguments(pdfMinorVersion, output);
  arguments.insert(arguments.end(), {"-f", input});
  const int status = RunCommand(arguments);
  if (status < 0) {
    return kCannotStart;
  }
  if (status != 0 || !IsReadableFile(output)) {
    return kConversionFailed;
  }
  return ReplaceFile(output, target) ? 0 : kCannotWrite;
}

PostScriptToPdfStream::PostScriptToPdfStream(std::string_view folder, int pdfMinorVersion) : folder_(folder) {
  if (pdfMinorVersion < 2 || pdfMinorVersion > 7 || folder_.empty()) {
    return;
  }
  output_ = runtime::TempDirectory::Create("rp-pdf-");
  if (!output_) {
    return;
  }
  // Ghostscript reads its commands from standard input line by line, as it does at a terminal (a program read
  // from standard input as a file waits for a full buffer): one "run" of each file as it is handed over. Under
  // -dSAFER it may read the files of that one folder, nothing else. It ends at the end of its input.
  std::vector<std::string> arguments = ConversionArguments(pdfMinorVersion, output_->Path() + "/document.pdf");
  std::erase(arguments, "-dBATCH");
  std::string readable = folder_;
  if (readable.back() != '/') {
    readable += '/';
  }
  arguments.insert(arguments.end(), {"-dNOPROMPT", "--permit-file-read=" + readable});
  process_ = FedProcess::Start(arguments);
}

PostScriptToPdfStream::~PostScriptToPdfStream() = default;

bool PostScriptToPdfStream::Add(const std::string& postScriptPath) {
  if (process_ == nullptr || !IsReadableFile(postScriptPath)) {
    return false;
  }
  ++added_;
  // At a terminal an error does not end Ghostscript: a file that fails ends it with status 1.
  return process_->Write("{" + PostScriptString(postScriptPath) + " run} stopped {0 1 .quit} if\n");
}

int PostScriptToPdfStream::Finish(std::string_view pdfPath) {
  if (process_ == nullptr) {
    return kCannotStart;
  }
  const std::string target(pdfPath);
  if (added_ == 0 || target.empty()) {
    return kBadArgument;
  }
  const int status = process_->Finish();
  process_.reset();
  const std::string output = output_->Path() + "/document.pdf";
  if (status != 0 || !IsReadableFile(output)) {
    return kConversionFailed;
  }
  return ReplaceFile(output, target) ? 0 : kCannotWrite;
}

}  // namespace rp::platform
