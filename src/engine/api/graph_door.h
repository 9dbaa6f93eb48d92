#pragma once
// The door of a graph export: the handle must name a live graph. The work runs with the graph; a dead or unknown
// handle, or a failure inside the work, answers the export's failure value. No exception leaves the door.

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "recordpane/graph.h"

namespace rp {

inline BGRHandleValue GraphHandleValue(BGRGraphHandle handle) {
  return reinterpret_cast<BGRHandleValue>(handle);
}
inline BGRGraphHandle GraphHandleOf(BGRHandleValue value) {
  return reinterpret_cast<BGRGraphHandle>(value);
}

template <class Result, class Work>
Result GraphDoor(BGRGraphHandle handle, Result failure, Work&& work) {
  try {
    BGRGraph* graph = bgrResolveGraph(GraphHandleValue(handle));
    if (graph == nullptr) return failure;
    return work(*graph);
  } catch (...) {
    return failure;
  }
}

}  // namespace rp
