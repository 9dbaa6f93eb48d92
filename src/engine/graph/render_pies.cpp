#include "engine/graph/renderers.h"

namespace rp {

int bgrRenderPie2D(BGRGraph& /*graph*/) {
  // TODO: the pie renderers; until they exist the graph cannot be painted.
  return -1;
}

int bgrRenderPie3D(BGRGraph& /*graph*/) {
  // TODO: the pie renderers; until they exist the graph cannot be painted.
  return -1;
}

}  // namespace rp
