// Pagination's page breaks: at a row, at a group, and the split entries of rows cut at a page's edge.
#include "engine/layout/paginator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/data/group_break.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator_measures.h"

namespace rp {

using namespace paginator_measures;

bool RPPaginator::MakePageBreak(bool nestedChildTest) {
  // The break: the rest of the page goes into the layout and the page table gets its entry.
  if (noPageBreakSwitch_ && nestedChildTest && parentState_ != nullptr && row_ < across_)
    parentState_->flags.Set(NestedPrintFlag::DoesNotFit);
  rowMoved_ = true;
  pageBroke_ = true;
  // A child laid out in newspaper columns goes on at the top of its next column while the page has one.
  if (columns_ > 1 && column_ < columns_ - 1) {
    columnsBottom_ = std::max(columnsBottom_, totalY_);
    ++column_;
    totalY_ = columnTopTotal_;
    pageY_ = columnTopPage_;
    return true;
  }
  // The page ends below its longest column.
  if (columnsBottom_ > totalY_) {
    pageY_ += columnsBottom_ - totalY_;
    totalY_ = columnsBottom_;
  }
  column_ = 0;
  columnsBottom_ = 0;
  totalY_ += pageHeight_ - pageY_;
  if (row_ > 0) {
    if (RPPageEntry* entry = AddPageEntry(row_, pageIndex_ + 1, Clamp32(totalY_))) entry->startedByBreak = true;
    ++pageIndex_;
  } else if (table_ != nullptr && !table_->entries.empty()) {
    // A child whose first row does not fit where it starts begins on the next page: its first page entry starts
    // there, one page on (counted once, among the pages before the child's or as its page offset).
    RPPageEntry& entry = table_->entries.back();
    entry.top = Clamp32(totalY_);
    entry.startedByBreak = true;
    if (nestedChild_ && placedBelowSibling_) {
      if (pageY_ < pageHeight_) ++pagesBefore_;
    } else {
      pageOffset_ = 1;
    }
    if (nestedChild_) startY_ = totalY_;
  } else {
    if (RPPageEntry* entry = AddPageEntry(row_, pageIndex_ + 1, Clamp32(totalY_))) entry->startedByBreak = true;
    ++pageIndex_;
  }
  brokePrevious_ = true;
  return false;
}

void RPPaginator::StartPageContent() {
  // After a break: the page's content starts under the ancestors' header bands and the child's own.
  totalY_ += ancestorsHeaders_ + topOffset_;
  pageY_ = pageTop_ = ancestorsHeaders_ + topOffset_;
  columnTopTotal_ = totalY_;
  columnTopPage_ = pageY_;
}

void RPPaginator::MakeSplitEntry() {
  // A row that a page break splits from its group's start: the heights of the group headers it repeats at the top
  // of its page, where auto-sizing headers are measured for this row.
  if (view_ == nullptr) return;
  if (view_->splitEntry == nullptr) view_->splitEntry = std::make_unique<RPGroupBreak>();
  RPGroupBreak& split = *view_->splitEntry;
  const auto& groups = instance_.groups;
  split.headerHeights.clear();
  split.trailerHeights.clear();
  split.headerTotal = 0;
  for (std::size_t level = 0; level < groups.size(); ++level) {
    const RPBandRecord* header = groups[level]->header.get();
    const std::int32_t units = GroupBandUnits(groups[level]->header.get(), row_);
    if (header != nullptr && header->heightAutosize) rpStoreGroupBandHeight(split.headerHeights, level, units);
    split.headerTotal += units;
  }
}

bool RPPaginator::FirstRowMovesWhole(std::int64_t needed) const {
  // The child's first row stands at its object's top, below the top of the page's content: when it does not fit
  // the rest of the page but fits a page of its own, it starts the next page rather than being cut at this one's
  // end.
  if (!nestedChild_ || row_ != 0 || pageHeight_ < 1 || pageHeight_ == kUnpagedHeight) return false;
  if (parentIsNested_ && state_->parent->presentationStyle == PresentationStyle::Composite) return false;
  const std::int64_t contentTop = std::int64_t{topOffset_} + ancestorsHeaders_;
  return pageY_ > contentTop && needed > pageHeight_ && needed - pageY_ + contentTop <= pageHeight_;
}

void RPPaginator::BreakAtRow() {
  const bool hidden = TreeRowHidden();
  // What the row needs of the page.
  const std::int64_t needed = std::int64_t{after_} + ancestorsFooters_ + footerHeight_ + pageY_ +
                              (hidden ? 0 : rowHeight_) + (lastLine_ ? ancestorsSummaries_ : 0);
  // A row at the top of its page never breaks (a child's first row that would stand whole on the next page
  // aside).
  if ((pageY_ <= pageTop_ && !FirstRowMovesWhole(needed)) || needed <= pageHeight_ || pageHeight_ < 1) return;
  // Kept on the page and cut at its edge instead, when the switch says so and only empty band space overflows.
  if (noPageBreakSwitch_ && !doesNotFit_ && needed - rowHeight_ <= pageHeight_) return;
  if (!breaksActive_) return;
  // The break; a newspaper column of a child takes the row instead while the page has one left.
  if (MakePageBreak(nestedChild_)) return;
  // The page's content starts under what heads it.
  StartPageContent();
  // The row starts the page: its group page, the headers it repeats, and a split entry for auto-sizing headers.
  {
    ++groupPage_;
    if (instance_.treeNodes == nullptr) before_ = RepeatedHeadersHeight();
    if (row_ > 0 && groupBreak_ == nullptr && groups_ && headerAutosizes_) MakeSplitEntry();
  }
}

void RPPaginator::BreakAtGroup() {
  const bool hidden = TreeRowHidden();
  // What the row needs of the page, its headers included.
  const std::int64_t needed = std::int64_t{ancestorsFooters_} + after_ + pageY_ + footerHeight_ + before_ +
                              (hidden ? 0 : rowHeight_) + (lastLine_ ? ancestorsSummaries_ : 0);
  // The breaking group.
  const std::int16_t level = groupBreak_->firstGroup;
  const RPGroupRecord* group =
      level >= 0 && static_cast<std::size_t>(level) < instance_.groups.size() ? instance_.groups[level].get() : nullptr;
  const bool newPage = group != nullptr && group->newPage;
  // Whether the page breaks. A child's first group breaks for newpage only below the top of its object.
  bool breaks = (pageY_ > pageTop_ || (!newPage && FirstRowMovesWhole(needed))) && breaksActive_;
  if (breaks) {
    const bool fits = needed <= pageHeight_;
    const bool cut = noPageBreakSwitch_ && !doesNotFit_ && needed - rowHeight_ <= pageHeight_;
    if (!newPage) {
      breaks = !fits && !cut;
    } else if (nestedChild_ && row_ == 0 && state_->root != nullptr && state_->root->state3.Has(State3::PageFilled) &&
               (fits || cut)) {
      // The child starts where the page a child before it filled ends: that is a fresh page already.
      breaks = false;
    }
  }
  if (breaks) {
    // The break, then the group's page numbering and the headers the page repeats.
    const bool column = MakePageBreak(nestedChild_);
    if (!column) StartPageContent();
    view_->groupY = Scaled(totalY_);
    view_->hasGroupY = true;
    if (group != nullptr && group->resetPageCount) {
      groupPage_ = 1;
      if (table_ != nullptr) table_->entries.back().resetsPageCount = true;
    } else {
      ++groupPage_;
    }
    if (TreeType() != 1) before_ = RepeatedHeadersHeight();
  } else if (pageY_ == 0 && breaksActive_ && group != nullptr && group->resetPageCount) {
    // A group that starts on a fresh page numbers its pages from 1 (the page entry's reset flag says that such a
    // group starts on the page).
    view_->groupY = Scaled(totalY_);
    view_->hasGroupY = true;
    if (table_ != nullptr) table_->entries.back().resetsPageCount = true;
    groupPage_ = 1;
  } else {
    view_->groupY = Scaled(totalY_);
    view_->hasGroupY = true;
  }
  // The tree's group rows.
  if (TreeType() == 1) PlaceTreeGroupRows(preview_ ? scale_ : 1.0f);
}

}  // namespace rp
