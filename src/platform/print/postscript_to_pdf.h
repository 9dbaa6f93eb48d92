#pragma once
// PostScript to PDF, by Ghostscript.

#include <string_view>

namespace rp::platform {

// Converts the PostScript file `postScriptPath` into the PDF file `pdfPath`, as PDF 1.`pdfMinorVersion` (2 to 7).
// Ghostscript runs with -dSAFER, started by argument vector, and writes into a private temporary directory; the
// result is then put in place of `pdfPath` beside it and renamed, so a failed conversion leaves an old file whole.
// Answers 0 on success; -1 for a bad argument or an unreadable input, -2 when Ghostscript cannot be started, -3
// when it fails or makes no PDF, -4 when the target cannot be written.
int shPostScriptToPdf(std::string_view postScriptPath, std::string_view pdfPath, int pdfMinorVersion);

}  // namespace rp::platform
