/*
 * Keeps the laid-out pages as entries that may each span several pages, and converts between rows,
 * running page numbers and positions. Entries are added in page order and the last one is closed
 * when the run ends. Until an entry is completed its pageCount holds a start index, so sums over
 * the spans hold only after Close.
 */
#include "engine/layout/page_table.h"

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
  // Works once per entry, since the span overwrites the start index: start 2 and ending page 4
  // give 3, which a second call would take for a start.
  entry.pageCount = std::max(endingPage - entry.pageCount + 1, 1);
  if (entry.resetsPageCount) entry.pagesBeforeInGroup = 0;
}

}  // namespace

RPPageEntry& RPPageTable::AddPage(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t top) {
  RPPageEntry next;
  if (!entries.empty()) {
    RPPageEntry& previous = entries.back();
    // Must come before the sums below: they read the span, and the group count that a reset has
    // just zeroed.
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
  pageCount = std::max(pageIndex + 1, 1);
}

const RPPageEntry* RPPageTable::FindPageOfRow(std::int32_t row) const {
  // Entries are in row order: the last entry that starts at or before the row.
  auto after = std::upper_bound(entries.begin(), entries.end(), row,
                                [](std::int32_t r, const RPPageEntry& e) { return r < e.firstRowArgument; });
  if (after == entries.begin()) return nullptr;
  const RPPageEntry& entry = *std::prev(after);
  // A row past the last one placed on the entry has no page, even though the entry starts before
  // it.
  return row <= entry.lastRow ? &entry : nullptr;
}

std::int32_t RPPageTable::PageTotal() const {
  std::int64_t total = 0;
  for (const RPPageEntry& entry : entries) total += std::max(entry.pageCount, 1);
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

bool RPPageTable::Locate(std::int32_t page, std::int32_t& entry, std::int32_t& part) const {
  if (page < 0) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int32_t span = std::max(entries[i].pageCount, 1);
    // With spans 3 and 1, page 2 is part 2 of entry 0 and page 3 is part 0 of entry 1.
    if (page < span) {
      entry = static_cast<std::int32_t>(i);
      part = page;
      return true;
    }
    page -= span;
  }
  return false;
}

std::int32_t RPPageTable::CurrentPage() const {
  std::int64_t page = 0;
  for (std::int32_t i = 0; i < current && i < static_cast<std::int32_t>(entries.size()); ++i)
    page += std::max(entries[static_cast<std::size_t>(i)].pageCount, 1);
  return static_cast<std::int32_t>(std::min<std::int64_t>(page + std::max(currentPart, 0), INT32_MAX));
}

std::int64_t RPPageTable::PartTop(const RPPageEntry& entry, std::int32_t part) const {
  // Scaled once, after the sum, so that lost fractions don't add up: from top 0, height 1001 at
  // scale 0.5 puts part 3 at 1501, not at 3 times 500.
  const double top = static_cast<double>(entry.top) + static_cast<double>(pageHeight) * std::max(part, 0);
  return static_cast<std::int64_t>(top * scale);
}

std::int32_t RPPageTable::ScaledPageHeight() const {
  return static_cast<std::int32_t>(static_cast<double>(pageHeight) * scale);
}

const RPPageEntry* RPPageTable::Current() const {
  if (current < 0 || current >= static_cast<std::int32_t>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(current)];
}

}  // namespace rp
