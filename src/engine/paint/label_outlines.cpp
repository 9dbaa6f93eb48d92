/*
 * Draws the outline of each label cell on a sheet: the row hook ignores its row number and passes
 * the context on, so one call covers the whole sheet, placed from the context's current band and
 * bandY.
 */
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/label_settings.h"
#include "engine/core/label_sheet.h"
#include "engine/core/recordpane_variants.h"
#include "engine/core/units.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"

namespace rp {

void RPLabelRP::PaintLabelRow(std::int32_t /*row*/, RPPaintContext& context) {
  DrawLabelOutlines(context);
}

void RPLabelRP::DrawLabelOutlines(RPPaintContext& context) {
  RPInstance& instance = Instance();
  if (context.dc == nullptr || !instance.label) {
    return;
  }
  const RPLabelSettings& label = *instance.label;
  // With this flag set, as it is while a metafile picture is painted, the clip region is not
  // consulted and no cell is skipped.
  const bool ownResolution = instance.state2.Has(State2::OwnResolution);
  platform::DeviceContext& dc = *context.dc;
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{.style = platform::PenStyle::Solid, .width = 0, .colour = 0});
  // The null brush leaves the interior unfilled, so an outline does not cover what is already
  // drawn inside it.
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{.style = platform::BrushStyle::Null});
  const std::int32_t count = rpLabelsPerSheet(label);
  const std::int32_t lastRow = rpLabelRows(label) - 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const RPLabelCell cell = rpLabelCellOf(label, i);
    platform::Rect rect;
    rect.left = rpObjXToWindow(instance, 0, rpUnitsToPixelsX(instance, rpLabelCellLeft(label, cell.column)), false);
    // A label 200 pixels wide at left 100 gets right 301.
    rect.right = rect.left + rpUnitsToPixelsX(instance, label.width) + 1;
    rect.top = rpBandYToWindow(instance, context.currentBand,
                               rpUnitsToPixelsY(instance, rpLabelCellTop(label, cell.row)) + context.bandY, false);
    // Rows above the last get the same extra pixel; the last row, lastRow, ends at its exact
    // height.
    rect.bottom = rect.top + rpUnitsToPixelsY(instance, label.height) + (cell.row < lastRow ? 1 : 0);
    if (!ownResolution && context.clipRegion && !context.clipRegion->Intersects(rect)) {
      continue;
    }
    switch (label.shape) {
      case 3:
        dc.Ellipse(rect);
        break;
      case 5:
        dc.Rectangle(rect);
        break;
      default:
        dc.RoundRect(rect, rpUnitsToPixelsX(instance, label.ellipseWidth),
                     rpUnitsToPixelsY(instance, label.ellipseHeight));
        break;
    }
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace rp
