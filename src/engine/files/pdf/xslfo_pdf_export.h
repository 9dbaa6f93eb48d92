#pragma once
// The PDF export through an XSL-FO formatter: the object is written as an XSL-FO document into a private temporary
// directory, and the formatter (fop, started by argument vector) makes the PDF there with a configuration written
// for the run. The result replaces the target only when the formatter succeeded, so a failed export leaves an
// earlier file whole.

#include <cstdint>
#include <string>

namespace rp {

struct RPInstance;

// The formatter's program.
inline constexpr const char* kXslFoFormatter = "fop";

// Exports the instance into the PDF file `target`; with `print` the formatter's PDF is also handed to lp's default
// queue. Answers the Primary row count, or -1. A formatter that fails sets the instance's message text to its
// error and keeps its document in the temporary directory, which the message names; any earlier failure (no
// document, no formatter) leaves the message text as it was and nothing behind.
[[nodiscard]] std::int32_t rpExportPdfThroughFormatter(RPInstance& instance, const std::string& target, bool print);

// The environment's KF_FOP_SUPPRESSLOG as a number: its leading decimal integer, 0 when it has none.
std::int32_t rpFormatterLogSuppression();

}  // namespace rp
