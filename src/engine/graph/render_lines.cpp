#include "engine/graph/renderers.h"

namespace rp {

int bgrRenderLine2D(BGRGraph& /*graph*/, int /*overlayMode*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderLine3D(BGRGraph& /*graph*/, int /*overlayMode*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderBarOverlay2D(BGRGraph& /*graph*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderBarOverlay3D(BGRGraph& /*graph*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderArea2D(BGRGraph& /*graph*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderArea3D(BGRGraph& /*graph*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderScatter(BGRGraph& /*graph*/) {
  // TODO: the line, area and scatter renderers; until they exist the graph cannot be painted.
  return -1;
}

}  // namespace rp
