#pragma once
// The graphs that graph objects build from their presentation's rows, as the model reaches them. The graph folder
// defines these; the model calls them where the rows change, so that the next reader builds a new graph.

#include <cstdint>
#include <string>
#include <string_view>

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

// Destroys the graph cached by a graph object, unless it is being painted: then the graph goes when the painter
// clears its guard (rpEndGraphPaint). Other objects are left alone.
void rpDestroyObjectGraphs(RPInstance& instance, RPObjectRecord& object);
// The same for every graph object of the instance; nothing when it holds none.
void rpDestroyGraphs(RPInstance& instance);
// Marks a graph object as being painted, or clears the mark and carries out a destruction asked for meanwhile.
void rpBeginGraphPaint(RPObjectRecord& object);
void rpEndGraphPaint(RPInstance& instance, RPObjectRecord& object);
// Whether a graph object is being painted (its paint guard is set).
bool rpGraphPaintGuarded(const RPObjectRecord& object);

// The graph of a graph object, built from the rows when it has none (or when its range asks for a build each
// time); 0 for another object or when no graph could be made. Width and height are the object's size in pixels;
// the graph's fonts are made for `dc`, the context it will be drawn into (null: a screen context).
std::uintptr_t rpGetObjectGraph(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height,
                                const platform::DeviceContext* dc = nullptr);
// The picture of a graph object's graph, `width` by `height` pixels, as PNG bytes; empty for another object and
// when no graph could be made or drawn.
std::string rpGraphObjectPng(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height);
// Builds the graph of every graph object that has none.
void rpBuildMissingGraphs(RPInstance& instance);
// The graph of the graph object of that name (compared without case), built with every missing graph when it has
// none; 0 when no graph object has the name, and for a nested-report child.
std::uintptr_t rpGetNamedGraph(RPInstance& instance, std::u16string_view name);

}  // namespace rp
