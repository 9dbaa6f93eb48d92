// The control's own painting: the whole Recordpane is rendered into an off-screen bitmap of the client size and
// copied to the window in one block transfer; the control's background painter; and the invalidation of the
// current-cell frame.

#include "engine/control/control_paint.h"

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_context.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

// The drop-down styles' option that shows the button in every row.
constexpr std::uint32_t kDdlbButtonAsBorder = edit_options::kDdlbUseAsBorder;
constexpr std::uint32_t kDdrpButtonAsBorder = edit_options::kDdrpUseAsBorder;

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

void rpPaintControlBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect) {
  const std::uint32_t colour = instance.backgroundSettings.colour;
  if (!instance.state.Has(State::PrintPreview) && PaintBackgroundPicture(instance, dc, rect)) {
    return;
  }
  if (rpIsTransparentColour(colour) && !instance.state.Has(State::PrintPreview)) {
    return;  // the null brush: what the area held stays
  }
  const platform::Colour fill = instance.state.Has(State::PrintPreview) ? platform::GetSysColor(platform::COLOR_BTNFACE)
                                                                        : rpResolveColour(colour);
  dc.FillSolidRect(rect, fill);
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
  if (instance.presentationStyle == PresentationStyle::RichText) return rpPaintRichTextDocument(instance, target, area);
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

namespace rp {

int RPRecordpaneCtrl::Paint(platform::DeviceContext* dc, const platform::Rect* rect) {
  const platform::Rect client = platform::GetClientRect(window_);
  // Nothing is rendered afresh for the window while the instance stands in device output.
  const bool printing = instance_->printJobActive != 0;
  if (printing || instance_->state.Has(State::Printing) || client.Width() <= 0 || client.Height() <= 0) {
    // The simple path: while a print job prints its pages, the window as it looked when the job started; otherwise
    // only the background.
    const platform::DeviceContext* snapshot =
        instance_->paintState != nullptr ? instance_->paintState->printSnapshot.get() : nullptr;
    const auto draw = [&](platform::DeviceContext& target, const platform::Rect& area) {
      if (snapshot != nullptr && printing) {
        const platform::Size size = snapshot->DeviceSize();
        target.BitBlt({0, 0, size.cx, size.cy}, *snapshot, {0, 0});
      } else {
        rpPaintControlBackground(*instance_, target, area);
      }
    };
    if (dc != nullptr) {
      platform::Rect area = client;
      platform::GetUpdateRect(window_, area);
      draw(*dc, area);
      platform::ValidateRect(window_, nullptr);
    } else {
      platform::PaintStruct paint;
      if (platform::DeviceContext* windowDc = platform::BeginPaint(window_, paint)) {
        draw(*windowDc, paint.paint);
      }
      platform::EndPaint(window_, paint);
    }
    return 0;
  }
  // The view takes the window's size less the split-pane bars in it (while a job prints, the job's page stands in
  // its place and is left alone).
  const platform::Size view = rpViewClientSize(*instance_, {client.Width(), client.Height()});
  rpPaintPrepareView(*instance_, view.cx, view.cy);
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
  if (instance.table && instance.table->currentEntry < instance.table->tabOrder.size() && presentation_ != nullptr) {
    presentation_->InvalidateCellFrame(instance.table->currentRow,
                                       static_cast<std::int16_t>(instance.table->currentEntry));
  }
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
  // A drop-down cell shows its button only while it is the current cell: its rectangle is redrawn too.
  RPTableRecord* table = instance.table.get();
  if (instance.state.Has(State::Focus) && table != nullptr && table->currentColumn > 0 &&
      table->currentColumn < table->ColumnCount()) {
    RPObjectRecord* object = table->columns[static_cast<std::size_t>(table->currentColumn)].columnObject;
    if (object != nullptr && object->kind == ObjectKind::Column) {
      const std::uint32_t flags = object->KindPart<RPColumnPart>().editStyle;
      const auto style = static_cast<EditStyle>(edit_options::Style(flags));
      const bool buttonInCurrentCell = (style == EditStyle::Ddlb && (flags & kDdlbButtonAsBorder) == 0) ||
                                       (style == EditStyle::Ddrp && (flags & kDdrpButtonAsBorder) == 0);
      platform::Rect cell;
      if (buttonInCurrentCell && rpGetItemRect(instance, cell, table->currentRow, object, 0)) {
        renderer->Invalidate(window_, &cell, true);
      }
    }
  }
  return renderer->Update(window_);
}

}  // namespace rp
