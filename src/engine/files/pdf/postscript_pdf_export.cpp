#include "engine/files/pdf/postscript_pdf_export.h"

#include <optional>

#include "platform/print/postscript_to_pdf.h"
#include "runtime/files/temp_file.h"

namespace rp {

namespace {
constexpr int kPdfMinorVersion = 3;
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
  if (print(postScript) < 0) {
    return -1;
  }
  const int converted = platform::shPostScriptToPdf(postScript, target, kPdfMinorVersion);
  return converted < 0 ? -1 : converted;
}

}  // namespace rp
