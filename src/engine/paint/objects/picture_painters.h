#pragma once
// The painters of bitmap objects and buttons: pictures loaded once and kept for the object, drawn plainly, blurred
// or inverted, animated through the instance's animated-picture table; buttons with their face, built-in or file
// picture, text and pressed, disabled, hot and focused looks.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

std::unique_ptr<IRPObjectPainter> rpMakeBitmapPainter();
std::unique_ptr<IRPObjectPainter> rpMakeButtonPainter();

}  // namespace rp
