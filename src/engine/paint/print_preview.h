#pragma once
// Print preview: the report shown on the screen as the pages it prints, one page at a time on a sheet of paper
// with its margins, optional rulers and margin markers, at the preview zoom.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/draw/geometry.h"

namespace rp::platform {
class DeviceContext;
}

namespace rp {

struct RPInstance;

// The thickness in pixels of the left and right rulers (width) and of the top and bottom rulers (height): a
// quarter inch of the screen times 12/16, or 0 when rulers are off.
struct RPPreviewRulers {
  std::int32_t width = 0, height = 0;
};
RPPreviewRulers rpPreviewRulers(const RPInstance& instance);

// The zoom percentage at which a page of `pageWidth` x `pageHeight` unzoomed pixels, with its rulers, fits the
// client area: the smaller of the factors of the directions in which the page overflows; 0 when it fits already.
std::int16_t rpFitZoom(std::int32_t pageWidth, std::int32_t pageHeight, RPPreviewRulers rulers,
                       std::int32_t clientWidth, std::int32_t clientHeight);

// In print preview: recomputes the preview's page (paper, margins, zoom; the fit zoom when the instance asks for
// it), lays the rows out in its pages and shows the current page (the first when it is gone). Outside print
// preview nothing changes.
void rpRecalcPrintMetrics(RPInstance& instance);

// After the user dragged a margin marker of print preview (the pointer mode of the margin hit test: 11 left, 12
// right, 13 top, 14 bottom) to window point (x, y): sets that "PRINT.MARGIN.*" through a modify request, kept
// short of meeting the opposite margin, and raises 2329 when the host asked for it (its answer is the result, else
// 0). Another pointer mode repaints the window and answers 1 when it did.
std::int32_t rpSetMarginFromDrag(RPInstance& instance, std::int32_t x, std::int32_t y);

// The length in pixels of ruler tick `tick` on a ruler `thickness` pixels thick.
std::int32_t rpRulerTickLength(std::int32_t thickness, std::int32_t tick, bool metric);

// Draws the page frame of print preview for the pane being painted: the paper, the outline of the margins,
// rulers with their ticks and numbers, and the eight margin markers.
void rpPaintPreviewFrame(RPInstance& instance, platform::DeviceContext& dc, bool secondPane);

// The width in window pixels of one newspaper column of the preview's sheet: "PRINT.COLUMNS.WIDTH" at the zoom,
// else the printable width shared among the columns.
std::int32_t rpPreviewColumnWidth(const RPInstance& instance);

// Paints the sheet shown in print preview: with newspaper columns, `paint` runs once per column that has a page,
// with the view switched to that printed page (the columns go on through the pages of a row taller than a page
// before the next laid-out page; the current print column its number, the page origin moved right by the columns
// before it) and put back afterwards, and gets the column's strip in window pixels: as on the
// printed sheet, what a column draws stays inside its strip. With one column `paint` runs once as the view stands,
// with no strip.
void rpForEachPreviewColumn(RPInstance& instance,
                            const std::function<void(const std::optional<platform::Rect>& strip)>& paint);

enum class PreviewPage { First, Prior, Next, Last };
// Turns the preview to another sheet (with newspaper columns, as many laid-out pages as there are columns); false
// (nothing changes) outside print preview, without pages, or before the first or past the last page. The view shows the
// page from its top. A report wider than the page prints each page as several pages side by side: next and prior
// first move across the page (the preview's x offset by one usable page width), and prior lands on the rightmost
// part of the page before; first and last show the left part.
bool rpPreviewTurnPage(RPInstance& instance, PreviewPage page);
// Shows the left part of a page wider than the paper, or its rightmost; false when that is shown already or outside
// print preview.
bool rpPreviewShowAcross(RPInstance& instance, bool rightmost);
// Moves the view `delta` pixels down (up when negative) within the page shown. At the page's bottom going down it
// turns to the next page, shown from its top; at its top going up to the prior page, shown from its bottom.
void rpPreviewScrollBy(RPInstance& instance, std::int32_t delta);
// Shows the sheet of laid-out page `index` (from 0) from its top left; false when there is no such page or its sheet is
// shown already.
bool rpPreviewShowPage(RPInstance& instance, std::int32_t index);
// The same for printed page `page` (from 0, over every page of every entry: an entry holding a row taller than a
// page spans several).
bool rpPreviewShowPrintedPage(RPInstance& instance, std::int32_t page);

// "PRINT.BACKGROUND": the object's background under a printed page's `area` (the page, or a newspaper column's
// strip): its picture, else its colour; a transparent colour leaves the paper. Nothing while the setting is off.
void rpPaintPrintedPageBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& area);
// The object's background under `area`, within the context's clip: its picture, else its colour; a transparent
// colour leaves what is there.
void rpPaintInstanceBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& area);

}  // namespace rp
