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

// Lays every row out and breaks the rows into pages of the instance's page height (the detail area of one page).
// A page breaks before a row whose slot would pass the page end, and before a row where a group with newpage
// starts; a row at the top of a page never breaks, so a row taller than the page has a page of its own. A group
// with resetpagecount numbers its pages from 1. Each row's view gets its page number within its page-count group
// and the first page of that group; in device output and print preview the page table is replaced.
RPPaginationResult rpPaginate(RPInstance& instance);

}  // namespace rp
