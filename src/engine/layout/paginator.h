#pragma once
// Pagination: breaks the laid-out rows of the Primary buffer into pages, numbers the pages of every row and, in
// device output and print preview, builds the instance's page table.

#include <cstdint>

namespace rp {

struct RPInstance;

struct RPPaginationResult {
  std::int64_t totalHeight = 0;  // the laid-out height of all rows, pixels
  std::int32_t pages = 0;        // pages laid out; 0 when pages do not break
};

// Answers whether rows break into pages for `pageHeight`: never for a height of 0 or less; always for a group with
// newpage, in device output and in print preview; on the screen only with groups, unless the gray page line is
// hidden and (every group suppresses its repeated header, or a tree is defined).
bool rpPageBreaksActive(const RPInstance& instance, std::int32_t pageHeight);

// The height the rows of one page fill: in print preview the preview's rows height (the preview's page height is
// its whole sheet, rulers and margins included), elsewhere the instance's page height.
std::int32_t rpPaginationHeight(const RPInstance& instance);

// Lays every row out and breaks the rows into pages of the instance's page height (the detail area of one page).
// A page breaks before a row whose slot would pass the page end, and before a row where a group with newpage
// starts; the row slides to the next page (a row that its nested reports let cut on the page stays and is cut,
// unless KF_NoPageBreakForNestedReport holds a non-zero number), which starts with the headers of the groups the row
// continues (unless they suppress their repeated header). A row at the top of a page never breaks; when it is taller
// than the page, its nested reports cut it between their rows onto the next pages, each of which a cut child heads with
// its header bands again (the next page starts that much above the cut), and where none can be cut it goes on at the
// top of the next page, whole pages at a time. The summary gets a page of its own when the last page has no room left
// for it. A group with resetpagecount numbers its pages from 1. Each row's view gets its page number within its
// page-count group and the first page of that group; in device output and print preview the page table is replaced.
RPPaginationResult rpPaginate(RPInstance& instance);

}  // namespace rp
