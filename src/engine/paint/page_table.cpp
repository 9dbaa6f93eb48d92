#include "engine/paint/page_table.h"

#include <algorithm>

#include "engine/core/instance.h"

void std::default_delete<rp::RPPageTable>::operator()(rp::RPPageTable* pages) const noexcept {
  delete pages;
}

namespace rp {

namespace {

// Turns the open entry's starting page index into the number of pages it spans, the page `endingPage` being its
// last; a page on which a page-count group starts has no pages before it in its group.
void Complete(RPPageEntry& entry, std::int32_t endingPage) {
  entry.pageCount = std::max(endingPage - entry.pageCount + 1, 1);
  if (entry.resetsPageCount) entry.pagesBeforeInGroup = 0;
}

}  // namespace

RPPageEntry& RPPageTable::AddPage(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t top) {
  RPPageEntry next;
  if (!entries.empty()) {
    RPPageEntry& previous = entries.back();
    Complete(previous, pageIndex - 1);
    next.pagesBeforeInGroup = previous.pagesBeforeInGroup + previous.pageCount;
    next.pagesBefore = previous.pagesBefore + previous.pageCount;
    next.pageCount = pageIndex;
  }
  next.firstRowArgument = firstRow;
  next.lastRow = firstRow;
  next.top = top;
  next.pageIndex = static_cast<std::int32_t>(entries.size());
  entries.push_back(next);
  return entries.back();
}

void RPPageTable::Close(std::int32_t pageIndex) {
  if (entries.empty()) return;
  Complete(entries.back(), pageIndex);
  pageCount = static_cast<std::int32_t>(entries.size());
}

const RPPageEntry* RPPageTable::FindPageOfRow(std::int32_t row) const {
  // Entries are in row order: the last entry that starts at or before the row.
  auto after = std::upper_bound(entries.begin(), entries.end(), row,
                                [](std::int32_t r, const RPPageEntry& e) { return r < e.firstRowArgument; });
  if (after == entries.begin()) return nullptr;
  const RPPageEntry& entry = *std::prev(after);
  return row <= entry.lastRow ? &entry : nullptr;
}

const RPPageEntry* RPPageTable::Current() const {
  if (current < 0 || current >= static_cast<std::int32_t>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(current)];
}

}  // namespace rp
