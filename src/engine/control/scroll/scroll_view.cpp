// Carrying a change of scroll position out on the window: the rows on screen, the pixels of each band moved by
// the distance (fixed foreground and background objects kept in place), the strips the move leaves stale
// repainted, the scroll events, and a full repaint at the end.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/control/ink_window.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/band_record.h"
#include "engine/core/dependencies.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/object_walk.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/layout/screen_pages.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/screen_renderer.h"
#include "platform/draw/region.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// Shows a new scroll position by moving pixels already on the window and repainting what the move
// uncovers. ScrollView drives it: it notes strips around the old rows, recomputes the visible
// rows, lays out the bands and passes each to ScrollBand, which clips out fixed objects, shifts
// the pixels and invalidates the stale edges. Those edges are painted at once, then the host
// events are raised and the window is invalidated. A view of one plain row skips the pixel move
// and refreshes single objects instead. The order matters, because each step reads positions that
// the one before left in the instance.
constexpr std::uint16_t kNoEntry = 65535;

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

// The width of the split bar between the panes.
int SplitBarWidth() {
  // The multiplication comes first, so the added quarter survives integer division: a frame of 6
  // gives 30 / 4 = 7.
  return platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
}

platform::Rect ClientArea(const RPInstance& instance) {
  return {0, 0, instance.view.clientWidth, instance.view.clientHeight};
}

platform::Rect Inflated(platform::Rect rect, int by) {
  return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

// The detail and summary bands follow the rows; the header and footer bands stand still vertically. Every band
// of the list follows the horizontal position.
bool ScrollsVertically(const RPInstance& instance, const RPBandRecord& band) {
  return &band == instance.detail.get() || &band == instance.summary.get();
}

bool HasFixedObjects(const RPInstance& instance) {
  return (instance.foreground && !instance.foreground->objects.empty()) ||
         (instance.background && !instance.background->objects.empty());
}

RPObjectRecord* CurrentColumn(const RPInstance& instance) {
  const RPTableRecord* table = instance.table.get();
  // The entry is an index into the tab order; 65535 means no current column, and an index past the
  // end of the list is treated the same way.
  if (table == nullptr || table->currentEntry == kNoEntry || table->currentEntry >= table->tabOrder.size()) {
    return nullptr;
  }
  return table->tabOrder[table->currentEntry];
}

std::int32_t CurrentRow(const RPInstance& instance) {
  // The inner maximum keeps the upper limit from falling below 0 when there are no rows, which
  // std::clamp does not allow. With 10 rows, a current row of -1 gives 0 and 12 gives 9.
  return instance.table ? std::clamp(instance.table->currentRow, 0, std::max(RowCount(instance) - 1, 0)) : 0;
}

// A foreground or background object that takes the whole client area: nothing under it can move.
bool CoversControl(const platform::Rect& object, const platform::Rect& client) {
  // Equal edges count as covering: with a client of 800 by 600, an object from (0, 0) to (800,
  // 600) covers it, one that starts at x = 1 does not.
  return object.left <= client.left && object.top <= client.top && object.right >= client.right &&
         object.bottom >= client.bottom;
}

// The window rectangle of a fixed object with its border, for the current row.
platform::Rect FixedObjectRect(RPInstance& instance, RPObjectRecord& object, int pane) {
  const std::int32_t row = CurrentRow(instance);
  const platform::Rect rect =
      rpObjectWindowRect(instance, object, row, pane, rpSectionWindowTop(instance, object.band, row));
  return rpInflateRectByBorder(instance, rect, rpGeometryValue(instance, object, GobGeometry::Border));
}

template <class Visit>
void ForEachFixedObject(RPInstance& instance, Visit visit) {
  // The foreground is visited before the background, and a visitor that answers false ends the
  // walk over both bands, not just the one it is in.
  for (RPBandRecord* band : {instance.foreground.get(), instance.background.get()}) {
    if (band == nullptr) continue;
    for (const auto& object : band->objects) {
      if (!visit(*object)) return;
    }
  }
}

bool HasSparseColumns(const RPInstance& instance) {
  return !instance.sparseColumns.empty();
}

}  // namespace

// Starts from the whole of `rect` and cuts out each visible fixed object that meets it, so
// ScrollDC leaves those pixels alone. The clip stays selected on return; the answer tells the
// caller that it has to put the client area back.
bool RPScrollService::ClipFixedObjects(platform::DeviceContext& dc, int pane, const platform::Rect& rect) {
  RPInstance& instance = *instance_;
  if (!HasFixedObjects(instance)) return false;
  const platform::Rect client = ClientArea(instance);
  platform::Region region(rect);
  bool subtracted = false;
  const std::int32_t row = CurrentRow(instance);
  ForEachFixedObject(instance, [&](RPObjectRecord& object) {
    if (!rpObjectVisible(instance, object, row)) return true;
    platform::Rect area = FixedObjectRect(instance, object, pane);
    if (CoversControl(area, client)) area = client;
    if (area.Intersect(rect).IsEmpty()) return true;
    region = region.Subtract(platform::Region(area));
    subtracted = true;
    return true;
  });
  if (!subtracted) return false;
  dc.SelectClipRegion(region);
  return true;
}

bool RPScrollService::ClipWholeAreaObjects(platform::DeviceContext& dc, const platform::Rect& rect) {
  RPInstance& instance = *instance_;
  if (!HasFixedObjects(instance)) return false;
  const platform::Rect client = ClientArea(instance);
  const std::int32_t row = CurrentRow(instance);
  bool covered = false;
  ForEachFixedObject(instance, [&](RPObjectRecord& object) {
    // One covering object is enough, so the walk stops at the first. The rectangle is taken for
    // pane 0, since the question is about the whole client area and not one pane.
    covered = rpObjectVisible(instance, object, row) && CoversControl(FixedObjectRect(instance, object, 0), client);
    return !covered;
  });
  if (!covered) return false;
  // Nothing moves under an object that covers the control.
  dc.SelectClipRegion(platform::Region(rect).Subtract(platform::Region(client)));
  return true;
}

void RPScrollService::ScrollBand(platform::DeviceContext& dc, RPBandRecord& band, int dx, int dy, int pane) {
  RPInstance& instance = *instance_;
  const RPViewOffsets& view = instance.view;
  const int bar = SplitBarWidth();
  platform::Rect rect{band.left, band.top, band.right, band.bottom};
  // A horizontal move belongs to one pane, so the rectangle stops at the split bar. With splitX
  // 300 and a bar of 5, pane 0 ends at 300 and pane 1 begins at 305. A purely vertical move keeps
  // the full width, because both panes share the rows.
  if (view.splitX != 0 && dx != 0) {
    if (pane == 0) {
      rect.right = view.splitX;
    } else {
      rect.left = view.splitX + bar;
    }
  }
  const platform::Rect client = ClientArea(instance);
  const auto restoreClip = [&](bool clipped) {
    // The clip is set to the client area rather than removed, so the next band starts from a clip
    // that no longer holds this band's cut-outs.
    if (clipped) dc.SelectClipRegion(platform::Region(client));
  };
  const auto widened = [](platform::Rect r) { return platform::Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom}; };
  const bool vertical = ScrollsVertically(instance, band) && dy != 0;
  platform::Rect update;
  if (instance.state.Has(State::PrintPreview)) {
    // In preview the band gives only the left and right edges; the move spans the full client
    // height, and both distances apply at once.
    rect.top = 0;
    rect.bottom = view.clientHeight;
    platform::ScrollDC(dc, dx, dy, rect, nullptr, nullptr, &update);
    update = Inflated(update, 1);
  } else if (vertical) {
    const bool clipped = ClipFixedObjects(dc, pane, rect);
    if (dx != 0) {
      platform::ScrollDC(dc, dx, dy, rect, nullptr, nullptr, &update);
      const platform::Rect moved = widened(rect);
      // With a horizontal part in the move, the whole moved rectangle is invalidated, not just the
      // uncovered edge that ScrollDC reports in `update`.
      rpRenderer(instance)->Invalidate(instance.window, &moved, false);
      if (view.splitX != 0) {
        // The other pane follows the rows only.
        platform::Rect other = rect;
        if (pane == 0) {
          other.left = view.splitX + bar;
          other.right = band.right;
        } else {
          other.left = band.left;
          other.right = view.splitX;
        }
        platform::Rect otherUpdate;
        platform::ScrollDC(dc, 0, dy, other, nullptr, nullptr, &otherUpdate);
        otherUpdate = Inflated(otherUpdate, 1);
        // For dy > 0 the content moves down and the uncovered strip lies at the top; one more line
        // step below it takes in rows that were already on screen.
        if (HasSparseColumns(instance) && dy > 0) otherUpdate.bottom += view.vLineStep;
        rpRenderer(instance)->Invalidate(instance.window, &otherUpdate, false);
      }
    } else {
      platform::ScrollDC(dc, 0, dy, rect, nullptr, nullptr, &update);
    }
    restoreClip(clipped);
  } else if (dx == 0) {
    // Neither direction moves this band.
    if (instance.presentationStyle != PresentationStyle::Crosstab) return;
    // A crosstab band that does not move is still invalidated in full; in the other styles the
    // return above leaves it untouched.
    update = rect;
  } else {
    if (&band == instance.detail.get()) {
      rect.bottom =
          view.clientHeight - rpSumHeaderHeights(instance) - rpBandHeightPixels(instance, instance.footer.get());
    }
    const bool clipped = ClipWholeAreaObjects(dc, rect);
    platform::ScrollDC(dc, dx, 0, rect, nullptr, nullptr, &update);
    // The edges are put in order before the rectangle is inflated below; growing a reversed one by
    // 2 would bring its edges closer together instead.
    if (update.left > update.right) std::swap(update.left, update.right);
    restoreClip(clipped);
    const platform::Rect moved = widened(rect);
    rpRenderer(instance)->Invalidate(instance.window, &moved, false);
  }
  update = Inflated(update, 2);
  // The last row on screen was recomputed by ScrollView before the bands are moved, so this test
  // and the one on the first row below speak of the new position.
  const bool lastRowShown = instance.table && instance.table->lastRowOnScreen == RowCount(instance) - 1;
  if ((HasSparseColumns(instance) && vertical && dy > 0) || (IsGridStyle(instance.presentationStyle) && lastRowShown)) {
    update.bottom += view.vLineStep;
  }
  rpRenderer(instance)->Invalidate(instance.window, &update, false);
  // For dy < 0 the content moves up, the uncovered strip is at the bottom and a different row may
  // now be on top. That row is invalidated as well, as the strip does not reach it.
  if (HasSparseColumns(instance) && vertical && dy < 0 && instance.table) {
    platform::Rect first;
    if (rpGetRowRect(instance, first, instance.table->firstRowOnScreen)) {
      rpRenderer(instance)->Invalidate(instance.window, &first, false);
    }
  }
}

int rpRefreshObjectAfterScroll(RPInstance& instance, RPObjectRecord& object, RPObjectRecord* /*current*/) {
  if (object.flags.Has(ObjectFlag::SlideUpDirectlyAbove) || object.flags.Has(ObjectFlag::SlideUpAllAbove) ||
      object.flags.Has(ObjectFlag::SlideLeft)) {
    // A sliding object moves its neighbours: everything is repainted.
    rpRenderer(instance)->Invalidate(instance.window, nullptr, true);
    return 1;
  }
  const std::int32_t row = instance.table ? instance.table->currentRow : 0;
  switch (object.kind) {
    case ObjectKind::Compute:
    case ObjectKind::TableBlob:
    case ObjectKind::InkPicture:
      rpRedrawObject(instance, &object, row, true);
      break;
    case ObjectKind::Column: {
      // The edit-style painters (check box, radio buttons, drop-down) draw the item at the next paint.
      const int panes = instance.view.splitX != 0 ? 2 : 1;
      for (int pane = 0; pane < panes; ++pane) {
        platform::Rect item;
        if (rpGetItemRect(instance, item, row, &object, pane)) {
          const platform::Rect grown = Inflated(item, 1);
          rpRenderer(instance)->Invalidate(instance.window, &grown, false);
        }
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

// `x` and `y` serve only the events and are not stored here: the view must already hold the new
// offsets when this is called. `firstRow` and `lastRow` have to be the rows from before the move,
// as the instance's own values are replaced along the way.
void RPScrollService::ScrollView(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, int pane,
                                 std::int32_t firstRow, std::int32_t lastRow) {
  RPInstance& instance = *instance_;
  const RPViewOffsets& view = instance.view;
  // The ink window stood over a row that moves: the pointer places it again.
  rpInkPicTakeDown(instance);
  if (instance.state.Has(State::RedrawOff)) {
    if (dy != 0) rpComputeVisibleRows(instance);
  } else {
    // The strips that hold the current cell's frame and the row indicator's focus rectangle, across the client.
    std::vector<platform::Rect> strips;
    // Read without clamping, unlike CurrentRow: a negative value has to stay distinct from row 0,
    // or a strip would be noted for a row that is not current.
    const std::int32_t current = instance.table ? instance.table->currentRow : -1;
    RPObjectRecord* column = CurrentColumn(instance);
    // Only a column at or above the top of its row can have a frame that reaches over the detail
    // band's upper edge. An item from 40 to 60 gives a strip from 39 to 61, across the client.
    if (column != nullptr && current == firstRow && current >= 0 &&
        rpGeometryValue(instance, *column, GobGeometry::Y) <= 0) {
      platform::Rect item;
      if (rpGetItemRect(instance, item, current, column, pane)) {
        strips.push_back({0, item.top - 1, view.clientWidth, item.bottom + 1});
      }
    }
    // Remembers how many strips there were before the focus rectangle, so that the page-break test
    // below is skipped when a focus strip was added but not because of a cell strip.
    const std::size_t beforeFocus = strips.size();
    if (dy != 0 && firstRow >= 0 && rpPaintState(instance).indicator.kind == RowIndicatorKind::FocusRect) {
      const std::int32_t detailTop = instance.detail ? instance.detail->top : 0;
      platform::Rect above;
      // Moving up with the current row first or second, the strip straddles the detail top: a top
      // of 40 gives 38 to 42. In the remaining cases a current row that was last on screen gets a
      // strip at the lower edge of the row above it.
      if (dy < 0 && (current == firstRow || current == firstRow + 1)) {
        strips.push_back({0, detailTop - 2, view.clientWidth, detailTop + 2});
      } else if (lastRow > 0 && lastRow == current && rpGetRowRect(instance, above, lastRow - 1)) {
        strips.push_back({0, above.bottom - 1, view.clientWidth, above.bottom + 1});
      }
    }
    if (dy != 0 && strips.size() == beforeFocus && firstRow >= 0) {
      // The page-break separator of a row that begins a page, where the scroll brings it to the detail band's edge.
      const std::int32_t detailTop = instance.detail ? instance.detail->top : 0;
      const std::int32_t detailBottom = instance.detail ? instance.detail->bottom : 0;
      if (dy < 0 && rpRowStartsScreenPage(instance, firstRow)) {
        strips.push_back({0, detailTop - 2, view.clientWidth, detailTop + 2});
      } else if (dy > 0 && lastRow >= 0 && rpRowStartsScreenPage(instance, lastRow)) {
        strips.push_back({0, detailBottom - 2, view.clientWidth, detailBottom + 2});
      }
    }
    // Runs after the strips are noted and before anything below reads the first and last row on
    // screen: from here on, `firstRow` and `lastRow` are the old rows, `first` and `last` the new
    // ones.
    if (dy != 0) rpComputeVisibleRows(instance);

    const std::int32_t count = RowCount(instance);
    const std::int32_t first = instance.table ? instance.table->firstRowOnScreen : -1;
    const std::int32_t last = instance.table ? instance.table->lastRowOnScreen : -1;
    const std::int32_t rowHeight = rpBandHeightPixels(instance, instance.detail.get());
    // At least 1, since the line count below divides by it.
    const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
    // A count above 0 implies a table, so the later tests may read its flags. The last test
    // requires the position to lie within the rows: 7 rows, 3 across, make (7 + 2) / 3 = 3 lines,
    // or 60 pixels at a height of 20. The product is 64-bit because many rows could exceed 32
    // bits.
    const bool singleRow = !instance.state.Has(State::InRowScroll) && !instance.state.Has(State::PrintPreview) &&
                           !instance.state.Has(State::DynamicAttributes) && !instance.state2.Has(State2::QuerySort) &&
                           view.detailAreaHeight < 2 * rowHeight && dx == 0 && count > 0 && first >= 0 &&
                           first == last && !instance.table->flags.Has(TableFlag::RowSelected) &&
                           !(instance.detail && instance.detail->heightAutosize) &&
                           instance.presentationStyle != PresentationStyle::Crosstab && instance.groups.empty() &&
                           !instance.state2.Has(State2::VariableRowHeight) &&
                           rpPaintState(instance).indicator.kind == RowIndicatorKind::None &&
                           (!HasSparseColumns(instance) || !IsGridStyle(instance.presentationStyle)) &&
                           std::int64_t{view.vScrollPos} < std::int64_t{(count + across - 1) / across} * rowHeight;
    if (singleRow) {
      // One row on screen: only the objects that show the current row are refreshed.
      rpFindObjectIf(instance, [column](RPInstance& owner, RPObjectRecord& object) {
        return rpRefreshObjectAfterScroll(owner, object, column) != 0;
      });
      // `dx` is 0 here by the test above, so with no vertical move either there is no event to
      // raise, and the full invalidation ends the work.
      if (dy == 0) {
        rpRenderer(instance)->Invalidate(instance.window, nullptr, true);
        return;
      }
      rpRedrawChangedItems(instance, rpDependencies(instance).currentRow, -1);
    } else if (platform::DeviceContext* dc = platform::GetDC(instance.window)) {
      // ScrollBand takes its rectangles from the bands, so they are laid out first, after the
      // visible rows are known.
      rpLayoutBandRects(instance);
      std::vector<RPBandRecord*> bands;
      for (const auto& header : instance.headers) bands.push_back(header.get());
      for (RPBandRecord* band : {instance.detail.get(), instance.summary.get(), instance.footer.get()}) {
        if (band != nullptr) bands.push_back(band);
      }
      // In preview ScrollBand moves the full client height whatever the band, so a second band
      // would shift the same pixels again. Only the first is kept.
      if (instance.state.Has(State::PrintPreview) && bands.size() > 1) bands.erase(bands.begin() + 1, bands.end());
      for (RPBandRecord* band : bands) ScrollBand(*dc, *band, dx, dy, pane);
      RPRenderingEngine* renderer = rpRenderer(instance);
      for (const platform::Rect& strip : strips) renderer->Invalidate(instance.window, &strip, false);
      if (IsGridStyle(instance.presentationStyle) && HasSparseColumns(instance))
        renderer->Invalidate(instance.window, nullptr, false);
      if (dy != 0) {
        rpRedrawChangedItems(instance, rpDependencies(instance).currentRow, -1);
        if (instance.groups.empty() && rpDetailHasVariableHeight(instance) && first >= 0) {
          // Rows that came into view, and rows that left it but still reach into the detail area.
          const platform::Rect area{0, instance.detail ? instance.detail->top : 0, view.clientWidth,
                                    instance.detail ? instance.detail->bottom : view.clientHeight};
          // Rows new to the screen are invalidated whole. With old rows 4 to 8 and new rows 6 to
          // 10, these are 9 and 10; the second loop handles 4 and 5, where their strips still meet
          // the detail area.
          for (std::int32_t row = first; row <= last; ++row) {
            platform::Rect shown;
            if ((row < firstRow || row > lastRow) && rpGetRowRect(instance, shown, row)) {
              renderer->Invalidate(instance.window, &shown, false);
            }
          }
          // The old range is cut to rows that exist: it may begin at -1 when nothing was shown,
          // and its end is checked against the present row count.
          for (std::int32_t row = std::max(firstRow, 0); row <= lastRow && row < count; ++row) {
            if (row >= first && row <= last) continue;
            const platform::Rect strip = rpRowStripRect(instance, row);
            if (!strip.Intersect(area).IsEmpty()) renderer->Invalidate(instance.window, &strip, false);
          }
        }
      }
      // What the moves left stale is painted now, from the off-screen image (a hidden window shows nothing).
      platform::Region stale;
      if (instance.control != nullptr && platform::IsWindowVisible(instance.window) &&
          platform::GetUpdateRgn(instance.window, stale) && !stale.IsEmpty()) {
        // Only the stale part is copied onto the window: the rest already shows the moved pixels.
        const std::optional<platform::Region> visible = dc->ClipRegion();
        // An existing clip is narrowed to the stale region, not replaced by it, so painting stays
        // within the limits already set on the device context.
        dc->SelectClipRegion(visible ? visible->Intersect(stale) : stale);
        instance.control->Paint(dc, nullptr);
      }
      platform::ReleaseDC(instance.window, dc);
      if (!Alive()) return;
    }
  }
  const platform::Hwnd window = instance.window;
  // The horizontal event goes first and numbers the panes from 1, so pane 0 is reported as 1. If
  // its handler ends the instance, neither the vertical event nor the last invalidation follows.
  if (dx != 0 && Enabled(instance, FirstMaskBit::HScrolled)) {
    NotifyHost(instance, HostEvent::HScrolled, {rpPixelsToUnitsX(instance, x), pane + 1});
    if (!Alive()) return;
  }
  if (dy != 0 && Enabled(instance, SecondMaskBit::VScrolled)) {
    NotifyHost(instance, HostEvent::VScrolled, {rpPixelsToUnitsY(instance, y)});
    if (!Alive()) return;
  }
  // Reached with redraw off as well as after a pixel move, and also when no device context could
  // be had, so the new position is not left without a repaint request.
  rpRenderer(instance)->Invalidate(window, nullptr, true);
}

}  // namespace rp
