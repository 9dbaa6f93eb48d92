#pragma once
// One graph object of a Recordpane saved alone as a PDF.

#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;

// Copies the instance with its rows into a second instance, hides every object of the copy but the graph named
// `graphName` (names compare without case) and exports the copy as a PDF into `target`. The source is not touched.
// Answers the PDF export's answer (the Primary row count); -1, with the target untouched, when the copy cannot be
// made, no graph has that name, the graph cannot be painted or the export fails.
[[nodiscard]] std::int32_t rpGraphSaveAsPdf(RPInstance& instance, std::u16string_view graphName,
                                            const std::string& target);

}  // namespace rp
