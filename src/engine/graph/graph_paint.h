#pragma once
// The paint of a graph object: its picture drawn from its rows into a box of a device context.

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Paints the graph `object` of `instance` into `box` of `dc`. Answers 1, or -1 when the graph cannot be painted.
int rpPaintGraphObject(RPInstance& instance, RPObjectRecord& object, platform::DeviceContext& dc,
                       const platform::Rect& box);

}  // namespace rp
