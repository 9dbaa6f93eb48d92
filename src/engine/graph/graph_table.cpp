#include "engine/graph/graph_table.h"

#include <unordered_map>

#include "engine/gobs/graph_cache.h"
#include "engine/graph/graph.h"
#include "engine/graph/object_graphs.h"
#include "platform/window/owner_thread.h"

namespace rp {
namespace {

struct GraphTable {
  std::unordered_map<BGRHandleValue, std::unique_ptr<BGRGraph>> graphs;
  std::unordered_map<const BGRGraph*, BGRHandleValue> handles;
  // Handles count up from an odd start in steps of 16, so that a handle never looks like a small number.
  BGRHandleValue next = 0x10001;
  BGRHandleValue last = 0;

  // At the end of the process the windows and objects of the graphs' expression anchors may be gone already: the
  // graphs that a host left behind forget them instead of destroying them.
  ~GraphTable() {
    for (auto& [handle, graph] : graphs) {
      graph->anchorWindow = 0;
      graph->anchorObject = nullptr;
    }
  }
};

GraphTable& Table() {
  static GraphTable table;
  return table;
}

// A graph object's kept graph is destroyed through the table that made its handle, and built where it stands.
[[maybe_unused]] const bool kGraphHooksInstalled = [] {
  rpSetGraphHooks({
      .destroyHandle = [](std::uintptr_t handle) { bgrDestroyGraphHandle(static_cast<BGRHandleValue>(handle)); },
      .namedGraph = rpGetNamedGraph,
  });
  return true;
}();

}  // namespace

BGRHandleValue bgrAdoptGraph(std::unique_ptr<BGRGraph> graph) {
  if (!graph || !platform::OnOwnerThread()) return 0;
  GraphTable& table = Table();
  BGRHandleValue handle = table.next;
  table.next += 16;
  table.handles.emplace(graph.get(), handle);
  table.graphs.emplace(handle, std::move(graph));
  table.last = handle;
  return handle;
}

BGRGraph* bgrResolveGraph(BGRHandleValue handle) {
  // Another thread than the engine's finds no graph.
  if (!platform::OnOwnerThread()) return nullptr;
  GraphTable& table = Table();
  auto found = table.graphs.find(handle);
  return found == table.graphs.end() ? nullptr : found->second.get();
}

BGRHandleValue bgrHandleOfGraph(const BGRGraph* graph) {
  if (!platform::OnOwnerThread()) return 0;
  GraphTable& table = Table();
  auto found = table.handles.find(graph);
  return found == table.handles.end() ? 0 : found->second;
}

bool bgrDestroyGraphHandle(BGRHandleValue handle) {
  GraphTable& table = Table();
  auto found = table.graphs.find(handle);
  if (found == table.graphs.end()) return false;
  std::unique_ptr<BGRGraph> graph = std::move(found->second);
  table.graphs.erase(found);
  table.handles.erase(graph.get());
  if (table.last == handle) table.last = 0;
  return true;
}

BGRHandleValue bgrLastGraph() {
  return Table().last;
}

std::size_t bgrLiveGraphCount() {
  return Table().graphs.size();
}

}  // namespace rp
