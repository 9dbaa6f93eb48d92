#include "engine/layout/paginator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/nested_report.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/layout_visitor.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator_measures.h"
#include "runtime/settings/environment_switches.h"

namespace rp {

using namespace paginator_measures;

namespace {

bool IsHeaderBand(const RPInstance& instance, const RPBandRecord* band) {
  return std::any_of(instance.headers.begin(), instance.headers.end(),
                     [band](const auto& header) { return header.get() == band; });
}

// The print state of the parent that paginates the row `instance` is laid out for, when `instance` is a nested
// child so attached; else null.
RPNestedPrintState* AttachedParentState(RPInstance& instance) {
  RPInstance* parent = instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr
                           ? instance.nestedLink->parent
                           : nullptr;
  RPNestedPrintState* state = parent != nullptr ? rpFindNestedPrintState(*parent) : nullptr;
  const bool attached = state != nullptr && state->flags.Has(NestedPrintFlag::Paginating) &&
                        state->flags.Has(NestedPrintFlag::Positioned);
  return attached ? state : nullptr;
}

}  // namespace

RPNestedPrintState& rpNestedPrintState(RPInstance& instance) {
  RPLayoutState& layout = rpLayoutState(instance);
  if (layout.nestedPrint == nullptr) layout.nestedPrint = std::make_unique<RPNestedPrintState>();
  return *layout.nestedPrint;
}

RPNestedPrintState* rpFindNestedPrintState(RPInstance& instance) {
  return instance.layout != nullptr ? instance.layout->nestedPrint.get() : nullptr;
}

bool rpPageBreaksActive(const RPInstance& instance, std::int32_t pageHeight) {
  if (pageHeight <= 0) return false;
  const auto& groups = instance.groups;
  if (std::any_of(groups.begin(), groups.end(), [](const auto& g) { return g != nullptr && g->newPage; })) return true;
  if (instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview)) return true;
  if (groups.empty()) return false;
  const bool hideGrayLine = instance.state3.Has(State3::HideGrayLine);
  const bool allSuppress =
      std::all_of(groups.begin(), groups.end(), [](const auto& g) { return g == nullptr || g->headerSuppress; });
  if (hideGrayLine && allSuppress) return false;
  return !(hideGrayLine && instance.tree != nullptr);
}

std::int32_t rpPaginationHeight(const RPInstance& instance) {
  return instance.state.Has(State::PrintPreview) ? instance.view.previewRowsHeight : instance.view.pageHeight;
}

RPPaginator::RPPaginator(RPInstance& instance, RPLayout* layout)
    : instance_(instance), layout_(layout), sliding_(std::make_unique<RPSlidingObject>()) {
  if (layout_ == nullptr && instance.presentation != nullptr) {
    ownLayout_ = std::make_unique<RPLayout>(*instance.presentation, true);
    layout_ = ownLayout_.get();
  }
}

RPPaginator::~RPPaginator() {
  // A run that did not end (an exception unwound it) still leaves the instance in the mode it found it in.
  if (switchedToDevice_) {
    instance_.state.Set(State::PrintPreview);
    instance_.state.Clear(State::Printing);
  }
  if (state_ != nullptr) {
    state_->flags.Clear(NestedPrintFlag::Paginating);
    state_->flags.Clear(NestedPrintFlag::Positioned);
  }
  if (instance_.layout != nullptr) instance_.layout->nestedPass = 0;
}

std::int32_t RPPaginator::Pixels(std::int32_t units) const {
  return rpUnitsToPixelsY(instance_, units);
}

std::int32_t RPPaginator::Scaled(std::int64_t y) const {
  if (!preview_) return Clamp32(y);
  return Clamp32(static_cast<std::int64_t>(std::floor(static_cast<double>(y) * scale_)));
}

std::int32_t RPPaginator::SummaryHeight() const {
  const RPBandRecord* summary = instance_.summary.get();
  if (summary == nullptr || summary->objects.empty()) return 0;
  // A summary whose reports go on over the pages needs only its own height where it starts.
  if (BandInPages(summary)) return Pixels(summary->height);
  return rpBandHeightPixels(instance_, summary);
}

bool RPPaginator::BandInPages(const RPBandRecord* band) const {
  if (band == nullptr || !band->heightAutosize || state_ == nullptr || layout_ == nullptr || !device_ ||
      !breaksActive_ || pageHeight_ < 1 || pageHeight_ == kUnpagedHeight)
    return false;
  const auto& groups = instance_.groups;
  if (band != instance_.summary.get() &&
      std::none_of(groups.begin(), groups.end(), [band](const auto& g) { return g->trailer.get() == band; }))
    return false;
  return HoldsReports(*band);
}

std::int32_t RPPaginator::PlaceBandInPages(RPBandRecord& band) {
  // The band's reports start where the band does.
  StorePosition();
  state_->band = &band;
  std::int32_t height = 0;
  {
    const RPSlidingObject slides;
    height = layout_->MeasureBand(band, row_, INT32_MAX, nullptr);
  }
  state_->band = nullptr;
  return height;
}

void RPPaginator::PlaceSummary() {
  const std::int64_t top = totalY_;
  const std::int32_t height = PlaceBandInPages(*instance_.summary);
  totalY_ += height;
  pageY_ += height;
  if (table_ != nullptr) table_->summaryHeight = Scaled(totalY_) - Scaled(top);
  FoldPages();
}

void RPPaginator::PlaceTrailers() {
  const auto& groups = instance_.groups;
  const std::int16_t ending = groupBreak_->endingGroup;
  if (ending == kNoGroup) return;
  const RPTree* tree = instance_.treeNodes.get();
  for (std::size_t level = groups.size(); level-- > static_cast<std::size_t>(std::max<std::int16_t>(ending, 0));) {
    RPBandRecord* trailer = groups[level]->trailer.get();
    if (trailer == nullptr) continue;
    if (TreeType() == 1 && tree != nullptr &&
        !tree->IsRowLevelShown(row_, rpTreeLevelOfGroup(instance_, static_cast<std::int32_t>(level))))
      continue;
    std::int32_t height = 0;
    if (BandInPages(trailer)) {
      height = PlaceBandInPages(*trailer);
      // Painting takes the trailer's height for the row from the group-break entry.
      rpStoreGroupBandHeight(groupBreak_->trailerHeights, level, rpPixelsToUnitsY(instance_, height));
    } else {
      height = Pixels(TrailerUnits(level, *trailer));
    }
    totalY_ += height;
    pageY_ += height;
    FoldPages();
  }
}

void rpPrepareNestedReport(RPInstance& instance, RPObjectRecord& report, std::int32_t row) {
  const RPAutoHeightMeasure& measure = rpAutoHeightMeasure();
  if (!measure || report.kind != ObjectKind::Report || !rpObjectVisible(instance, report, row)) return;
  // The child's run may place children of its own through the state: what the parent stored comes back.
  RPNestedPrintState* state = rpFindNestedPrintState(instance);
  const RPNestedPrintState saved = state != nullptr ? *state : RPNestedPrintState{};
  measure(instance, report, row);
  if (state == nullptr) return;
  state->parentPageY = saved.parentPageY;
  state->parentTotalY = saved.parentTotalY;
  if (saved.flags.Has(NestedPrintFlag::Positioned)) {
    state->flags.Set(NestedPrintFlag::Positioned);
  } else {
    state->flags.Clear(NestedPrintFlag::Positioned);
  }
}

void RPPaginator::PrepareBandNestedReports(RPBandRecord* band, std::int32_t row, std::int64_t pageY,
                                           std::int64_t totalY) {
  if (band == nullptr || band->heightAutosize || !HoldsReports(*band)) return;
  const std::int32_t savedRow = row_;
  row_ = row;
  StorePosition();
  state_->parentPageY = Clamp32(pageY);
  state_->parentTotalY = Clamp32(totalY);
  state_->band = band == instance_.detail.get() ? nullptr : band;
  {
    // Each report lays its child out for the row, whether or not its height follows the child.
    const RPSlidingObject slides;
    for (const auto& object : band->objects) {
      if (object != nullptr) rpPrepareNestedReport(instance_, *object, row);
    }
  }
  state_->band = nullptr;
  row_ = savedRow;
  StorePosition();
}

void RPPaginator::PrepareNestedReports() {
  if (state_ == nullptr || layout_ == nullptr || !device_ || view_ == nullptr) return;
  PrepareBandsNestedReports();
  // What follows the row places its own children.
  state_->flags.Clear(NestedPrintFlag::Positioned);
}

void RPPaginator::PrepareBandsNestedReports() {
  RPInstance& instance = instance_;
  const std::int32_t last = rowCount_ - 1;
  // Header bands stand at the top of every page, the footer at its bottom, whatever the rows: their children are
  // confined to them, from their tops. The headers' for the row that starts a page.
  if (row_ == 0 || pageBroke_) {
    std::int64_t offset = 0;
    for (const auto& header : instance.headers) {
      PrepareBandNestedReports(header.get(), row_, offset, offset);
      if (header != nullptr) offset += rpBandHeightPixels(instance, header.get());
    }
  }
  // The footer's for the last row of the page that ends before this row, and for the last row.
  if (row_ > 0 && pageBroke_) PrepareBandNestedReports(instance.footer.get(), row_ - 1, 0, 0);
  if (row_ == last) PrepareBandNestedReports(instance.footer.get(), row_, 0, 0);
  // A detail band that keeps its height lays its children out in the pages from the row's top. (An auto-sizing
  // one measures them with the row.)
  PrepareBandNestedReports(instance.detail.get(), row_, pageY_, totalY_);
  // Group bands that keep their height, where they stand around the row; a tree shows its groups as nodes.
  const auto& groups = instance.groups;
  if (groups.empty() || instance.treeNodes != nullptr) {
    PrepareFixedSummaryReports();
    return;
  }
  const auto headerPixels = [&](std::size_t level) {
    const RPBandRecord* header = groups[level]->header.get();
    if (header == nullptr) return 0;
    std::int32_t units = header->height;
    if (header->heightAutosize) {
      const RPGroupBreak* heights = groupBreak_ != nullptr ? groupBreak_ : view_->splitEntry.get();
      if (heights != nullptr && level < heights->headerHeights.size()) units = heights->headerHeights[level];
    }
    return Pixels(units);
  };
  // The headers above the row's detail: those of its break, or those repeated on the page it starts.
  const std::int16_t breaking = groupBreak_ != nullptr ? groupBreak_->firstGroup : kNoGroup;
  std::int64_t offset = -std::int64_t{before_};
  for (std::size_t level = 0; level < groups.size(); ++level) {
    const bool starts = breaking != kNoGroup && static_cast<std::int16_t>(level) >= breaking;
    const bool stands = pageBroke_ ? RepeatedHeaderStands(level) : starts;
    if (!stands) continue;
    PrepareBandNestedReports(groups[level]->header.get(), row_, pageY_ + offset, totalY_ + offset);
    offset += headerPixels(level);
  }
  // The trailers that end with the row, below its detail, innermost first.
  const std::int16_t ending = groupBreak_ != nullptr ? groupBreak_->endingGroup : kNoGroup;
  if (ending != kNoGroup) {
    offset = rowHeight_;
    for (std::size_t level = groups.size(); level-- > static_cast<std::size_t>(std::max<std::int16_t>(ending, 0));) {
      RPBandRecord* trailer = groups[level]->trailer.get();
      if (trailer == nullptr) continue;
      PrepareBandNestedReports(trailer, row_, pageY_ + offset, totalY_ + offset);
      offset += Pixels(TrailerUnits(level, *trailer));
    }
  }
  PrepareFixedSummaryReports();
}

void RPPaginator::PrepareFixedSummaryReports() {
  // A summary that keeps its height follows the last row and its trailers.
  if (row_ != rowCount_ - 1 || !lastLine_) return;
  const std::int64_t below = std::int64_t{rowHeight_} + after_ - SummaryHeight();
  PrepareBandNestedReports(instance_.summary.get(), row_, pageY_ + below, totalY_ + below);
}

void RPPaginator::FoldPages() {
  // In device output (which, during a run, includes print preview) the page index counts the pages run over.
  if (!device_ || pageHeight_ < 1 || pageHeight_ == kUnpagedHeight || pageY_ <= pageHeight_) return;
  std::int32_t pages = static_cast<std::int32_t>(pageY_ / pageHeight_);
  pageY_ %= pageHeight_;
  if (pageY_ == 0) {
    pageY_ = pageHeight_;
    --pages;
  }
  pageIndex_ += pages;
  // The page within the group counts those pages too: a row after it stands on a page that many pages on.
  groupPage_ += pages;
}

std::int32_t RPPaginator::TreeType() const {
  return instance_.treeNodes != nullptr && instance_.tree != nullptr ? instance_.tree->type : -1;
}

bool RPPaginator::TreeRowHidden() const {
  const RPTree* tree = instance_.treeNodes.get();
  return tree != nullptr && row_ < tree->RowCount() && !tree->IsNodeVisible(row_, tree->LeafLevel());
}

// ---- set-up -------------------------------------------------------------------------------------------------------

void RPPaginator::Setup() {
  RPInstance& instance = instance_;
  // The modes.
  savedPageHeight_ = instance.view.pageHeight;
  unpaged_ = instance.state2.Has(State2::OwnResolution);
  preview_ = instance.state.Has(State::PrintPreview) && !unpaged_;
  device_ = instance.state.Has(State::Printing);
  groups_ = !instance.groups.empty();

  // The nested state: a child is paginated inside its parent while the parent's run places the row it is laid
  // out for.
  parentState_ = AttachedParentState(instance);
  nestedChild_ = parentState_ != nullptr;
  RPInstance* parent = nestedChild_ ? instance.nestedLink->parent : nullptr;
  // The state tells nested children and pushed objects where the row being placed stands on its page.
  if (nestedChild_ || instance.state2.Has(State2::HasNestedReports) || instance.state.Has(State::Printing) ||
      instance.state.Has(State::PrintPreview))
    state_ = &rpNestedPrintState(instance);
  if (nestedChild_) {
    parentIsNested_ = parent->state2.Has(State2::NestedChildInstance) && parent->nestedLink != nullptr &&
                      parent->nestedLink->parent != nullptr;
    state_->parent = parent;
    state_->root = parentState_->root != nullptr ? parentState_->root : parent;
    // What the parent placed the child for: kept here, as the child's own state serves its children meanwhile.
    hosting_ = parentState_->hosting;
    reportY_ = parentState_->reportY;
    parentTotalY_ = parentState_->parentTotalY;
    parentPageY_ = parentState_->parentPageY;
    // The child's run is a preview run when its parent's is: its positions are scaled like the parent's.
    preview_ = parentState_->flags.Has(NestedPrintFlag::PrintPreview);
    scale_ = parentState_->scale;
  }

  // The run's pass: its nested children are laid out once per place a row stands.
  {
    RPLayoutState& layout = rpLayoutState(instance);
    layout.nestedPassCount = layout.nestedPassCount == INT32_MAX ? 1 : layout.nestedPassCount + 1;
    layout.nestedPass = layout.nestedPassCount;
  }
  // The no-page-break switch: on when the variable holds a number other than 0.
  noPageBreakSwitch_ = runtime::NoPageBreakForNestedReport() == 0;

  // Counters.
  pageIndex_ = 0;
  groupPage_ = 1;
  pageOffset_ = 0;
  pagesBefore_ = 0;
  measureAncestors_ = true;

  // Auto-sizing group bands.
  for (const auto& group : instance.groups) {
    if (group == nullptr) continue;
    headerAutosizes_ = headerAutosizes_ || (group->header != nullptr && group->header->heightAutosize);
    trailerAutosizes_ = trailerAutosizes_ || (group->trailer != nullptr && group->trailer->heightAutosize);
    headerSuppresses_ = headerSuppresses_ || group->headerSuppress;
  }

  // A print-preview run lays out in printer pixels: the instance is in device output for the run.
  if (preview_ && !nestedChild_) {
    if (instance.presentation != nullptr) instance.presentation->InvalidateAllAttributes();
    instance.state.Set(State::Printing);
    instance.state.Clear(State::PrintPreview);
    switchedToDevice_ = true;
    device_ = true;
  }
  if (nestedChild_) device_ = true;

  // The own state: the run is paginating.
  if (state_ != nullptr) {
    state_->flags.Set(NestedPrintFlag::Paginating);
    if (preview_) {
      state_->flags.Set(NestedPrintFlag::PrintPreview);
    } else {
      state_->flags.Clear(NestedPrintFlag::PrintPreview);
    }
  }

  // The detail row height.
  detailHeight_ = rpDetailHeightPixels(&instance);
  // A nested child's page.
  if (nestedChild_) NestedChildSetup();
  // Whether the bands exceed the page is found again for this run.
  instance.state2.Clear(State2::BandsExceedPage);
  // The device metrics.
  DeviceMetrics();
  // A nested child's first page.
  if (nestedChild_) PlaceNestedChild();
  // Labels: a sheet is at most a page. A graph laid out for a parent row is as tall as the report object that
  // shows it.
  if (instance.presentationStyle == PresentationStyle::Label && !nestedChild_ && pageHeight_ > 0)
    detailHeight_ = std::min(detailHeight_, pageHeight_);
  if (nestedChild_ && instance.presentationStyle == PresentationStyle::Graph && hosting_ != nullptr)
    detailHeight_ = static_cast<std::int16_t>(rpGeometryValue(*state_->parent, *hosting_, GobGeometry::Height));
  // The page table.
  if (device_ || preview_ || unpaged_) table_ = std::make_unique<RPPageTable>();
  AddPageEntry(0, 0, Clamp32(totalY_));
  // The print scale factor: screen over printer resolution at the preview zoom.
  if (preview_ && !nestedChild_) {
    const double printer = std::max<double>(instance.resolution.printerDpiY, 1);
    double scale = static_cast<double>(instance.resolution.screenDpiY) / printer;
    if (instance.previewZoom != 0 && instance.previewZoom != 100) scale = scale * instance.previewZoom / 100.0;
    scale_ = static_cast<float>(scale);
  }
  if (state_ != nullptr) state_->scale = scale_;
  // The group bands' fixed heights, in the pixels of this run.
  SumFixedGroupBands();
}

void RPPaginator::DeviceMetrics() {
  RPInstance& instance = instance_;
  // The page height: the printer's rows area in print preview, the print driver's in device output, the
  // instance's on the screen (raised to the detail height while rows scroll one at a time).
  if (nestedChild_) {
    pageHeight_ = parentState_->parentPageHeight;
  } else if (switchedToDevice_) {
    pageHeight_ = instance.view.previewRowsHeight;
  } else {
    pageHeight_ = instance.view.pageHeight;
    if (!device_ && instance.state.Has(State::InRowScroll)) pageHeight_ = std::max(pageHeight_, detailHeight_);
  }
  // Whether pages break.
  breaksActive_ = rpPageBreaksActive(instance, pageHeight_) || (nestedChild_ && pageHeight_ > 0);
  // Unpaged output.
  if (unpaged_) {
    pageHeight_ = kUnpagedHeight;
    breaksActive_ = false;
  }
  // A child in an auto-sizing header or footer band of its parent is unpaged.
  if (nestedChild_ && hosting_ != nullptr) {
    const RPBandRecord* band = hosting_->band;
    const RPInstance& parent = *state_->parent;
    if (band != nullptr && band->heightAutosize && (IsHeaderBand(parent, band) || band == parent.footer.get())) {
      pageHeight_ = kUnpagedHeight;
      breaksActive_ = false;
    }
  }
  // The positions.
  pageY_ = totalY_ = 0;
  pageIndex_ = 0;
  groupPage_ = 1;
}

RPPageEntry* RPPaginator::AddPageEntry(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t totalY) {
  if (table_ == nullptr) return nullptr;
  return &table_->AddPage(firstRow, pageIndex, totalY);
}

// ---- the tree -----------------------------------------------------------------------------------------------------

void RPPaginator::SetTreeNode(std::int32_t level, std::int32_t height, std::int32_t y) {
  RPTree* tree = instance_.treeNodes.get();
  if (tree == nullptr) return;
  if (RPTreeNode* node = tree->FindNode(row_, level)) {
    node->y = y;
    node->height = height;
  } else {
    tree->Add(row_, level, y, height);
  }
}

void RPPaginator::SetTreeGroupHeights(float factor) {
  if (TreeType() != 1 || groupBreak_ == nullptr || groupBreak_->firstGroup == kNoGroup) return;
  const auto& groups = instance_.groups;
  for (auto level = static_cast<std::size_t>(groupBreak_->firstGroup); level < groups.size(); ++level) {
    const std::int32_t height = Pixels(GroupBandUnits(groups[level]->header.get(), row_));
    const std::int32_t treeLevel = rpTreeLevelOfGroup(instance_, static_cast<std::int32_t>(level));
    RPTree* tree = instance_.treeNodes.get();
    const RPTreeNode* node = tree != nullptr ? tree->FindNode(row_, treeLevel) : nullptr;
    SetTreeNode(treeLevel, static_cast<std::int32_t>(static_cast<float>(height) * factor),
                node != nullptr ? node->y : 0);
  }
}

void RPPaginator::PlaceTreeGroupRows(float factor) {
  RPTree* tree = instance_.treeNodes.get();
  if (tree == nullptr || groupBreak_ == nullptr || groupBreak_->firstGroup == kNoGroup) return;
  std::int64_t y = view_->groupY;
  const auto& groups = instance_.groups;
  for (auto level = static_cast<std::size_t>(groupBreak_->firstGroup); level < groups.size(); ++level) {
    const std::int32_t treeLevel = rpTreeLevelOfGroup(instance_, static_cast<std::int32_t>(level));
    if (RPTreeNode* node = tree->FindNode(row_, treeLevel)) node->y = Clamp32(y);
    if (tree->IsNodeVisible(row_, treeLevel))
      y += static_cast<std::int64_t>(Pixels(GroupBandUnits(groups[level]->header.get(), row_)) * factor);
  }
}

// ---- the walk -----------------------------------------------------------------------------------------------------

void RPPaginator::RowSteps(std::int32_t row) {
  RPInstance& instance = instance_;
  RPDataBuffer& primary = *instance.table->primary;
  row_ = row;
  // The row height starts again; the tallest row of a line with each new line.
  if (instance.treeNodes != nullptr) rowHeight_ = detailHeight_;
  if (across_ > 1 && row % across_ == 0) tallestOfLine_ = 0;
  // The last line.
  if (row + lastLineRows_ > rowCount_ - 1) {
    lastLine_ = true;
    instance.state.Set(State::LastLine);
  }
  // The per-row state.
  rowMoved_ = false;
  pageBroke_ = false;
  view_ = &primary.View(row, 0);
  groupBreak_ = view_->groupBreak.get();
  if (groupBreak_ != nullptr && groupBreak_->firstGroup == kNoGroup && groupBreak_->endingGroup == kNoGroup)
    groupBreak_ = nullptr;
  view_->splitEntry.reset();
  // The row's y.
  view_->y = Scaled(totalY_);
  if (preview_) {
    view_->flags.Set(RowViewFlag::PositionScaled);
  } else {
    view_->flags.Clear(RowViewFlag::PositionScaled);
  }
  // The nested state knows where the row starts.
  StorePosition();
  // The tree's leaf node, placed below.
  if (TreeType() == 1 && groupBreak_ != nullptr) SetTreeGroupHeights(1.0f);
  if (instance.treeNodes != nullptr) SetTreeNode(instance.treeNodes->LeafLevel(), 0, 0);
  // Headers repeated at the top of a page.
  before_ = 0;
  if (TreeType() != 1 && pageY_ <= pageTop_ && row > 0) before_ = RepeatedHeadersHeight();
  // The summary follows the last line.
  after_ = lastLine_ ? SummaryHeight() : 0;
  // The group bands of a break.
  if (groupBreak_ != nullptr) AddGroupBands();
  // The tree's group heights.
  if (TreeType() == 1 && groupBreak_ != nullptr) SetTreeGroupHeights(preview_ ? scale_ : 1.0f);
  // The row's height.
  MeasureDetailRow();
  // A later row of a rows-across line was measured with the line: the line's first row measures the columns of
  // every slot, and the line is painted from that row. Measured as a line of its own it would take the columns of
  // the slots after it, from the next line, so it neither grows its line nor breaks the page inside it.
  const bool continuesLine = across_ > 1 && lineOpen_ && row % across_ != 0 && groupBreak_ == nullptr;
  // Does the row stay on its page?
  if (groupBreak_ != nullptr) {
    BreakAtGroup();
  } else if (!continuesLine) {
    BreakAtRow();
  }
  // Auto-sizing group headers with nested reports are measured again where the page now starts.
  // Without a break a tree of type 1 repeats no headers: its group rows are nodes of their own.
  if (headerAutosizes_ && pageBroke_ && state_ != nullptr) {
    if (groupBreak_ != nullptr) {
      ReplaceGroupBands(true);
    } else if (TreeType() != 1) {
      StorePosition();
      before_ = RepeatedHeadersHeight();
    }
  }
  // What stands before the row moves it down.
  if (before_ != 0) {
    rowMoved_ = true;
    totalY_ += before_;
    pageY_ += before_;
    // Headers whose reports go on over pages leave the row on the page they end on.
    FoldPages();
  }
  // The page holds the row; the row's y is where its detail starts.
  if (!pageBroke_ && table_ != nullptr && !table_->entries.empty()) table_->entries.back().lastRow = row;
  if (pageBroke_ && table_ != nullptr && !table_->entries.empty()) table_->entries.back().lastRow = row;
  view_->y = Scaled(totalY_);
  brokePrevious_ = pageBroke_;
  // The nested state again.
  StorePosition();
  // A row that moved is measured again where it now stands: its nested reports continue from there, and
  // objects that the page end would cut are pushed to the next page.
  const bool push = runtime::PushCutControlToNextPage() != 0 || instance.state3.Has(State3::PushCutObjects);
  if (rowMoved_ && instance.detail != nullptr && instance.detail->heightAutosize &&
      ((state_ != nullptr && instance.state2.Has(State2::HasNestedReports)) || push)) {
    RemeasureDetailRow();
  }
  // Auto-sizing group trailers are measured again after a break.
  if (trailerAutosizes_ && pageBroke_ && state_ != nullptr && groupBreak_ != nullptr) ReplaceGroupBands(false);
  // The nested reports of the bands are laid out for this row.
  if (instance.state2.Has(State2::HasNestedReports)) PrepareNestedReports();
  // The row's height.
  view_->height = Scaled(std::int64_t{totalY_} + rowHeight_) - Scaled(totalY_);
  // The tallest row of the line.
  if (across_ > 1 && !continuesLine) tallestOfLine_ = std::max(tallestOfLine_, rowHeight_);
  // The tree's leaf node.
  if (instance.treeNodes != nullptr) {
    SetTreeNode(instance.treeNodes->LeafLevel(), view_->height, view_->y);
    if (TreeRowHidden()) {
      view_->height = 0;
      rowHeight_ = 0;
    }
  }
  // Page numbers: within the page-count group, and from the first page.
  view_->pageNumber = groupPage_;
  view_->printColumn = static_cast<std::int16_t>(column_);
  view_->firstPageOfGroup = pagesBefore_ + pageOffset_ + pageIndex_ + 1;
  // Advance.
  std::int64_t advance = rowHeight_;
  if (across_ > 1) {
    if (instance.detail != nullptr && instance.detail->heightAutosize) rowHeight_ = tallestOfLine_;
    lineOpen_ = !((row + 1) % across_ == 0 || groupBreak_ != nullptr || row == rowCount_ - 1);
    advance = lineOpen_ ? 0 : rowHeight_;
  }
  totalY_ += advance;
  pageY_ += advance;
  // A row taller than the rest of its page goes on over whole pages.
  FoldPages();
  // Trailers and the summary follow the row; a summary with reports that go on over the pages is placed
  // below the trailers, where it starts. The entry keeps where the trailers start.
  if (groupBreak_ != nullptr) {
    groupBreak_->trailerY = Scaled(totalY_);
    groupBreak_->hasTrailerY = true;
  }
  if (groupBreak_ != nullptr || row == rowCount_ - 1) {
    const std::int32_t summary = lastLine_ ? SummaryHeight() : 0;
    const auto& groups = instance_.groups;
    // Only a trailer that sizes itself goes on over the pages.
    const std::vector<std::size_t>& sizing = fixedBands_.autosizingTrailers;
    const bool trailersInPages =
        groupBreak_ != nullptr && groupBreak_->endingGroup != kNoGroup &&
        std::any_of(std::lower_bound(sizing.begin(), sizing.end(),
                                     static_cast<std::size_t>(std::max<std::int16_t>(groupBreak_->endingGroup, 0))),
                    sizing.end(), [&](std::size_t level) { return BandInPages(groups[level]->trailer.get()); });
    if (trailersInPages) {
      PlaceTrailers();
    } else {
      totalY_ += after_ - summary;
      pageY_ += after_ - summary;
    }
    if (row == rowCount_ - 1 && lastLine_ && BandInPages(instance_.summary.get())) {
      PlaceSummary();
    } else {
      totalY_ += summary;
      pageY_ += summary;
    }
  }
}

void RPPaginator::SyncGroupBreaks() {
  // Every row where a group run starts or ends has its group-break entry, as the runs stand now.
  RPInstance& instance = instance_;
  if (instance.groups.empty() || rowCount_ == 0) return;
  RPDataBuffer& primary = *instance.table->primary;
  const RPAggregateCache& cache = rpInstanceAggregates(instance);
  cache.RunBreaks();  // the runs as they stand now
  for (std::int32_t row = 0; row < rowCount_; ++row) {
    const std::int16_t starts = row == 0 ? std::int16_t{0} : cache.FirstGroupAt(row);
    const std::int16_t ends = row + 1 < rowCount_ ? cache.FirstGroupAt(row + 1) : std::int16_t{0};
    RPRowView& view = primary.View(row, 0);
    if (starts == kNoGroup && ends == kNoGroup) {
      view.groupBreak.reset();
      continue;
    }
    if (view.groupBreak == nullptr) view.groupBreak = std::make_unique<RPGroupBreak>();
    view.groupBreak->firstGroup = starts;
    view.groupBreak->endingGroup = ends;
  }
}

std::int32_t RPPaginator::Run(int mode) {
  RPInstance& instance = instance_;
  RPDataBuffer* primary = instance.table != nullptr ? instance.table->primary.get() : nullptr;
  rowCount_ = primary != nullptr ? primary->RowCount() : 0;
  // Nothing stands laid out while the run is under way.
  instance.laidOutHeight = 0;
  // The auto-sizing bands for these rows first. In print preview the page leaves the rows what those bands leave
  // of it: the page metrics are recomputed from them, and that recalculation lays the pages out itself (its run is
  // this one, made with the metrics it has just set), unless this run is already part of it.
  if (mode != 0) {
    const bool preview = instance.state.Has(State::PrintPreview) && !instance.state2.Has(State2::OwnResolution) &&
                         AttachedParentState(instance) == nullptr && instance.presentation != nullptr;
    const bool recalculating = rpLayoutState(instance).recalculatingPrintMetrics;
    // A run that is part of the recalculation keeps the heights it measured just before in printer pixels, as the
    // rows are laid out: measured here, at the preview's zoom, they would follow the zoomed fonts.
    if (!preview || !recalculating) RefreshBandHeights();
    if (rowCount_ == 0) return 0;
    if (preview && !recalculating) {
      instance.presentation->RecalcPrintMetrics();
      return instance.laidOutHeight;
    }
  }
  // The group runs (the rows' group-break entries) and a tree that no longer matches the rows are brought up to
  // date with the rows first.
  rpRowGeometry(instance);
  SyncGroupBreaks();
  // The run's modes, counters, page metrics and page table.
  Setup();
  // With "KF_ForcePrintLineBreakSame" set, printed text breaks its lines as the screen breaks them: the run
  // measures against a fresh screen context, released at its end.
  if ((device_ || preview_) && !unpaged_ && runtime::ForcePrintLineBreakSame() != 0 &&
      instance.presentation != nullptr) {
    instance.presentation->RetakeScreenContext();
  }
  // Rows across: the last line holds the rest.
  across_ = std::max(rpRowsAcross(&instance), 1);
  lastLineRows_ = rowCount_ % across_ == 0 ? across_ : rowCount_ % across_;
  // The rows.
  for (std::int32_t row = 0; row < rowCount_; ++row) {
    RowSteps(row);
    // A nested graph child stops after its first row.
    if (nestedChild_ && instance.presentationStyle == PresentationStyle::Graph) break;
  }
  // The run ends: its bits, the page height and the page table, a nested child's place in its parent.
  EndOfRun();
  return Finish();
}

void RPPaginator::EndOfRun() {
  RPInstance& instance = instance_;
  // The last-line bit, and the root's page-filled bit (a nested child's close below may set it again).
  instance.state.Clear(State::LastLine);
  RPInstance* root = state_ != nullptr && state_->root != nullptr && nestedChild_ ? state_->root : &instance;
  root->state3.Clear(State3::PageFilled);
  // The screen context that text was measured against.
  if ((device_ || preview_) && !unpaged_ && instance.presentation != nullptr) {
    instance.presentation->ReleaseScreenContext();
  }
  // A preview run switches back.
  if (switchedToDevice_) {
    instance.state.Set(State::PrintPreview);
    instance.state.Clear(State::Printing);
    switchedToDevice_ = false;
    device_ = false;
    if (state_ != nullptr) state_->flags.Clear(NestedPrintFlag::PrintPreview);
    if (instance.presentation != nullptr) instance.presentation->InvalidateAllAttributes();
  }
  // The page height.
  instance.view.pageHeight = savedPageHeight_;
  // The page table.
  if (table_ != nullptr) {
    table_->Close(pageIndex_);
    table_->pageHeight = pageHeight_;
    table_->scale = preview_ ? scale_ : 1.0f;
    if (!nestedChild_) {
      instance.pages = std::move(table_);
    }
  }
  // A nested child's layout inside its parent.
  if (nestedChild_) CloseNestedChild();
  if (state_ != nullptr) {
    state_->flags.Clear(NestedPrintFlag::Paginating);
    state_->flags.Clear(NestedPrintFlag::Positioned);
  }
  // A graph is as wide as the display it is shown in.
  if (instance.presentationStyle == PresentationStyle::Graph) {
    const std::int32_t width = rpDisplayWidth(instance);
    if (width >= 1) instance.view.maxObjectRight = rpPixelsToUnitsX(instance, width);
  }
}

std::int32_t RPPaginator::Finish() {
  RPInstance& instance = instance_;
  // What the run laid out (a nested child's stands in its parent's layout).
  if (!nestedChild_) instance.laidOutHeight = Clamp32(totalY_);
  // The nested children are to be brought up to date with this layout before its output is painted.
  if (!nestedChild_ && instance.state2.Has(State2::HasNestedReports)) instance.state2.Set(State2::NestedReportsToSync);
  // The pass is over.
  rpLayoutState(instance).nestedPass = 0;
  // The rows are marked as placed for the output they were laid out for.
  if (!nestedChild_ && (device_ || preview_ || unpaged_)) rpMarkPaginated(instance);
  ++rpLayoutState(instance).paginations;
  RPRecordpane* presentation = instance.presentation.get();
  // A row taller than the page scrolls within itself: the scroll bars take the new extent.
  if (rowTallerThanPage_ && presentation != nullptr) presentation->UpdateScrollBars();
  // A preview without a window paints its bands from regions made afresh for the page.
  if (preview_ && !nestedChild_ && !instance.window && presentation != nullptr) presentation->PaintReleaseBandRegions();
  // The print job's word: a layout made since its own is not the job's.
  instance.printJobActive = preview_ && instance.state.Has(State::Printing) ? 1 : 0;
  return Clamp32(totalY_);
}

void RPPaginator::RefreshAutoSizingBands() {
  RPDataBuffer* primary = instance_.table != nullptr ? instance_.table->primary.get() : nullptr;
  rowCount_ = primary != nullptr ? primary->RowCount() : 0;
  RefreshBandHeights();
}

void rpRefreshAutoSizingBands(RPInstance& instance) {
  RPPaginator paginator(instance, nullptr);
  paginator.RefreshAutoSizingBands();
}

void rpRefreshScreenBandHeights(RPInstance& instance) {
  if (instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview) ||
      instance.state2.Has(State2::OwnResolution) || instance.state2.Has(State2::NestedChildInstance))
    return;
  rpBuiltRowGeometry(instance);
  RPLayoutState& state = rpLayoutState(instance);
  RPLayoutState::BandsKey wanted{state.key,
                                 instance.aggregateCache != nullptr ? instance.aggregateCache->Recomputes() : 0};
  if (state.bandsMeasuredFor == wanted) return;
  state.bandsMeasuredFor = wanted;
  rpRefreshAutoSizingBands(instance);
}

std::int32_t rpPaginate(RPInstance& instance) {
  RPPaginator paginator(instance, nullptr);
  const std::int32_t height = paginator.Run(1);
  // Without rows there are no pages to keep (a nested child keeps what its parent placed).
  const bool rows =
      instance.table != nullptr && instance.table->primary != nullptr && instance.table->primary->RowCount() > 0;
  if (!rows && !instance.state2.Has(State2::NestedChildInstance)) instance.pages.reset();
  return height;
}

bool rpRowsPaginated(RPInstance& instance) {
  if (!instance.state.Has(State::Printing) && !instance.state.Has(State::PrintPreview)) return false;
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
      instance.nestedLink->parent != nullptr) {
    const RPNestedRowEntry* entry = rpInstalledNestedEntry(instance);
    return entry != nullptr && entry->paged && rpRowsPaginated(*instance.nestedLink->parent);
  }
  return rpPaginationCurrent(instance);
}

std::int32_t rpPagedSummaryHeight(RPInstance& instance) {
  if (!rpRowsPaginated(instance)) return -1;
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
      instance.nestedLink->parent != nullptr) {
    // A child's page table lives only for its run: its entry for the parent row keeps the height.
    const RPNestedRowEntry* entry = rpInstalledNestedEntry(instance);
    return entry != nullptr ? entry->pagedSummaryHeight : -1;
  }
  return instance.pages != nullptr ? instance.pages->summaryHeight : -1;
}

bool rpPagedRow(RPInstance& instance, std::int32_t row, RPPagedRow& placed) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return false;
  RPDataBuffer& primary = *instance.table->primary;
  if (row < 0 || row >= primary.RowCount() || !rpRowsPaginated(instance)) return false;
  const RPRowView& view = primary.View(row, 0);
  placed.detailTop = view.y;
  placed.height = view.height;
  const RPGroupBreak* groupBreak = view.groupBreak.get();
  placed.trailerTop =
      groupBreak != nullptr && groupBreak->hasTrailerY ? groupBreak->trailerY : placed.detailTop + placed.height;
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
      instance.nestedLink->parent != nullptr) {
    // A child's rows stand in its parent's pixels: from its own top they lie below its header bands.
    if (const RPNestedRowEntry* entry = rpInstalledNestedEntry(instance)) {
      placed.detailTop -= entry->pagedTop + rpSumHeaderHeights(instance);
      placed.trailerTop -= entry->pagedTop + rpSumHeaderHeights(instance);
    }
  }
  return true;
}

}  // namespace rp
