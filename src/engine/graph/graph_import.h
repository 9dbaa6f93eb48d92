#pragma once
// The import of a graph's data: each row of a source gives one data point from three fields, the series, the
// category (the x value of a scatter graph) and the value.

#include <cstdint>

#include "recordpane/import.h"

namespace rp {

class BGRGraph;

// Imports the rows of `request` into the graph (see BGR_Import): the rows imported, or a negative code. The
// request's type word is rewritten when it is chosen by the extension, and its last and destination columns are
// set.
[[nodiscard]] std::int32_t bgrImport(BGRGraph& graph, RPImportRequest& request);

}  // namespace rp
