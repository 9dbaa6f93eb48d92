#pragma once
// The PDF export through PostScript: the object is printed into a PostScript file in a private temporary
// directory, through the engine's own PostScript printer, which always exists; Ghostscript then converts the file
// into the target. The temporary directory is removed whatever happens, and a failed export leaves an earlier
// target whole.

#include <cstdint>
#include <functional>
#include <string>

namespace rp {

// The name of the engine's own PostScript printer.
inline constexpr std::u16string_view kPostScriptPrinterName = u"Zelvix Recordpane PS";

// Prints the object into the PostScript file at the path given; 0 or more on success, negative on failure.
using RPPostScriptPrint = std::function<std::int32_t(const std::string& postScriptPath)>;

// Exports into the PDF file `target` (as PDF 1.3). Answers the conversion's result (0) on success and -1 when
// the temporary directory cannot be made, the print fails or makes no file, or the conversion fails.
[[nodiscard]] std::int32_t rpExportPdfThroughPostScript(const std::string& target, const RPPostScriptPrint& print);

}  // namespace rp
