#include "engine/graph/renderers.h"

namespace rp {

int bgrPaintAxesBack(BGRGraph& /*graph*/) {
  // TODO: the axis painters; until they exist the graph cannot be painted.
  return -1;
}

int bgrPaintAxesFront(BGRGraph& /*graph*/) {
  // TODO: the axis painters; until they exist the graph cannot be painted.
  return -1;
}

}  // namespace rp
