#pragma once
// The lines of the grid styles: a line below every header band, every row and every group band, and a line at the
// right edge of every column, from the header area down to the last row painted.

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
class RPPaintService;

// The colour of the lines: black in preview; otherwise the button shadow on a button-face detail background, else
// the button face.
platform::Colour rpGridLineColour(RPPaintService& service);
// The window x where the lines end (the right edge of the last column); 0 when no lines are drawn.
int rpGridRightEdge(RPPaintService& service);
// Draws the lines over the whole object into the service's context.
void rpPaintGridLines(RPPaintService& service);

}  // namespace rp
