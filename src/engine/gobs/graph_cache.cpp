/*
 * Manages the lifetime of the graphs that graph objects keep, so that none is destroyed while it
 * is being painted. Painting is bracketed by rpBeginGraphPaint and rpEndGraphPaint, which set and
 * clear one bit of the part's run flags. A destruction asked for between the two only leaves a
 * mark on the part, and the end call then carries it out.
 */
#include "engine/gobs/graph_cache.h"

#include <vector>

#include "engine/core/band_walk.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

using P = RPGraphPart;

}  // namespace

std::uintptr_t rpNamedGraph(RPInstance& instance, std::u16string_view name) {
  return rpGraphHooks().namedGraph != nullptr ? rpGraphHooks().namedGraph(instance, name) : 0;
}

void RPCachedGraph::Reset(std::uintptr_t handle) {
  // Passing the handle already held destroys nothing, since that graph stays the kept one.
  if (handle_ != 0 && handle_ != handle && rpGraphHooks().destroyHandle != nullptr)
    rpGraphHooks().destroyHandle(handle_);
  handle_ = handle;
}

void rpForEachGraphObject(RPInstance& instance, const std::function<void(RPObjectRecord& object)>& visit) {
  // The pointers are borrowed from the bands, so a visit must not delete a graph object still to
  // be visited.
  std::vector<RPObjectRecord*> graphs;
  rpForEachBandRecord(instance, [&](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      if (object && object->kind == ObjectKind::Graph) graphs.push_back(object.get());
    }
  });
  for (RPObjectRecord* object : graphs) visit(*object);
}

void rpDestroyObjectGraphs(RPInstance& /*instance*/, RPObjectRecord& object) {
  if (object.kind != ObjectKind::Graph) return;
  P& part = object.KindPart<P>();
  if ((part.runFlags & kGraphBeingPainted) != 0) {
    part.destroyPending = !part.graph.Empty();
    return;
  }
  part.graph.Reset();
  part.destroyPending = false;
}

void rpDestroyGraphs(RPInstance& instance) {
  if (!instance.state.Has(State::HoldsGraphs)) return;
  rpForEachGraphObject(instance, [&](RPObjectRecord& object) { rpDestroyObjectGraphs(instance, object); });
}

void rpBeginGraphPaint(RPObjectRecord& object) {
  if (object.kind == ObjectKind::Graph) object.KindPart<P>().runFlags |= kGraphBeingPainted;
}

bool rpGraphPaintGuarded(const RPObjectRecord& object) {
  if (object.kind != ObjectKind::Graph || !object.part) return false;
  return (static_cast<const P&>(*object.part).runFlags & kGraphBeingPainted) != 0;
}

void rpEndGraphPaint(RPInstance& instance, RPObjectRecord& object) {
  if (object.kind != ObjectKind::Graph) return;
  P& part = object.KindPart<P>();
  // The flag goes first: with it still set, the call below would only mark the graph again.
  part.runFlags &= static_cast<std::uint16_t>(~kGraphBeingPainted);
  if (part.destroyPending) rpDestroyObjectGraphs(instance, object);
}

}  // namespace rp
