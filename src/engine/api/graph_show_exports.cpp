// The exported doors that show a graph, paint its kept picture and copy it to the clipboard.

#include "engine/api/graph_door.h"
#include "engine/api/window_dc_exports.h"
#include "engine/graph/paint_pipeline.h"

namespace {
// Serves both as the value given to GraphDoor for its refusals and as the answer for a device
// context that does not resolve, so the host cannot tell the two apart.
constexpr std::int32_t kRefused = -1;
}

extern "C" {

RP_API std::int32_t BGR_ShowGraph(BGRGraphHandle handle, RPHdc dc, std::int32_t x, std::int32_t y, std::int32_t cx,
                                  std::int32_t cy) {
  using namespace rp;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The host's handle is resolved before anything is painted; a null result leaves the graph
    // unpainted.
    platform::DeviceContext* target = rpResolveHostDc(dc);
    if (target == nullptr) return kRefused;
    bgrShowGraph(graph, *target, x, y, cx, cy);
    return 0;
  });
}

RP_API std::int32_t BGR_ShowGraphDirect(BGRGraphHandle handle, RPHdc reference, RPHdc target, std::int32_t x,
                                        std::int32_t y, std::int32_t cx, std::int32_t cy) {
  using namespace rp;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    platform::DeviceContext* measure = rpResolveHostDc(reference);
    platform::DeviceContext* draw = rpResolveHostDc(target);
    // Both contexts must resolve before the call, since the graph is handed one to measure with
    // and one to draw on.
    if (measure == nullptr || draw == nullptr) return kRefused;
    bgrShowGraphDirect(graph, *measure, *draw, x, y, cx, cy);
    return 0;
  });
}

RP_API std::int32_t BGR_UpdateGraph(BGRGraphHandle handle, RPHdc dc) {
  using namespace rp;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    platform::DeviceContext* target = rpResolveHostDc(dc);
    // The result of bgrUpdateGraph goes back to the host as it is, while the two show doors answer
    // 0 once they have painted.
    return target ? bgrUpdateGraph(graph, *target) : kRefused;
  });
}

RP_API std::int32_t BGR_Clipboard(BGRGraphHandle handle) {
  using namespace rp;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrCopyGraphToClipboard(graph); });
}

}  // extern "C"
