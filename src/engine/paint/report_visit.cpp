// The visit of a nested report object: the child instance of the current parent row is placed in the object's
// rectangle, painted there, and framed by the object's border.

#include <algorithm>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/nested_report_painter.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"

namespace rp {

bool RPPaintService::VisitReport(RPGob& gob) {
  RPObjectRecord* record = gob.Record();
  if (record == nullptr || record->kind != ObjectKind::Report || !HasContext()) {
    return true;
  }
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  const auto& part = record->KindPart<RPReportPart>();
  if (!instance.table || !instance.table->primary || instance.table->primary->RowCount() == 0 ||
      part.nestedNumber == 0) {
    return true;
  }
  const std::int32_t row = instance.evaluationRow;
  RPNestedReportPainter painter;
  // The object's rectangle: its slid position, and its height for the row (the child's, when it sizes itself).
  const RPObjectBox box = rpObjectBox(instance, *record, row);
  const std::int64_t left =
      rpObjXToWindow(instance, context.rightPane ? 1 : 0, static_cast<std::int32_t>(box.x), false);
  if (left >= 32768) {
    return true;
  }
  const std::int64_t right = left + box.width;
  const std::int64_t top = rpBandYToWindow(
      instance, context.currentBand,
      static_cast<std::int32_t>(std::clamp<std::int64_t>(context.bandY + box.y, INT32_MIN, INT32_MAX)), false);
  const std::int64_t bottom = top + box.height;
  const platform::Rect rect{rpClampWindowCoordinate(left), rpClampWindowCoordinate(top), rpClampWindowCoordinate(right),
                            rpClampWindowCoordinate(bottom)};
  const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
  if (painter.Paint(instance, *record, row, rect, context) == 0 || border == 0) {
    return true;
  }
  // The border goes around the rectangle the child was drawn in, clipped to its own extent.
  RPInstance* drawn = painter.Attach(instance, part.nestedNumber - 1, row, rpNestedBandOf(instance, record->band));
  if (drawn == nullptr || drawn->nestedLink == nullptr) {
    return true;
  }
  // The border hugs the child: below it lies the allowance its measure left for the border in the row.
  platform::Rect childRect = drawn->nestedLink->visible;
  if (record->flags.Has(ObjectFlag::HeightAutosize)) {
    childRect.bottom = std::max(childRect.top, childRect.bottom - rpNestedBorderAllowance(instance, *record, *drawn));
  }
  const platform::Region frame(InflateRectByBorder(border, childRect));
  const std::optional<platform::Region> saved = context.clipRegion;
  if (!OffScreen()) {
    SelectClip(frame);
  }
  DrawBorder(context, record, childRect, border, nullptr);
  SelectClip(saved);
  return true;
}

}  // namespace rp
