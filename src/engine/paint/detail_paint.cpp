// The detail-band walk: for every row on the screen or page its group headers, the detail band and its group
// trailers; the summary band after the last row of the data; then the current-cell frame.

#include <algorithm>
#include <optional>

#include "engine/core/band.h"
#include "engine/core/flag_word.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/layout/screen_pages.h"
#include "engine/layout/tree_nodes.h"
#include "engine/paint/grid_lines.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_service.h"

#include "engine/paint/objects/tree_decorations.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Rect;

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Whether the tree's current (selected) node is the node of `level` in `row`.
bool TreeCurrentNodeIs(const RPInstance& instance, std::int32_t row, std::int32_t level) {
  const RPTreeNode* current = instance.treeNodes != nullptr ? instance.treeNodes->Selected() : nullptr;
  return current != nullptr && current->row == row && current->level == level;
}

}  // namespace

bool RPPaintService::VisitDetailBand(RPBand& band) {
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  RPBandRecord* detail = band.Record();
  if (!instance.table || !instance.table->primary || detail == nullptr) {
    return true;
  }
  RPTableRecord& table = *instance.table;
  const std::int32_t rowCount = table.primary->RowCount();
  if (rowCount == 0 || table.firstRowOnScreen == -1 || table.lastRowOnScreen == -1) {
    return true;
  }
  std::int32_t last = std::clamp(table.lastRowOnScreen, 0, rowCount - 1);
  const bool printing = instance.state.Has(State::Printing);
  const bool preview = instance.state.Has(State::PrintPreview);
  const bool screen = !printing && !preview;
  const int gridRight = IsGridStyle(instance.presentationStyle) ? rpGridRightEdge(*this) : 0;
  const bool split = instance.view.splitX != 0;
  const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
  const int paneLeft = context.rightPane ? frame * 5 / 4 + instance.view.splitX - 1 : 0;
  const int paneRight = (!context.rightPane && split) ? instance.view.splitX : instance.view.clientWidth;
  auto limitRight = [&](int right) {
    if (instance.tree && gridRight >= 1 && gridRight < right) {
      return gridRight;
    }
    return right;
  };

  context.currentBand = detail;
  const std::int32_t dy =
      static_cast<std::int16_t>(instance.view.marginTop) - static_cast<std::int16_t>(instance.view.previewScrollY);
  const Rect detailRect{detail->left, detail->top + dy, detail->right, detail->bottom + dy};
  if (!preview && !OffScreen() && !context.NeedsPaint(detailRect)) {
    return true;
  }
  if (preview && !NestedChild()) {
    MakePageRegions(BandArea::Detail, detail);
  }
  const RPBandClip detailClip = rpBandClip(instance, detail);
  const std::optional<platform::Region>& paneRegion = context.rightPane ? detailClip.right : detailClip.left;
  auto clipTo = [&](const Rect& rect) {
    platform::Region region(rect);
    if (paneRegion) {
      region = region.Intersect(*paneRegion);
    }
    SelectClip(std::move(region));
  };

  // The row after the last one is painted too when it is partly visible.
  if (last < rowCount - 1 && screen && !instance.state.Has(State::InRowScroll)) {
    const RPRowPlacement next = rpPaintRowPlacement(instance, last + 1);
    const std::int64_t clientBottom = static_cast<std::int64_t>(instance.view.clientHeight) + instance.view.vScrollPos;
    if (next.slotTop < clientBottom) {
      ++last;
    }
  }

  const auto& groups = presentation_.Groups();
  RPRowGeometry& rows = rpRowGeometry(instance);
  // Printed and previewed pages stand where pagination placed them; the screen's slots are the row geometry's.
  const bool paged = rpRowsPaginated(instance);
  const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
  // A nested child paginated in newspaper columns paints each row, its group bands and the summary in the column
  // pagination placed it in.
  const bool inColumns = paged && NestedChild() && instance.nestedLink != nullptr && instance.print.columns > 1 &&
                         instance.print.columnWidth > 0;
  const std::int32_t columnPixels = inColumns ? rpUnitsToPixelsX(instance, instance.print.columnWidth) : 0;
  const std::int32_t baseX = instance.nestedLink != nullptr ? instance.nestedLink->windowX : 0;
  const auto columnX = [&](std::int32_t r) {
    return baseX + std::int32_t{table.primary->View(r, 0).printColumn} * columnPixels;
  };
  // On the screen the two-line page-break separator marks the top of the first row of each page (not with
  // HIDEGRAYLINE), drawn in colours that stand out from the detail band's.
  const bool screenPages = screen && !NestedChild() && rpUpdateScreenPages(instance);
  const bool separatorAllowed = screenPages && !instance.state3.Has(State3::HideGrayLine);
  platform::Colour bandColour = platform::GetSysColor(platform::COLOR_WINDOW);
  if (separatorAllowed && detail->background.colour) {
    const RPBackgroundValues background = EvaluateBackground(detail->background);
    if (!rpIsTransparentColour(background.colour)) bandColour = rpResolveColour(background.colour);
  }
  bool firstRow = true;
  std::int32_t row = table.firstRowOnScreen;
  for (std::int32_t next = row; row <= last; row = next) {
    if (printing && PumpMessages() != 0) {
      break;
    }
    instance.evaluationRow = row;
    std::optional<ScopedValue<std::int32_t>> column;
    if (inColumns) column.emplace(instance.nestedLink->windowX, columnX(row));
    const RPRowPlacement placement = rpPaintRowPlacement(instance, row);
    // A slot that takes no room (a tree's rows under a collapsed node) shows nothing, and neither do the empty
    // slots measured after it: the walk passes them in one step.
    next = row + across;
    if (placement.headers == 0 && placement.height == 0 && placement.trailers == 0 && !firstRow) {
      if (!paged) next = std::max(next, rows.RowAt(placement.slotTop));
      continue;
    }
    // The group levels whose bands the row does not show (a tree's levels under a collapsed node).
    const std::uint32_t hidden = rows.HiddenBands(row);
    const auto shown = [hidden](std::size_t g) { return g >= 32 || (hidden & (1u << g)) == 0; };

    // A row that begins a page stands at the page's top, below the empty rest of the page before: its first group
    // header, or else its detail row, carries the separator. Its headers are those the page repeats.
    const bool pageStart = screenPages && placement.pageStart;
    bool separatorPending = pageStart && separatorAllowed;
    const std::uint32_t pageHeaders = pageStart ? rows.HeaderLevels(row) : 0;

    // Group headers: those that start at the row. The first row painted also repeats the headers of the groups it
    // stands in, so that a screen starts with its context; a suppressed header repeats only on row 0.
    const auto breaks = [&](std::size_t g) {
      return placement.firstHeaderGroup >= 0 && g >= static_cast<std::size_t>(placement.firstHeaderGroup);
    };
    const bool repeat = firstRow;
    firstRow = false;
    const auto paints = [&](std::size_t g) {
      if (!shown(g)) return false;
      if (pageStart) return g < 32 && (pageHeaders & (1u << g)) != 0;
      return breaks(g) || (repeat && (row == 0 || !groups[g]->Record().headerSuppress));
    };
    // The headers stand right above the detail row.
    std::int64_t above = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (paints(g)) above += rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(row));
    }
    std::int64_t bandY = placement.detailTop - above;
    if (repeat || pageStart || placement.firstHeaderGroup >= 0) {
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!paints(g)) continue;
        RPBand* header = groups[g]->HeaderBand();
        const std::int32_t height = rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(row));
        if (header != nullptr && height > 0) {
          // The whole band: a line on its last pixel row (where a zoom rounds a bottom rule) stays visible.
          const Rect rect{paneLeft, rpBandYToWindow(instance, detail, Clamp32(bandY), true), limitRight(paneRight),
                          rpBandYToWindow(instance, detail, Clamp32(bandY + height), true)};
          // The separator stands on the two pixel rows above the header.
          const bool separator = separatorPending;
          separatorPending = false;
          // The separator stays inside the detail area.
          const Rect painted{
              rect.left, separator && rect.top < detailRect.bottom ? std::max(rect.top - 2, detailRect.top) : rect.top,
              rect.right, rect.bottom};
          if (OffScreen() || context.NeedsPaint(painted)) {
            clipTo(painted);
            context.bandY = Clamp32(bandY);
            if (header->Record() != nullptr && header->Record()->background.colour) {
              // The tree's current node of this group in this row is highlighted.
              PaintRowBackground(
                  *header,
                  TreeCurrentNodeIs(instance, row, rpTreeLevelOfGroup(instance, static_cast<std::int32_t>(g))));
            }
            PaintBandObjectsForRow(*header, row);
            if (separator) DrawPageBreakSeparator({0, rect.top - 2, rect.right, rect.top}, bandColour);
          }
        }
        if (Aborted()) {
          break;
        }
        bandY += height;
      }
    }

    // The detail band.
    Rect rowRect;
    if (rpPaintRowRect(instance, rowRect, row) && (OffScreen() || context.NeedsPaint(rowRect)) &&
        rowRect.top != rowRect.bottom && !Aborted()) {
      const int left = context.rightPane ? paneLeft : rowRect.left;
      int right = rowRect.right;
      if (!context.rightPane && split && !printing) {
        right = instance.view.splitX;
      }
      clipTo({left, rowRect.top == 0 ? 0 : rowRect.top - 1, limitRight(right), rowRect.bottom});
      context.bandY = Clamp32(placement.detailTop);
      if (!NestedChild() || instance.state3.Has(State3::NestedChildBackground)) {
        // A selected row, or the row of the tree's current leaf node, shows the selection colour when one row
        // stands on a line.
        const bool highlight =
            !NestedChild() && across == 1 &&
            (rpIsRowSelected(instance, row) ||
             (instance.treeNodes != nullptr && TreeCurrentNodeIs(instance, row, instance.treeNodes->LeafLevel())));
        PaintRowBackground(band, highlight);
      }
      PaintBandObjectsForRow(band, row);
      if (separatorPending) {
        DrawPageBreakSeparator({0, rowRect.top, limitRight(right), rowRect.top + 2}, bandColour);
        separatorPending = false;
      }
      if (Aborted()) {
        break;
      }
      if (!NestedChild() && !instance.state2.Has(State2::HasNestedReports) && row == table.currentRow) {
        const RowIndicatorKind kind = rpPaintState(instance).indicator.kind;
        if (kind != RowIndicatorKind::None &&
            (kind != RowIndicatorKind::FocusRect || !IsGridStyle(instance.presentationStyle) ||
             !rpGridLinesVisible(instance))) {
          PaintFocusIndicator();
        }
      }
      if (instance.presentationStyle == PresentationStyle::Label && (preview || OffScreen())) {
        presentation_.PaintLabelRow(row, context);
      }
    }

    // Group trailers, innermost first.
    if (placement.firstTrailerGroup >= 0 && !Aborted()) {
      std::int64_t trailerY = placement.trailerTop;
      for (std::size_t g = groups.size(); g-- > static_cast<std::size_t>(placement.firstTrailerGroup);) {
        if (!shown(g)) continue;
        RPBand* trailer = groups[g]->TrailerBand();
        const std::int32_t height = rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(row));
        const Rect rect{paneLeft, rpBandYToWindow(instance, detail, Clamp32(trailerY), true), limitRight(paneRight),
                        rpBandYToWindow(instance, detail, Clamp32(trailerY + height), true)};
        if (trailer != nullptr && height > 0 && (OffScreen() || context.NeedsPaint(rect))) {
          clipTo({rect.left, rect.top == 0 ? 0 : rect.top - 1, rect.right, rect.bottom});
          context.bandY = Clamp32(trailerY);
          if (trailer->Record() != nullptr && trailer->Record()->background.colour) {
            PaintRowBackground(*trailer, false);
          }
          PaintBandObjectsForRow(*trailer, row);
        }
        if (Aborted()) {
          break;
        }
        trailerY += height;
      }
    }
  }

  // The summary band, once the walk passed the last row of the data; on pages, only on the last page (the summary
  // gets a page of its own when the last rows leave it no room).
  RPBand* summary = presentation_.SummaryBand();
  const RPPageTable* pages = printing || preview ? instance.pages.get() : nullptr;
  const bool lastPage = pages == nullptr || pages->entries.empty() ||
                        pages->current + 1 >= static_cast<std::int32_t>(pages->entries.size());
  // A summary without objects still shows its colour.
  if (row + across - 1 >= rowCount && lastPage && summary != nullptr && summary->Record() != nullptr &&
      (!summary->Gobs().empty() || summary->Record()->background.colour) && !Aborted()) {
    std::optional<ScopedValue<std::int32_t>> column;
    if (inColumns) column.emplace(instance.nestedLink->windowX, columnX(rowCount - 1));
    const RPRowPlacement lastRow = rpPaintRowPlacement(instance, rowCount - 1);
    // The trailers above it as the pages laid them out for the last row (a trailer's reports may go on over pages).
    std::int64_t trailers = lastRow.trailers;
    if (paged && lastRow.firstTrailerGroup >= 0) {
      trailers = 0;
      for (std::size_t g = static_cast<std::size_t>(lastRow.firstTrailerGroup); g < groups.size(); ++g)
        trailers += rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(rowCount - 1));
    }
    const std::int64_t summaryY = lastRow.trailerTop + trailers;
    // Its nested reports laid out over the pages, the summary is as tall as the pages it goes on over.
    const std::int32_t pagedSummary = paged ? rpPagedSummaryHeight(instance) : -1;
    const std::int32_t height =
        pagedSummary >= 0 ? pagedSummary : rpUnitsToPixelsY(instance, summary->EffectiveHeight());
    RPBandRecord& record = *summary->Record();
    const Rect rect{paneLeft, rpBandYToWindow(instance, detail, Clamp32(summaryY), true), limitRight(paneRight),
                    rpBandYToWindow(instance, detail, Clamp32(summaryY + height), true)};
    record.left = rect.left;
    record.right = rect.right;
    if (OffScreen() || context.NeedsPaint(rect)) {
      clipTo({rect.left, rect.top == 0 ? 0 : rect.top - 1, rect.right, rect.bottom});
      context.currentBand = &record;
      context.bandY = Clamp32(summaryY);
      PaintSummaryBackground(*summary, {rect.left, rect.top - 1, rect.right, rect.bottom + 1});
      // Summary objects stand in the detail area below the last row.
      PaintBandObjectsForRow(*summary, rowCount - 1);
      context.currentBand = detail;
    }
  }

  if (!printing && context.dc != nullptr) {
    // The current cell's focus frame lies over the rows, inside the detail band and one pixel beyond it.
    SelectClip(platform::Region(Rect{paneLeft, detailRect.top - 1, paneRight, detailRect.bottom + 1}));
    presentation_.DrawCurrentCellFocus(*context.dc);
  }
  SelectClip(paneRegion);
  if (instance.presentationStyle == PresentationStyle::Tree ||
      instance.presentationStyle == PresentationStyle::GridTree) {
    // The nodes of the rows on screen take their places in the laid-out rows first.
    if (!paged) rpPlaceTreeNodes(instance, rpRowGeometry(instance), table.firstRowOnScreen, last);
    rpPaintTreeDecorations(*this, table.firstRowOnScreen, last);
  }
  return true;
}

}  // namespace rp
