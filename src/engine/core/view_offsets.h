#pragma once
// Where the report stands in the control window: scroll positions, the split pane, the page margins and the print
// preview offsets, and the widths that horizontal pagination reads. The view keeps these current; unit
// conversion and coordinate mapping read them.

#include <cstdint>

namespace rp {

struct RPViewOffsets {
  std::int32_t hScrollPos = 0, hScrollPos2 = 0;  // horizontal scroll of the first and second pane, pixels
  std::int16_t splitX = 0;                       // window x where the second pane starts; 0 when not split
  std::int16_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // page origin, pixels
  std::int32_t previewScrollX = 0, previewScrollY = 0;            // offset of the page in the window in print preview
  std::int32_t vScrollPos = 0, vScrollPos2 = 0, pageOffsetY = 0;  // what scrolling bands move by
  std::int16_t clientWidth = 0;
  std::int16_t clientHeight = 0;
  std::int32_t detailAreaHeight = 0;   // visible height of the detail area, pixels
  std::int32_t pageWidth = 0;          // printable page width, pixels
  std::int32_t pageHeight = 0;         // printable page height, pixels; in print preview the whole preview sheet
  std::int32_t previewRowsHeight = 0;  // in print preview: the height the rows of one page fill, layout pixels
  std::int32_t maxObjectRight = 0;     // right edge of the widest visible object, in the definition's units
  std::int16_t printColumns = 0;       // newspaper columns on the printed page
  // The scroll model: the largest positions, the steps of one line and the visible width of each pane.
  std::int32_t vScrollMax = 0;                   // largest vertical position; 0 when there is nothing to scroll
  std::int32_t vLineStep = 10;                   // pixels of one vertical line
  std::int32_t hScrollMax = 0, hScrollMax2 = 0;  // largest horizontal position of each pane
  std::int32_t paneWidth = 0, paneWidth2 = 0;    // visible width of each pane
  std::int16_t splitTrackX = -1;                 // x of the split tracking bar while it is dragged; -1 none drawn
};

}  // namespace rp
