#pragma once
// Turning a point about a centre, as the rotated-text layout does to find the area that turned text covers.

#include "platform/draw/geometry.h"

namespace rp::platform {

// Turns `point` about `centre` by `degrees` and writes the result back; in device coordinates, where y grows
// downward, a positive angle turns clockwise on the screen. A point equal to the centre stays. The arithmetic is
// fixed to the digit: pi is taken as 3.1415926535, the point's angle comes from the arcsine of dy / r, and the new
// coordinates are truncated toward zero, so that layouts computed anywhere agree pixel for pixel.
void RotatePoint(Point& point, Point centre, double degrees);

}  // namespace rp::platform
