#pragma once
// The painters of computed fields and text objects, and the picture that a computed field calling bitmap() shows.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

// Where an object's background block is anchored and turned: the point of its rectangle that its alignment
// chooses (rpAnchorPointOfRect) and minus the font's escapement in degrees.
RPBackgroundPlacement rpObjectBackgroundPlacement(const platform::Rect& rect, int alignment, int escapement);

std::unique_ptr<IRPObjectPainter> rpMakeComputePainter();
std::unique_ptr<IRPObjectPainter> rpMakeTextPainter();

// Draws the picture a cell names (a computed field's bitmap() or a column with bitmapname=yes) at the
// rectangle's top-left corner, kept in the instance's animated-picture table while it has several frames. A kept
// picture is loaded again when the cell names another file.
void rpPaintPictureCell(RPPaintService& service, const RPObjectRecord* object, std::int32_t row,
                        std::u16string_view fileName, const platform::Rect& rect);

}  // namespace rp
