#pragma once
// Where the script's import and save-as of graph data meet the graph's own import and save-as: the two calls the
// script functions make, replaceable as a whole so that a host (or a test) can stand in for them.

#include <cstdint>
#include <functional>

#include "engine/files/import/import_data.h"
#include "recordpane/graph.h"

namespace rp {

struct RPGraphDataTransfer {
  // Fills the graph from the request's source: the rows imported, or a negative code.
  std::function<std::int32_t(BGRGraphHandle graph, RPImportSpec& request)> import;
  // Writes the graph's data to `fileName` (null: asks for one) in a save type; the headings word is the type with
  // bit 15 set when column headings are wanted. 1 written (or the dialog not completed); -1 otherwise.
  std::function<std::int32_t(BGRGraphHandle graph, const RPChar* fileName, std::int16_t type, std::int16_t headings,
                             std::int16_t encoding)>
      saveAs;
};

// The calls in force for the process: the graph exports BGR_Import and BGR_SaveAs; tests may replace them.
RPGraphDataTransfer& rpGraphDataTransfer();

}  // namespace rp
