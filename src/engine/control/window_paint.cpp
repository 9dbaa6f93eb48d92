// The control window's paint: the view rendered into the window (while the instance prints, the window as it
// looked when the job started); and the invalidation of the current-cell frame.

#include <cstdint>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

// The drop-down styles' option that shows the button in every row.
constexpr std::uint32_t kDdlbButtonAsBorder = edit_options::kDdlbUseAsBorder;
constexpr std::uint32_t kDdrpButtonAsBorder = edit_options::kDdrpUseAsBorder;

}  // namespace

void RPRecordpaneCtrl::Paint(platform::DeviceContext* dc, const platform::Rect* rect) {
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
    return;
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
    return;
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
