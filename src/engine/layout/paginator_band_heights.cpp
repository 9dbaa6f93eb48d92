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

std::int32_t RPPaginator::TrailerUnits(std::size_t level, const RPBandRecord& trailer) const {
  const std::vector<std::int32_t>& stored = groupBreak_->trailerHeights;
  return trailer.heightAutosize && level < stored.size() ? stored[level] : trailer.height;
}

bool RPPaginator::RepeatedHeaderStands(std::size_t level) const {
  const auto& groups = instance_.groups;
  if (!headerSuppresses_) return true;
  const std::int16_t breaking = groupBreak_ != nullptr ? groupBreak_->firstGroup : kNoGroup;
  const bool inBreak = breaking != kNoGroup && static_cast<std::int16_t>(level) >= breaking;
  return inBreak || !groups[level]->headerSuppress;
}

std::int32_t RPPaginator::GroupHeaderUnits(std::size_t level, bool stands, std::int64_t& offset) {
  assert(level < instance_.groups.size() && "a group level of the instance");
  RPBandRecord* header = instance_.groups[level]->header.get();
  std::int32_t units = 0;
  if (stands && header != nullptr && header->heightAutosize && state_ != nullptr && layout_ != nullptr && device_ &&
      breaksActive_ && pageHeight_ >= 1 && pageHeight_ != kUnpagedHeight && HoldsReports(*header)) {
    // The header's reports are laid out in the pages from where the header starts, below the headers above it.
    const std::int64_t savedPage = pageY_, savedTotal = totalY_;
    pageY_ += offset;
    totalY_ += offset;
    StorePosition();
    state_->band = header;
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

std::int32_t RPPaginator::RepeatedHeadersHeight() {
  const auto& groups = instance_.groups;
  if (groups.empty()) return 0;
  std::int64_t units = 0, offset = 0;
  for (std::size_t level = 0; level < groups.size(); ++level) {
    const bool counts = RepeatedHeaderStands(level);
    const std::int32_t height = GroupHeaderUnits(level, counts, offset);
    if (counts) units += height;
  }
  return Pixels(Clamp32(units));
}

std::int32_t RPPaginator::GroupHeaderHeights(bool allGroups, bool repeated) {
  if (groupBreak_ == nullptr) return 0;
  const auto& groups = instance_.groups;
  const std::int16_t breaking = groupBreak_->firstGroup;
  const RPTree* tree = instance_.treeNodes.get();
  std::int64_t sum = 0, offset = 0;
  for (std::size_t level = 0; level < groups.size(); ++level) {
    const bool counted = allGroups || (breaking != kNoGroup && static_cast<std::int16_t>(level) >= breaking);
    const bool stands = repeated ? RepeatedHeaderStands(level) : counted;
    const std::int32_t units = GroupHeaderUnits(level, stands, offset);
    if (const RPBandRecord* header = groups[level]->header.get(); header != nullptr && header->heightAutosize) {
      rpStoreGroupBandHeight(groupBreak_->headerHeights, level, units);
    }
    if (!counted) continue;
    if (TreeType() == 1 && tree != nullptr &&
        !tree->IsNodeVisible(row_, rpTreeLevelOfGroup(instance_, static_cast<std::int32_t>(level))))
      continue;
    sum += units;
  }
  return Clamp32(sum);
}

std::int32_t RPPaginator::GroupTrailerHeights() {
  if (groupBreak_ == nullptr) return 0;
  const auto& groups = instance_.groups;
  const std::int16_t ending = groupBreak_->endingGroup;
  const RPTree* tree = instance_.treeNodes.get();
  std::int64_t sum = 0;
  for (std::size_t level = 0; level < groups.size(); ++level) {
    RPBandRecord* trailer = groups[level]->trailer.get();
    const std::int32_t units = GroupBandUnits(trailer, row_);
    if (trailer != nullptr && trailer->heightAutosize)
      rpStoreGroupBandHeight(groupBreak_->trailerHeights, level, units);
    if (ending == kNoGroup || static_cast<std::int16_t>(level) < ending) continue;
    if (TreeType() == 1 && tree != nullptr &&
        !tree->IsRowLevelShown(row_, rpTreeLevelOfGroup(instance_, static_cast<std::int32_t>(level))))
      continue;
    sum += units;
  }
  return Clamp32(sum);
}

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

void RPPaginator::RemeasureDetailRow() {
  RPInstance& instance = instance_;
  if (state_ != nullptr) state_->flags.Set(NestedPrintFlag::Positioned);
  RPBandRecord* detail = instance.detail.get();
  if (detail == nullptr || layout_ == nullptr) return;
  // The row's nested children are laid out afresh where the row now stands.
  std::int32_t& pass = rpLayoutState(instance).nestedPass;
  const ScopedValue<std::int32_t> remeasure(pass, -std::abs(pass));
  rowHeight_ = TreeRowHidden() ? 0 : layout_->MeasureBand(*detail, row_, INT32_MAX, nullptr);
  if (!instance.state.Has(State::InRowScroll) && !device_ && rowHeight_ > instance.view.pageHeight)
    rowTallerThanPage_ = true;
}

}  // namespace rp
