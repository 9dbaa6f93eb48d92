#pragma once
// Saving an object's rows into a file of one of the save types: the data formats (through the row writers), the
// report file, XML with its XML Schema or DTD, and PDF; the types whose outputs come later fail with -1. The types
// (SaveType), the request and rpSaveAs are declared with the request (engine/core/save_as_request.h); rpSaveAs
// saves through rpSaveRows.

#include <cstdint>
#include <string>

#include "engine/core/save_as_request.h"

namespace rp {

struct RPInstance;

// What rpSaveAs does (engine/core/save_as_request.h), with the same answers.
[[nodiscard]] std::int32_t rpSaveRows(RPInstance& instance, RPSaveAsRequest& request);
// The PDF export of the instance into `target`, by the method of its PDF settings. The row count of the Primary
// buffer on success, -1 on failure.
[[nodiscard]] std::int32_t rpExportPdf(RPInstance& instance, const std::string& target);
// The PDF export through PostScript, whatever the settings' method.
[[nodiscard]] std::int32_t rpExportPdfThroughPrint(RPInstance& instance, const std::string& target);

}  // namespace rp
