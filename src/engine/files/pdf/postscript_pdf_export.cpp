#include "engine/files/pdf/postscript_pdf_export.h"

#include <sys/stat.h>

#include <optional>

#include "platform/draw/paged_target.h"
#include "platform/print/postscript_to_pdf.h"
#include "runtime/files/temp_file.h"

namespace rp {

namespace {
constexpr int kPdfMinorVersion = 3;
// Pages of PostScript that Ghostscript is handed at a time: it converts them while the next are drawn.
constexpr int kPagesPerPart = 100;

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

std::int32_t rpExportPdfThroughPostScript(const std::string& target, const RPPostScriptPrint& print) {
  if (target.empty() || !print) {
    return -1;
  }
  const std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("rpe");
  if (!directory) {
    return -1;
  }
  const std::string postScript = directory->Path() + "/print.ps";
  // Ghostscript starts first and converts the document part by part as the print writes it; a print that
  // writes the file whole (a printer of its own) is converted once it is written.
  platform::PostScriptToPdfStream conversion(directory->Path(), kPdfMinorVersion);
  if (!conversion.Started()) {
    return -1;
  }
  bool handedOver = true;
  int parts = 0;
  {
    const platform::PostScriptParts inParts(postScript, kPagesPerPart, [&](const std::string& part) {
      ++parts;
      return handedOver = handedOver && conversion.Add(part);
    });
    if (print(postScript) < 0 || !handedOver) {
      return -1;
    }
  }
  if (IsFile(postScript)) {
    ++parts;
    if (!conversion.Add(postScript)) {
      return -1;
    }
  }
  if (parts == 0) {
    return -1;
  }
  const int converted = conversion.Finish(target);
  return converted < 0 ? -1 : converted;
}

}  // namespace rp
