#pragma once
// The pages of an instance as laid out for printing and preview: one entry per page, in page order.

#include <cstdint>
#include <vector>

namespace rp {

// One laid-out page. The page counts (pageCount, pagesBeforeInGroup, pagesBefore) count pages, not rows.
struct RPPageEntry {
  std::int32_t firstRowArgument = 0;  // the first row of the page as the entry was made (0 for the first page)
  std::int32_t lastRow = 0;           // the last row placed on the page, kept current while rows are added
  // While the page is open: the index of the page the entry began with. Once the next page is added (or the run
  // ends): the number of pages the entry spans.
  std::int32_t pageCount = 0;
  std::int32_t top = 0;                 // total y at which the page starts
  std::int32_t pageIndex = 0;           // 0-based
  std::int32_t pagesBeforeInGroup = 0;  // pages before this one since the last page-count reset
  std::int32_t pagesBefore = 0;         // pages before this one in all
  bool resetsPageCount = false;         // a group with resetpagecount starts on the page
  bool startedByBreak = false;          // the page began with a page break

  // The page number within its page-count group, from 1.
  std::int32_t PageInGroup() const { return pageCount + pagesBeforeInGroup; }
};

struct RPPageTable {
  virtual ~RPPageTable() = default;

  std::vector<RPPageEntry> entries;
  std::int32_t current = 0;      // the entry shown or printed
  std::int32_t currentPart = 0;  // the page shown or printed within that entry, from 0
  std::int32_t pageCount = 0;    // pages laid out (the layout's page counter + 1 at the end of the run)
  std::int32_t pageHeight = 0;   // the height of one page's rows, layout pixels (printer pixels in print preview)
  float scale = 1.0f;            // layout pixels to the positions kept in the rows (the screen's in print preview)
  // The summary band's height as laid out on the pages, in the positions kept in the rows, when its nested reports
  // go on over the pages; -1: the band's own height.
  std::int32_t summaryHeight = -1;

  // Starts page `pageIndex` with first row `firstRow` at total y `top`, completing the open entry first. Answers
  // the new entry; it stays valid until the next call.
  RPPageEntry& AddPage(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t top);
  // Completes the open entry at the end of a run whose page counter stands at `pageIndex`.
  void Close(std::int32_t pageIndex);
  // The entry whose rows hold `row`; null when no entry does.
  const RPPageEntry* FindPageOfRow(std::int32_t row) const;
  const RPPageEntry* Current() const;
  // The pages of all entries; an entry spans pageCount pages.
  std::int32_t PageTotal() const;
  // Page `page` (from 0, over all entries): its entry and the page within the entry; false beyond the last.
  bool Locate(std::int32_t page, std::int32_t& entry, std::int32_t& part) const;
  // The page (from 0, over all entries) shown: the current entry's first page plus the current part.
  std::int32_t CurrentPage() const;
  // Where page `part` of `entry` starts, in the positions kept in the rows.
  std::int64_t PartTop(const RPPageEntry& entry, std::int32_t part) const;
  // The height of one page in the positions kept in the rows.
  std::int32_t ScaledPageHeight() const;
};

}  // namespace rp
