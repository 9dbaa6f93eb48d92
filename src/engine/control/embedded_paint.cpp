// The drawing of the documents that embedded objects show for a row: an OLE object through its server object, a
// table blob through its item's container and control site, an ink picture as its background and strokes.

#include <memory>
#include <variant>

#include "engine/control/control_sites.h"
#include "engine/control/ole_objects.h"
#include "engine/control/table_blob_edit.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/paint/objects/embedded_painters.h"
#include "engine/paint/paint_context.h"
#include "platform/embed/container.h"

namespace rp {

namespace {

using platform::Rect;
using platform::embed::RPContainer;

// The row's document of a blob column; null without one.
std::shared_ptr<RPBlobValue> RowDocument(RPInstance& instance, std::int32_t row, std::int32_t column) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return nullptr;
  RPItemValue value;
  if (instance.table->primary->GetItem(row, column, value) != ItemAccess::Done) return nullptr;
  auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  return held != nullptr ? *held : nullptr;
}

}  // namespace

void RPRecordpane::OlePaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const Rect& rect) {
  if (context.dc == nullptr || object.kind != ObjectKind::Ole || !object.part) return;
  auto& part = object.KindPart<RPOlePart>();
  if (part.state.Has(OleState::Painting) || part.state.Has(OleState::Releasing) || part.storedData.empty()) return;
  rpOleActivation(Instance());
  part.state.Set(OleState::Painting);
  if (const std::shared_ptr<RPContainer> container = PositionOleObject(&object, row, rect)) {
    container->Draw(*context.dc, rect);
  }
  // An object that shows a page, a row or a group builds its server object anew for the rows of the next paint.
  if (rpOleReleasesAfterPaint(object)) rpOleGobReleaseOrMark(part, true);
  part.state.Clear(OleState::Painting);
}

void RPRecordpane::TableBlobPaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const Rect& rect) {
  if (context.dc == nullptr || object.kind != ObjectKind::TableBlob || !object.part) return;
  RPInstance& instance = Instance();
  const std::shared_ptr<RPBlobValue> document = RowDocument(instance, row, object.KindPart<RPTableBlobPart>().column);
  const std::shared_ptr<RPContainer> container = rpTableBlobContainer(instance, object, row, document);
  if (container == nullptr) return;
  // The item is being painted: its container's repaint requests wait.
  const RPSitePainting painting(container->ControlSite(), &rect);
  container->Draw(*context.dc, rect);
}

void RPRecordpane::InkPicPaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const Rect& rect) {
  if (context.dc == nullptr || object.kind != ObjectKind::InkPicture || !object.part) return;
  const auto& part = object.KindPart<RPInkPicturePart>();
  const std::shared_ptr<RPBlobValue> document = RowDocument(Instance(), row, part.column);
  rpDrawInkPicture(*context.dc, rect, part, document.get());
}

}  // namespace rp
