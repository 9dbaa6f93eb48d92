/*
 * Turns a window point into the band, row and object under it. rpHitTest lays out the band
 * rectangles, walks down through headers, detail rows and footer to settle band, row and section
 * top, and then searches the foreground, that band and the background for an object. The
 * instance's evaluation row is set before that search and again after it, because the row may
 * still change for rows laid side by side. rpRowFromPoint makes a similar vertical split without
 * looking at objects.
 */
#include "engine/layout/hit_test.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

// Where a line is hit: less than 9 pixels from it, inside its bounding box; a box narrower than 8 pixels is
// widened by 8 on each side, so that a vertical or horizontal line is hit up to 8 pixels to either side.
bool LineHit(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int pane, std::int64_t sectionTop, int x,
             int y, platform::Rect* rect) {
  const RPObjectBox box = rpObjectBox(instance, object, row);
  const std::int64_t origin = rpObjXToWindow(instance, pane, 0, false);
  const std::int64_t x1 = origin + box.x, x2 = origin + box.Right();
  const std::int64_t y1 = sectionTop + box.y, y2 = sectionTop + box.Bottom();
  // The ordered edges serve the bounding box, while x1, y1, x2 and y2 keep the direction of the
  // line, which the slope below needs.
  std::int64_t left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right) ++right;
  if (top == bottom) ++bottom;
  // A vertical line at x 100 first becomes 100 to 101 and then 92 to 109, so points beside it get
  // as far as the distance test.
  if (right - left < 8) left = std::max<std::int64_t>(left - 8, 0), right += 8;
  if (bottom - top < 8) top = std::max<std::int64_t>(top - 8, 0), bottom += 8;
  if (x < left || x > right || y < top || y > bottom) return false;
  // An extent of 1 replaces 0, so the divisions below are defined for vertical and horizontal
  // lines.
  const std::int64_t dx = x2 - x1 == 0 ? 1 : x2 - x1;
  const std::int64_t dy = y2 - y1 == 0 ? 1 : y2 - y1;
  // Horizontal distance at the point's y and vertical distance at its x.
  const std::int64_t lineX = x1 + (y - y1) * dx / dy;
  const std::int64_t lineY = y1 + (x - x1) * dy / dx;
  // Either distance is enough, since a flat line can be far away horizontally yet close
  // vertically. From (0,0) to (100,10), the point (50,9) gives lineX 90, which is 40 away, but
  // lineY 5, which is 4 away, so it hits.
  const bool hit = std::llabs(x - lineX) < 9 || std::llabs(y - lineY) < 9;
  if (hit && rect != nullptr) {
    *rect = {rpClampWindowCoordinate(left), rpClampWindowCoordinate(top), rpClampWindowCoordinate(right),
             rpClampWindowCoordinate(bottom)};
  }
  return hit;
}

// Points on the right and bottom edges count as inside too.
bool Inside(const platform::Rect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

std::int32_t FirstShown(const RPInstance& instance) {
  return instance.table != nullptr ? instance.table->firstRowOnScreen : -1;
}
std::int32_t LastShown(const RPInstance& instance) {
  return instance.table != nullptr ? instance.table->lastRowOnScreen : -1;
}

}  // namespace

RPObjectRecord* rpFindObjectUnderPoint(RPInstance& instance, RPBandRecord& band, int x, int y, bool secondPane,
                                       std::int64_t sectionTop, std::int32_t row, platform::Rect* rect) {
  const int pane = secondPane ? 1 : 0;
  // Group boxes are tested after every other object, so what lies inside a box wins over it.
  for (const bool groupBoxes : {false, true}) {
    // Walks from the last object to the first, so that of two overlapping objects the later one in
    // the band wins.
    for (auto it = band.objects.rbegin(); it != band.objects.rend(); ++it) {
      RPObjectRecord& object = **it;
      if ((object.kind == ObjectKind::GroupBox) != groupBoxes || object.kind == ObjectKind::Crosstab) continue;
      if (!rpObjectVisible(instance, object, row)) continue;
      // A visible object with this flag takes the point wherever it lies; no geometry is tested
      // and `rect` keeps its previous value.
      if (object.flags.Has(ObjectFlag::SizeToDisplay)) return &object;
      if (object.kind == ObjectKind::Line) {
        if (LineHit(instance, object, row, pane, sectionTop, x, y, rect)) return &object;
        continue;
      }
      platform::Rect r = rpObjectWindowRect(instance, object, row, pane, sectionTop);
      // The frame width around a resizeable object belongs to it, so a press just outside its edge
      // still finds it. The grown rectangle is also the one reported.
      if (object.flags.Has(ObjectFlag::Resizeable)) {
        r = r.Inflate(platform::GetSystemMetrics(platform::SM_CXFRAME),
                      platform::GetSystemMetrics(platform::SM_CYFRAME));
      }
      if (Inside(r, x, y)) {
        if (rect != nullptr) *rect = r;
        return &object;
      }
    }
  }
  return nullptr;
}

int rpHitTest(RPInstance& instance, int x, int y, RPHitResult& result) {
  result = {};
  const RPViewOffsets& view = instance.view;
  // A splitX of 0 means one pane; a point exactly on the split still belongs to the first.
  const bool secondPane = view.splitX != 0 && x > view.splitX;
  rpLayoutBandRects(instance);
  RPRowGeometry& rows = rpRowGeometry(instance);
  bool resizeMark = false;
  bool emptyRest = false;
  RPBandRecord* band = nullptr;
  std::int64_t sectionTop = 0;
  std::int32_t row = -1;

  const bool paged = instance.state.Has(State::PrintPreview);
  // In print preview the sections move with the page: a top margin of 50 scrolled by 20 puts the
  // first header at 30. The detail's lower limit below is shifted by the same scroll.
  const std::int64_t headerTop = paged ? std::int64_t{view.marginTop} - view.previewScrollY : 0;
  const std::int64_t footerHeight = rpBandHeightPixels(instance, instance.footer.get());
  const std::int64_t detailBottom =
      (paged ? std::int64_t{view.pageHeight} - view.marginBottom - view.previewScrollY : view.clientHeight) -
      footerHeight;
  // An outside point skips the band search, keeps row -1 and falls back to the detail band further
  // down.
  const bool outside = x < 0 || y < 0 || x > view.clientWidth || y > view.clientHeight;
  if (!outside) {
    std::int64_t cumulative = headerTop;
    for (const auto& header : instance.headers) {
      const std::int64_t top = cumulative;
      // One pixel is added after each header. With heights 20 and 30 from 0, the first header
      // takes y up to 21, and the second starts at 21 and takes y up to 52.
      cumulative += std::int64_t{rpBandHeightPixels(instance, header.get())} + 1;
      if (y <= cumulative) {
        band = header.get();
        sectionTop = top;
        row = FirstShown(instance);
        break;
      }
    }
    if (band == nullptr && y <= detailBottom) {
      band = instance.detail.get();
      if (rows.RowCount() > 0 && instance.detail != nullptr) {
        const std::int64_t origin = rpBandYToWindow(instance, instance.detail.get(), 0, false);
        const std::int64_t dy = y - origin;
        if (dy >= rows.TotalHeight()) {
          // Below every row: the summary, under the table's last row.
          row = rows.RowCount() - 1;
          if (instance.summary != nullptr) {
            band = instance.summary.get();
            sectionTop = rpSectionWindowTop(instance, band, row);
          }
        } else {
          // RowAt picks the row by its distance from the top of the rows, and PartAt tells which
          // section of that row's slot holds the point. The part's top is relative to the same
          // origin.
          row = rows.RowAt(dy);
          const RPRowGeometry::SlotPart part = rows.PartAt(row, dy);
          sectionTop = origin + part.top;
          if (part.kind == RPRowGeometry::SlotPart::Empty) {
            // The empty rest of a page holds nothing of the band.
            emptyRest = true;
          } else if (part.kind == RPRowGeometry::SlotPart::Detail) {
            const RPRowSpan span = rows.Span(row);
            // The pointer decides whether rows of varying height take the row-resize cursor.
            if (instance.rowResize != 0 &&
                y + platform::GetSystemMetrics(platform::SM_CYFRAME) >= origin + span.DetailBottom()) {
              resizeMark = true;
            }
          } else {
            // The level indexes instance.groups directly, so the geometry's levels must keep the
            // order of that list.
            const RPGroupRecord& group = *instance.groups[static_cast<std::size_t>(part.level)];
            band = part.kind == RPRowGeometry::SlotPart::Header ? group.header.get() : group.trailer.get();
          }
        }
      }
    } else if (band == nullptr) {
      band = instance.footer.get();
      sectionTop = rpBandYToWindow(instance, band, 0, false);
      row = LastShown(instance);
    }
  }
  if (band == nullptr) band = instance.detail.get();

  // Set ahead of the searches, with -1 raised to 0, so that they run with the row under test as
  // the evaluation row.
  instance.evaluationRow = std::max(row, 0);
  RPObjectRecord* object = nullptr;
  platform::Rect rect;
  if (instance.foreground != nullptr) {
    object = rpFindObjectUnderPoint(instance, *instance.foreground, x, y, secondPane,
                                    rpBandYToWindow(instance, instance.foreground.get(), 0, false), row, &rect);
  }
  // In the empty rest of a page the band itself is skipped, yet foreground and background objects
  // can still be found there.
  if (object == nullptr && band != nullptr && !emptyRest) {
    object = rpFindObjectUnderPoint(instance, *band, x, y, secondPane, sectionTop, row, &rect);
  }
  if (object == nullptr && instance.background != nullptr) {
    object = rpFindObjectUnderPoint(instance, *instance.background, x, y, secondPane,
                                    rpBandYToWindow(instance, instance.background.get(), 0, false), row, &rect);
  }
  // A column of a rows-across line shows the row of its slot.
  const std::int32_t across = rows.RowsAcross();
  if (across >= 2 && object != nullptr && object->kind == ObjectKind::Column && row >= 0) {
    // With 3 rows across, row 7 and a column in slot 2 give 7 / 3 * 3 + 2 = 8.
    row = row / across * across + object->KindPart<RPColumnPart>().rowInDetail;
  }
  result.object = object;
  result.row = row;
  result.band = band;
  result.sectionTop = rpClampWindowCoordinate(sectionTop);
  result.objectRect = rect;
  instance.evaluationRow = std::max(row, 0);
  // An object wins over the resize mark, so -1 is returned only where no object was found.
  if (object != nullptr) return 1;
  return resizeMark ? -1 : 0;
}

// The x is ignored, so rows laid side by side are not told apart here.
std::int32_t rpRowFromPoint(RPInstance& instance, int /*x*/, int y) {
  RPRowGeometry& rows = rpRowGeometry(instance);
  if (rows.RowCount() == 0) return -1;
  rpLayoutBandRects(instance);
  const std::int64_t headers = rpSumHeaderHeights(instance);
  if (y < 0 || y < headers) return FirstShown(instance);
  const std::int64_t footer = rpBandHeightPixels(instance, instance.footer.get());
  if (y > instance.view.clientHeight || y > instance.view.clientHeight - footer) return LastShown(instance);
  const std::int64_t dy = y - rpBandYToWindow(instance, instance.detail.get(), 0, false);
  if (dy >= rows.TotalHeight()) return rows.RowCount() - 1;
  // The clamp keeps a partly scrolled point on a shown row; std::clamp needs the first shown row
  // not to lie after the last.
  return std::clamp(rows.RowAt(dy), std::max(FirstShown(instance), 0), std::max(LastShown(instance), 0));
}

}  // namespace rp
