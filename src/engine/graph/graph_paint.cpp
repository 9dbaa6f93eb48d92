#include "engine/graph/graph_paint.h"

namespace rp {

int rpPaintGraphObject(RPInstance& /*instance*/, RPObjectRecord& /*object*/, platform::DeviceContext& /*dc*/,
                       const platform::Rect& /*box*/) {
  // TODO: the graph renderers (the paint pipeline, the painter context and the renderers of each graph type); until
  // they exist no graph can be painted.
  return -1;
}

}  // namespace rp
