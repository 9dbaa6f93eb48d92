/*
 * Turns band heights into pixel positions, and those into the rectangles and clip regions used for
 * painting and hit testing. Heights come from the band records, either declared or measured by
 * rpMeasureBand, and header offsets are running sums of them. rpSetBandRegions combines these sums
 * with the margins and scroll positions in instance.view and writes the rectangle back into the
 * band record, which rpLayoutBandRects does for every band. The heights must therefore be settled
 * before the rectangles are computed. The margin hit test works from the same view offsets but
 * leaves its result in the layout state's pointer mode.
 */
#include "engine/layout/band_geometry.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/system_metrics.h"

namespace rp {

// Uses the first '[' and the first ']' after it. Only the brackets decide the result: "header[2]"
// gives true and 2, "header[]" gives true and 0, and "header[-3x]" gives true and -3 because
// reading stops at the first character that is not a digit.
bool rpParseBracketIndex(std::u16string_view text, std::int32_t& number) {
  number = 0;
  const std::size_t open = text.find(u'[');
  const std::size_t close = open == std::u16string_view::npos ? open : text.find(u']', open + 1);
  if (close == std::u16string_view::npos) return false;
  // Leading blanks, a sign and digits, as far as they go; at most the 32-bit range.
  std::size_t i = open + 1;
  while (i < close && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < close && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  // Capping after each digit keeps the 64-bit product far from overflow however many digits
  // follow. Too large a number ends as 2147483647, or as -2147483647 with a minus sign.
  for (; i < close && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
  number = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

std::int32_t rpBandHeightPixels(const RPInstance& instance, const RPBandRecord* band) {
  if (band == nullptr) return 0;
  // An auto-sizing header, footer or summary band stands with the height pagination measured for it.
  if (band->heightAutosize && band->computedHeight > 0) return rpUnitsToPixelsY(instance, band->computedHeight);
  // An auto-sizing band whose computedHeight is still 0 also gets here, so it has its declared
  // height until it is measured.
  return rpUnitsToPixelsY(instance, band->height);
}

// Headers of 20 and 30 pixels give 21 + 31 = 52, because the last header has a separator below it
// too. The total is narrowed to a signed 16-bit value, which holds up to 32767 pixels.
std::int32_t rpSumHeaderHeights(const RPInstance& instance) {
  std::int64_t sum = 0;
  for (const auto& band : instance.headers)
    sum += std::int64_t{rpBandHeightPixels(instance, band.get())} + kHeaderSeparatorPixels;
  return static_cast<std::int16_t>(sum);
}

// For headers of 20 and 30 pixels the second one starts at 21. A band that is not among the
// headers, null included, never stops the loop and gets the same total as rpSumHeaderHeights.
std::int32_t rpHeaderBandOffset(const RPInstance& instance, const RPBandRecord* band) {
  std::int64_t sum = 0;
  for (const auto& each : instance.headers) {
    if (each.get() == band) break;
    sum += std::int64_t{rpBandHeightPixels(instance, each.get())} + kHeaderSeparatorPixels;
  }
  return static_cast<std::int16_t>(sum);
}

std::int32_t rpDisplayWidth(const RPInstance& instance) {
  const RPViewOffsets& view = instance.view;
  // Preview is tested before printing, so an instance with both states set gets the preview width.
  if (instance.state.Has(State::PrintPreview)) return view.pageWidth - view.marginRight - view.marginLeft;
  if (instance.state.Has(State::Printing)) return view.clientWidth - view.marginLeft;
  return view.clientWidth;
}

bool rpDetailHasVariableHeight(const RPInstance& instance) {
  return (instance.detail != nullptr && instance.detail->heightAutosize) ||
         instance.state2.Has(State2::VariableRowHeight) || instance.treeNodes != nullptr;
}

std::int32_t rpBorderAllowance(RPInstance& instance, RPObjectRecord& object) {
  if (object.kind != ObjectKind::Column) return 0;
  switch (static_cast<std::int16_t>(rpGeometryValue(instance, object, GobGeometry::Border))) {
    case 1:
      return 4;
    case 2:
    case 4:
      return 1;
    case 3:
    case 7:
    case 8:
      return 5;
    case 5:
    case 6:
      return 2;
    default:
      return 0;
  }
}

// Works in two passes: the first finds the design gap under the lowest visible object, the second
// lays the objects out and keeps that gap below each. With a declared height of 100 and a lowest
// design bottom of 80 the gap is 20, so an object that grows to 130 makes the band 150. The band
// never gets lower than its declared height, unless the final window coordinate limit cuts it.
std::int32_t rpMeasureBand(RPInstance& instance, RPBandRecord& band, std::int32_t row) {
  const std::int32_t declared = rpUnitsToPixelsY(instance, band.height);
  if (!band.heightAutosize) return declared;
  const RPSlidingObject slides;  // every object's slide is computed once for the row
  // The design gap below the lowest object is kept below the grown objects.
  std::int64_t lowest = 0;
  bool any = false;
  for (const auto& each : band.objects) {
    RPObjectRecord& object = *each;
    if (!rpObjectVisible(instance, object, row)) continue;
    const RPObjectBox design = rpObjectDesignBox(instance, object, row);
    // The larger of y and Bottom() is taken because a box can end above the point where it starts,
    // as a rising line does.
    lowest = std::max(lowest, std::max(design.y, design.Bottom()) + rpBorderAllowance(instance, object));
    any = true;
  }
  // Objects that reach past the declared height leave no gap rather than a negative one, and a
  // band without visible objects has none.
  const std::int64_t gap = any ? std::max<std::int64_t>(declared - lowest, 0) : 0;
  std::int64_t height = declared;
  for (const auto& each : band.objects) {
    RPObjectRecord& object = *each;
    // A crosstab counts towards the design gap above but does not make the band grow.
    if (object.kind == ObjectKind::Crosstab || !rpObjectVisible(instance, object, row)) continue;
    const RPObjectBox laid = rpObjectBox(instance, object, row);
    const std::int64_t bottom = object.kind == ObjectKind::Line ? std::max(laid.y, laid.Bottom()) + 1 : laid.Bottom();
    height = std::max(height, bottom + rpBorderAllowance(instance, object) + gap);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, kWindowCoordinateMax));
}

std::int32_t rpDetailRowHeight(RPInstance& instance, std::int32_t row) {
  if (instance.detail == nullptr) return 0;
  // A row's own fixed height is looked up first, so it is returned before the tree or the band's
  // objects are consulted. The range check on row comes before View is called.
  if (instance.state2.Has(State2::VariableRowHeight) && instance.table != nullptr &&
      instance.table->primary != nullptr && row >= 0 && row < instance.table->primary->RowCount()) {
    const RPRowView& view = instance.table->primary->View(row, 0);
    if (view.flags.Has(RowViewFlag::FixedHeight)) return rpUnitsToPixelsY(instance, view.fixedHeight);
  }
  // A tree hides the rows under collapsed nodes.
  if (instance.treeNodes != nullptr && row < instance.treeNodes->RowCount() &&
      !instance.treeNodes->IsNodeVisible(row, instance.treeNodes->LeafLevel())) {
    return 0;
  }
  return rpMeasureBand(instance, *instance.detail, row);
}

namespace {

// The height of the page (print preview and printing) or of the client area that the bands share.
std::int64_t AreaHeight(const RPInstance& instance) {
  const bool paged = instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing);
  return paged ? instance.view.pageHeight : instance.view.clientHeight;
}

}  // namespace

// Top and bottom are first worked out relative to the top margin; the band record gets them in
// that form, while the clip regions add marginTop. With a client height of 500, top and bottom
// margins of 10, a footer of 30 and headers summing to 52, b is 480 and the detail area runs from
// 52 to 450. The unscrolled main region then spans 61 to 460.
RPBandRegions rpSetBandRegions(RPInstance& instance, BandArea area, RPBandRecord* header) {
  const RPViewOffsets& view = instance.view;
  const std::int64_t l = std::int64_t{view.marginLeft} - view.hScrollPos;
  const std::int64_t w = view.clientWidth;
  const std::int64_t m = view.marginTop;
  const std::int64_t pageBottom = AreaHeight(instance) - view.marginBottom;
  const std::int64_t b = pageBottom - view.marginTop;
  const std::int64_t f = rpBandHeightPixels(instance, instance.footer.get());
  RPBandRegions regions;
  std::int64_t top = 0, bottom = 0, left = l;
  switch (area) {
    case BandArea::Header:
      regions.band = header;
      top = rpHeaderBandOffset(instance, header);
      bottom = top + rpBandHeightPixels(instance, header);
      left = l + 1;
      break;
    case BandArea::Footer:
      regions.band = instance.footer.get();
      top = b - f;
      bottom = b;
      break;
    case BandArea::Detail:
    case BandArea::Summary:
      // The summary follows the rows inside the detail area and clips to it.
      regions.band = area == BandArea::Detail ? instance.detail.get() : instance.summary.get();
      top = rpSumHeaderHeights(instance);
      bottom = b - f;
      break;
    case BandArea::Foreground:
    case BandArea::Background:
      regions.band = area == BandArea::Foreground ? instance.foreground.get() : instance.background.get();
      top = 0;
      bottom = pageBottom;
      break;
  }
  // Without a band the regions are returned empty, and no record is changed.
  if (regions.band == nullptr) return regions;
  const auto clamp = [](std::int64_t v) { return rpClampWindowCoordinate(v); };
  // The rectangle's right edge is the full client width in every state. Splits and page margins
  // narrow only the clip regions below.
  regions.rect = {clamp(left), clamp(top), clamp(w), clamp(bottom)};
  RPBandRecord& band = *regions.band;
  band.left = regions.rect.left;
  band.top = regions.rect.top;
  band.right = regions.rect.right;
  band.bottom = regions.rect.bottom;
  // The summary's own top follows the last row; the detail area's rectangle only clips it.
  if (area == BandArea::Summary) band.top = static_cast<std::int32_t>(top);

  const bool paged = instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing);
  std::int64_t right = w;
  // A split window ends its main region at the split, whether paged or not; the page's right
  // margin then limits the second region instead.
  if (view.splitX != 0) {
    right = view.splitX;
  } else if (paged) {
    right = std::min<std::int64_t>(w, static_cast<std::int16_t>(view.pageWidth - view.marginRight - view.hScrollPos));
  }
  const std::int64_t offset = view.previewScrollY;
  regions.main =
      platform::Region(platform::Rect{clamp(l), clamp(m + top - offset - 1), clamp(right), clamp(m + bottom - offset)});
  if (view.splitX != 0) {
    const std::int64_t frame = platform::GetSystemMetrics(platform::SM_CXSIZEFRAME);
    const std::int64_t secondRight =
        paged
            ? std::min<std::int64_t>(w, static_cast<std::int16_t>(view.pageWidth - view.marginRight - view.hScrollPos))
            : w;
    // The second pane starts a little past the sizing frame: with a split at 200 and a frame of 8
    // the region's left edge is 8 * 5 / 4 + 200 - 1 = 209.
    regions.second = platform::Region(platform::Rect{clamp(frame * 5 / 4 + view.splitX - 1), clamp(top + m - 1),
                                                     clamp(secondRight), clamp(bottom + m)});
  }
  return regions;
}

// The returned regions are dropped; the call is made for the rectangles that rpSetBandRegions
// stores in the band records. Header offsets and the footer height are read afresh each time, so
// this has to run again after a band height, a margin or the scroll position changes.
void rpLayoutBandRects(RPInstance& instance) {
  for (const auto& header : instance.headers) rpSetBandRegions(instance, BandArea::Header, header.get());
  rpSetBandRegions(instance, BandArea::Detail);
  rpSetBandRegions(instance, BandArea::Footer);
  rpSetBandRegions(instance, BandArea::Summary);
  rpSetBandRegions(instance, BandArea::Foreground);
  rpSetBandRegions(instance, BandArea::Background);
}

platform::SystemCursor rpPreviewMarginHitTest(RPInstance& instance, int x, int y) {
  const RPViewOffsets& view = instance.view;
  const bool rulers = instance.state.Has(State::PreviewRulers) && !instance.style.Has(InstanceStyle::NoPreviewRulers);
  // The ruler thickness follows the screen resolution: at 96 dpi it is 96 / 4 * 12 / 16 = 18
  // pixels. Without rulers it is 0, which makes the ruler ranges below empty, so no margin line
  // can be hit.
  const std::int64_t strip = rulers ? (instance.resolution.screenDpiY / 4) * 12 / 16 : 0;
  const std::int64_t stripWidth = rulers ? (instance.resolution.screenDpiX / 4) * 12 / 16 : 0;
  // A point right of the split belongs to the second pane, which scrolls horizontally on its own.
  const std::int64_t h = view.splitX != 0 && x > view.splitX ? view.hScrollPos2 : view.hScrollPos;
  const std::int64_t offset = view.previewScrollY;
  const std::int64_t left = view.marginLeft - h, top = view.marginTop - offset;
  const std::int64_t right = std::int64_t{view.pageWidth} - view.marginRight - h;
  const std::int64_t bottom = std::int64_t{view.pageHeight} - view.marginBottom - offset;
  // The printable area is tested before the lines, so a point in it gets None even when it lies
  // within two pixels of a margin.
  if (x >= left && x < right && y >= top && y < bottom) return platform::SystemCursor::None;
  const auto near = [](std::int64_t value, std::int64_t line) { return value >= line - 2 && value <= line + 2; };
  const auto within = [](std::int64_t value, std::int64_t from, std::int64_t to) {
    return value >= from && value < to;
  };
  const bool inTopOrBottomRuler =
      within(y, -offset, strip - offset) || within(y, view.pageHeight - strip - offset, view.pageHeight - offset);
  const bool inLeftOrRightRuler =
      within(x, -h, stripWidth - h) || within(x, view.pageWidth - stripWidth - h, view.pageWidth - h);
  RPLayoutState& state = rpLayoutState(instance);
  // The cursors for dragging a vertical and a horizontal margin line.
  constexpr platform::SystemCursor kVertical = platform::SystemCursor::SizeWE;
  constexpr platform::SystemCursor kHorizontal = platform::SystemCursor::SizeNS;
  const struct {
    bool hit;
    std::int16_t mode;
    platform::SystemCursor cursor;
  } lines[] = {
      {inTopOrBottomRuler && near(x, left), 11, kVertical},
      {inTopOrBottomRuler && near(x, right), 12, kVertical},
      {inLeftOrRightRuler && near(y, top), 13, kHorizontal},
      {inLeftOrRightRuler && near(y, bottom), 14, kHorizontal},
  };
  // The first hit in table order wins where two lines meet. The pointer mode is written only on a
  // hit; a miss leaves the earlier mode in place.
  for (const auto& line : lines) {
    if (line.hit) {
      state.pointerMode = line.mode;
      return line.cursor;
    }
  }
  return platform::SystemCursor::Arrow;
}

}  // namespace rp
