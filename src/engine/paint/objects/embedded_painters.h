#pragma once
// The painters of the objects that show embedded documents: the OLE object (its stored document), the table blob
// (the document of its column in the row painted) and the ink picture (the row's background image, then its ink).
// Each draws the object's border and hands the inner rectangle to the document's container.

#include <memory>

#include "engine/paint/paint_service.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPBlobValue;
struct RPInkPicturePart;

// What an ink picture shows inside `rect`: its back colour, the document's background image placed by the picture
// size mode, then its ink (ink of another kind as a marked box). Nothing but the back colour without a document.
void rpDrawInkPicture(platform::DeviceContext& dc, const platform::Rect& rect, const RPInkPicturePart& part,
                      const RPBlobValue* document);

std::unique_ptr<IRPObjectPainter> rpMakeOlePainter();
std::unique_ptr<IRPObjectPainter> rpMakeTableBlobPainter();
std::unique_ptr<IRPObjectPainter> rpMakeInkPicturePainter();

}  // namespace rp
