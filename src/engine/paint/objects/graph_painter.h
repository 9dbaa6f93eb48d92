#pragma once
// The painter of graph objects: the object's box (the whole display for a graph that sizes to it), its border, and
// the graph built from the rows shown in the box.

#include <memory>
#include <optional>

#include "engine/paint/paint_service.h"

namespace rp {

class RPGob;

// The box of a graph or OLE object that fills the display of its control: the nested child's box, the printable
// page in print preview, else the client area of the pane painted (`oleObject` picks the OLE object's edges in a
// split window).
platform::Rect rpSizeToDisplayRect(RPPaintService& service, RPGob& gob, bool oleObject);

// The size in pixels at which the window shows a graph object that fills the display (a nested child's box, else
// the client area); none for an object that keeps its own size, and while the window has no size.
std::optional<platform::Size> rpGraphDisplaySize(const RPInstance& instance, const RPObjectRecord& object);

std::unique_ptr<IRPObjectPainter> rpMakeGraphPainter();

}  // namespace rp
