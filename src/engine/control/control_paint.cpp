// The control's own painting: the whole Recordpane is rendered into an off-screen bitmap of the client size and
// copied to the window in one block transfer; the control's background painter; and the invalidation of the
// current-cell frame.

#include "engine/control/control_paint.h"

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp {

int rpPaintControlBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect) {
  const std::uint32_t colour = instance.backgroundSettings.colour;
  if (rpIsTransparentColour(colour) && !instance.state.Has(State::PrintPreview)) {
    return 1;  // the null brush: what the area held stays
  }
  // TODO: a background picture is drawn over the client area once the picture loader of the painters exists.
  const platform::Colour fill = instance.state.Has(State::PrintPreview) ? platform::GetSysColor(platform::COLOR_BTNFACE)
                                                                        : rpResolveColour(colour);
  dc.FillSolidRect(rect, fill);
  return 1;
}

void rpAnchorPointOfRect(int mode, const platform::Rect& rect, double& x, double& y) {
  switch (mode) {
    case 1:
      x = rect.right;
      y = rect.top;
      break;
    case 2:
      x = (rect.left + rect.right) / 2;
      y = (rect.top + rect.bottom) / 2;
      break;
    default:
      x = rect.left;
      y = rect.bottom;
      break;
  }
}

void rpPaintPrepareView(RPInstance& instance, int width, int height) {
  if (instance.presentation == nullptr) {
    return;
  }
  instance.presentation->EnsureHelperObjects();
  instance.presentation->PaintSetClientSize(static_cast<std::int16_t>(std::clamp(width, 0, 32767)), height);
  rpPaintUpdateVisibleRows(instance);
}

int rpPaintInto(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area,
                const std::optional<platform::Region>& update, bool external) {
  RPRecordpane* presentation = instance.presentation.get();
  if (presentation == nullptr) {
    return 0;
  }
  const int width = instance.view.clientWidth;
  const int height = instance.view.clientHeight;
  std::unique_ptr<platform::DeviceContext> memory = target.CreateCompatible(width, height);
  platform::DeviceContext& dc = memory && memory->DeviceSize().cx > 0 ? *memory : target;

  RPPaintContext context;
  context.dc = &dc;
  context.paintRequest = area;
  context.updateRegion = update;
  context.externalTarget = external;
  dc.SelectClipRegion(update);
  rpPaintControlBackground(instance, dc, area);
  const int split = instance.view.splitX;
  std::optional<platform::Region> full = update;
  if (split != 0) {
    const platform::Region left(platform::Rect{0, 0, split, height});
    context.updateRegion = full ? full->Intersect(left) : left;
  }
  const int result = presentation->PaintWithContext(context);
  if (split != 0) {
    RPPaintContext right = context;
    right.rightPane = true;
    right.backgroundColour = kColourNotSet;
    right.textColour = kColourNotSet;
    right.backgroundMode = kModeNotSet;
    right.font = nullptr;
    right.pen = nullptr;
    right.brush = nullptr;
    const platform::Region pane(platform::Rect{split, 0, width, height});
    right.updateRegion = full ? full->Intersect(pane) : pane;
    presentation->PaintWithContext(right);
    dc.SelectClipRegion(full);
    // The split bar: a grey rectangle five quarters of the sizing frame wide, one pixel taller than the client.
    const int bar = platform::GetSystemMetrics(platform::SM_CXSIZEFRAME) * 5 / 4;
    dc.FillSolidRect({split, 0, split + bar, height + 1}, platform::GetSysColor(platform::COLOR_BTNFACE));
  }
  if (&dc != &target) {
    target.BitBlt({0, 0, width, height}, dc, {0, 0});
  }
  return result;
}

}  // namespace rp

namespace rp {

int RPRecordpaneCtrl::Paint(platform::DeviceContext* dc, const platform::Rect* rect) {
  const platform::Rect client = platform::GetClientRect(window_);
  rpPaintPrepareView(*instance_, client.Width(), client.Height());
  if (instance_->state.Has(State::Printing) || client.Width() <= 0 || client.Height() <= 0) {
    // The simple path: only the background.
    // TODO: while a print job runs the snapshot of the window taken at its start is shown, once printing exists.
    if (dc != nullptr) {
      platform::Rect area = client;
      platform::GetUpdateRect(window_, area);
      rpPaintControlBackground(*instance_, *dc, area);
      platform::ValidateRect(window_, nullptr);
    } else {
      platform::PaintStruct paint;
      if (platform::DeviceContext* windowDc = platform::BeginPaint(window_, paint)) {
        rpPaintControlBackground(*instance_, *windowDc, paint.paint);
      }
      platform::EndPaint(window_, paint);
    }
    return 0;
  }
  if (dc != nullptr) {
    platform::Region update;
    platform::Rect area = rect != nullptr ? *rect : client;
    if (rect == nullptr && platform::GetUpdateRgn(window_, update) && !update.IsEmpty()) {
      area = update.Bounds();
    }
    platform::ValidateRect(window_, nullptr);
    rpPaintInto(*instance_, *dc, area, platform::Region(area), true);
    return 0;
  }
  platform::PaintStruct paint;
  platform::DeviceContext* windowDc = platform::BeginPaint(window_, paint);
  if (windowDc != nullptr) {
    rpPaintInto(*instance_, *windowDc, paint.paint, paint.region, false);
    // Every paint ends with the editor placed over the current cell (shown again when it was hidden).
    if (RPRecordpane* presentation = instance_->presentation.get()) {
      RPPaintContext context;
      context.dc = windowDc;
      presentation->PlaceEditControl(context);
    }
  }
  platform::EndPaint(window_, paint);
  return 0;
}

int RPRecordpaneCtrl::PaintCurrentCellFrame() {
  RPInstance& instance = *instance_;
  RPRenderingEngine* renderer = rpRenderer(instance);
  if (instance.presentationStyle == PresentationStyle::RichText ||
      instance.presentationStyle == PresentationStyle::Graph) {
    renderer->Invalidate(window_, nullptr, true);
    return renderer->Update(window_);
  }
  // TODO: the edit service invalidates the edit frame around the current cell once it exists.
  const RPRowIndicator& indicator = rpPaintState(instance).indicator;
  platform::Rect row;
  if (indicator.kind == RowIndicatorKind::FocusRect && instance.table &&
      rpPaintRowRect(instance, row, instance.table->currentRow)) {
    const platform::Rect strips[] = {{row.left - 1, row.top - 1, row.right + 1, row.top + 1},
                                     {row.left - 1, row.bottom - 1, row.right + 1, row.bottom + 1},
                                     {row.left - 1, row.top - 1, row.left + 1, row.bottom + 1},
                                     {row.right - 1, row.top - 1, row.right + 1, row.bottom + 1}};
    for (const platform::Rect& strip : strips) {
      renderer->Invalidate(window_, &strip, true);
    }
  }
  return renderer->Update(window_);
}

}  // namespace rp
