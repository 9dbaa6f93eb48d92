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
  const int status = RunCommand({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pdfwrite",
                                 fmt::format("-dCompatibilityLevel=1.{}", pdfMinorVersion),
                                 "-sOutputFile=" + EscapePercent(output), "-f", input});
  if (status < 0) {
    return kCannotStart;
  }
  if (status != 0 || !IsReadableFile(output)) {
    return kConversionFailed;
  }
  return ReplaceFile(output, target) ? 0 : kCannotWrite;
}

}  // namespace rp::platform
