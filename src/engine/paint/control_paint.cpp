// The control's own painting: the whole Recordpane is rendered into an off-screen bitmap of the client size and
// copied to the window in one block transfer; and the control's background painter.

#include "engine/paint/control_paint.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_context.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

// The picture mode that draws the background picture without first whitening the area.
constexpr std::int16_t kPictureOverBackground = 6;

// The background picture over `rect`, scaled into the client area (less a shown vertical scroll bar); false when
// there is none or it cannot be loaded.
bool PaintBackgroundPicture(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect) {
  const RPBackgroundRecord& settings = instance.backgroundSettings;
  const auto picture = rpPictureStore(instance).BackgroundPicture(settings.pictureFile);
  if (!picture) {
    return false;
  }
  const std::optional<platform::Region> saved = dc.ClipRegion();
  const platform::Region area(rect);
  dc.SelectClipRegion(saved ? saved->Intersect(area) : area);
  if (settings.pictureMode != kPictureOverBackground) {
    dc.FillSolidRect(rect, platform::Rgb(255, 255, 255));
  }
  platform::Rect client{0, 0, instance.view.clientWidth, instance.view.clientHeight};
  if (instance.window && (static_cast<std::uint32_t>(platform::GetWindowLongPtr(instance.window, platform::GWL_STYLE)) &
                          platform::WS_VSCROLL) != 0) {
    client.right -= platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  }
  dc.DrawPicture(*picture, client, 0);
  dc.SelectClipRegion(saved);
  return true;
}

}  // namespace

int rpPaintControlBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect) {
  const std::uint32_t colour = instance.backgroundSettings.colour;
  if (!instance.state.Has(State::PrintPreview) && PaintBackgroundPicture(instance, dc, rect)) {
    return 1;
  }
  if (rpIsTransparentColour(colour) && !instance.state.Has(State::PrintPreview)) {
    return 1;  // the null brush: what the area held stays
  }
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
  // The screen shows its auto-sizing header, footer and summary bands as tall as the rows make them.
  rpRefreshScreenBandHeights(instance);
  instance.presentation->PaintSetClientSize(static_cast<std::int16_t>(std::clamp(width, 0, 32767)), height);
  // Print preview shows pages: rows retrieved, changed or laid out anew since its pages were made (and an instance
  // put into preview before it had a window) get their pages now.
  if (instance.state.Has(State::PrintPreview) && !instance.state2.Has(State2::NestedChildInstance) &&
      !rpPaginationCurrent(instance)) {
    instance.presentation->RecalcPrintMetrics();
  }
  rpPaintUpdateVisibleRows(instance);
}

int rpPaintInto(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area,
                const std::optional<platform::Region>& update, bool external) {
  RPRecordpane* presentation = instance.presentation.get();
  if (presentation == nullptr) {
    return 0;
  }
  if (instance.presentationStyle == PresentationStyle::RichText)
    return presentation->PaintRichTextDocument(target, area);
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
  // A zoomed preview measures its text against the unzoomed screen when the print switch asks for it.
  const RPPreviewReferenceScope reference(instance);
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
