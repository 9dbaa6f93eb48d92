#pragma once
// What the control window left for the next caller of the engine, brought up to date by the doors of the exports.

namespace rp {

struct RPInstance;

// Brings up to date what the control window left for its next caller (the rows after inserts or deletes by message,
// RPRecordpaneCtrl::CatchUpInsertedRows), unless redraw is off. Nothing for an instance without a control object.
void rpCatchUpControl(RPInstance& instance);

}  // namespace rp
