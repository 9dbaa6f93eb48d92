#pragma once
// The painter of graph objects: the object's box (the whole display for a graph that sizes to it), its border, and
// the graph built from the rows shown in the box.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

class RPGob;

// The box of a graph or OLE object that fills the display of its control: the nested child's box, the printable
// page in print preview, else the client area of the pane painted (`oleObject` picks the OLE object's edges in a
// split window).
platform::Rect rpSizeToDisplayRect(RPPaintService& service, RPGob& gob, bool oleObject);

std::unique_ptr<IRPObjectPainter> rpMakeGraphPainter();

}  // namespace rp
