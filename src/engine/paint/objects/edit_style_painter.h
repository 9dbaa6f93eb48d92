#pragma once
// The edit-style operations of the paint service for the control window and the in-place editor: where the
// label of a check box, the selected radio button's text and a drop-down cell's text lie, and the invalidation
// of their glyphs.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

std::unique_ptr<IRPEditStylePainter> rpMakeEditStylePainter(RPRecordpane& presentation);

}  // namespace rp
