#pragma once
// The table of live graphs: the one place that says whether a graph handle names a graph. A graph enters it when
// it is made and leaves it when it is destroyed; a handle is never given out twice, so a destroyed graph's handle
// is refused for as long as the process runs. The table also remembers the graph made last.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rp {

class BGRGraph;

using BGRHandleValue = std::uintptr_t;  // 0 is no graph

// Takes ownership of a graph, answers its new handle, and makes it the last graph. 0 for null.
BGRHandleValue bgrAdoptGraph(std::unique_ptr<BGRGraph> graph);
// The live graph of a handle, or null.
BGRGraph* bgrResolveGraph(BGRHandleValue handle);
// The handle of a live graph; 0 when it is not in the table.
BGRHandleValue bgrHandleOfGraph(const BGRGraph* graph);
// Destroys the graph of a handle. A destroyed last graph is no longer the last graph. False when not live.
bool bgrDestroyGraphHandle(BGRHandleValue handle);
// The last graph made, copied or re-created, while it lives; else 0.
BGRHandleValue bgrLastGraph();
std::size_t bgrLiveGraphCount();

}  // namespace rp
