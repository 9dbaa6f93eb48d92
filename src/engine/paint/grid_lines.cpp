#include "engine/paint/grid_lines.h"

#include <algorithm>
#include <vector>

#include "engine/core/band.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/sparse_values.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Point;
using platform::Rect;

struct ColumnSpan {
  std::int32_t x = 0;      // in the grid, pixels
  std::int32_t width = 0;  // pixels
  int left = 0;            // window x
  int right = 0;           // window x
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
  const auto add = [&](std::int32_t x, std::int32_t w, const RPObjectRecord* leading) {
    columns.push_back({x, w, rpObjXToWindow(instance, pane, x, true),
                       rpObjXToWindow(instance, pane, static_cast<std::int32_t>(std::int64_t{x} + w), true), leading});
  };
  if (const RPGridLayout* grid = instance.gridLayout.get(); grid != nullptr && grid->InUse() > 0) {
    for (std::size_t i = 0; i < grid->InUse(); ++i) {
      if (grid->EntryAt(i).shown) add(grid->ColumnX(i), grid->ColumnWidth(i), grid->EntryAt(i).leading);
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
    add(rpUnitsToPixelsX(instance, gob->GetX(instance)), rpUnitsToPixelsX(instance, gob->GetWidth(instance)), record);
  }
  std::ranges::sort(columns, {}, &ColumnSpan::left);
  return columns;
}

void Line(platform::DeviceContext& dc, Point from, Point to) {
  dc.MoveTo(from);
  dc.LineTo(to);
}

bool Printing(const RPInstance& instance) {
  return instance.state.Has(State::Printing);
}
bool Preview(const RPInstance& instance) {
  return instance.state.Has(State::PrintPreview);
}
bool Paged(const RPInstance& instance) {
  return Printing(instance) || Preview(instance);
}
bool Nested(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr;
}

// How far left of a column's window x a segment starts, so that it meets the line of the column before.
int SegmentStart(const RPInstance& instance, int x, int leftLimit) {
  const int indent = Printing(instance) ? 1 : Preview(instance) ? 5 : 2;
  return std::max(x - indent, leftLimit);
}

// The right end of the lines (see rpGridRightEdge); `fitting` receives the index of the last column that fits
// the printed or previewed page when the page ends before the last column, else stays -1.
int RightEnd(RPPaintService& service, const std::vector<ColumnSpan>& columns, int& fitting) {
  RPInstance& instance = service.Instance();
  fitting = -1;
  if (columns.empty() || !rpGridLinesVisible(instance)) {
    return 0;
  }
  const int clientWidth = instance.view.clientWidth;
  int right = columns.back().right;
  if (Preview(instance) && !Printing(instance) && Nested(instance) && !instance.nestedLink->visible.IsEmpty()) {
    right = std::min(right, instance.nestedLink->visible.right);
  }
  right = std::min(right, clientWidth);
  if (!Paged(instance)) {
    return right < 0 ? clientWidth : right;
  }
  // On paper and in print preview the lines end with the last column that starts on the page.
  const int pane = service.HasContext() && service.Context().rightPane ? 1 : 0;
  const std::int64_t scroll = pane != 0 ? instance.view.hScrollPos2 : instance.view.hScrollPos;
  const std::int64_t pageRight = scroll + (Printing(instance) ? rpDisplayWidth(instance) : clientWidth);
  const std::int64_t shift = Nested(instance) ? instance.nestedLink->windowX : 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].x + shift < pageRight) continue;
    if (i > 0) {
      right = std::max(columns[i - 1].right, 0);
      fitting = static_cast<int>(i - 1);
    }
    break;
  }
  return std::min(right, clientWidth);
}

// The text over a column in a header band (index from 0): a crosstab's header value of the column at that
// band's level; none for a column without one.
const std::u16string* HeaderValue(const RPInstance& instance, const RPObjectRecord* leading, std::size_t band) {
  if (leading == nullptr || leading->kind != ObjectKind::Column || instance.table == nullptr || band == 0) {
    return nullptr;
  }
  const auto* part = dynamic_cast<const RPColumnPart*>(leading->part.get());
  if (part == nullptr || part->column < 1 || part->column >= instance.table->ColumnCount()) return nullptr;
  const std::vector<std::u16string>& values =
      instance.table->columns[static_cast<std::size_t>(part->column)].headerValues;
  return band - 1 < values.size() ? &values[band - 1] : nullptr;
}

// The object of a header band that stands over the middle of a column; null when none does.
const RPObjectRecord* HeadingOver(RPInstance& instance, const RPBandRecord& band, const ColumnSpan& column) {
  const std::int64_t middle = std::int64_t{column.x} + column.width / 2;
  for (const auto& object : band.objects) {
    if (object->kind != ObjectKind::Text && object->kind != ObjectKind::Compute && object->kind != ObjectKind::Column)
      continue;
    const std::int64_t x = rpUnitsToPixelsX(instance, rpGeometryValue(instance, *object, GobGeometry::X));
    const std::int64_t w = rpUnitsToPixelsX(instance, rpGeometryValue(instance, *object, GobGeometry::Width));
    if (x <= middle && middle < x + w) return object.get();
  }
  return nullptr;
}

// Whether the heading over a column in a header band (index from 0, neither the first nor the last) ends with it.
// Two columns with header values compare their values at that band's level. Otherwise (a computed total beside
// them) the heading ends unless one object of the band stands over both; over a band where neither has one, the
// heading of the band above goes on down (`above`: whether it ended there).
bool HeadingEnds(RPInstance& instance, const RPBandRecord& band, std::size_t bandIndex,
                 const std::vector<ColumnSpan>& columns, std::size_t i, bool above) {
  const std::u16string* own = HeaderValue(instance, columns[i].leading, bandIndex);
  const std::u16string* next = HeaderValue(instance, columns[i + 1].leading, bandIndex);
  if (own != nullptr && next != nullptr) return *own != *next;
  const RPObjectRecord* over = HeadingOver(instance, band, columns[i]);
  const RPObjectRecord* overNext = HeadingOver(instance, band, columns[i + 1]);
  if (over == nullptr && overNext == nullptr) return above;
  return over != overNext;
}

// The crosstab's row-header columns: those before the first column with header values.
std::size_t RowHeaderColumns(const RPInstance& instance, const std::vector<ColumnSpan>& columns) {
  if (instance.presentationStyle != PresentationStyle::Crosstab) return 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (HeaderValue(instance, columns[i].leading, 1) != nullptr) return i;
  }
  return 0;
}

// The detail band's background colour, red-green-blue: the instance's own where the band has none.
platform::Colour DetailBackground(RPInstance& instance) {
  std::uint32_t band = instance.backgroundSettings.colour;
  if (instance.detail && instance.detail->background.colour) {
    const std::uint32_t colour =
        static_cast<std::uint32_t>(rpEvalNumAttr(instance, instance.detail->background.colour.get()));
    if ((colour & kColourTransparent) == 0) {
      band = colour;
    }
  }
  return rpResolveColour(band);
}

}  // namespace

platform::Colour rpGridLineColour(RPPaintService& service) {
  using namespace platform;
  RPInstance& instance = service.Instance();
  if (instance.state.Has(State::PrintPreview)) {
    return 0;
  }
  return DetailBackground(instance) == GetSysColor(COLOR_BTNFACE) ? GetSysColor(COLOR_BTNSHADOW)
                                                                  : GetSysColor(COLOR_BTNFACE);
}

int rpGridRightEdge(RPPaintService& service) {
  int fitting = -1;
  return RightEnd(service, ColumnsInUse(service), fitting);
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
  const bool printing = Printing(instance);
  const bool preview = Preview(instance);
  const bool paged = printing || preview;
  const bool nested = Nested(instance);
  const int pane = context.rightPane ? 1 : 0;
  // The grid's left end in the window: where its x 0 stands (the page's left margin on paper and in print
  // preview, a nested report's own left, less the horizontal scroll).
  const int left = rpObjXToWindow(instance, pane, 0, true);
  // The page's printable width in the window, on paper and in print preview.
  const int pageLeft = instance.view.marginLeft - (preview ? instance.view.previewScrollX : 0);
  const int pageRight = preview ? instance.view.clientWidth : pageLeft + rpDisplayWidth(instance);
  // A nested report printed or previewed beside the page draws no lines.
  if (paged && nested) {
    const std::int64_t extent = rpUnitsToPixelsX(instance, instance.widestObjectExtent);
    if (left > pageRight || left + extent < pageLeft) return;
  }
  int fitting = -1;
  const int right = RightEnd(service, columns, fitting);
  // A printed or previewed page that lies right of the last column has no grid on it.
  if (paged && right < 0) return;
  platform::DeviceContext& dc = *context.dc;
  const platform::Pen previous = dc.SelectPen({platform::PenStyle::Solid, 0, rpGridLineColour(service)});
  // Painting into a device context of its own, nothing is clipped and every line is drawn.
  const bool own = instance.state2.Has(State2::OwnResolution);
  const auto needed = [&](const Rect& rect) { return own || context.NeedsPaint(rect); };
  const auto select = [&](std::optional<platform::Region> region) {
    if (!own) service.SelectClip(std::move(region));
  };

  // Rows, clipped to the detail band: a line under every group header and trailer more than a pixel high, and
  // under every row.
  context.currentBand = instance.detail.get();
  const RPBandClip& clip = rpBandClip(instance, instance.detail.get());
  select(context.rightPane ? clip.right : clip.left);
  const auto& groups = service.Presentation().Groups();
  const auto windowY = [&](std::int64_t y) {
    return rpBandYToWindow(instance, instance.detail.get(),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)), true);
  };
  // Runs of rows: the rows of one screen page stand together; a page that starts leaves the rest of the one
  // before empty, and the lines close each run.
  struct Run {
    int top = 0;
    int bottom = 0;
  };
  std::vector<Run> runs;
  const auto reach = [&](int bottom) {
    if (!runs.empty()) runs.back().bottom = std::max(runs.back().bottom, bottom);
  };
  // A tree leaves out the lines of the bands it hides: those under a collapsed node.
  const RPTree* nodes = instance.treeNodes.get();
  // The y of the line under a band (-1 for a band without height); `drawn` tells whether the line was drawn.
  const auto bandLine = [&](std::int64_t top, std::int32_t height, bool shown, bool* drawn = nullptr) {
    if (drawn != nullptr) *drawn = false;
    if (height <= 0) return -1;
    const int y = windowY(top + height) - 1;
    reach(y + 1);
    if (shown && height > 1 && needed({left, windowY(top), right, y + 1})) {
      Line(dc, {left, y}, {right, y});
      if (drawn != nullptr) *drawn = true;
    }
    return y;
  };
  const bool sparse = !instance.sparseColumns.empty() && !instance.state.Has(State::QueryMode);
  // Whether a column leaves its value out on the row below: the suppressed mark of its leading object.
  const auto suppressed = [&](const RPObjectRecord* leading) {
    const auto found = std::ranges::find(instance.sparseColumns, leading);
    const auto index = static_cast<std::size_t>(found - instance.sparseColumns.begin());
    return found != instance.sparseColumns.end() && index < instance.sparseSuppressed.size() &&
           instance.sparseSuppressed[index];
  };
  // A row line broken under the values that stand over the next row too.
  const auto rowSegments = [&](int y) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const ColumnSpan& column = columns[i];
      if (suppressed(column.leading)) continue;
      int x1 = column.left;
      if (i == 0 && instance.tree != nullptr) x1 = left;
      if (column.right > x1 && column.right >= 1) {
        Line(dc, {SegmentStart(instance, x1, left), y}, {std::min(column.right, right), y});
      }
    }
  };
  // A segment at y under each object of a group band that stands in a column leaving its value out, in the pen
  // selected. Below an inner trailer, those of an outer trailer band: the group's values stand over the next
  // rows; that walk ends at the first segment left of the window (`stopLeftOfWindow`).
  const auto groupSegments = [&](const RPBand* band, int y, bool stopLeftOfWindow) {
    if (band == nullptr || band->Record() == nullptr) return;
    for (const auto& object : band->Record()->objects) {
      const std::int32_t x = rpUnitsToPixelsX(instance, rpGeometryValue(instance, *object, GobGeometry::X));
      const auto column = std::ranges::find(columns, x, &ColumnSpan::x);
      if (column == columns.end() || !suppressed(column->leading)) continue;
      const std::int32_t w = rpUnitsToPixelsX(instance, rpGeometryValue(instance, *object, GobGeometry::Width));
      const int x2 = column->left + w;
      if (x2 < 1) {
        if (stopLeftOfWindow) break;
        continue;
      }
      Line(dc, {SegmentStart(instance, column->left, left), y}, {x2, y});
    }
  };
  // A crosstab covers an outer trailer's line under the trailer objects of the inner groups whose cell values
  // are left out, in the background's colour (white on paper and in print preview): those cells read as one.
  const bool crosstab = instance.presentationStyle == PresentationStyle::Crosstab;
  const platform::Colour cover = paged ? platform::Colour{0xFFFFFF} : DetailBackground(instance);
  const auto crosstabGroupSegments = [&](std::size_t group, int y) {
    const platform::Pen line = dc.SelectPen({platform::PenStyle::Solid, 0, cover});
    for (std::size_t inner = group + 1; inner < groups.size(); ++inner) {
      groupSegments(groups[inner]->TrailerBand(), y, false);
    }
    dc.SelectPen(line);
  };
  RPTableRecord* table = instance.table.get();
  const std::int32_t rowCount = table != nullptr && table->primary ? table->primary->RowCount() : 0;
  int bottom = -1;
  std::int32_t lastDrawn = -1;
  if (table != nullptr && rowCount > 0 && table->firstRowOnScreen >= 0 && table->lastRowOnScreen >= 0) {
    std::int32_t last = std::min(table->lastRowOnScreen, rowCount - 1);
    // A row that shares the page of the last one shown may still show below it.
    const bool ragged = !groups.empty() || (instance.detail && instance.detail->heightAutosize) ||
                        instance.state2.Has(State2::VariableRowHeight);
    // On screen, as the detail walk, the row below the last whole one when it shows in part.
    if (last + 1 < rowCount) {
      const RPRowPlacement next = rpPaintRowPlacement(instance, last + 1);
      const bool partly = !paged && next.slotTop < std::int64_t{instance.view.clientHeight} + instance.view.vScrollPos;
      if (partly || (ragged && !next.pageStart)) ++last;
    }
    for (std::int32_t row = table->firstRowOnScreen; row <= last; ++row) {
      Rect rect;
      if (!rpPaintRowRect(instance, rect, row)) {
        break;
      }
      const RPRowPlacement placement = rpPaintRowPlacement(instance, row);
      // The first row shows every group header above it, as the detail walk paints them.
      const bool first = row == table->firstRowOnScreen;
      std::int64_t y = placement.detailTop;
      std::vector<std::int32_t> headers;
      for (std::size_t g = first ? 0 : static_cast<std::size_t>(std::max(placement.firstHeaderGroup, 0));
           (first || placement.firstHeaderGroup >= 0) && g < groups.size(); ++g) {
        // A header hidden under a collapsed node takes no room above the row.
        const bool shown = nodes == nullptr || nodes->IsNodeVisible(row, static_cast<std::int32_t>(g));
        headers.push_back(shown ? rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(row)) : 0);
        y -= headers.back();
      }
      if (first) {
        runs.push_back({windowY(y), windowY(y)});
      } else if (placement.pageStart) {
        const int end = runs.back().bottom - 1;
        Line(dc, {left, end}, {right, end});
        if (runs.size() < 3) runs.push_back({windowY(y), windowY(y)});
      }
      for (const std::int32_t height : headers) {
        bandLine(y, height, true);
        y += height;
      }
      reach(rect.bottom);
      platform::Rect next;
      if (nodes != nullptr && !nodes->IsNodeVisible(row, nodes->LeafLevel())) {
        // The row is hidden under a collapsed node: no line of its own.
      } else if (sparse && row < last && rpPaintRowRect(instance, next, row + 1)) {
        // A value that the next row leaves out stands over both rows: no line under it.
        const std::int32_t kept = instance.evaluationRow;
        rpComputeSuppressedValues(instance, row + 1);
        instance.evaluationRow = kept;
        rowSegments(rect.bottom - 1);
      } else if (sparse || needed(rect)) {
        Line(dc, {left, rect.bottom - 1}, {right, rect.bottom - 1});
      }
      if (placement.firstTrailerGroup >= 0) {
        std::int64_t trailerY = placement.trailerTop;
        int above = -1;
        for (std::size_t g = groups.size(); g-- > static_cast<std::size_t>(placement.firstTrailerGroup);) {
          const std::int32_t height = rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(row));
          bool drawn = false;
          const int y = bandLine(trailerY, height,
                                 nodes == nullptr || nodes->IsRowLevelShown(row, static_cast<std::int32_t>(g)), &drawn);
          if (crosstab && sparse && drawn) crosstabGroupSegments(g, y);
          if (sparse && above >= 0) groupSegments(groups[g]->TrailerBand(), above, true);
          if (height > 1) above = y;
          trailerY += height;
        }
      }
      bottom = std::max(bottom, rect.bottom);
      lastDrawn = row;
    }
  }
  // The summary band below the last row of the data.
  RPBand* summary = service.Presentation().SummaryBand();
  if (summary != nullptr && summary->Record() != nullptr && rowCount > 0 && lastDrawn >= rowCount - 1) {
    const RPRowPlacement last = rpPaintRowPlacement(instance, rowCount - 1);
    bandLine(last.trailerTop + last.trailers, rpUnitsToPixelsY(instance, summary->EffectiveHeight()), true);
  }

  // Columns and the header lines, clipped to the update region; on paper and in print preview to the page's
  // printable width, and to a nested report's area in its parent.
  const auto& headers = service.Presentation().HeaderBands();
  std::optional<Rect> box;
  if (nested && instance.state2.Has(State2::NestedChildInstance) && !instance.nestedLink->visible.IsEmpty()) {
    box = instance.nestedLink->visible;
    box->left = pageLeft;
    box->right = std::min(box->right, paged ? pageRight : instance.view.clientWidth - instance.view.marginRight);
  } else if (paged) {
    box = context.updateRegion ? context.updateRegion->Bounds()
                               : Rect{0, 0, instance.view.clientWidth, instance.view.clientHeight};
    box->left = pageLeft;
    box->right = std::min(box->right, pageRight);
    if (headers.size() > 1) box->top = 0;
  }
  if (box) {
    select(platform::Region(*box));
  } else {
    select(context.updateRegion);
  }
  // The band rectangles stand below the page's top margin on paper and in print preview.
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
  int y1 = std::min<int>(bottom, instance.detail ? instance.detail->bottom + offset : bottom);
  if (!paged && (instance.presentationStyle == PresentationStyle::Tree ||
                 instance.presentationStyle == PresentationStyle::GridTree)) {
    const int footer = instance.footer ? instance.footer->bottom - instance.footer->top : 0;
    y1 = std::min(y1, instance.view.clientHeight - footer);
  }
  // The column lines skip the empty rest of a page that the first run of rows leaves.
  const bool broken = runs.size() > 1 && runs.front().bottom < y1 - 1;
  const std::size_t rowHeaders = RowHeaderColumns(instance, columns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnSpan& column = columns[i];
    const int x = column.right - 1;
    if (column.width <= 0 || !needed({x - 1, y0, x + 2, y1}) || (printing && x > right)) {
      continue;
    }
    if (preview && box && (x < box->left || (x >= box->right && i + 1 < columns.size()))) {
      continue;
    }
    if (broken) {
      Line(dc, {x, y0}, {x, runs.front().bottom});
      Line(dc, {x, runs[1].top}, {x, y1});
    } else {
      Line(dc, {x, y0}, {x, y1});
    }
    // Through the header bands above the last: the first always; the others where the heading above the column
    // ends with it. The last column and a crosstab's row headers stand alone.
    if (i + 1 >= columns.size() || i < rowHeaders) continue;
    bool crosses = true;
    for (std::size_t k = 0; k + 1 < headers.size(); ++k) {
      const RPBandRecord* band = headers[k]->Record();
      const RPBandRecord* below = headers[k + 1]->Record();
      if (band == nullptr || below == nullptr) continue;
      crosses = k == 0 || static_cast<int>(i) == fitting || HeadingEnds(instance, *band, k, columns, i, crosses);
      if (!crosses || band->bottom <= band->top) continue;
      const int top = k == 0 ? band->top + offset : band->top + offset + 1;
      Line(dc, {x, top}, {x, below->top + offset + 1});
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
  // Between the header bands: a segment over each column. Below the first band under the title, a computed
  // field's only where a heading of its own starts: a total's heading stands on down through a band without one.
  for (std::size_t k = 1; k < headers.size(); ++k) {
    RPBandRecord* band = headers[k]->Record();
    const RPBandRecord* above = headers[k - 1]->Record();
    // Below an empty band the line above it already stands there.
    if (band == nullptr || above == nullptr || above->bottom <= above->top) continue;
    const int y = band->top + offset + 1;
    for (const ColumnSpan& column : columns) {
      if (k != 1 && column.leading != nullptr && column.leading->kind == ObjectKind::Compute &&
          HeadingOver(instance, *band, column) == nullptr) {
        continue;
      }
      const int x1 = SegmentStart(instance, column.left, left);
      const int x2 = std::min(column.right, right);
      if (x2 > x1 && needed({x1, y, x2, y + 1})) Line(dc, {x1, y}, {x2, y});
    }
  }
  dc.SelectPen(previous);
  // Back to the detail band, as the walk left it.
  context.currentBand = instance.detail.get();
  select(context.rightPane ? clip.right : clip.left);
  // The focus frame of the current row, which the detail walk leaves to this point, goes over the lines.
  const RPRowIndicator& indicator = rpPaintState(instance).indicator;
  if (indicator.kind != RowIndicatorKind::None && !indicator.picture && !paged && !nested && !own &&
      !instance.state.Has(State::ReadOnly) && instance.state.Has(State::Focus) && table != nullptr &&
      table->currentRow >= table->firstRowOnScreen && table->currentRow <= table->lastRowOnScreen) {
    service.PaintFocusIndicator();
  }
}

}  // namespace rp
