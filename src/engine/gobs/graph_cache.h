#pragma once
// The graphs that graph objects keep, as the model reaches them: the model lets them go where the rows change, so
// that the next reader builds a new graph (engine/graph/object_graphs.h builds them).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/hook_table.h"

namespace rp {

namespace platform {
class DeviceContext;
}

struct RPInstance;
struct RPObjectRecord;

// The graph a graph object keeps until its data change: a handle of the live-graph table that it destroys.
class RPCachedGraph {
 public:
  RPCachedGraph() = default;
  RPCachedGraph(const RPCachedGraph&) = delete;
  RPCachedGraph& operator=(const RPCachedGraph&) = delete;
  ~RPCachedGraph() { Reset(); }

  std::uintptr_t Handle() const { return handle_; }
  bool Empty() const { return handle_ == 0; }
  // Destroys the kept graph, if any, and keeps `handle` in its place.
  void Reset(std::uintptr_t handle = 0);

 private:
  std::uintptr_t handle_ = 0;
};

// The run-time flag of a graph object's part that marks it as being painted.
inline constexpr std::uint16_t kGraphBeingPainted = 0x4000;

// What the graph folder lends the model and the control; it installs them with its table of live graphs, which
// every graph that a graph object keeps comes from.
struct RPGraphHooks {
  // Destroys a live graph's handle (RPCachedGraph).
  void (*destroyHandle)(std::uintptr_t handle) = nullptr;
  // The graph of the graph object of that name (rpNamedGraph).
  std::uintptr_t (*namedGraph)(RPInstance& instance, std::u16string_view name) = nullptr;
};
// Installs the hooks, replacing any installed before.
inline void rpSetGraphHooks(const RPGraphHooks& hooks) {
  rpHookTable<RPGraphHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPGraphHooks& rpGraphHooks() {
  return rpHookTable<RPGraphHooks>();
}

// The graph of the graph object of that name (compared without case), built with every missing graph when it has
// none; 0 when no graph object has the name, and for a nested-report child.
std::uintptr_t rpNamedGraph(RPInstance& instance, std::u16string_view name);

// Destroys the graph cached by a graph object, unless it is being painted: then the graph goes when the painter
// clears its guard (rpEndGraphPaint). Other objects are left alone.
void rpDestroyObjectGraphs(RPInstance& instance, RPObjectRecord& object);
// Visits every graph object of the instance's bands, the list of them taken before the first visit.
void rpForEachGraphObject(RPInstance& instance, const std::function<void(RPObjectRecord& object)>& visit);
// The same for every graph object of the instance; nothing when it holds none.
void rpDestroyGraphs(RPInstance& instance);
// Marks a graph object as being painted, or clears the mark and carries out a destruction asked for meanwhile.
void rpBeginGraphPaint(RPObjectRecord& object);
void rpEndGraphPaint(RPInstance& instance, RPObjectRecord& object);
// Whether a graph object is being painted (its paint guard is set).
bool rpGraphPaintGuarded(const RPObjectRecord& object);

}  // namespace rp
