#include "engine/paint/grid_lines.h"

#include <algorithm>
#include <vector>

#include "engine/core/band.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/sparse_values.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/gob.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Point;

struct ColumnSpan {
  int left = 0;   // window x
  int right = 0;  // window x
  const RPObjectRecord* leading = nullptr;
};

// The columns in use, left to right: the grid layout's shown columns; without a grid layout the detail band's
// columns and computed fields.
std::vector<ColumnSpan> ColumnsInUse(RPPaintService& service) {
  RPInstance& instance = service.Instance();
  std::vector<ColumnSpan> columns;
  RPBand* detail = service.Presentation().DetailBand();
  if (detail == nullptr) {
    return columns;
  }
  const int pane = service.HasContext() && service.Context().rightPane ? 1 : 0;
  if (const RPGridLayout* grid = instance.gridLayout.get(); grid != nullptr && grid->InUse() > 0) {
    for (std::size_t i = 0; i < grid->InUse(); ++i) {
      if (!grid->EntryAt(i).shown) {
        continue;
      }
      const std::int32_t x = grid->ColumnX(i);
      columns.push_back({rpObjXToWindow(instance, pane, x, true),
                         rpObjXToWindow(instance, pane, x + grid->ColumnWidth(i), true), grid->EntryAt(i).leading});
    }
    return columns;
  }
  for (const auto& gob : detail->Gobs()) {
    const RPObjectRecord* record = gob->Record();
    if (record == nullptr || (record->kind != ObjectKind::Column && record->kind != ObjectKind::Compute)) {
      continue;
    }
    if (record->visible && !record->visible->expression && record->visible->constantLong == 0) {
      continue;
    }
    const std::int32_t x = rpUnitsToPixelsX(instance, gob->GetX(instance));
    const std::int32_t w = rpUnitsToPixelsX(instance, gob->GetWidth(instance));
    columns.push_back({rpObjXToWindow(instance, pane, x, true), rpObjXToWindow(instance, pane, x + w, true), record});
  }
  std::ranges::sort(columns, {}, &ColumnSpan::left);
  return columns;
}

void Line(platform::DeviceContext& dc, Point from, Point to) {
  dc.MoveTo(from);
  dc.LineTo(to);
}

}  // namespace

platform::Colour rpGridLineColour(RPPaintService& service) {
  using namespace platform;
  RPInstance& instance = service.Instance();
  if (instance.state.Has(State::PrintPreview)) {
    return 0;
  }
  std::uint32_t band = instance.backgroundSettings.colour;
  if (instance.detail && instance.detail->background.colour) {
    const std::uint32_t colour =
        static_cast<std::uint32_t>(rpEvalNumAttr(instance, instance.detail->background.colour.get()));
    if ((colour & kColourTransparent) == 0) {
      band = colour;
    }
  }
  return rpResolveColour(band) == GetSysColor(COLOR_BTNFACE) ? GetSysColor(COLOR_BTNSHADOW)
                                                             : GetSysColor(COLOR_BTNFACE);
}

int rpGridRightEdge(RPPaintService& service) {
  RPInstance& instance = service.Instance();
  const std::vector<ColumnSpan> columns = ColumnsInUse(service);
  if (columns.empty() || !rpGridLinesVisible(instance)) {
    return 0;
  }
  const int clientWidth = instance.view.clientWidth;
  int right = std::min(columns.back().right, clientWidth);
  if (right < 0 && !instance.state.Has(State::Printing) && !instance.state.Has(State::PrintPreview)) {
    right = clientWidth;
  }
  return right;
}

void rpPaintGridLines(RPPaintService& service) {
  RPInstance& instance = service.Instance();
  RPPaintContext& context = service.Context();
  if (context.dc == nullptr || !rpGridLinesVisible(instance)) {
    return;
  }
  const std::vector<ColumnSpan> columns = ColumnsInUse(service);
  if (columns.empty()) {
    return;
  }
  platform::DeviceContext& dc = *context.dc;
  const platform::Pen previous = dc.SelectPen({platform::PenStyle::Solid, 0, rpGridLineColour(service)});
  const int right = rpGridRightEdge(service);
  // On paper and in print preview the lines start at the page's left margin.
  int left = 0;
  if (instance.state.Has(State::Printing)) {
    left = instance.view.marginLeft;
  } else if (instance.state.Has(State::PrintPreview)) {
    left = instance.view.marginLeft - instance.view.hScrollPos;
  }

  // Rows, clipped to the detail band: a line under every group header and trailer more than a pixel high, and
  // under every row.
  context.currentBand = instance.detail.get();
  const RPBandClip& clip = rpBandClip(instance, instance.detail.get());
  service.SelectClip(context.rightPane ? clip.right : clip.left);
  const auto& groups = service.Presentation().Groups();
  const auto windowY = [&](std::int64_t y) {
    return rpBandYToWindow(instance, instance.detail.get(),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)), true);
  };
  const auto bandLine = [&](std::int64_t top, std::int32_t height) {
    if (height <= 1) {
      return;
    }
    const int y = windowY(top + height) - 1;
    if (context.NeedsPaint({left, windowY(top), right, y + 1})) {
      Line(dc, {left, y}, {right, y});
    }
  };
  int bottom = -1;
  std::int32_t lastDrawn = -1;
  if (instance.table && instance.table->firstRowOnScreen >= 0) {
    for (std::int32_t row = instance.table->firstRowOnScreen; row <= instance.table->lastRowOnScreen + 1; ++row) {
      platform::Rect rect;
      if (!rpPaintRowRect(instance, rect, row)) {
        break;
      }
      const RPRowPlacement placement = rpPaintRowPlacement(instance, row);
      // The first row shows every group header above it, as the detail walk paints them.
      const bool first = row == instance.table->firstRowOnScreen;
      std::int64_t y = placement.detailTop;
      std::vector<std::int32_t> headers;
      for (std::size_t g = first ? 0 : static_cast<std::size_t>(std::max(placement.firstHeaderGroup, 0));
           (first || placement.firstHeaderGroup >= 0) && g < groups.size(); ++g) {
        headers.push_back(rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(row)));
        y -= headers.back();
      }
      for (const std::int32_t height : headers) {
        bandLine(y, height);
        y += height;
      }
      const bool sparse = !instance.sparseColumns.empty() && !instance.state.Has(State::QueryMode);
      platform::Rect next;
      if (sparse && row + 1 <= instance.table->lastRowOnScreen + 1 && rpPaintRowRect(instance, next, row + 1)) {
        // A value that the next row leaves out stands over both rows: no line under it.
        const std::int32_t kept = instance.evaluationRow;
        rpComputeSuppressedValues(instance, row + 1);
        instance.evaluationRow = kept;
        for (const ColumnSpan& column : columns) {
          const auto found = std::ranges::find(instance.sparseColumns, column.leading);
          const auto index = static_cast<std::size_t>(found - instance.sparseColumns.begin());
          const bool suppressed = found != instance.sparseColumns.end() && index < instance.sparseSuppressed.size() &&
                                  instance.sparseSuppressed[index];
          const int x1 = std::max(column.left, left);
          if (!suppressed && column.right > x1 && column.right >= 1) {
            Line(dc, {x1, rect.bottom - 1}, {std::min(column.right, right), rect.bottom - 1});
          }
        }
      } else if (context.NeedsPaint(rect)) {
        Line(dc, {left, rect.bottom - 1}, {right, rect.bottom - 1});
      }
      if (placement.firstTrailerGroup >= 0) {
        std::int64_t trailerY = placement.trailerTop;
        for (std::size_t g = groups.size(); g-- > static_cast<std::size_t>(placement.firstTrailerGroup);) {
          const std::int32_t height = rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(row));
          bandLine(trailerY, height);
          trailerY += height;
        }
      }
      bottom = std::max(bottom, rect.bottom);
      lastDrawn = row;
    }
  }
  // The summary band below the last row of the data.
  RPBand* summary = service.Presentation().SummaryBand();
  const std::int32_t rowCount = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (summary != nullptr && summary->Record() != nullptr && rowCount > 0 && lastDrawn >= rowCount - 1) {
    const RPRowPlacement last = rpPaintRowPlacement(instance, rowCount - 1);
    bandLine(last.trailerTop + last.trailers, rpUnitsToPixelsY(instance, summary->EffectiveHeight()));
  }

  // Columns and the header line, over the update region.
  service.SelectClip(std::nullopt);
  const auto& headers = service.Presentation().HeaderBands();
  // The band rectangles stand below the page's top margin on paper and in print preview.
  const bool paged = instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview);
  const bool nested = instance.state2.Has(State2::NestedChildInstance);
  const int offset = paged ? static_cast<std::int16_t>(instance.view.marginTop) -
                                 static_cast<std::int16_t>(instance.view.previewScrollY)
                           : 0;
  int headerBottom = offset;
  int lastHeaderTop = offset;
  for (const auto& header : headers) {
    if (header->Record() != nullptr) {
      lastHeaderTop = header->Record()->top + offset;
      headerBottom = header->Record()->bottom + 1 + offset;
    }
  }
  if (bottom < 0) {
    bottom = headerBottom;
  }
  const int y0 = headers.empty() ? offset : lastHeaderTop + 1;
  const int y1 = std::min<int>(bottom, instance.detail ? instance.detail->bottom + offset : bottom);
  for (const ColumnSpan& column : columns) {
    const int x = column.right - 1;
    if (column.right <= column.left || x > right || !context.NeedsPaint({x - 1, y0, x + 2, y1})) {
      continue;
    }
    Line(dc, {x, y0}, {x, y1});
    // The column line crosses the first header band too.
    if (headers.size() > 1 && headers.front()->Record() != nullptr) {
      const RPBandRecord& first = *headers.front()->Record();
      Line(dc, {x, first.top + offset}, {x, first.bottom + offset});
    }
  }
  // A page (or a nested report) closes the grid on its left, and on its top above the headers.
  if (paged || nested) {
    Line(dc, {left, offset}, {left, y1});
  }
  if (!headers.empty()) {
    Line(dc, {left, headerBottom - 1}, {right, headerBottom - 1});
  }
  if (paged || nested || headers.size() > 1) {
    Line(dc, {left, offset}, {right, offset});
  }
  dc.SelectPen(previous);
  // Back to the detail band, as the walk left it.
  context.currentBand = instance.detail.get();
  service.SelectClip(context.rightPane ? clip.right : clip.left);
  // The focus frame of the current row, which the detail walk leaves to this point, goes over the lines.
  const RPRowIndicator& indicator = rpPaintState(instance).indicator;
  const RPTableRecord* table = instance.table.get();
  if (indicator.kind != RowIndicatorKind::None && !indicator.picture && !paged && !nested &&
      !instance.state2.Has(State2::OwnResolution) && !instance.state.Has(State::ReadOnly) &&
      instance.state.Has(State::Focus) && table != nullptr && table->currentRow >= table->firstRowOnScreen &&
      table->currentRow <= table->lastRowOnScreen) {
    service.PaintFocusIndicator();
  }
}

}  // namespace rp
