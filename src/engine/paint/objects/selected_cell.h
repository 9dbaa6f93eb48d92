#pragma once
// The colours of a selected cell: the paint of an item that a range of the control's cell selection holds.

namespace rp {

struct RPObjectRecord;
class RPPaintService;

// Paints the item of `object` in the instance's evaluation row as selected when a range holds both: white text on
// an opaque black background, set on the service's current paint context and its device context. Without such a
// range nothing changes.
void rpPaintSelectedCell(RPPaintService& service, const RPObjectRecord& object);

}  // namespace rp
