// The exports of the graph's property sheet: the page descriptions for a host's own sheet, and the modal sheet.

#include <cstring>
#include <memory>

#include "engine/api/export_support.h"
#include "engine/api/graph_door.h"
#include "engine/graph/graph_sheet.h"
#include "engine/graph/sample_data.h"
#include "engine/graph/series.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

// The fields of a host's graph-dialog record.
struct DialogRequest {
  // These defaults are what ReadDialogRequest returns for a null record, so a null record looks
  // like axis 0 and text kind 0.
  BGRGraphHandle graph = nullptr;
  std::int32_t axis = 0;
  std::intptr_t hostValue = 0;
  std::int32_t textKind = 0;
};

// Copies each field with memcpy from its published byte offset, so the host's record needs no
// particular alignment and DialogRequest may order its members differently. A null record gives
// the defaults rather than an error, which is why the callers that need a record test for null
// themselves.
DialogRequest ReadDialogRequest(const void* record) {
  DialogRequest read;
  if (record == nullptr) return read;
  const auto* bytes = static_cast<const unsigned char*>(record);
  std::memcpy(&read.graph, bytes + BGR_DIALOG_GRAPH_OFFSET, sizeof read.graph);
  std::memcpy(&read.axis, bytes + BGR_DIALOG_AXIS_OFFSET, sizeof read.axis);
  std::memcpy(&read.hostValue, bytes + BGR_DIALOG_HOST_VALUE_OFFSET, sizeof read.hostValue);
  std::memcpy(&read.textKind, bytes + BGR_DIALOG_TEXT_KIND_OFFSET, sizeof read.textKind);
  return read;
}

std::int32_t RunSheet(RPHwnd parent, const void* record, std::int32_t startKind) {
  const DialogRequest request = ReadDialogRequest(record);
  return static_cast<std::int32_t>(
      bgrRunGraphSheet(platform::Hwnd::FromParam(parent), request.graph, request.hostValue, startKind));
}

}  // namespace
}  // namespace rp

extern "C" {

RP_API std::int32_t BGR_GetPropertyPages(BGRPropertyPageRequest* request) {
  using namespace rp;
  if (request == nullptr) return -1;
  if (request->graph == nullptr) return -2;
  return Guarded(std::int32_t{-3}, [&]() -> std::int32_t {
    BGRGraph* edited = bgrResolveGraph(GraphHandleValue(request->graph));
    if (edited == nullptr) return -4;
    auto set = std::make_unique<BGRPageSet>();
    // The sheet edits a copy that has a handle of its own, so changes made on the pages do not
    // land in the host's graph. From here on, each way out that fails must destroy this handle.
    const BGRHandleValue working = bgrAdoptGraph(std::make_unique<BGRGraph>(*edited, nullptr));
    BGRGraph* copy = bgrResolveGraph(working);
    if (copy == nullptr) return -4;
    // The count is taken from the host's graph but the test data goes into the copy: an empty
    // graph gets something to draw on the sheet and itself stays empty.
    if (bgrGetMaxDataCount(*edited) == 0) bgrCreateTestData(*copy);
    // Stays -1 when no case below picks a page kind.
    std::int32_t startKind = -1;
    switch (request->startKind) {
      case BGR_SHEET_START_GRAPH:
        request->startPage = 0;
        startKind = bgr_page_kind::kGraph;
        break;
      case BGR_SHEET_START_AXIS:
        // Page 0 is the graph's, so the three axes follow it as pages 1 to 3: detail 2 gives page
        // 3 and kind 3.
        if (request->startDetail >= 0 && request->startDetail <= 2) {
          request->startPage = request->startDetail + 1;
          startKind = request->startDetail + 1;
        }
        break;
      case BGR_SHEET_START_TEXT: {
        const std::optional<std::int32_t> kind = bgrPageKindOfTextKind(request->startDetail);
        // The page set frees itself on this return, but the adopted copy is held by its handle and
        // has to be destroyed by hand.
        if (!kind) {
          bgrDestroyGraphHandle(working);
          return -1;
        }
        // The kinds of text share page 4; startKind tells which text the page opens on.
        request->startPage = 4;
        startKind = *kind;
        break;
      }
      default:
        request->startPage = -1;
        break;
    }
    if (bgrBuildPages(*set, GraphHandleOf(working), request, startKind) != 0) {
      bgrDestroyGraphHandle(working);
      return -5;
    }
    request->pageCount = kSheetPageCount;
    request->pages = set->pages.data();
    request->workingGraph = GraphHandleOf(working);
    request->applied = 0;
    // Released last, once nothing more can fail. The request now owns the set, and `pages` points
    // into it, so both last until BGR_FreePropertyPages.
    request->block = set.release();
    return 0;
  });
}

// Undoes BGR_GetPropertyPages: destroys the working copy and deletes the page set. The pointers
// are cleared on the way, so a second call with the same request finds nulls and does nothing.
RP_API std::int32_t BGR_FreePropertyPages(BGRPropertyPageRequest* request) {
  using namespace rp;
  if (request == nullptr) return 0;
  return Guarded(std::int32_t{0}, [&] {
    if (request->workingGraph != nullptr) bgrDestroyGraphHandle(GraphHandleValue(request->workingGraph));
    request->workingGraph = nullptr;
    delete static_cast<BGRPageSet*>(request->block);
    request->block = nullptr;
    request->pages = nullptr;
    return std::int32_t{0};
  });
}

RP_API std::int32_t BGR_GraphDefDlg(RPHwnd parent, const void* request) {
  return rp::Guarded(std::int32_t{-1}, [&] { return rp::RunSheet(parent, request, rp::bgr_page_kind::kGraph); });
}
RP_API std::int32_t BGR_Graph3DDlg(RPHwnd parent, const void* request) {
  return BGR_GraphDefDlg(parent, request);
}
RP_API std::int32_t BGR_GraphGalleryDlg(RPHwnd parent, const void* request) {
  return BGR_GraphDefDlg(parent, request);
}
RP_API std::int32_t BGR_GraphAXDlg(RPHwnd parent, const void* request) {
  using namespace rp;
  const std::int32_t axis = ReadDialogRequest(request).axis;
  // The null test cannot be dropped: a null record reads as axis 0, which would pass the range
  // test.
  if (request == nullptr || axis < 0 || axis > 2) return -1;
  // Axis 0 to 2 becomes page kind 1 to 3, the same mapping as in BGR_GetPropertyPages.
  return Guarded(std::int32_t{-1}, [&] { return RunSheet(parent, request, axis + 1); });
}
RP_API std::int32_t BGR_GraphTextDlg(RPHwnd parent, const void* request) {
  using namespace rp;
  const std::optional<std::int32_t> kind = bgrPageKindOfTextKind(ReadDialogRequest(request).textKind);
  // A null record reads as text kind 0, so it is refused here by its own test whatever that kind
  // maps to.
  if (request == nullptr || !kind) return -1;
  return Guarded(std::int32_t{-1}, [&] { return RunSheet(parent, request, *kind); });
}

RP_API std::int32_t BGR_EnableChildWindowProc(RPHwnd window, RPLParam flag) {
  return rp::Guarded(std::int32_t{1},
                     [&] { return rp::bgrEnableChildWindow(rp::platform::Hwnd::FromParam(window), flag != 0); });
}

}  // extern "C"
