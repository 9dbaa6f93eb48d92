#include "engine/paint/nested_report_painter.h"

#include <algorithm>
#include <optional>

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_children.h"
#include "engine/data/nested_report.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/nested_entry_placement.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/print_preview.h"
#include "engine/paint/row_placement.h"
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

// The child of the report for the row, made when the row has none yet, in the root's output state: printing,
// print preview and their metrics as the root has them, and in print preview the root's display.
RPInstance* AttachInParentState(RPNestedReport& holder, RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  RPInstance* child = holder.AttachOrCreate(parent, report, row);
  if (child == nullptr) return nullptr;
  rpCopyParentPrintState(*child);
  if (child->state.Has(State::PrintPreview)) rpCopyParentDisplayState(*child);
  return child;
}

void CopyFlag(const RPInstance& from, RPInstance& to, State flag) {
  to.state.Set(flag, from.state.Has(flag));
}

// Whether a pagination run lays out the instance or one of its nested parents: their children are placed where
// the run stands, so a height measured before does not hold.
bool NestedLayoutInProgress(RPInstance& instance) {
  RPInstance* level = &instance;
  for (int depth = 0; level != nullptr && depth <= kMaxNestedDepth; ++depth) {
    if (const RPNestedPrintState* state = rpFindNestedPrintState(*level);
        state != nullptr && state->flags.Has(NestedPrintFlag::Paginating)) {
      return true;
    }
    level = level->nestedLink != nullptr ? level->nestedLink->parent : nullptr;
  }
  return false;
}

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
}

std::int32_t SummaryHeight(const RPInstance& child) {
  return child.summary != nullptr && !child.summary->objects.empty() ? rpBandHeightPixels(child, child.summary.get())
                                                                     : 0;
}

std::int32_t ChildExtent(RPInstance& child) {
  // Laid out in its parent's pages: what it occupies there.
  if (const RPNestedRowEntry* entry = rpInstalledNestedEntry(child); entry != nullptr && rpRowsPaginated(child))
    return entry->pagedHeight;
  // Every line is measured: a line not measured yet would count with its design height.
  RPRowGeometry& rows = rpRowGeometry(child);
  const std::int64_t lines = rows.LineCount();
  for (std::int64_t line = 0; line < lines; ++line) rows.Span(static_cast<std::int32_t>(line * rows.RowsAcross()));
  // The summary follows the last line: without rows there is none (as the child's pagination lays it out).
  const std::int32_t summary = lines > 0 ? SummaryHeight(child) : 0;
  const std::int64_t height = std::int64_t{rpSumHeaderHeights(child)} + rows.TotalHeight() + summary +
                              rpBandHeightPixels(child, child.footer.get());
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX));
}

// The part of the object's rectangle that the parent shows: a report in the detail, summary or a group band keeps to
// the detail area, between the header bands and the footer, so that a child cut at a page end stays on its page.
// `continued` tells whether the page shown starts below the rectangle's top, with room for the child's header
// bands: the child began on a page before.
// A page the child is cut at ends at the cut: the next page repeats the child's `headers` above it.
// `pageBottom` is the bottom of the detail area of the page shown (window pixels), or the rectangle's bottom for a
// report outside the detail area. `pageEnd` is the bottom of the rows of the outermost instance's page shown, for a
// child laid out in its parent's pages; none otherwise.
platform::Rect VisiblePart(RPInstance& parent, RPInstance& child, const RPObjectRecord& report, platform::Rect rect,
                           bool& continued, std::int32_t& pageBottom, std::optional<std::int32_t>& pageEnd) {
  continued = false;
  pageBottom = rect.bottom;
  pageEnd.reset();
  // The summary and group bands stand in the detail area too, between the rows.
  const auto& groups = parent.groups;
  const bool inDetailArea =
      report.band == parent.detail.get() || report.band == parent.summary.get() ||
      std::any_of(groups.begin(), groups.end(), [&report](const auto& g) {
        return g != nullptr && (g->header.get() == report.band || g->trailer.get() == report.band);
      });
  if (!inDetailArea || parent.detail == nullptr) return rect;
  std::int32_t top = rpBandYToWindow(parent, nullptr, parent.detail->top, false);
  std::int32_t bottom =
      parent.footer != nullptr ? rpBandYToWindow(parent, nullptr, parent.footer->top, false) : parent.view.clientHeight;
  if (parent.state.Has(State::PrintPreview)) {
    // The sheet shown ends above its bottom margin and the footer (the footer band is placed on the page only
    // when it is painted, after the detail band).
    const RPViewOffsets& view = parent.view;
    bottom = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{view.pageHeight} - view.marginBottom -
                                                                    view.previewScrollY -
                                                                    rpBandHeightPixels(parent, parent.footer.get()),
                                                                INT32_MIN, INT32_MAX));
  }
  pageBottom = bottom;
  // On the page shown: a child laid out in its parent's pages continues on the next page, headed by its header
  // bands in the room its layout left for them at the page's top. Paged positions are the outermost instance's,
  // whose page table tells the page shown; a nested parent's rows stand below its own top and header bands there.
  const RPNestedRowEntry* entry = rpInstalledNestedEntry(child);
  const RPInstance* root = &parent;
  // On a page that continues them, the nested ancestors' header bands stand above the child's: its page starts
  // below them.
  std::int64_t parentTop = 0, ancestorsHeaders = 0;
  bool placed = true;
  if (parent.state2.Has(State2::NestedChildInstance) && parent.nestedLink != nullptr &&
      parent.nestedLink->parent != nullptr) {
    const RPNestedRowEntry* parentEntry = rpInstalledNestedEntry(parent);
    placed = parentEntry != nullptr && parentEntry->paged;
    if (placed) parentTop = parentEntry->pagedTop + rpSumHeaderHeights(parent);
    while (root->nestedLink != nullptr && root->nestedLink->parent != nullptr) {
      ancestorsHeaders += rpSumHeaderHeights(*root);
      root = root->nestedLink->parent;
    }
  }
  const RPPageTable* pages = root->pages.get();
  if (entry != nullptr && placed && pages != nullptr && pages->Current() != nullptr && rpRowsPaginated(child)) {
    const RPDetailWindow window(parent);
    const std::int64_t shown = pages->PartTop(*pages->Current(), pages->currentPart) - parentTop;
    const std::int32_t pageTop = window.Y(shown + ancestorsHeaders);
    // A child that starts on a later page than its object shows nothing before it.
    const std::int32_t start = window.Y(entry->pagedStart - parentTop);
    continued = pageTop > rect.top;
    top = std::max({top, pageTop, start});
    pageEnd = window.Y(shown + pages->ScaledPageHeight());
    bottom = std::min(bottom, *pageEnd);
  }
  rect.top = std::max(rect.top, top);
  rect.bottom = std::min(rect.bottom, std::max(bottom, top));
  return rect;
}

// The rows of the page shown, in the child's own coordinates [top, bottom): its page aggregates count the rows whose
// detail starts there, and its rows on screen are those whose slot (group headers, detail, trailers) reaches into
// it, so that its header bands evaluate for the page's first row and its footer for its last. A page below the last
// row's slot keeps the last row on screen: the summary follows it. A child not laid out in its parent's pages is
// on one page whole.
void SetChildPageRows(RPInstance& child, std::int64_t top, std::int64_t bottom) {
  if (child.table == nullptr || child.detail == nullptr) return;
  const std::int32_t rows = RowCount(child);
  child.table->firstRowOnScreen = rows > 0 ? 0 : -1;
  child.table->lastRowOnScreen = rows - 1;
  const bool paged = rpRowsPaginated(child);
  if (!paged) {
    if (child.pageAggregates != nullptr) rpInstanceAggregates(child).SetPageRows(0, rows - 1);
    return;
  }
  std::int32_t first = -1, last = -2, firstShown = -1, lastShown = -1;
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::int64_t y = rpSectionWindowTop(child, child.detail.get(), row);
    const RPRowPlacement placement = rpPaintRowPlacement(child, row);
    const std::int64_t offset = y - placement.detailTop;
    const std::int64_t slotTop = offset + std::min(placement.slotTop, placement.detailTop);
    const std::int64_t slotBottom =
        offset + std::max(placement.detailTop + placement.height, placement.trailerTop + placement.trailers);
    if (slotTop >= bottom) break;
    if (slotBottom > top) {
      if (firstShown < 0) firstShown = row;
      lastShown = row;
    }
    if (y < top) continue;
    if (first < 0) first = row;
    last = row;
  }
  if (rows > 0) {
    if (firstShown < 0) firstShown = lastShown = rows - 1;
    child.table->firstRowOnScreen = firstShown;
    child.table->lastRowOnScreen = std::max(lastShown, firstShown);
  }
  if (child.pageAggregates != nullptr) rpInstanceAggregates(child).SetPageRows(first, last);
}

// The footers of the instance and of its nested parents, when the instance is itself a nested child: they keep
// their room at the bottom of every page its children go on over.
std::int32_t NestedAncestorsFooters(const RPInstance& instance) {
  std::int64_t footers = 0;
  const RPInstance* level = &instance;
  for (int depth = 0; depth <= kMaxNestedDepth && level->state2.Has(State2::NestedChildInstance) &&
                      level->nestedLink != nullptr && level->nestedLink->parent != nullptr;
       ++depth) {
    footers += rpBandHeightPixels(*level, level->footer.get());
    level = level->nestedLink->parent;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(footers, INT32_MAX));
}

// Where a report object stands in its parent when its band is one that frames it (a header band, the footer, the
// summary or a group band); None for the detail band and the others.
enum class Frame { None, Header, Footer, Summary, Group };
Frame FrameOf(const RPInstance& parent, const RPBandRecord* band) {
  if (band == nullptr) return Frame::None;
  if (std::any_of(parent.headers.begin(), parent.headers.end(),
                  [band](const auto& each) { return each.get() == band; }))
    return Frame::Header;
  if (band == parent.footer.get()) return Frame::Footer;
  if (band == parent.summary.get()) return Frame::Summary;
  const bool group = std::any_of(parent.groups.begin(), parent.groups.end(), [band](const auto& g) {
    return g != nullptr && (g->header.get() == band || g->trailer.get() == band);
  });
  return group ? Frame::Group : Frame::None;
}

// The parent's band that holds the report object when it keeps its height and frames the child: a header band, the
// footer, the summary or a group's header or trailer band (not the detail band, whose rows the child goes on over).
const RPBandRecord* FramingBand(const RPInstance& parent, const RPObjectRecord& report) {
  const RPBandRecord* band = report.band;
  return band != nullptr && !band->heightAutosize && FrameOf(parent, band) != Frame::None ? band : nullptr;
}

// Whether the nested parents frame an auto-sized report object in an auto-sizing band of its parent: one of them
// is shown by a report object that keeps its height, or, for a report in a header or footer band, one above the
// parent has that band with a fixed height. The child is cut at the frame like one in a band of fixed height.
bool FramedByNestedParents(const RPInstance& parent, const RPObjectRecord& report) {
  const Frame frame = FrameOf(parent, report.band);
  if (frame == Frame::None) return false;
  const RPInstance* level = &parent;
  for (int depth = 0; depth <= kMaxNestedDepth && level->state2.Has(State2::NestedChildInstance) &&
                      level->nestedLink != nullptr && level->nestedLink->parent != nullptr;
       ++depth) {
    const RPObjectRecord* shownBy = level->nestedLink->report;
    if (shownBy != nullptr && !shownBy->flags.Has(ObjectFlag::HeightAutosize)) return true;
    const RPInstance& above = *level->nestedLink->parent;
    if (frame == Frame::Header && !above.headers.empty() && above.headers.front() != nullptr &&
        !above.headers.front()->heightAutosize)
      return true;
    if (frame == Frame::Footer && above.footer != nullptr && !above.footer->heightAutosize) return true;
    level = &above;
  }
  return false;
}

// In print preview and while printing, whether a child of the outermost instance reaches into the part of the
// layout that the sheet shown holds across: from the sheet's horizontal position (the preview's page offset, the
// print's scroll position) over the usable display width, which in window pixels starts at the left margin. A
// child that starts at or past the sheet's right end, or ends before its left, is not painted there (nor framed by
// its border). `left` is where the child is painted (window pixels), `width` how wide. On screen, and for a child
// of a nested child (painted in its parent's own coordinates and clipped there), every child counts as shown.
bool OnSheetShown(const RPInstance& parent, RPInstance& child, std::int32_t left, std::int32_t width) {
  if (&rpNestedRoot(child) != &parent) return true;
  if (!parent.state.Has(State::PrintPreview) && !parent.state.Has(State::Printing)) return true;
  const std::int64_t x = std::int64_t{left} - parent.view.marginLeft;
  return x < rpDisplayWidth(parent) && x + width >= 0;
}

}  // namespace

void rpCopyParentDisplayState(RPInstance& child) {
  const RPInstance& root = rpNestedRoot(child);
  if (&root == &child) return;
  child.resolution = root.resolution;
  RPViewOffsets& view = child.view;
  const RPViewOffsets& from = root.view;
  view.marginLeft = from.marginLeft;
  view.marginTop = from.marginTop;
  view.marginRight = from.marginRight;
  view.marginBottom = from.marginBottom;
  view.pageWidth = from.pageWidth;
  view.pageHeight = from.pageHeight;
  view.previewScrollX = from.previewScrollX;
  view.previewScrollY = from.previewScrollY;
  view.pageOffsetY = from.pageOffsetY;
  view.clientWidth = from.clientWidth;
  view.clientHeight = from.clientHeight;
  child.zoom = root.zoom;
  view.hScrollPos = view.hScrollPos2 = 0;
  view.vScrollPos = view.vScrollPos2 = 0;
  child.state2.Clear(State2::OwnResolution);
}

void rpCopyParentPrintState(RPInstance& child) {
  const RPInstance& root = rpNestedRoot(child);
  if (&root == &child) return;
  CopyFlag(root, child, State::Printing);
  CopyFlag(root, child, State::PrintPreview);
  child.state2.Set(State2::OwnResolution, root.state2.Has(State2::OwnResolution));
  child.resolution = root.resolution;
  child.view.pageWidth = root.view.pageWidth;
  child.view.pageHeight = root.view.pageHeight;
  child.zoom = root.zoom;
  child.previewZoom = root.previewZoom;
}

std::int32_t rpNestedBorderAllowance(RPInstance& parent, const RPObjectRecord& report, const RPInstance& child) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return 0;
  if (static_cast<const RPReportPart&>(*report.part).trailFooter == 0 || rpRowsAcross(&child) != 1) return 0;
  RPPaintService* service = parent.presentation != nullptr ? parent.presentation->PaintService() : nullptr;
  if (service == nullptr) return 0;
  const std::int32_t border = rpGeometryValue(parent, const_cast<RPObjectRecord&>(report), GobGeometry::Border);
  if (border < 1 || border > 8) return 0;
  return std::max(service->GetBorderMargins(static_cast<std::int16_t>(border), nullptr).bottom, 0);
}

bool rpNestedRetrievalCancelled(RPInstance& instance) {
  const auto cancelled = [](const RPInstance& level) {
    return level.nestedLink != nullptr && level.nestedLink->flags.Has(NestedLinkFlag::RootCancelled);
  };
  return cancelled(instance) || cancelled(rpNestedRoot(instance));
}

std::int32_t rpNestedReportAutoHeight(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return -1;
  if (rpNestedRetrievalCancelled(parent)) return 0;
  const auto& part = report.KindPart<RPReportPart>();
  const int number0 = static_cast<int>(part.nestedNumber) - 1;
  const NestedBand band = rpNestedBandOf(parent, report.band);
  {
    // A stale entry, or one a pagination places, is laid out afresh: what the pass kept does not hold.
    RPNestedReport holder(true);
    RPInstance* child = number0 >= 0 ? holder.Attach(parent, number0, row, band) : nullptr;
    const RPNestedRowEntry* entry = child != nullptr ? rpInstalledNestedEntry(*child) : nullptr;
    if (entry == nullptr || entry->flags.Has(NestedEntryFlag::Stale) || NestedLayoutInProgress(parent)) {
      rpForgetPassHeight(report, row);
    }
  }
  const std::int32_t height = rpMeasureNestedRow(parent, report, row);
  if (height < 0) return -1;
  if (RPNestedRowEntry* entry = number0 >= 0 ? rpGetNestedRowEntry(parent, number0, row, band) : nullptr)
    entry->flags.Clear(NestedEntryFlag::Stale);
  return height;
}

std::int32_t rpMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return -1;
  const bool placing = NestedLayoutInProgress(parent);
  if (!placing) {
    if (const std::optional<std::int32_t> kept = rpPassHeight(report, row)) return *kept;
  }
  RPNestedReport holder(true);
  RPInstance* child = AttachInParentState(holder, parent, report, row);
  if (child == nullptr) return -1;
  RPNestedRowEntry* entry = rpInstalledNestedEntry(*child);
  if (entry != nullptr) rpPlaceNestedEntry(parent, *child, report, *entry, row);
  // While the parent paginates the row, a child in its detail band is laid out in the parent's pages, from where
  // the report object stands in the row.
  if (RPNestedPrintState* state = rpFindNestedPrintState(parent);
      entry != nullptr && state != nullptr && state->flags.Has(NestedPrintFlag::Paginating) &&
      state->flags.Has(NestedPrintFlag::Positioned) && state->row == row &&
      report.band == (state->band != nullptr ? state->band : parent.detail.get())) {
    // The object's slid top first: the neighbours it slides under are laid out for the row on the way.
    const auto reportY =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(rpObjectSlidY(parent, report, row), 0, INT32_MAX));
    const std::int64_t top = std::int64_t{state->parentTotalY} + reportY;
    // Laid out for the row at this place earlier in the same pass: that layout stands.
    const std::int32_t pass = parent.layout != nullptr ? parent.layout->nestedPass : 0;
    if (pass > 0 && entry->paged && entry->pass == pass && entry->passTop == top) return entry->height;
    state->hosting = &report;
    state->reportY = reportY;
    RPPaginator paginator(*child, nullptr);
    paginator.Run(0);
    const RPNestedPrintState& own = rpNestedPrintState(*child);
    const auto scaled = [&](std::int64_t y) {
      return state->flags.Has(NestedPrintFlag::PrintPreview)
                 ? static_cast<std::int64_t>(static_cast<double>(y) * state->scale)
                 : y;
    };
    entry->paged = true;
    entry->pass = pass;
    entry->passTop = top;
    entry->pagedTop = scaled(top);
    entry->pagedStart = scaled(own.startY);
    entry->pagedHeight = static_cast<std::int32_t>(scaled(top + own.occupiedHeight) - entry->pagedTop);
    entry->pagedSummaryHeight = own.summaryHeight;
    entry->height = own.occupiedHeight + rpNestedBorderAllowance(parent, report, *child);
    return entry->height;
  }
  const std::int32_t height = ChildExtent(*child) + rpNestedBorderAllowance(parent, report, *child);
  if (entry != nullptr) entry->height = height;
  if (!placing) rpKeepPassHeight(report, row, height);
  return height;
}

int RPNestedReportPainter::Paint(RPInstance& parent, RPObjectRecord& report, std::int32_t row,
                                 const platform::Rect& objectRect, RPPaintContext& context, std::int32_t skip) {
  if (report.kind != ObjectKind::Report || report.part == nullptr || context.dc == nullptr) return 0;
  platform::Rect rect = objectRect;
  RPInstance* child = AttachInParentState(*this, parent, report, row);
  if (child == nullptr || child->presentation == nullptr || child->nestedLink == nullptr) return 0;
  RPRecordpane& presentation = *child->presentation;
  presentation.EnsureHelperObjects();
  // A grid-like child lays its columns out across the parent's pages for this row; a child whose first column does
  // not fit the rest of the page starts on the next one.
  if (IsGridStyle(child->presentationStyle) && child->gridLayout != nullptr) {
    if (RPNestedRowEntry* entry = rpInstalledNestedEntry(*child)) {
      const std::int32_t reportX = rpGeometryValue(parent, report, GobGeometry::X);
      const std::int32_t childX = rpGridMeasureNestedChild(parent, report, *child, *entry, reportX);
      if (childX > reportX) rect = rect.Offset(childX - reportX, 0);
    }
  }
  // A crosstab child is as wide as its widest object; another (but a graph or an OLE object) is at least that wide.
  std::int32_t width = std::max(rect.right - rect.left, 0);
  if (child->presentationStyle == PresentationStyle::Crosstab) {
    width = rpUnitsToPixelsX(*child, child->view.maxObjectRight);
  } else if (child->presentationStyle != PresentationStyle::Graph &&
             child->presentationStyle != PresentationStyle::Ole) {
    width = std::max(width, rpUnitsToPixelsX(*child, child->widestObjectExtent));
  }
  // Newspaper columns of a child laid out in its parent's pages stand side by side.
  if (child->print.columns > 1 && child->print.columnWidth > 0 && rpRowsPaginated(*child))
    width = std::max<std::int32_t>(width, child->print.columns * rpUnitsToPixelsX(*child, child->print.columnWidth));
  // A child wider than the object's rectangle widens it to the child's right edge and a little more.
  if (std::int64_t{rect.left} + width > rect.right) {
    rect.right = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{rect.left} + width + 20, INT32_MAX));
  }
  if (!OnSheetShown(parent, *child, rect.left, width)) return 0;
  const std::int32_t extent = ChildExtent(*child);
  // The child is laid out whole, from its top, in a client area as tall as its extent: its footer ends it (or, for
  // a footer at the page bottom, is drawn there on every page the child is on).
  presentation.PaintSetClientSize(static_cast<std::int16_t>(std::min(width, 32767)), extent);
  // The child draws in its own coordinates: the device origin stands at the object's corner.
  child->nestedLink->windowX = 0;
  child->nestedLink->parentRowY = child->detail != nullptr ? child->detail->top : 0;
  RPViewOffsets& view = child->view;
  view.vScrollPos = 0;
  view.hScrollPos = 0;
  view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = 0;
  view.previewScrollX = view.previewScrollY = 0;
  view.pageOffsetY = 0;
  view.pageWidth = width;
  view.pageHeight = extent;
  view.detailAreaHeight =
      std::max(extent - rpSumHeaderHeights(*child) - rpBandHeightPixels(*child, child->footer.get()), 0);

  platform::DeviceContext& dc = *context.dc;
  bool continued = false;
  const std::int32_t headers = rpSumHeaderHeights(*child);
  std::int32_t pageBottom = rect.bottom;
  std::optional<std::int32_t> pageEnd;
  platform::Rect visible = VisiblePart(parent, *child, report, rect, continued, pageBottom, pageEnd);
  // A footer at the page bottom is not drawn after the rows: the rows end above it. So is the footer of a child
  // that goes on over a later page, on each page before its last, at the bottom of the room the pages leave it
  // (above the footers of its nested parents).
  const std::int32_t childFooter = rpBandHeightPixels(*child, child->footer.get());
  std::int32_t footer = 0;
  std::int32_t footerBottom = pageBottom;
  if (rpReportFooterAtPageBottom(parent, report)) {
    footer = childFooter;
    visible.bottom = static_cast<std::int32_t>(
        std::min<std::int64_t>(visible.bottom, std::int64_t{rect.top} - skip + extent - footer));
  } else if (!report.flags.Has(ObjectFlag::HeightAutosize)) {
    // A report object that keeps its height frames its child: the footer stands at the bottom of the rectangle,
    // the rows are cut above it. (Its part on a page that the rectangle goes on past has no footer.)
    if (childFooter > 0 && rect.bottom <= pageBottom) {
      footer = childFooter;
      footerBottom = rect.bottom;
      visible.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(
          {visible.bottom, footerBottom - footer, std::int64_t{rect.top} - skip + extent - footer}));
    }
  } else if (const RPBandRecord* frame = FramingBand(parent, report); frame != nullptr) {
    // In a band of fixed height the child fills the band: its footer stands at the band's bottom (the band stands
    // where the paint context places it for the row).
    if (childFooter > 0) {
      footer = childFooter;
      footerBottom =
          rpBandYToWindow(parent, context.currentBand,
                          static_cast<std::int32_t>(std::clamp<std::int64_t>(
                              std::int64_t{context.bandY} + rpBandHeightPixels(parent, frame), INT32_MIN, INT32_MAX)),
                          false);
      visible.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(
          {visible.bottom, footerBottom - footer, std::int64_t{rect.top} - skip + extent - footer}));
    }
  } else if (childFooter > 0 && FramedByNestedParents(parent, report)) {
    // Framed by a nested parent: a child cut by the frame (what the paint shows of it) ends with its footer there.
    footerBottom = std::min(rect.bottom, dc.ClipBox().bottom);
    if (std::int64_t{rect.top} - skip + extent > footerBottom) {
      footer = childFooter;
      visible.bottom = std::min(visible.bottom, footerBottom - footer);
    }
  } else if (childFooter > 0 && pageEnd.has_value()) {
    footerBottom = static_cast<std::int32_t>(std::max<std::int64_t>(
        std::min<std::int64_t>(pageBottom, std::int64_t{*pageEnd} - NestedAncestorsFooters(parent)),
        std::int64_t{visible.top} + childFooter));
    if (std::int64_t{rect.top} - skip + extent > footerBottom) {
      footer = childFooter;
      visible.bottom = std::min(visible.bottom, footerBottom - footer);
    }
  }
  if (visible.bottom <= visible.top || visible.right <= visible.left) return 0;
  // With showbackground the child's own background lies under all of it that shows here.
  if (report.KindPart<RPReportPart>().showBackground != 0) {
    platform::Rect under = visible;
    if (footer > 0 && footerBottom - footer >= visible.top) under.bottom = std::max(under.bottom, footerBottom);
    rpPaintInstanceBackground(*child, dc, under);
  }
  // The child's rectangle in the parent is known to its objects while it paints (a graph that fills the display
  // fills it) and frames it afterwards.
  child->nestedLink->visible = rect;
  // Continued on this page, the child shows its header bands first, in the room the page left above its rows.
  const bool repeat = continued && headers > 0 && visible.top + headers < visible.bottom;
  // Draws the child's part from child y `from` on into `area` (window pixels), only what shows; `request` is the
  // part of the child asked for.
  const auto draw = [&](const platform::Rect& area, std::int32_t from, const platform::Rect& request) {
    const int saved = dc.Save();
    dc.IntersectClipRect(area);
    const platform::Point origin = dc.ViewportOrigin();
    dc.SetViewportOrigin({origin.x + rect.left, origin.y + area.top - from});
    RPPaintContext own;
    own.dc = &dc;
    own.referenceDc = context.referenceDc;
    own.paintRequest = request;
    own.externalTarget = true;
    // Rows outside the area are not written into the page at all.
    own.updateRegion =
        platform::Region(platform::Rect{area.left - rect.left, from, area.right - rect.left, from + area.Height()});
    // The child's paint selects its own clip: it keeps within the parent's (a printed sheet's printable width).
    if (const std::optional<platform::Region> outer = dc.ClipRegion())
      own.updateRegion = own.updateRegion->Intersect(*outer);
    presentation.PaintWithContext(own);
    dc.Restore(saved);
  };
  // The child's rows on screen and its page aggregates are those of its rows on this page.
  {
    const std::int64_t from = std::int64_t{visible.top} + (repeat ? headers : 0) - rect.top + skip;
    SetChildPageRows(*child, from, from + (visible.bottom - visible.top) - (repeat ? headers : 0));
  }
  if (repeat) {
    draw({visible.left, visible.top, visible.right, visible.top + headers}, 0, {0, 0, width, headers});
    visible.top += headers;
  }
  draw(visible, visible.top - rect.top + skip, {0, skip, width, skip + rect.Height()});
  if (footer > 0 && footerBottom - footer >= visible.top) {
    draw({visible.left, footerBottom - footer, visible.right, footerBottom}, extent - footer,
         {0, extent - footer, width, extent});
  }
  return 1;
}

}  // namespace rp
