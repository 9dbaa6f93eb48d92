/*
 * Reads a stored value into a document and lays it out afresh on each call, either to draw it or
 * to find its height. Nothing is kept between calls, so a measured height fits the painted text
 * only for the same width and effective resolution.
 */
#include "engine/control/richtext/rich_text_cell.h"

#include <cmath>

#include "platform/richtext/rich_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace rp {
namespace {

// A cell keeps a pixel of room on every side, as the cells of plain text do.
constexpr int kCellMargin = 1;

}  // namespace

void rpPaintRichTextCell(platform::DeviceContext& dc, const platform::Rect& cell, std::u16string_view value,
                         platform::Colour textColour, int zoom) {
  if (value.empty() || cell.Width() <= 2 * kCellMargin || cell.Height() <= 0) return;
  const double scale = zoom > 0 ? zoom / 100.0 : 1.0;
  namespace richtext = platform::richtext;
  richtext::LayoutOptions options;
  // Zoom works by scaling the resolution: 96 dpi at 150 percent lays out at 144. The floor of 1
  // keeps a small zoom from rounding to zero.
  options.dpiX = std::max(1, static_cast<int>(std::lround(dc.DpiX() * scale)));
  options.dpiY = std::max(1, static_cast<int>(std::lround(dc.DpiY() * scale)));
  options.width = cell.Width() - 2 * kCellMargin;
  const richtext::DocumentLayout layout = richtext::LayOut(richtext::ReadStoredText(value), options);
  const int level = dc.Save();
  dc.IntersectClipRect(cell);
  richtext::Draw(dc, layout, platform::Point{cell.left + kCellMargin, cell.top + kCellMargin}, textColour, 0,
                 cell.Height());
  dc.Restore(level);
}

int rpRichTextCellHeight(std::u16string_view value, int width, int dpiX, int dpiY) {
  if (value.empty()) return 0;
  namespace richtext = platform::richtext;
  richtext::LayoutOptions options;
  options.dpiX = dpiX;
  options.dpiY = dpiY;
  options.width = std::max(1, width - 2 * kCellMargin);
  const richtext::DocumentLayout layout = richtext::LayOut(richtext::ReadStoredText(value), options);
  // Rounded up so the last line is not cut: a height of 30.2 gives 31 + 2 = 33.
  return static_cast<int>(std::ceil(layout.height)) + 2 * kCellMargin;
}

}  // namespace rp
