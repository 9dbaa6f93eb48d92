#include "engine/layout/paginator.h"

#include <algorithm>
#include <memory>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/paint/page_table.h"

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

// The lowest point at or below `limit` and above `top` where the line of `row` may be cut between two pages (the
// bottom of a nested report's header or of one of its rows, in the report's first page run); none: -1.
std::int64_t CutPoint(RPInstance& instance, std::int32_t row, const RPRowSpan& span, std::int64_t top,
                      std::int64_t limit) {
  const RPNestedCutMeasure& measure = rpNestedCutMeasure();
  if (!measure || instance.detail == nullptr || !instance.state2.Has(State2::HasNestedReports)) return -1;
  std::int64_t best = -1;
  for (const auto& each : instance.detail->objects) {
    RPObjectRecord& object = *each;
    if (object.kind != ObjectKind::Report) continue;
    const std::int64_t y = span.detailTop + rpObjectBox(instance, object, row).y;
    for (const std::int32_t cut : measure(instance, object, row)) {
      const std::int64_t at = y + cut;
      if (at > top && at <= limit) best = std::max(best, at);
    }
  }
  return best;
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
  for (std::int32_t row = 0; row < rowCount; row += across) {
    const RPRowSpan span = geometry.Span(row);
    const std::int64_t slot = span.Bottom() - span.top;
    const RPRowView& view = primary.View(row, 0);
    const GroupStart start = GroupsStartingAt(instance, view);
    // A line at the top of its page never breaks, however tall.
    const bool atPageTop = span.top <= rowsTop;
    if (breaks && !atPageTop && (start.newPage || span.top + slot - pageTop > pageHeight)) {
      // The line slides to the next page, under the headers of the groups it continues.
      newPage(row, span.top - RepeatedHeadersHeight(instance, view));
      rowsTop = span.top;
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
    // A line taller than the rest of its page continues on the next pages, cut where its nested reports allow.
    while (breaks && span.Bottom() - pageTop > pageHeight) {
      const std::int64_t cut = CutPoint(instance, row, span, pageTop, pageTop + pageHeight);
      if (cut < 0) break;  // nowhere to cut: the line is cut off at the page end
      newPage(row, cut);
      rowsTop = cut;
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
