// The graph exports of the expression anchor and of test and sample data.

#include "engine/api/graph_door.h"
#include "engine/graph/anchor_control.h"
#include "engine/graph/sample_data.h"
#include "platform/window/window_system.h"
#include "recordpane/window.h"

using namespace rp;

namespace {

// Both the answer for a call that could not be done and the fallback given to GraphDoor; 0 means
// done.
constexpr std::int32_t kRefused = -1;

// A nonzero handle is not enough, because the window is destroyed with its owner while the graph
// still holds the old number. A stale handle counts as no anchor, and EnsureAnchor then makes a
// new one.
bool HasAnchor(const BGRGraph& graph) {
  return graph.anchorWindow != 0 && rpwIsWindow(static_cast<RPHwnd>(graph.anchorWindow)) != 0;
}

// Makes the anchor of `kind` when there is none; true when the graph has one.
bool EnsureAnchor(BGRGraph& graph, std::int32_t kind) {
  // An anchor that exists is kept whatever its kind; `kind` matters only when one is created.
  return HasAnchor(graph) || bgrCreateExpressionAnchor(graph, kind) == 0;
}

std::int32_t HandOutAnchor(BGRGraphHandle handle, RPHwnd parent, RPHwnd* anchor, std::int32_t kind) {
  // Cleared before entering, so the host reads 0 after a refusal.
  if (anchor != nullptr) *anchor = 0;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    if (!EnsureAnchor(graph, kind)) return kRefused;
    // The anchor is a hidden top-level window: the parent becomes its owner, with which it is destroyed.
    platform::SetOwner(platform::Hwnd::FromParam(static_cast<std::uintptr_t>(graph.anchorWindow)),
                       platform::Hwnd::FromParam(static_cast<std::uintptr_t>(parent)));
    // Handing the anchor out locks it: BGR_DestroyExpressionAnchor declines until
    // BGR_ReleaseExpressionAnchor has been called.
    graph.anchorReleasable = 0;
    if (anchor != nullptr) *anchor = static_cast<RPHwnd>(graph.anchorWindow);
    return 0;
  });
}

}  // namespace

extern "C" {

RP_API std::int32_t BGR_SetExpressionAnchor(BGRGraphHandle graph, RPHwnd parent, RPHwnd* anchor) {
  return HandOutAnchor(graph, parent, anchor, 0);
}
RP_API std::int32_t BGR_SetExpressionAnchorEx(BGRGraphHandle graph, RPHwnd parent, RPHwnd* anchor, std::int32_t kind) {
  return HandOutAnchor(graph, parent, anchor, kind);
}
RP_API std::int32_t BGR_GetExpressionAnchor(BGRGraphHandle handle, RPHwnd* anchor) {
  if (anchor != nullptr) *anchor = 0;
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // May create the anchor, but unlike the setting calls it changes neither the owner nor the
    // release mark.
    if (!EnsureAnchor(graph, 0)) return kRefused;
    if (anchor != nullptr) *anchor = static_cast<RPHwnd>(graph.anchorWindow);
    return 0;
  });
}
RP_API std::int32_t BGR_ReleaseExpressionAnchor(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // Only marks the anchor; the window stays until it is destroyed.
    graph.anchorReleasable = 1;
    return 0;
  });
}
RP_API std::int32_t BGR_DestroyExpressionAnchor(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The answer 1 says that the anchor is still locked and was left alone, as distinct from 0 for
    // done and -1 for refused.
    if (graph.anchorReleasable == 0) return 1;
    bgrDestroyAnchorControl(graph);
    return 0;
  });
}
RP_API std::uint32_t BGR_GetExpressionComputeColumnNumber(BGRGraphHandle handle, std::int16_t kind) {
  return GraphDoor(handle, std::uint32_t{0}, [&](BGRGraph& graph) -> std::uint32_t {
    // The kind is used directly as the index, so entry 0 is not reachable, and a kind outside 1 to
    // 9 gives 0.
    if (kind < 1 || kind > 9) return 0;
    return graph.anchorComputeColumns[static_cast<std::size_t>(kind)];
  });
}

RP_API std::int32_t BGR_CreateTestData(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrCreateTestData(graph); });
}
RP_API std::int32_t BGR_CreateSampleData(BGRGraphHandle handle, std::int32_t flag) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrCreateSampleData(graph, flag != 0); });
}

}  // extern "C"
