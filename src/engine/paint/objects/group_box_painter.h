#pragma once
// The painter of group boxes: the frame broken under the caption, themed or by the border code, with the
// background kept off the frame line.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

std::unique_ptr<IRPObjectPainter> rpMakeGroupBoxPainter();

}  // namespace rp
