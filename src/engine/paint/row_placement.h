#pragma once
// Where the rows of the Primary buffer stand, as the painting walks read it: the one row geometry that hit testing
// and layout share, seen through the few questions painting asks.

#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;

// The slot of a row's line in detail-area pixels (64 bits): its group headers, the detail row, its trailers.
struct RPRowPlacement {
  std::int64_t slotTop = 0;
  std::int64_t detailTop = 0;
  std::int32_t headers = 0;
  std::int32_t height = 0;
  std::int32_t trailers = 0;
  std::int64_t trailerTop = 0;  // where the trailers start: below the row, or on pages below its line of rows
  // The outermost group (index from 0) whose header starts at the row, and whose trailer ends with it; -1 none.
  std::int32_t firstHeaderGroup = -1;
  std::int32_t firstTrailerGroup = -1;
  // The line starts a page of the screen: the slot's top is the page's, and its headers are those the page repeats
  // at its top (RPRowGeometry::HeaderLevels).
  bool pageStart = false;
};

RPRowPlacement rpPaintRowPlacement(RPInstance& instance, std::int32_t row);
// The window rectangle of a detail row; false for a row without one.
bool rpPaintRowRect(RPInstance& instance, platform::Rect& rect, std::int32_t row);
// Brings the table's first and last row on screen up to date with the scroll position and the detail area.
void rpPaintUpdateVisibleRows(RPInstance& instance);

}  // namespace rp
