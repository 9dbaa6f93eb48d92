/*
 * Paints a graph object into a device context, from the picture its graph keeps or by drawing
 * straight into the target, and also gives that picture out as PNG bytes. Both ways check the
 * object's kind, hold the paint guard, get the graph for the wanted size through rpGetObjectGraph
 * and bgrResolveGraph, and give up when nothing resolves. The record pane's method only forwards
 * with its own instance.
 */
#include "engine/graph/graph_paint.h"

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/object_graphs.h"
#include "engine/graph/paint_pipeline.h"

namespace rp {
namespace {

// The paint guard of a graph object for the while of its paint.
class GraphPaintGuard {
 public:
  GraphPaintGuard(RPInstance& instance, RPObjectRecord& object) : instance_(instance), object_(object) {
    rpBeginGraphPaint(object_);
  }
  ~GraphPaintGuard() { rpEndGraphPaint(instance_, object_); }
  // A copy would run rpEndGraphPaint a second time for a single rpBeginGraphPaint.
  GraphPaintGuard(const GraphPaintGuard&) = delete;
  GraphPaintGuard& operator=(const GraphPaintGuard&) = delete;

 private:
  RPInstance& instance_;
  RPObjectRecord& object_;
};

// Whether the graph is drawn straight into the target: while printing or painting off-screen, and onto targets
// that cannot take a picture.
bool DrawsDirect(const RPInstance& instance, const platform::DeviceContext& dc) {
  return instance.state.Has(State::Printing) || instance.state2.Has(State2::OwnResolution) ||
         dc.Target() == platform::TargetKind::Paged || dc.Target() == platform::TargetKind::Metafile;
}

}  // namespace

int rpPaintGraphObject(RPInstance& instance, RPObjectRecord& object, platform::DeviceContext& dc,
                       const platform::Rect& box, platform::DeviceContext* reference) {
  if (object.kind != ObjectKind::Graph) return -1;
  // Taken only once the kind is known to be a graph; its destructor ends the paint on each way
  // out, the -1 for an unresolved graph included.
  const GraphPaintGuard guard(instance, object);
  const int width = box.Width(), height = box.Height();
  BGRGraph* graph = bgrResolveGraph(rpGetObjectGraph(instance, object, width, height, &dc));
  if (graph == nullptr) return -1;
  if (DrawsDirect(instance, dc)) {
    bgrShowGraphDirect(*graph, reference != nullptr ? *reference : dc, dc, box.left, box.top, width, height);
  } else {
    bgrShowGraph(*graph, dc, box.left, box.top, width, height);
  }
  return 1;
}

std::string rpGraphObjectPng(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height) {
  // An unusable size is refused before the guard is taken. The empty string also stands for a
  // graph that does not resolve, so a caller cannot tell the two apart.
  if (object.kind != ObjectKind::Graph || width <= 0 || height <= 0) return {};
  const GraphPaintGuard guard(instance, object);
  BGRGraph* graph = bgrResolveGraph(rpGetObjectGraph(instance, object, width, height));
  return graph != nullptr ? bgrGraphPicturePng(*graph) : std::string();
}

int RPRecordpane::PaintGraphObject(RPObjectRecord& object, platform::DeviceContext& dc, const platform::Rect& box,
                                   platform::DeviceContext* reference) {
  return rpPaintGraphObject(Instance(), object, dc, box, reference);
}

}  // namespace rp
