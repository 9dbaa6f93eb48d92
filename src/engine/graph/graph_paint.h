#pragma once
// The paint of a graph object: its picture drawn from its rows into a box of a device context.

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Paints the graph `object` of `instance` into `box` of `dc`, building the graph from the rows when it has none.
// On the screen the graph shows the picture it keeps; while printing, painting off-screen, or onto paper or a
// metafile it is drawn straight into `dc`, measuring with `reference` (null: `dc` itself). The object's paint guard
// is set meanwhile. Answers 1, or -1 when the graph cannot be painted.
int rpPaintGraphObject(RPInstance& instance, RPObjectRecord& object, platform::DeviceContext& dc,
                       const platform::Rect& box, platform::DeviceContext* reference = nullptr);

}  // namespace rp
