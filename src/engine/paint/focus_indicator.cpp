// The current-row indicator: a picture at a fixed offset inside the current row, or a focus rectangle around it
// while the control has the keyboard focus. Never drawn in print preview or on paper.

#include "engine/core/instance.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"

namespace rp {

void RPPaintService::PaintFocusIndicator() {
  RPInstance& instance = Instance();
  if (!HasContext() || Context().dc == nullptr || !instance.table || instance.state.Has(State::PrintPreview) ||
      instance.state.Has(State::Printing)) {
    return;
  }
  RPPaintContext& context = Context();
  platform::Rect row;
  if (!rpPaintRowRect(instance, row, instance.table->currentRow)) {
    return;
  }
  const RPRowIndicator& indicator = rpPaintState(instance).indicator;
  if (indicator.picture) {
    const int x = row.left + indicator.x - instance.view.hScrollPos;
    const int y = row.top + indicator.y;
    const platform::Rect place{x, y, x + indicator.width, y + indicator.height};
    if (!OffScreen() && !context.NeedsPaint(place)) {
      return;
    }
    context.dc->TransparentBlt(place, *indicator.picture, {0, 0, indicator.width, indicator.height},
                               indicator.transparentColour);
    return;
  }
  if (indicator.kind != RowIndicatorKind::FocusRect || !instance.state.Has(State::Focus)) {
    return;
  }
  if (!OffScreen() && !context.NeedsPaint(row)) {
    return;
  }
  row.top -= 1;
  // A partial repaint whose region starts at the row's top still shows the frame's top edge inside the region.
  if (context.updateRegion && !context.updateRegion->IsEmpty()) {
    const platform::Rect box = context.updateRegion->Bounds();
    if (row.top < box.top && box.top <= row.top + 1) {
      row.top += 1;
    }
  }
  context.dc->DrawFocusRect(row);
}

}  // namespace rp
