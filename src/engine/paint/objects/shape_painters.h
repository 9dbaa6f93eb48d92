#pragma once
// The painters of the graphic shapes: rectangle, rounded rectangle, ellipse (over an optional background block,
// with the brush's hatch over it) and line.

#include <memory>

#include "engine/gobs/object_record.h"
#include "engine/paint/paint_service.h"

namespace rp {

// brush.hatch values that steer the fill: no background block, and a solid fill of the background colour.
inline constexpr int kHatchNoBackground = 7;
inline constexpr int kHatchBackgroundColour = 8;

// A line's ends after sliding: the end with the smaller coordinate takes the slid position and the other end
// keeps its distance.
struct RPLineEnds {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
RPLineEnds rpSlideLineEnds(RPLineEnds ends, const int* slidSmallerX, const int* slidSmallerY);

std::unique_ptr<IRPObjectPainter> rpMakeShapePainter(ObjectKind kind);

}  // namespace rp
