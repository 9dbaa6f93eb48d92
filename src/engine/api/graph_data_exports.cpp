// The graph exports of data import and save.

#include <string>

#include "engine/api/graph_door.h"
#include "engine/graph/graph_import.h"
#include "engine/graph/graph_save.h"
#include "engine/graph/save_data_dialog.h"
#include "runtime/text/string_table.h"

using namespace rp;

extern "C" {

// Brings data into a graph and saves it out: each export resolves the handle through GraphDoor and
// returns the code of the import or save routine it calls.
RP_API std::int32_t BGR_Import(BGRGraphHandle handle, RPImportRequest* request) {
  return GraphDoor(handle, -1, [&](BGRGraph& graph) { return request ? bgrImport(graph, *request) : -1; });
}

RP_API std::int32_t BGR_SaveAs(BGRGraphHandle handle, const RPChar* fileName, std::int16_t type, std::int16_t headings,
                               std::int16_t encoding) {
  return GraphDoor(handle, -1, [&](BGRGraph& graph) {
    // A null file name becomes an empty one. The lambda below lets bgrSaveAs run the save dialog
    // itself, owned by the graph's window.
    const std::u16string name = fileName ? std::u16string(reinterpret_cast<const char16_t*>(fileName)) : u"";
    return bgrSaveAs(graph, name, type, headings, encoding, [&](BGRSaveRequest& request) {
      return bgrRunSaveDataDialog(platform::Hwnd::FromParam(graph.window), request,
                                  runtime::string_id::kSaveGraphDataAs, runtime::string_id::kSaveGraphDataFilter);
    });
  });
}

}  // extern "C"
