// Pagination of a nested child: set up, placed and closed inside the page of the parent row that holds it.
#include "engine/layout/paginator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/nested_entry_placement.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator_measures.h"

namespace rp {

using namespace paginator_measures;

void RPPaginator::NestedChildSetup() {
  RPInstance& instance = instance_;
  if (instance.presentation != nullptr) instance.presentation->InvalidateAllAttributes();
  RPObjectRecord* report = hosting_;
  const RPInstance& parent = *state_->parent;
  // A child in the parent's detail band has rows no taller than the room its parent gives them.
  if (report != nullptr && report->band == parent.detail.get()) {
    const std::int32_t available = NestedAvailableHeight(preview_);
    if (available > 0) detailHeight_ = std::min(detailHeight_, available);
  }
  // A report object that keeps its height limits the child's rows, and so does a child's detail band that
  // keeps its own.
  if (report != nullptr && !report->flags.Has(ObjectFlag::HeightAutosize)) {
    RPInstance& mutableParent = *state_->parent;
    const std::int32_t height =
        rpGeometryValue(mutableParent, const_cast<RPObjectRecord&>(*report), GobGeometry::Height);
    if (height > 0) detailHeight_ = std::min(detailHeight_, height);
    if (instance.detail != nullptr && !instance.detail->heightAutosize)
      detailHeight_ = std::min(detailHeight_, rpDetailHeightPixels(&instance));
  }
  // The header area heads each page of the child; the footer keeps its room at each page's bottom.
  topOffset_ = rpSumHeaderHeights(instance);
  state_->topOffset = topOffset_;
  footerHeight_ = rpBandHeightPixels(instance, instance.footer.get());
}

std::int32_t RPPaginator::NestedAvailableHeight(bool preview) const {
  // The parent's run lays out in printer pixels in print preview: its page height is the printer's.
  if (preview && parentState_ != nullptr && parentState_->parentPageHeight > 0) return parentState_->parentPageHeight;
  return rpDetailHeightPixels(&instance_);
}

void RPPaginator::PlaceNestedChild() {
  const RPInstance& parent = *state_->parent;
  const std::int32_t reportY = reportY_;
  // The ancestors that are nested children themselves head and foot the pages too.
  // An ancestor's summary follows the child's last rows only when the child stands in a row of it (in its detail,
  // background or foreground band), on its last line.
  const RPObjectRecord* hostingAtLevel = hosting_;
  // Each level goes on to its parent only while it has one: the walk ends at the first level that is no nested child.
  for (const RPInstance* level = &parent;;) {
    const bool nested = level->state2.Has(State2::NestedChildInstance) && level->nestedLink != nullptr &&
                        level->nestedLink->parent != nullptr;
    if (!nested) break;
    ancestorsHeaders_ += rpSumHeaderHeights(*level);
    ancestorsFooters_ += rpBandHeightPixels(*level, level->footer.get());
    const RPBandRecord* band = hostingAtLevel != nullptr ? hostingAtLevel->band : nullptr;
    const bool inRows = band != nullptr && (band == level->detail.get() || band == level->background.get() ||
                                            band == level->foreground.get());
    if (measureAncestors_ && level->state.Has(State::LastLine)) {
      const RPBandRecord* summary = level->summary.get();
      if (inRows && summary != nullptr && !summary->objects.empty())
        ancestorsSummaries_ += rpBandHeightPixels(*level, summary);
    } else {
      measureAncestors_ = false;
    }
    hostingAtLevel = level->nestedLink->report;
    level = level->nestedLink->parent;
  }
  // A child in the parent's fixed first header band or fixed footer band is confined to that band: its page is
  // the band, and rows that do not fit it go to pages that are never shown.
  if (const RPBandRecord* band = hosting_ != nullptr ? hosting_->band : nullptr;
      band != nullptr && !band->heightAutosize) {
    const bool header = !parent.headers.empty() && band == parent.headers.front().get();
    if (header || band == parent.footer.get()) {
      pageHeight_ = header ? rpSumHeaderHeights(parent) : rpBandHeightPixels(parent, band);
      // A report object that keeps its height shows no more of the band than its own rectangle: no row is cut at
      // its bottom.
      if (!hosting_->flags.Has(ObjectFlag::HeightAutosize)) {
        const std::int32_t height = rpGeometryValue(*state_->parent, *hosting_, GobGeometry::Height);
        if (height > 0) pageHeight_ = std::min<std::int64_t>(pageHeight_, std::int64_t{reportY_} + height);
      }
      breaksActive_ = pageHeight_ > 0;
    }
  }
  const std::int64_t parentPageY = parentPageY_;
  const std::int64_t parentTotalY = parentTotalY_;
  // The page y where the child's rows start, and whether the child's start fits where it stands.
  if (pageHeight_ > 0 && pageHeight_ != kUnpagedHeight) {
    if (noPageBreakSwitch_ && parentPageY + reportY >= pageHeight_)
      parentState_->flags.Set(NestedPrintFlag::DoesNotFit);
    pageY_ = (parentPageY + reportY) % pageHeight_ + topOffset_;
  } else {
    pageY_ = parentPageY + reportY + topOffset_;
  }
  // The page top: the page y where the child's first row counts as the first on its page. The root's
  // index of placed children tells whether another report object of the same band stands above this one: then the
  // child follows that one down the page and its first row may start the next page, as a row below others does.
  // Without one the child starts at its object's top, which a row of the parent that cannot move holds to the page.
  placedBelowSibling_ = rpHasNestedSiblingAbove(instance_);
  pageTop_ = topOffset_ + (placedBelowSibling_ ? 0 : std::int64_t{reportY});
  if (parent.presentationStyle == PresentationStyle::Composite && parentIsNested_) {
    pageTop_ += pageY_;
  } else {
    pageTop_ += ancestorsHeaders_;
  }
  if (pageHeight_ > 0 && pageHeight_ != kUnpagedHeight) pageTop_ %= pageHeight_;
  // The child's positions are the parent's.
  totalY_ = parentTotalY + reportY + topOffset_;
  startY_ = parentTotalY + reportY;
  // A composite's report object with newpage below another one starts its child on the next whole page (the
  // first one starts the composite's page already).
  RPObjectRecord* report = hosting_;
  if (report != nullptr && report->part != nullptr && parent.presentationStyle == PresentationStyle::Composite &&
      !parentIsNested_ && placedBelowSibling_ && report->KindPart<RPReportPart>().newPage != 0 && pageHeight_ > 0 &&
      pageHeight_ != kUnpagedHeight) {
    std::int64_t start = parentTotalY + reportY;
    if (start % pageHeight_ != 0) start = (start / pageHeight_ + 1) * pageHeight_;
    startY_ = start;
    totalY_ = start + topOffset_;
    pageY_ = pageTop_ = topOffset_;
  }
  // The pages before the child's first.
  pagesBefore_ = pageHeight_ >= 1 && pageHeight_ != kUnpagedHeight ? Clamp32(totalY_ / pageHeight_) : 1;
  // A child with several print columns (and no nested reports of its own) fills them before the next page.
  if (instance_.print.columns > 1 && instance_.print.columnWidth > 0 && !instance_.state2.Has(State2::HasNestedReports))
    columns_ = instance_.print.columns;
  columnTopTotal_ = totalY_;
  columnTopPage_ = pageY_;
}

void RPPaginator::CloseNestedChild() {
  // Newspaper columns end with the longest of them.
  totalY_ = std::max(totalY_, columnsBottom_);
  // A composite's child without trail_footer fills the page it ends on: its footer stands at the page bottom.
  RPObjectRecord* report = hosting_;
  const RPInstance& parent = *state_->parent;
  const bool trailFooter = report == nullptr || report->part == nullptr ||
                           parent.presentationStyle != PresentationStyle::Composite ||
                           report->KindPart<RPReportPart>().trailFooter != 0;
  if (!trailFooter && !parentIsNested_ && pageHeight_ != kUnpagedHeight &&
      pageY_ < std::int64_t{pageHeight_} - ancestorsFooters_) {
    totalY_ += pageHeight_ - pageY_ - ancestorsFooters_;
    if (state_->root != nullptr) state_->root->state3.Set(State3::PageFilled);
  } else {
    totalY_ += footerHeight_;
  }
  // What the child occupies in the parent row, from the report object's top, and where its first page begins.
  state_->startY = Clamp32(startY_);
  state_->summaryHeight = table_ != nullptr ? table_->summaryHeight : -1;
  state_->occupiedHeight = Clamp32(totalY_ - (parentTotalY_ + reportY_));
}

void RPPaginator::StorePosition() {
  if (state_ == nullptr) return;
  state_->flags.Set(NestedPrintFlag::Positioned);
  state_->parentPageY = Clamp32(pageY_);
  state_->parentTotalY = Clamp32(totalY_);
  state_->parentPageHeight = pageHeight_;
  state_->row = row_;
  if (preview_) {
    state_->flags.Set(NestedPrintFlag::PrintPreview);
  } else {
    state_->flags.Clear(NestedPrintFlag::PrintPreview);
  }
}

void RPPaginator::ReplaceGroupBands(bool headers) {
  RPInstance& instance = instance_;
  if (state_ == nullptr) return;
  std::int32_t& pass = rpLayoutState(instance).nestedPass;
  const ScopedValue<std::int32_t> remeasure(pass, -std::abs(pass));
  StorePosition();
  if (headers) {
    const RPSlidingObject slides;
    const bool repeated = pageBroke_ && instance.treeNodes == nullptr;
    const std::int32_t sum = GroupHeaderHeights(true, repeated);
    before_ = repeated ? RepeatedHeadersHeight() : Pixels(sum);
  } else {
    // The trailers stand below the headers placed before the row.
    state_->parentPageY = Clamp32(std::int64_t{pageY_} - before_);
    state_->parentTotalY = Clamp32(std::int64_t{totalY_} - before_);
    const RPSlidingObject slides;
    // The summary that follows the last line stays in what comes after the row.
    after_ = (lastLine_ ? SummaryHeight() : 0) + Pixels(GroupTrailerHeights());
  }
  if (!instance.state.Has(State::InRowScroll) && !device_ && rowHeight_ > instance.view.pageHeight)
    rowTallerThanPage_ = true;
}

}  // namespace rp
