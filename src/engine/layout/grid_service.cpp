/*
 * Answers where the mouse, a drag or a scroll step falls among the columns of an arranged grid,
 * and shifts columns sideways. Everything reads the instance's grid layout and takes a column's
 * extent from its leading object, in window pixels for mouse work and in report pixels for
 * scrolling. Without a layout the functions return a neutral result. Hit testing is not passive:
 * the border test records the column it found in the layout's mouse state, and the insert index
 * records the pane that the right-edge lookup reads afterwards, so the index has to be asked
 * first.
 */
#include "engine/layout/grid_service.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// A horizontal pixel span. The default 0 to 0 stands for a column without a leading object, so the
// tests for positive width skip it, though several loops let column 0 through regardless.
struct Column {
  std::int64_t left = 0, right = 0;
};

// The table-column number of a column object that is bound to no table column.
constexpr std::int16_t kUnboundColumn = 32766;

// Null without a table and also when the current entry lies past the tab order, which covers an
// empty tab order.
RPObjectRecord* CurrentColumnObject(const RPInstance& instance) {
  const RPTableRecord* table = instance.table.get();
  return table != nullptr && table->currentEntry < table->tabOrder.size() ? table->tabOrder[table->currentEntry]
                                                                          : nullptr;
}

// A split position of 0 means the window is not split. An x exactly on the split still counts as
// pane 0.
int PaneOf(const RPInstance& instance, int x) {
  return instance.view.splitX != 0 && x > instance.view.splitX ? 1 : 0;
}

// Column c's leading object in the window of `pane`.
Column WindowColumn(RPInstance& instance, const RPGridLayout& grid, std::size_t c, int pane) {
  RPObjectRecord* leading = grid.ObjectAt(c);
  if (leading == nullptr) return {};
  const std::int64_t left = rpObjXToWindow(instance, pane, rpGeometryValue(instance, *leading, GobGeometry::X), true);
  return {left, left + rpGeometryValue(instance, *leading, GobGeometry::Width)};
}

// Column c in report pixels: x - 2 and width + 2, as scrolling measures it.
Column ReportColumn(RPInstance& instance, const RPGridLayout& grid, std::size_t c) {
  RPObjectRecord* leading = grid.ObjectAt(c);
  if (leading == nullptr) return {};
  // The right edge starts from the reduced x, so it ends at the object's true right edge: x 100
  // and width 50 give 98 to 150. The span is therefore always width + 2, and a difference above 2
  // means a positive width.
  const std::int64_t x = std::int64_t{rpGeometryValue(instance, *leading, GobGeometry::X)} - 2;
  return {x, x + rpGeometryValue(instance, *leading, GobGeometry::Width) + 2};
}

}  // namespace

// Setting 0 shows the lines everywhere, 2 only on screen, 3 only while printing or in print
// preview, and any other value nowhere.
bool rpGridLinesVisible(const RPInstance& instance) {
  if (instance.gridLayout == nullptr) return false;
  const bool paged = instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview);
  switch (instance.gridLines) {
    case 0:
      return true;
    case 2:
      return !paged;
    case 3:
      return paged;
    default:
      return false;
  }
}

// Gives a position between columns, from 0 to the number in use, not a column index. With
// `keepPane` the pane recorded earlier stays, although the columns are still measured in the pane
// under x.
std::int16_t rpGridColumnInsertIndex(RPInstance& instance, int x, bool keepPane) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr) return 0;
  const int pane = PaneOf(instance, x);
  if (!keepPane) grid->dropPane = static_cast<std::int16_t>(pane);
  for (std::size_t i = 0; i < grid->InUse(); ++i) {
    const Column c = WindowColumn(instance, *grid, i, pane);
    // The first column of positive width that ends at or after x decides, so an x left of it also
    // lands before it. For a column from 100 to 200, x 149 gives i and x 150 gives i + 1.
    if (c.left < c.right && x <= c.right) {
      return static_cast<std::int16_t>(x < c.left + (c.right - c.left) / 2 ? i : i + 1);
    }
  }
  return static_cast<std::int16_t>(grid->InUse());
}

// Takes an insert position: n means the right edge of column n - 1, and an n past the end uses the
// last column in use. Below 1 there is no column to the left, and the result is 0.
std::int32_t rpGridColumnRightEdge(RPInstance& instance, int n) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr || n < 1 || grid->InUse() == 0) return 0;
  const std::size_t c = std::min<std::size_t>(static_cast<std::size_t>(n - 1), grid->InUse() - 1);
  return rpClampWindowCoordinate(WindowColumn(instance, *grid, c, grid->dropPane).right);
}

void rpGridShiftColumns(RPInstance& instance, std::int32_t dx, std::size_t first, std::size_t end) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr) return;
  // The limit is the entry count, not the columns in use, so hidden columns at the end can move
  // along with the others.
  end = std::min(end, grid->EntryCount());
  for (std::size_t c = first; c < end; ++c) {
    for (RPObjectRecord* object : grid->EntryAt(c).stacked) {
      const bool line = object->kind == ObjectKind::Line;
      for (const GobGeometry role : {GobGeometry::X, GobGeometry::Width}) {
        // Other objects keep their width when they move. A line's Width gets the same dx as its X,
        // so it is handled as a position here.
        if (role == GobGeometry::Width && !line) break;
        AttrRef* slot = rpGeometrySlot(*object, role);
        if (slot == nullptr || *slot == nullptr) continue;
        const std::int64_t pixels = std::int64_t{rpGeometryValue(instance, *object, role)} + dx;
        RPAttrValue& attr = **slot;
        // The pixel value is clamped before it is converted, so the stored units and the number in
        // the text agree with it. Whatever follows the tab in the text is kept, and only the
        // number before it is replaced.
        attr.lastLong = static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX));
        attr.constantLong = rpPixelsToUnitsX(instance, attr.lastLong);
        const std::size_t tab = attr.source.find(u'\t');
        std::u16string text = runtime::shNumberText(attr.constantLong);
        if (tab != std::u16string::npos) text.append(attr.source, tab);
        attr.source = std::move(text);
      }
    }
  }
  rpInvalidateLayout(instance);
}

RPObjectRecord* rpGridHitColumn(RPInstance& instance, std::int32_t row, int x, int y) {
  RPGridLayout* grid = instance.gridLayout.get();
  RPRowGeometry& rows = rpRowGeometry(instance);
  if (grid == nullptr || row < 0 || row >= rows.RowCount()) return nullptr;
  rpLayoutBandRects(instance);
  const bool inset = instance.state.Has(State::SelectedMouse);
  // In this state 3 pixels on every side do not count as a hit. The height loses 6 because the top
  // has already moved down by 3: top 100 and height 20 leave 103 to 117.
  const std::int64_t top = rpSectionWindowTop(instance, instance.detail.get(), row) + (inset ? 3 : 0);
  const std::int64_t bottom = top + rows.Span(row).height - (inset ? 6 : 0);
  if (top > y || bottom < y) return nullptr;
  const int pane = PaneOf(instance, x);
  const int side = inset ? 3 : 0;
  for (std::size_t i = 0; i < grid->InUse(); ++i) {
    const Column c = WindowColumn(instance, *grid, i, pane);
    const std::int64_t left = c.left + side, right = c.right - side;
    // Both edges count, so on an edge shared by two columns the left one answers. Column 0 is
    // tested even without a positive width.
    if ((right > left || i == 0) && left <= x && x <= right) {
      // Without a current cell bound to a table column, only a column led by a computed field answers, and that
      // only while no column object is current at all.
      RPObjectRecord* leading = grid->ObjectAt(i);
      RPObjectRecord* current = CurrentColumnObject(instance);
      if (current == nullptr) return leading != nullptr && leading->kind == ObjectKind::Compute ? leading : nullptr;
      if (current->kind != ObjectKind::Column || current->part == nullptr ||
          current->KindPart<RPColumnPart>().column == kUnboundColumn) {
        return nullptr;
      }
      return leading;
    }
  }
  return nullptr;
}

// The cursor alone does not tell the whole result: the column's body and a miss both return None,
// and the caller has to look at `grabbed` and `heading`. While the button is pressed nothing is
// touched, so a drag keeps its column.
platform::SystemCursor rpGridHitBorder(RPInstance& instance, int x, int y) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr || !rpGridLinesVisible(instance) || grid->pressed) return platform::SystemCursor::None;
  const RPViewOffsets& view = instance.view;
  // A nested child stands in its own coordinates (its painter moves the origin to the report object's corner),
  // so its header bands start at 0 also in print preview.
  const std::int64_t top = instance.state.Has(State::PrintPreview) && rpIsTopInstance(instance)
                               ? std::int64_t{view.marginTop} - view.previewScrollY
                               : 0;
  const std::int64_t bottom = top + rpSumHeaderHeights(instance);
  if (y < top || y > bottom) {
    grid->ResetState();
    return platform::SystemCursor::None;
  }
  const int pane = PaneOf(instance, x);
  const std::int64_t frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
  for (std::size_t i = 0; i < grid->InUse(); ++i) {
    const Column c = WindowColumn(instance, *grid, i, pane);
    if (!(c.right > c.left || i == 0)) continue;
    // With a frame of 4, a column from 100 to 200 has its body at 105 to 195 and its border at 196
    // to 204. A column no wider than two frames has no body and can only be caught at its border.
    if (c.right - c.left > 2 * frame && x > c.left + frame && x < c.right - frame) {
      // On the column's body: a press moves the column when columns may move.
      if (instance.state2.Has(State2::GridColumnMove)) {
        grid->grabbed = static_cast<std::int16_t>(i);
        grid->heading = true;
      } else {
        grid->ResetState();
      }
      return platform::SystemCursor::None;
    }
    if (x >= c.right - frame && x <= c.right + frame) {
      std::size_t grabbed = i;
      if (x >= c.left + frame) {
        // The border belongs to the column before the next one of positive width.
        std::size_t next = i + 1;
        // Columns without width that follow share this border, and the last of them is grabbed: if
        // 2 and 3 have no width between 1 and 4, the border of 1 grabs 3. With no wider column
        // after it, the last column in use is taken.
        while (next < grid->InUse()) {
          const Column n = WindowColumn(instance, *grid, next, pane);
          if (n.right > n.left) break;
          ++next;
        }
        grabbed = next - 1;
      }
      grid->grabbed = static_cast<std::int16_t>(grabbed);
      grid->heading = false;
      return platform::SystemCursor::SizeWE;
    }
  }
  grid->ResetState();
  return platform::SystemCursor::None;
}

int rpGridCollectColumnsInRect(RPInstance& instance, const platform::Rect& area, std::vector<RPObjectRecord*>& objects,
                               std::int32_t firstRow, std::int32_t lastRow, int pane) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr) return 0;
  // A missing row at either end gives -1, which differs from 0 for no column hit.
  if (firstRow == -1 || lastRow == -1) return -1;
  int added = 0;
  for (std::size_t i = 0; i < grid->InUse(); ++i) {
    const Column c = WindowColumn(instance, *grid, i, pane);
    if (c.right <= c.left && i != 0) continue;
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
      platform::Rect line;
      if (!rpGetRowRect(instance, line, row)) continue;
      const platform::Rect cell{rpClampWindowCoordinate(c.left), line.top, rpClampWindowCoordinate(c.right),
                                line.bottom};
      if (rpRectsOverlap(cell, area)) {
        objects.push_back(grid->ObjectAt(i));
        ++added;
        // One overlapping row is enough; going on would add the same column once per row.
        break;
      }
    }
  }
  return added;
}

// Returns a signed distance from the current scroll position, not a new position. `defaultStep` is
// a positive amount, negated for the leftward codes, and is used where no column edge makes a
// suitable stop.
std::int32_t rpGridSnapHScroll(RPInstance& instance, int code, int pane, std::int32_t defaultStep,
                               std::int32_t lineStep) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr || grid->InUse() == 0) return defaultStep;
  const RPViewOffsets& view = instance.view;
  const std::int64_t pos = pane != 0 ? view.hScrollPos2 : view.hScrollPos;
  const std::int64_t w =
      view.splitX != 0 ? (pane != 0 ? view.clientWidth - view.splitX : view.splitX) : view.clientWidth;
  const std::size_t count = grid->InUse();
  const auto col = [&](std::size_t c) { return ReportColumn(instance, *grid, c); };
  const auto counts = [&](std::size_t c) { return col(c).right - col(c).left > 2; };
  // Column 0 scrolls to position 0 rather than to its own edge, so the space before it comes into
  // view too.
  const auto bring = [&](std::size_t c) -> std::int32_t {
    return static_cast<std::int32_t>(c == 0 ? -pos : col(c).left - pos);
  };
  switch (code) {
    case 0: {  // line left
      if (pos == 0) return 0;
      for (std::size_t c = count; c-- > 0;) {
        // A column starting within 2 pixels of the position counts as already reached; without
        // this tolerance the step would find the same column again.
        if (!counts(c) || col(c).left + 2 >= pos) continue;
        // An edge more than two line steps away is not jumped to. At position 300 with a line step
        // of 20, a left of 270 gives -30, while 250 gives the plain step.
        if (col(c).left < pos - 2 * std::int64_t{lineStep}) return -defaultStep;
        return bring(c);
      }
      return -defaultStep;
    }
    case 1: {  // line right
      for (std::size_t c = 0; c < count; ++c) {
        if (col(c).right - col(c).left < 3 || col(c).left <= pos) continue;
        if (col(c).left > pos + 2 * std::int64_t{lineStep}) return defaultStep;
        if (instance.presentationStyle == PresentationStyle::GridTree && c == 0 && count > 1) return bring(1);
        return bring(c);
      }
      const Column last = col(count - 1);
      if (last.right <= pos + w) return 0;
      // Stops 2 pixels after the last column's end: at position 400 with a width of 200 and an end
      // at 630, the step is at most 32.
      return static_cast<std::int32_t>(std::min<std::int64_t>(defaultStep, last.right - pos - w + 2));
    }
    case 2: {  // page left
      if (pos == 0) return 0;
      const std::int64_t left = std::max<std::int64_t>(pos - w, 0);
      for (std::size_t c = 0; c < count; ++c) {
        if (!counts(c) || col(c).right <= left) continue;
        // The column covers the whole page to the left, so stopping at column edges would skip
        // part of it.
        if (col(c).right + 2 >= pos) return -defaultStep;
        // A column cut by the new left edge is passed over for the next one. At position 500 and
        // width 300 the page starts at 200; a column ending at 260 is cut, and a neighbour with
        // left 258 gives -242.
        return col(c).left == left ? bring(c) : bring(std::min(c + 1, count - 1));
      }
      return -defaultStep;
    }
    case 3: {  // page right
      const std::int64_t right = pos + w;
      std::size_t c = count;
      for (std::size_t i = count; i-- > 0;) {
        if (counts(i) && col(i).left < right - 2) {
          c = i;
          break;
        }
      }
      if (c == count) return defaultStep;
      const Column at = col(c);
      if (c == count - 1 && at.right <= right) return 0;
      // A column cut off at the right edge moves to the left edge to be seen whole; if it already
      // fits, the next one goes there.
      if (at.left > pos) return at.right > right ? bring(c) : bring(std::min(c + 1, count - 1));
      if (at.right + 2 >= pos + 2 * w) return defaultStep;
      if (at.right > right - 2 && at.right <= right) return bring(std::min(c + 1, count - 1));
      // The column began at or before the left edge, so its remaining part is brought in. At
      // position 500 and width 300, an end at 900 gives 102.
      return static_cast<std::int32_t>(at.right - right + 2);
    }
    case 6:
      for (std::size_t c = 0; c < count; ++c) {
        if (col(c).right - col(c).left > 2) return bring(c);
      }
      return 0;
    case 7:
      for (std::size_t c = count; c-- > 0;) {
        if (counts(c)) return static_cast<std::int32_t>(col(c).right - pos - w + 2);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace rp
