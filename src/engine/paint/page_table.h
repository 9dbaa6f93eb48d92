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
  bool headedByNestedHeader = false;    // a nested report cut at the page before heads the page with its header bands

  // The page number within its page-count group, from 1.
  std::int32_t PageInGroup() const { return pageCount + pagesBeforeInGroup; }
};

struct RPPageTable {
  virtual ~RPPageTable() = default;

  std::vector<RPPageEntry> entries;
  std::int32_t current = 0;    // the entry shown or printed
  std::int32_t pageCount = 0;  // pages laid out (the layout's page counter at the end of the run)

  // Starts page `pageIndex` with first row `firstRow` at total y `top`, completing the open entry first. Answers
  // the new entry; it stays valid until the next call.
  RPPageEntry& AddPage(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t top);
  // Completes the open entry at the end of a run whose page counter stands at `pageIndex`.
  void Close(std::int32_t pageIndex);
  // The entry whose rows hold `row`; null when no entry does.
  const RPPageEntry* FindPageOfRow(std::int32_t row) const;
  const RPPageEntry* Current() const;
};

}  // namespace rp
