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

namespace {

// The band code under which the parent keeps the entries of a report object of `band`.
NestedBand BandCodeOf(const RPInstance& instance, const RPBandRecord* band) {
  if (band == instance.detail.get()) return NestedBand::Detail;
  if (band == instance.footer.get()) return NestedBand::Footer;
  if (band == instance.summary.get()) return NestedBand::Summary;
  if (band == instance.background.get()) return NestedBand::Background;
  if (band == instance.foreground.get()) return NestedBand::Foreground;
  for (const auto& group : instance.groups) {
    if (group->header.get() == band) return NestedBand::GroupHeader;
    if (group->trailer.get() == band) return NestedBand::GroupTrailer;
  }
  return NestedBand::Header;
}

}  // namespace

int RPPaintService::VisitReport(RPGob& gob) {
  RPObjectRecord* record = gob.Record();
  if (record == nullptr || record->kind != ObjectKind::Report || !HasContext()) {
    return 1;
  }
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  const auto& part = record->KindPart<RPReportPart>();
  if (!instance.table || !instance.table->primary || instance.table->primary->RowCount() == 0 ||
      part.nestedNumber == 0) {
    return 1;
  }
  const std::int32_t row = instance.evaluationRow;
  RPNestedReportPainter painter;
  RPInstance* child = painter.Attach(instance, part.nestedNumber - 1, row, BandCodeOf(instance, record->band));
  if (child == nullptr || child->nestedLink == nullptr) {
    return 1;
  }
  // The left edge: the child's window x origin on the parent's scrolled page. Beyond the 16-bit window range the
  // child is not shown.
  const RPViewOffsets& view = instance.view;
  const std::int64_t left =
      std::int64_t{child->nestedLink->windowX} - view.previewScrollX + view.marginLeft - view.hScrollPos;
  if (left >= 32768) {
    return 1;
  }
  const RPObjectBox design = rpObjectDesignBox(instance, *record, row);
  std::int64_t width = design.width;
  if (child->presentationStyle == PresentationStyle::Crosstab) {
    width = rpUnitsToPixelsX(*child, child->view.maxObjectRight);
  }
  std::int64_t right = left + width + (IsGridStyle(child->presentationStyle) ? 2 : 0);
  // The top follows the slides of the object; the height is the height attribute as it stands for the row.
  const std::int64_t y = rpObjectBox(instance, *record, row).y;
  const std::int64_t top = static_cast<std::int16_t>(rpBandYToWindow(
      instance, context.currentBand,
      static_cast<std::int32_t>(std::clamp<std::int64_t>(context.bandY + y, INT32_MIN, INT32_MAX)), true));
  const std::int64_t bottom = top + design.height;
  painter.Detach();  // the painter attaches the child again as it needs

  const platform::Rect rect{rpClampWindowCoordinate(left), rpClampWindowCoordinate(top), rpClampWindowCoordinate(right),
                            rpClampWindowCoordinate(bottom)};
  const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
  if (painter.Paint(instance, *record, row, rect, context) == 0 || border == 0) {
    return 1;
  }
  // The border goes around the rectangle the child was drawn in, clipped to its own extent.
  RPInstance* drawn = painter.Attach(instance, part.nestedNumber - 1, row, BandCodeOf(instance, record->band));
  if (drawn == nullptr || drawn->nestedLink == nullptr) {
    return 1;
  }
  const platform::Rect childRect = drawn->nestedLink->visible;
  const platform::Region frame(InflateRectByBorder(border, childRect));
  const std::optional<platform::Region> saved = context.clipRegion;
  if (!OffScreen()) {
    SelectClip(frame);
  }
  DrawBorder(context, record, childRect, border, nullptr);
  SelectClip(saved);
  return 1;
}

}  // namespace rp
