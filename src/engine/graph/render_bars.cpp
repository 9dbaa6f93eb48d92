#include "engine/graph/renderers.h"

namespace rp {

int bgrRenderColumn(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderStackedColumn(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderColumn3D(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderBar(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderStackedBar(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderBar3D(BGRGraph& /*graph*/) {
  // TODO: the column and bar renderers; until they exist the graph cannot be painted.
  return -1;
}

}  // namespace rp
