#include "engine/paint/nested_report_painter.h"

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/paint/page_table.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"

namespace rp {

namespace {

// Detail-area y of the parent (pixels from the top of its rows) to window y.
class RPDetailWindow {
 public:
  explicit RPDetailWindow(const RPInstance& parent) : parent_(parent) {}
  std::int32_t Y(std::int64_t y) const {
    return rpBandYToWindow(parent_, parent_.detail.get(),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)), false);
  }

 private:
  const RPInstance& parent_;
};

// The child takes the parent's output: screen or printer, preview, resolution and zoom.
void TakeParentState(const RPInstance& parent, RPInstance& child) {
  for (const State state : {State::Printing, State::PrintPreview}) {
    if (parent.state.Has(state)) {
      child.state.Set(state);
    } else {
      child.state.Clear(state);
    }
  }
  child.resolution = parent.resolution;
  child.zoom = parent.zoom;
  child.previewZoom = parent.previewZoom;
}

// The child of the report for the row, made when the row has none yet, in the parent's output state.
RPInstance* AttachInParentState(RPNestedReport& holder, RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  RPInstance* child = holder.AttachOrCreate(parent, report, row);
  if (child != nullptr) TakeParentState(parent, *child);
  return child;
}

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
}

std::int32_t SummaryHeight(const RPInstance& child) {
  return child.summary != nullptr && !child.summary->objects.empty() ? rpBandHeightPixels(child, child.summary.get())
                                                                     : 0;
}

std::int32_t ChildExtent(RPInstance& child) {
  // Every line is measured: a line not measured yet would count with its design height.
  RPRowGeometry& rows = rpRowGeometry(child);
  const std::int64_t lines = rows.LineCount();
  for (std::int64_t line = 0; line < lines; ++line) rows.Span(static_cast<std::int32_t>(line * rows.RowsAcross()));
  const std::int64_t height = std::int64_t{rpSumHeaderHeights(child)} + rows.TotalHeight() + SummaryHeight(child) +
                              rpBandHeightPixels(child, child.footer.get());
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX));
}

// The part of the object's rectangle that the parent shows: a report in the detail band keeps to the detail area,
// between the header bands and the footer, so that a child cut at a page end stays on its page.
platform::Rect VisiblePart(const RPInstance& parent, const RPObjectRecord& report, platform::Rect rect) {
  if (report.band != parent.detail.get() || parent.detail == nullptr) return rect;
  std::int32_t top = rpBandYToWindow(parent, nullptr, parent.detail->top, false);
  std::int32_t bottom =
      parent.footer != nullptr ? rpBandYToWindow(parent, nullptr, parent.footer->top, false) : parent.view.clientHeight;
  // On a page, between its top and the next page's: a row cut at the page end goes on there.
  const bool paged = parent.state.Has(State::Printing) || parent.state.Has(State::PrintPreview);
  if (const RPPageTable* pages = paged ? parent.pages.get() : nullptr;
      pages != nullptr && pages->Current() != nullptr) {
    const RPDetailWindow window(parent);
    top = std::max(top, window.Y(pages->Current()->top));
    const auto next = static_cast<std::size_t>(pages->current) + 1;
    if (next < pages->entries.size()) bottom = std::min(bottom, window.Y(pages->entries[next].top));
  }
  rect.top = std::max(rect.top, top);
  rect.bottom = std::min(rect.bottom, std::max(bottom, top));
  return rect;
}

}  // namespace

std::int32_t rpMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return -1;
  RPNestedReport holder(true);
  RPInstance* child = AttachInParentState(holder, parent, report, row);
  if (child == nullptr) return -1;
  const std::int32_t height = ChildExtent(*child);
  if (RPNestedRowEntry* entry = rpInstalledNestedEntry(*child)) entry->height = height;
  return height;
}

std::vector<std::int32_t> rpNestedCutPoints(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  std::vector<std::int32_t> cuts;
  if (report.kind != ObjectKind::Report || report.part == nullptr) return cuts;
  RPNestedReport holder(true);
  RPInstance* child = AttachInParentState(holder, parent, report, row);
  if (child == nullptr) return cuts;
  const std::int32_t headers = rpSumHeaderHeights(*child);
  cuts.push_back(headers);
  RPRowGeometry& rows = rpRowGeometry(*child);
  for (std::int32_t line = 0; line < rows.LineCount(); ++line) {
    const RPRowSpan span = rows.Span(line * rows.RowsAcross());
    cuts.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(headers + span.Bottom(), INT32_MAX)));
  }
  return cuts;
}

int RPNestedReportPainter::Paint(RPInstance& parent, RPObjectRecord& report, std::int32_t row,
                                 const platform::Rect& rect, RPPaintContext& context, std::int32_t skip) {
  if (report.kind != ObjectKind::Report || report.part == nullptr || context.dc == nullptr) return 0;
  RPInstance* child = AttachInParentState(*this, parent, report, row);
  if (child == nullptr || child->presentation == nullptr || child->nestedLink == nullptr) return 0;
  RPRecordpane& presentation = *child->presentation;
  presentation.EnsureHelperObjects();
  // A crosstab child is as wide as its widest object.
  const std::int32_t width = child->presentationStyle == PresentationStyle::Crosstab
                                 ? rpUnitsToPixelsX(*child, child->view.maxObjectRight)
                                 : std::max(rect.right - rect.left, 0);
  const std::int32_t extent = ChildExtent(*child);
  // The child is laid out whole, from its top, in a client area as tall as its extent: its footer ends it.
  presentation.PaintSetClientSize(static_cast<std::int16_t>(std::min(width, 32767)), extent);
  // The child draws in its own coordinates: the device origin stands at the object's corner.
  child->nestedLink->windowX = 0;
  child->nestedLink->parentRowY = child->detail != nullptr ? child->detail->top : 0;
  RPViewOffsets& view = child->view;
  view.vScrollPos = 0;
  view.hScrollPos = 0;
  view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = 0;
  view.pageWidth = width;
  view.pageHeight = extent;
  view.detailAreaHeight =
      std::max(extent - rpSumHeaderHeights(*child) - rpBandHeightPixels(*child, child->footer.get()), 0);
  const std::int32_t rows = RowCount(*child);
  child->table->firstRowOnScreen = rows > 0 ? 0 : -1;
  child->table->lastRowOnScreen = rows - 1;

  platform::DeviceContext& dc = *context.dc;
  const int saved = dc.Save();
  const platform::Rect visible = VisiblePart(parent, report, rect);
  if (visible.bottom <= visible.top || visible.right <= visible.left) {
    dc.Restore(saved);
    return 0;
  }
  dc.IntersectClipRect(visible);
  const platform::Point origin = dc.ViewportOrigin();
  dc.SetViewportOrigin({origin.x + rect.left, origin.y + rect.top - skip});
  RPPaintContext own;
  own.dc = &dc;
  own.referenceDc = context.referenceDc;
  own.paintRequest = {0, skip, width, skip + (rect.bottom - rect.top)};
  own.externalTarget = true;
  // Only what shows is drawn: rows outside the visible part are not written into the page at all.
  own.updateRegion = platform::Region(platform::Rect{visible.left - rect.left, visible.top - rect.top + skip,
                                                     visible.right - rect.left, visible.bottom - rect.top + skip});
  presentation.PaintWithContext(own);
  dc.Restore(saved);
  child->nestedLink->visible = rect;
  return 1;
}

}  // namespace rp
