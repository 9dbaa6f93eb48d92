#pragma once
// The pages of the screen. With groups the window shows a report in pages one detail area high: pagination numbers
// the rows of the Primary buffer for those pages, so that the screen can mark where each page begins (the
// two-line separator above the first row of a page, unless HIDEGRAYLINE).
//
// The pagination decides where pages start; the row geometry stands those rows at the tops of their pages
// (RPRowGeometry::SetPages), so that painting, hit testing and scrolling see the same positions. A tree's nodes keep
// the screen's positions.

#include <cstdint>

namespace rp {

struct RPInstance;
class RPRowGeometry;

// The height of one page of the screen: the detail area, and in in-row scrolling at least one detail row.
std::int32_t rpScreenPageHeight(const RPInstance& instance);

// Brings the rows' page numbers up to date for the screen, paginating again when the rows, their heights, the
// groups or the detail area changed since. False when the screen is not paged: in print preview and while
// printing (their own pagination numbers the rows), into an off-screen target, for a nested child or an object with
// nested reports, and where pages do not break on the screen (rpPageBreaksActive). Then the row geometry has no
// pages.
bool rpUpdateScreenPages(RPInstance& instance);
// The same with the instance's row geometry just brought up to date with the buffer (rpBuiltRowGeometry).
bool rpUpdateScreenPages(RPInstance& instance, RPRowGeometry& rows);

// Whether `row` begins a page on the screen: the screen is paged and the row's page differs from the page of the
// row before it (row 0 never does).
bool rpRowStartsScreenPage(RPInstance& instance, std::int32_t row);

}  // namespace rp
