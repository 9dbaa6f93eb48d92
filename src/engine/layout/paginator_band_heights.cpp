// Pagination's band heights: the group bands of a break, the headers repeated at a page's top, the detail row.
#include "engine/layout/paginator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/data/group_break.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/layout_visitor.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/paginator_measures.h"

namespace rp {

using namespace paginator_measures;

// Headers are measured for row 0, the summary and footer for the last row, and the results go to
// computedHeight, while a band that keeps its height is left alone. With no rows, last becomes 0,
// so the row number handed to the layout is never negative.
void RPPaginator::RefreshBandHeights() {
  RPInstance& instance = instance_;
  const auto autosizes = [](const RPBandRecord* band) { return band != nullptr && band->heightAutosize; };
  bool any = autosizes(instance.summary.get()) || autosizes(instance.footer.get());
  for (const auto& header : instance.headers) any = any || autosizes(header.get());
  if (!any || layout_ == nullptr) return;
  const std::int32_t last = std::max(rowCount_ - 1, 0);
  for (const auto& header : instance.headers) {
    if (autosizes(header.get())) header->computedHeight = layout_->BandHeightForRow(*header, 0);
  }
  if (autosizes(instance.summary.get()))
    instance.summary->computedHeight = layout_->BandHeightForRow(*instance.summary, last);
  if (autosizes(instance.footer.get()))
    instance.footer->computedHeight = layout_->BandHeightForRow(*instance.footer, last);
}

// Answers units, not pixels, and 0 for a missing band. Only an auto-sizing band that does not go
// on over the pages is really measured, and the measurement may lay out nested children that
// change the shared flags.
std::int32_t RPPaginator::GroupBandUnits(RPBandRecord* band, std::int32_t row) {
  if (band == nullptr) return 0;
  // A band whose reports go on over the pages needs only its own height where it starts.
  if (!band->heightAutosize || layout_ == nullptr || BandInPages(band)) return band->height;
  // The nested state's flags are the measurement's to change and come back after it.
  const FlagWord<NestedPrintFlag, std::uint16_t> saved =
      state_ != nullptr ? state_->flags : FlagWord<NestedPrintFlag, std::uint16_t>{};
  const std::int32_t units = layout_->BandHeightForRow(*band, row);
  if (state_ != nullptr) state_->flags = saved;
  return units;
}

// Needs a current group break, because groupBreak_ is read without a test. The stored heights are
// those GroupTrailerHeights leaves in the break, so that must have run for the row first; a level
// beyond the stored ones falls back to the band's declared height.
std::int32_t RPPaginator::TrailerUnits(std::size_t level, const RPBandRecord& trailer) const {
  const std::vector<std::int32_t>& stored = groupBreak_->trailerHeights;
  return trailer.heightAutosize && level < stored.size() ? stored[level] : trailer.height;
}

// A suppressed header still stands when its level is at or inside the break, because its group
// begins with this row. With firstGroup 1 and every level suppressing, level 0 answers false,
// levels 1 and 2 true. Without a break only headerSuppress decides.
bool RPPaginator::RepeatedHeaderStands(std::size_t level) const {
  const auto& groups = instance_.groups;
  if (!headerSuppresses_) return true;
  const std::int16_t breaking = groupBreak_ != nullptr ? groupBreak_->firstGroup : kNoGroup;
  const bool inBreak = breaking != kNoGroup && static_cast<std::int16_t>(level) >= breaking;
  return inBreak || !groups[level]->headerSuppress;
}

// `offset` is both input and output: it enters as the pixels already taken by the headers above
// and leaves grown by this header, but only when the header stands. A header that does not stand
// is still measured, at no particular place on the page.
std::int32_t RPPaginator::GroupHeaderUnits(std::size_t level, bool stands, std::int64_t& offset) {
  assert(level < instance_.groups.size() && "a group level of the instance");
  RPBandRecord* header = instance_.groups[level]->header.get();
  std::int32_t units = 0;
  if (stands && header != nullptr && header->heightAutosize && state_ != nullptr && layout_ != nullptr && device_ &&
      breaksActive_ && pageHeight_ >= 1 && pageHeight_ != kUnpagedHeight && HoldsReports(*header)) {
    // The header's reports are laid out in the pages from where the header starts, below the headers above it.
    const std::int64_t savedPage = pageY_, savedTotal = totalY_;
    // The row's position is moved down temporarily, because StorePosition publishes pageY_ and
    // totalY_ to the nested children. Both must be put back and stored again afterwards, or later
    // children would be placed too low by `offset`.
    pageY_ += offset;
    totalY_ += offset;
    StorePosition();
    state_->band = header;
    // Saved after StorePosition, so the Positioned and PrintPreview bits it sets survive the
    // restore.
    const FlagWord<NestedPrintFlag, std::uint16_t> saved = state_->flags;
    units = layout_->BandHeightForRow(*header, row_);
    state_->flags = saved;
    state_->band = nullptr;
    pageY_ = savedPage;
    totalY_ = savedTotal;
    StorePosition();
  } else {
    units = GroupBandUnits(header, row_);
  }
  if (stands) offset += Pixels(units);
  return units;
}

// Must run before the functions that read fixedBands_, and again if a fixed band's height changes.
// Each sum starts with 0 and holds one entry more than there are levels, so a range of levels is
// the difference of two entries. Headers of 80, auto-sizing and 60 units give headerUnits 0, 80,
// 80, 140: levels 1 to 2 take 140 - 80 = 60.
void RPPaginator::SumFixedGroupBands() {
  const auto& groups = instance_.groups;
  FixedGroupBands& sums = fixedBands_;
  sums = FixedGroupBands{};
  for (std::vector<std::int64_t>* each : {&sums.headerUnits, &sums.headerPixels, &sums.repeatedHeaderUnits,
                                          &sums.repeatedHeaderPixels, &sums.trailerUnits}) {
    each->reserve(groups.size() + 1);
    each->push_back(0);
  }
  for (std::size_t level = 0; level < groups.size(); ++level) {
    const RPGroupRecord* group = groups[level].get();
    const RPBandRecord* header = group != nullptr ? group->header.get() : nullptr;
    const RPBandRecord* trailer = group != nullptr ? group->trailer.get() : nullptr;
    const bool headerSizes = header != nullptr && header->heightAutosize;
    const bool trailerSizes = trailer != nullptr && trailer->heightAutosize;
    if (headerSizes) sums.autosizingHeaders.push_back(level);
    if (trailerSizes) sums.autosizingTrailers.push_back(level);
    const std::int32_t units = header != nullptr && !headerSizes ? header->height : 0;
    // Each header is converted to pixels by itself, the way GroupHeaderUnits advances its offset,
    // so fixed and auto-sizing headers add up alike.
    const std::int32_t pixels = headerSizes ? 0 : Pixels(units);
    const bool repeats = group == nullptr || !group->headerSuppress;
    sums.headerUnits.push_back(sums.headerUnits.back() + units);
    sums.headerPixels.push_back(sums.headerPixels.back() + pixels);
    sums.repeatedHeaderUnits.push_back(sums.repeatedHeaderUnits.back() + (repeats ? units : 0));
    sums.repeatedHeaderPixels.push_back(sums.repeatedHeaderPixels.back() + (repeats ? pixels : 0));
    sums.trailerUnits.push_back(sums.trailerUnits.back() + (trailer != nullptr && !trailerSizes ? trailer->height : 0));
  }
}

// The level count as the answer for no break makes every range from here to the end empty, so
// callers need no special case. The clamp keeps the result a valid index into the prefix sums.
std::size_t RPPaginator::BreakingLevel() const {
  const std::size_t levels = instance_.groups.size();
  if (groupBreak_ == nullptr || groupBreak_->firstGroup == kNoGroup) return levels;
  return std::min(static_cast<std::size_t>(groupBreak_->firstGroup), levels);
}

// `from` matters only when `repeated` is false; a level at or above it then has nothing over it
// and gets 0.
std::int64_t RPPaginator::FixedHeaderPixelsAbove(std::size_t level, bool repeated, std::size_t from) const {
  const std::vector<std::int64_t>& pixels = fixedBands_.headerPixels;
  if (!repeated) return level > from ? pixels[level] - pixels[from] : 0;
  if (!headerSuppresses_) return pixels[level];
  // Above the break only the headers that repeat; from the break on, every one.
  const std::size_t breaking = BreakingLevel();
  const std::size_t above = std::min(level, breaking);
  // Take headers of 20 (suppressed), 30 and 40 pixels and a break at level 1. Above level 2 stand
  // 0 from the repeated sum, as level 0 is left out, plus 50 - 20 = 30 from the break on.
  return fixedBands_.repeatedHeaderPixels[above] + (level > breaking ? pixels[level] - pixels[breaking] : 0);
}

// `sums` must already be filled, since its size less one is the level count, and `from` may not
// exceed that count.
template <class Shown>
std::int64_t RPPaginator::FixedUnitsFrom(const std::vector<std::int64_t>& sums, std::size_t from, Shown&& shown) const {
  const std::size_t levels = sums.size() - 1;
  if (TreeType() != 1) return sums[levels] - sums[from];
  // A tree shows each level as a node of its own, visible or not at the row.
  std::int64_t units = 0;
  for (std::size_t level = from; level < levels; ++level) {
    // Two equal neighbours mean the level adds nothing, so the visibility lookup is skipped for
    // it.
    if (sums[level + 1] != sums[level] && shown(static_cast<std::int32_t>(level)))
      units += sums[level + 1] - sums[level];
  }
  return units;
}

// Gives the height in pixels of all headers heading a fresh page at the current row. Units are
// added up first and converted once at the end; the pixel offsets in the loop serve only to place
// the auto-sizing headers.
std::int32_t RPPaginator::RepeatedHeadersHeight() {
  const auto& groups = instance_.groups;
  if (groups.empty()) return 0;
  const FixedGroupBands& fixed = fixedBands_;
  const std::size_t levels = groups.size();
  std::int64_t units = fixed.headerUnits[levels];
  if (headerSuppresses_) {
    const std::size_t breaking = BreakingLevel();
    // With headers of 20 (suppressed), 30 and 40 units and a break at level 1, this is 0 + 90 - 20
    // = 70.
    units = fixed.repeatedHeaderUnits[breaking] + fixed.headerUnits[levels] - fixed.headerUnits[breaking];
  }
  // The headers that size themselves, each measured below those that stand above it.
  std::int64_t autosizedPixels = 0;
  for (const std::size_t level : fixed.autosizingHeaders) {
    const bool counts = RepeatedHeaderStands(level);
    std::int64_t offset = FixedHeaderPixelsAbove(level, true, 0) + autosizedPixels;
    const std::int64_t above = offset;
    const std::int32_t height = GroupHeaderUnits(level, counts, offset);
    // Only what this header really added is carried on, so one that does not stand pushes nothing
    // down.
    autosizedPixels += offset - above;
    if (counts) units += height;
  }
  return Pixels(Clamp32(units));
}

// Answers units, which callers convert. Every auto-sizing header is measured and stored in the
// break, even one left out of the sum.
std::int32_t RPPaginator::GroupHeaderHeights(bool allGroups, bool repeated) {
  if (groupBreak_ == nullptr) return 0;
  const FixedGroupBands& fixed = fixedBands_;
  const RPTree* tree = instance_.treeNodes.get();
  // Counted: every level, or those from the outermost that breaks at the row.
  const std::size_t from = allGroups ? 0 : BreakingLevel();
  const auto shown = [&](std::int32_t level) {
    return TreeType() != 1 || tree == nullptr || tree->IsNodeVisible(row_, rpTreeLevelOfGroup(instance_, level));
  };
  std::int64_t sum = FixedUnitsFrom(fixed.headerUnits, from, shown);
  // The headers that size themselves are measured for the row, each below those that stand above it, and their
  // heights kept in the break's entry.
  std::int64_t autosizedPixels = 0;
  for (const std::size_t level : fixed.autosizingHeaders) {
    const bool counted = level >= from;
    // Counting and standing differ: at a page top an outer header that repeats pushes the inner
    // ones down, although it is not part of the break and so not of the sum.
    const bool stands = repeated ? RepeatedHeaderStands(level) : counted;
    std::int64_t offset = FixedHeaderPixelsAbove(level, repeated, from) + autosizedPixels;
    const std::int64_t above = offset;
    const std::int32_t units = GroupHeaderUnits(level, stands, offset);
    autosizedPixels += offset - above;
    rpStoreGroupBandHeight(groupBreak_->headerHeights, level, units);
    if (counted && shown(static_cast<std::int32_t>(level))) sum += units;
  }
  return Clamp32(sum);
}

// Answers units, and fills the stored heights that TrailerUnits reads. Auto-sizing trailers are
// measured and stored even when none ends at the row; the sum is then 0.
std::int32_t RPPaginator::GroupTrailerHeights() {
  if (groupBreak_ == nullptr) return 0;
  const auto& groups = instance_.groups;
  const FixedGroupBands& fixed = fixedBands_;
  const std::int16_t ending = groupBreak_->endingGroup;
  const RPTree* tree = instance_.treeNodes.get();
  // Counted: the levels from the outermost whose trailer ends with the row; none when no trailer ends there.
  const std::size_t from =
      ending == kNoGroup ? groups.size() : std::min(static_cast<std::size_t>(ending), groups.size());
  const auto shown = [&](std::int32_t level) {
    return TreeType() != 1 || tree == nullptr || tree->IsRowLevelShown(row_, rpTreeLevelOfGroup(instance_, level));
  };
  std::int64_t sum = FixedUnitsFrom(fixed.trailerUnits, from, shown);
  for (const std::size_t level : fixed.autosizingTrailers) {
    const std::int32_t units = GroupBandUnits(groups[level]->trailer.get(), row_);
    rpStoreGroupBandHeight(groupBreak_->trailerHeights, level, units);
    if (level >= from && shown(static_cast<std::int32_t>(level))) sum += units;
  }
  return Clamp32(sum);
}

// A nonzero before_ means a page already starts at this row. The headers are measured even then,
// as repeated ones, because their heights are kept in the break.
void RPPaginator::AddGroupBands() {
  // The group bands of the break are measured afresh for the row.
  const RPSlidingObject slides;
  // The heights of the break's headers and trailers.
  const std::int32_t headers = Pixels(GroupHeaderHeights(false, before_ != 0));
  const std::int32_t trailers = Pixels(GroupTrailerHeights());
  // A page that starts here repeats the headers already: only the trailers are added.
  if (before_ == 0) before_ = headers;
  after_ += trailers;
}

// ---- the detail row -----------------------------------------------------------------------------------------------

void RPPaginator::MeasureDetailRow() {
  RPInstance& instance = instance_;
  // Only MeasureBand can change this; every other path leaves it true.
  doesNotFit_ = true;
  RPBandRecord* detail = instance.detail.get();
  if (detail == nullptr) {
    rowHeight_ = 0;
    return;
  }
  if (instance.presentationStyle == PresentationStyle::Composite && !detail->heightAutosize) {
    // A composite's row holds its reports, however far their children reach.
    const RPSlidingObject slides;
    std::int64_t bottom = detailHeight_;
    for (const auto& each : detail->objects) {
      RPObjectRecord& object = *each;
      if (object.kind != ObjectKind::Report || !rpObjectVisible(instance, object, row_)) continue;
      bottom = std::max(bottom, rpObjectBox(instance, object, row_).Bottom());
    }
    rowHeight_ = Clamp32(bottom);
  } else if (detail->heightAutosize && layout_ != nullptr) {
    // With a page of 1000, 50 after, 100 before, page y 300 and a footer of 40, 510 pixels remain.
    // The result can be negative when the row starts near the page end, and 64 bits keep the
    // subtraction from overflowing.
    const std::int64_t available = std::int64_t{pageHeight_} - after_ - before_ - pageY_ - footerHeight_ -
                                   ancestorsFooters_ - (lastLine_ ? ancestorsSummaries_ : 0);
    if (TreeRowHidden()) {
      rowHeight_ = 0;
    } else {
      rowHeight_ = layout_->MeasureBand(*detail, row_, Clamp32(available), &doesNotFit_);
    }
  } else if (instance.state2.Has(State2::VariableRowHeight) || instance.treeNodes != nullptr) {
    rowHeight_ = rpDetailRowHeight(instance, row_);
  } else {
    rowHeight_ = detailHeight_;
  }
  if (instance.presentationStyle == PresentationStyle::Label && !nestedChild_ && pageHeight_ > 0)
    rowHeight_ = std::min(rowHeight_, pageHeight_);
  if (!instance.state.Has(State::InRowScroll) && !device_ && rowHeight_ > instance.view.pageHeight)
    rowTallerThanPage_ = true;
}

// Measures without a height limit and without a fit answer, so doesNotFit_ keeps its earlier
// value. The nested state must already hold the row's new position, because only the Positioned
// bit is set here.
void RPPaginator::RemeasureDetailRow() {
  RPInstance& instance = instance_;
  if (state_ != nullptr) state_->flags.Set(NestedPrintFlag::Positioned);
  RPBandRecord* detail = instance.detail.get();
  if (detail == nullptr || layout_ == nullptr) return;
  // The row's nested children are laid out afresh where the row now stands.
  std::int32_t& pass = rpLayoutState(instance).nestedPass;
  // The sign marks the pass as a repeat; taking the absolute value first keeps an already negative
  // pass negative.
  const ScopedValue<std::int32_t> remeasure(pass, -std::abs(pass));
  rowHeight_ = TreeRowHidden() ? 0 : layout_->MeasureBand(*detail, row_, INT32_MAX, nullptr);
  if (!instance.state.Has(State::InRowScroll) && !device_ && rowHeight_ > instance.view.pageHeight)
    rowTallerThanPage_ = true;
}

}  // namespace rp
