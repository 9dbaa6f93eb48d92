// The hit-testing exports of a graph: resolve the handle, ask the shapes of the last paint, convert.

#include "engine/api/export_support.h"
#include "engine/api/graph_door.h"
#include "engine/graph/hit_test.h"
#include "platform/draw/region.h"
#include "platform/window/paint.h"

using namespace rp;

extern "C" {

// All three out-pointers are checked before the handle is resolved, so a missing one answers -1
// and nothing is written.
RP_API int32_t BGR_GetClickedObject(BGRGraphHandle graph, BGRPoint point, int32_t* type, int32_t* series,
                                    int32_t* index) {
  if (type == nullptr || series == nullptr || index == nullptr) return -1;
  return GraphDoor(graph, -1, [&](BGRGraph& g) {
    // The caller's *type goes into the hit test as well as coming out of it, so a host must set it
    // before the call. Series and index start at 0.
    std::int32_t t = *type, s = 0, i = 0;
    bgrGetClickedObject(g, {point.x, point.y}, t, s, i);
    *type = t, *series = s, *index = i;
    return 0;
  });
}

RP_API const RPChar* BGR_GetClickedObjectTypeName(int32_t type) {
  return Guarded(static_cast<const RPChar*>(nullptr),
                 [&] { return reinterpret_cast<const RPChar*>(bgrClickedObjectTypeName(type)); });
}

RP_API int32_t BGR_GetPainterObject(BGRGraphHandle graph, BGRPoint point, int32_t* type) {
  if (type == nullptr) return -1;
  return GraphDoor(graph, -1, [&](BGRGraph& g) {
    std::int32_t t = *type;
    bgrGetPainterObject(g, {point.x, point.y}, t);
    *type = t;
    return 0;
  });
}

RP_API int32_t BGR_InvertPainterObject(BGRGraphHandle graph, RPHwnd window, int32_t x, int32_t y, int32_t type) {
  constexpr std::int32_t kNothingToOutline = 12;
  return GraphDoor(graph, -1, [&](BGRGraph& g) -> std::int32_t {
    // Type 12 answers 0 without drawing, and it must be tested before the area lookup, where a
    // negative area means failure.
    if (type == kNothingToOutline) return 0;
    const int area = bgrInvertArea(g.family, type);
    BGRAreaOutline outline;
    // The outline is complete before a device context is taken, so these early returns have
    // nothing to release.
    if (area < 0 || bgrAreaPolygon(g, area, x, y, outline) != 0) return -1;
    const platform::Hwnd hwnd = platform::Hwnd::FromParam(window);
    platform::DeviceContext* dc = platform::GetDC(hwnd);
    if (dc == nullptr) return -1;
    // Inversion undoes itself: a second call with the same arguments restores the pixels, provided
    // nothing was repainted in between.
    dc->InvertRegion(platform::Region::Polygon({outline.begin(), outline.end()}, true));
    platform::ReleaseDC(hwnd, dc);
    return 0;
  });
}

}  // extern "C"
