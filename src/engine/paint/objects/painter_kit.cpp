// The object painters and edit styles that a paint service is given.

#include "engine/core/recordpane.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/objects/auto_height_measure.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/edit_style_painter.h"
#include "engine/paint/objects/embedded_painters.h"
#include "engine/paint/objects/graph_painter.h"
#include "engine/paint/objects/group_box_painter.h"
#include "engine/paint/objects/picture_painters.h"
#include "engine/paint/objects/shape_painters.h"
#include "engine/paint/objects/text_painters.h"
#include "engine/paint/paint_service.h"

namespace rp {

RPPainterKit rpMakePainterKit(RPRecordpane& presentation) {
  RPPainterKit kit;
  // Layout measures auto-sized objects with the painters' own text layout.
  rpInstallAutoHeightMeasure();
  auto put = [&kit](ObjectKind kind, std::unique_ptr<IRPObjectPainter> painter) {
    kit.objects[static_cast<std::size_t>(kind)] = std::move(painter);
  };
  put(ObjectKind::Bitmap, rpMakeBitmapPainter());
  put(ObjectKind::Button, rpMakeButtonPainter());
  put(ObjectKind::Column, rpMakeColumnPainter());
  put(ObjectKind::Compute, rpMakeComputePainter());
  put(ObjectKind::Text, rpMakeTextPainter());
  put(ObjectKind::GroupBox, rpMakeGroupBoxPainter());
  put(ObjectKind::Graph, rpMakeGraphPainter());
  put(ObjectKind::Ole, rpMakeOlePainter());
  put(ObjectKind::TableBlob, rpMakeTableBlobPainter());
  put(ObjectKind::InkPicture, rpMakeInkPicturePainter());
  for (const ObjectKind shape :
       {ObjectKind::Rectangle, ObjectKind::RoundRectangle, ObjectKind::Ellipse, ObjectKind::Line}) {
    put(shape, rpMakeShapePainter(shape));
  }
  kit.editStyles = rpMakeEditStylePainter(presentation);
  // Report objects have no painter here: the paint service's own report visit draws their child instances.
  return kit;
}

}  // namespace rp
