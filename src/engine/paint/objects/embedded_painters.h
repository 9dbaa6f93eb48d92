#pragma once
// The painters of the objects that show embedded documents: the OLE object (its stored document), the table blob
// (the document of its column in the row painted) and the ink picture (the row's background image, then its ink).
// Each draws the object's border and hands the inner rectangle to the document's container.

#include <memory>

#include "engine/paint/paint_service.h"

namespace rp {

std::unique_ptr<IRPObjectPainter> rpMakeOlePainter();
std::unique_ptr<IRPObjectPainter> rpMakeTableBlobPainter();
std::unique_ptr<IRPObjectPainter> rpMakeInkPicturePainter();

}  // namespace rp
