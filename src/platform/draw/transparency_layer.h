#pragma once
// A transparency layer over part of a target: what is drawn into it is composed onto the target's area with a
// transparency, or dropped when the layer is released without being composed (an exception in the drawing).

#include "platform/draw/device_context.h"

namespace rp::platform {

class TransparencyLayer {
 public:
  // Sets the layer up over `area` of `target` (the target's logical coordinates). Drawing goes to Drawing()
  // within DrawingRect(), clipped to the area.
  TransparencyLayer(DeviceContext& target, const Rect& area);
  // Releases the layer: an uncomposed drawing is dropped, and the target's state is as before the set-up.
  ~TransparencyLayer();
  TransparencyLayer(const TransparencyLayer&) = delete;
  TransparencyLayer& operator=(const TransparencyLayer&) = delete;

  DeviceContext& Drawing() { return target_; }
  const Rect& DrawingRect() const { return area_; }

  // Lays the drawing onto the area. The transparency is a percentage: 0 opaque, 100 and above invisible,
  // below 0 treated as 0. Only the first call composes.
  void Compose(int transparency);

  // The opacity (0-255) that a transparency percentage gives.
  static int OpacityOf(int transparency);

 private:
  DeviceContext& target_;
  Rect area_;
  int savedLevel_ = 0;
  bool open_ = false;
};

}  // namespace rp::platform
