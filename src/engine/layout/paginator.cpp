#include "engine/layout/paginator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/paint/page_table.h"
#include "runtime/settings/environment_switches.h"

namespace rp {

namespace {

bool KeepsPageTable(const RPInstance& instance) {
  return instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview) ||
         instance.state2.Has(State2::OwnResolution);
}

// The groups that start at a row: from its outermost starting level inward.
struct GroupStart {
  bool newPage = false;
  bool resetPageCount = false;
};

GroupStart GroupsStartingAt(const RPInstance& instance, const RPRowView& view) {
  GroupStart start;
  if (view.groupBreak == nullptr || view.groupBreak->firstGroup == kNoGroup) return start;
  const auto first = static_cast<std::size_t>(std::max<std::int16_t>(view.groupBreak->firstGroup, 0));
  for (std::size_t level = first; level < instance.groups.size(); ++level) {
    const RPGroupRecord* group = instance.groups[level].get();
    if (group == nullptr) continue;
    start.newPage = start.newPage || group->newPage;
    start.resetPageCount = start.resetPageCount || group->resetPageCount;
  }
  return start;
}

}  // namespace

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

namespace {

// The height of the group headers that the first row of a page repeats above itself: those of the groups the row
// stands in without starting them, unless they suppress their repeated header.
std::int32_t RepeatedHeadersHeight(RPInstance& instance, const RPRowView& view) {
  const std::int16_t first = view.groupBreak != nullptr ? view.groupBreak->firstGroup : kNoGroup;
  std::int64_t height = 0;
  for (std::size_t level = 0; level < instance.groups.size(); ++level) {
    const RPGroupRecord* group = instance.groups[level].get();
    if (group == nullptr || group->headerSuppress) continue;
    if (first != kNoGroup && static_cast<std::int16_t>(level) >= first) break;  // starts here: in the row's slot
    height += rpBandHeightPixels(instance, group->header.get());
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX));
}

// Where the line of `row` is cut between two pages: the lowest point at or below `limit` and above `top` between
// two parts of a nested report (the bottom of its header bands or of one of its rows); none: at -1.
struct RPLineCut {
  std::int64_t at = -1;
  std::int64_t nextTop = -1;  // where the next page starts: above `at` by the report's header bands, repeated there
  bool headed = false;        // whether the child's header bands head the next page in that room
};

RPLineCut CutPoint(RPInstance& instance, std::int32_t row, const RPRowSpan& span, std::int64_t top,
                   std::int64_t limit) {
  const RPNestedCutMeasure& measure = rpNestedCutMeasure();
  RPLineCut best;
  if (!measure || instance.detail == nullptr || !instance.state2.Has(State2::HasNestedReports)) return best;
  for (const auto& each : instance.detail->objects) {
    RPObjectRecord& object = *each;
    if (object.kind != ObjectKind::Report) continue;
    const std::int64_t y = span.detailTop + rpObjectBox(instance, object, row).y;
    const RPNestedCuts cuts = measure(instance, object, row);
    const std::int32_t headers = cuts.at.empty() ? 0 : cuts.at.front();
    // Above the report its child starts on the next page whole.
    if (!cuts.at.empty() && y > top && y <= limit && y > best.at) best = {y, y, false};
    // A child whose footer stands at the page bottom keeps that room free of its rows.
    const std::int64_t rowsLimit = limit - cuts.footerRoom;
    for (const std::int32_t cut : cuts.at) {
      const std::int64_t at = y + cut;
      // Past the child's first rows its header bands head the next page again, in the room above the cut.
      const std::int64_t nextTop = at - headers > top ? at - headers : at;
      if (at > top && at <= rowsLimit && at > best.at) best = {at, nextTop, cut > headers && nextTop < at};
    }
  }
  return best;
}

// The total y at which the line of `row` starts a page of its own, in the composite style, ascending: the top of
// every report object with newpage, and below every report whose footer stands at the page bottom (and so fills
// the page it ends on) the top of the first object that follows it.
std::vector<std::int64_t> NewPageReports(RPInstance& instance, std::int32_t row, const RPRowSpan& span) {
  std::vector<std::int64_t> tops;
  if (instance.presentationStyle != PresentationStyle::Composite || instance.detail == nullptr) return tops;
  std::vector<std::pair<std::int64_t, std::int64_t>> boxes;  // top and bottom of every object of the line
  for (const auto& each : instance.detail->objects) {
    const RPObjectBox box = rpObjectBox(instance, *each, row);
    boxes.emplace_back(span.detailTop + box.y, span.detailTop + box.y + box.height);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    RPObjectRecord& object = *instance.detail->objects[i];
    if (object.kind != ObjectKind::Report || object.part == nullptr) continue;
    if (object.KindPart<RPReportPart>().newPage != 0) tops.push_back(boxes[i].first);
    if (!rpReportFooterAtPageBottom(instance, object)) continue;
    std::int64_t next = INT64_MAX;
    for (const auto& [top, bottom] : boxes) {
      if (top >= boxes[i].second && top < next) next = top;
    }
    if (next != INT64_MAX) tops.push_back(next);
  }
  std::sort(tops.begin(), tops.end());
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  return tops;
}

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t rpPaginationHeight(const RPInstance& instance) {
  return instance.state.Has(State::PrintPreview) ? instance.view.previewRowsHeight : instance.view.pageHeight;
}

RPPaginationResult rpPaginate(RPInstance& instance) {
  RPPaginationResult result;
  if (instance.table == nullptr || instance.table->primary == nullptr) return result;
  RPDataBuffer& primary = *instance.table->primary;
  RPRowGeometry& geometry = rpRowGeometry(instance);
  const std::int32_t rowCount = std::min(primary.RowCount(), geometry.RowCount());
  const bool unpaged = instance.state2.Has(State2::OwnResolution);
  const std::int32_t pageHeight = unpaged ? INT32_MAX : rpPaginationHeight(instance);
  const bool breaks = !unpaged && rpPageBreaksActive(instance, pageHeight);

  auto table = KeepsPageTable(instance) ? std::make_unique<RPPageTable>() : nullptr;
  if (table != nullptr) table->AddPage(0, 0, 0);

  std::int32_t pageIndex = 0;         // pages completed
  std::int32_t pageInGroup = 1;       // page number within the current page-count group
  std::int32_t firstPageOfGroup = 1;  // absolute page number on which that group started
  std::int64_t pageTop = 0;           // total y shown at the top of the current page
  std::int64_t rowsTop = 0;           // total y of the first line placed on the current page
  const auto newPage = [&](std::int32_t row, std::int64_t top) {
    ++pageIndex;
    ++pageInGroup;
    pageTop = top;
    if (table != nullptr) {
      RPPageEntry& entry = table->AddPage(row, pageIndex, Clamp32(pageTop));
      entry.startedByBreak = true;
    }
  };
  const std::int32_t across = std::max(geometry.RowsAcross(), 1);
  const bool splitsNested = instance.state2.Has(State2::HasNestedReports) && runtime::NoPageBreakForNestedReport() != 0;
  for (std::int32_t row = 0; row < rowCount; row += across) {
    const RPRowSpan span = geometry.Span(row);
    const std::int64_t slot = span.Bottom() - span.top;
    const RPRowView& view = primary.View(row, 0);
    const GroupStart start = GroupsStartingAt(instance, view);
    // A line at the top of its page never breaks, however tall.
    const bool atPageTop = span.top <= rowsTop;
    if (breaks && !atPageTop && (start.newPage || span.top + slot - pageTop > pageHeight)) {
      // A line whose nested reports can be cut on this page stays and is cut below (unless
      // KF_NoPageBreakForNestedReport asks that it move whole); any other slides to the next page, under the
      // headers of the groups it continues.
      const bool cutHere =
          !start.newPage && splitsNested && CutPoint(instance, row, span, span.top, pageTop + pageHeight).at > span.top;
      if (!cutHere) {
        newPage(row, span.top - RepeatedHeadersHeight(instance, view));
        rowsTop = span.top;
      }
    }
    if (start.resetPageCount && row > 0) {
      pageInGroup = 1;
      firstPageOfGroup = pageIndex + 1;
      if (table != nullptr) table->entries.back().resetsPageCount = true;
    }
    const std::int32_t last = std::min(row + across, rowCount) - 1;
    for (std::int32_t r = row; r <= last; ++r) {
      RPRowView& each = primary.View(r, 0);
      each.pageNumber = breaks ? pageInGroup : 1;
      each.firstPageOfGroup = breaks ? firstPageOfGroup : 1;
    }
    if (table != nullptr) table->entries.back().lastRow = last;
    // A line taller than the rest of its page continues on the next pages, cut where its nested reports allow; a
    // report that starts on a page of its own breaks the page where it begins.
    const std::vector<std::int64_t> ownPages =
        breaks ? NewPageReports(instance, row, span) : std::vector<std::int64_t>{};
    auto nextOwnPage = ownPages.begin();
    while (breaks) {
      while (nextOwnPage != ownPages.end() && *nextOwnPage <= pageTop) ++nextOwnPage;
      if (nextOwnPage != ownPages.end() && *nextOwnPage <= pageTop + pageHeight) {
        newPage(row, *nextOwnPage);
        rowsTop = *nextOwnPage;
        if (table != nullptr) table->entries.back().lastRow = last;
        continue;
      }
      if (span.Bottom() - pageTop <= pageHeight) break;
      const RPLineCut cut = CutPoint(instance, row, span, pageTop, pageTop + pageHeight);
      // Nowhere to cut between the parts of a nested report: the line goes on at the top of the next page.
      const std::int64_t nextTop = cut.at >= 0 ? cut.nextTop : pageTop + pageHeight;
      newPage(row, nextTop);
      rowsTop = nextTop;
      if (table != nullptr) table->entries.back().headedByNestedHeader = cut.at >= 0 && cut.headed;
      if (table != nullptr) table->entries.back().lastRow = last;
    }
    result.totalHeight = span.Bottom();
  }
  // The summary follows the last row, on a page of its own when the last page has no room left for it.
  if (breaks && rowCount > 0 && instance.summary != nullptr && !instance.summary->objects.empty()) {
    const std::int32_t summary = rpBandHeightPixels(instance, instance.summary.get());
    if (result.totalHeight - pageTop + summary > pageHeight && result.totalHeight > pageTop) {
      newPage(rowCount - 1, result.totalHeight);
      if (table != nullptr) table->entries.back().lastRow = rowCount - 1;
    }
  }
  result.pages = pageIndex + 1;
  if (table != nullptr) {
    table->Close(pageIndex);
    if (!instance.state2.Has(State2::NestedChildInstance)) instance.pages = std::move(table);
  }
  return result;
}

}  // namespace rp
