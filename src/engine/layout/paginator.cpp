#include "engine/layout/paginator.h"

#include <algorithm>
#include <memory>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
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

RPPaginationResult rpPaginate(RPInstance& instance) {
  RPPaginationResult result;
  if (instance.table == nullptr || instance.table->primary == nullptr) return result;
  RPDataBuffer& primary = *instance.table->primary;
  RPRowGeometry& geometry = rpRowGeometry(instance);
  const std::int32_t rowCount = std::min(primary.RowCount(), geometry.RowCount());
  const bool unpaged = instance.state2.Has(State2::OwnResolution);
  const std::int32_t pageHeight = unpaged ? INT32_MAX : instance.view.pageHeight;
  const bool breaks = !unpaged && rpPageBreaksActive(instance, pageHeight);

  auto table = KeepsPageTable(instance) ? std::make_unique<RPPageTable>() : nullptr;
  if (table != nullptr) table->AddPage(0, 0, 0);

  std::int32_t pageIndex = 0;         // pages completed
  std::int32_t pageInGroup = 1;       // page number within the current page-count group
  std::int32_t firstPageOfGroup = 1;  // absolute page number on which that group started
  std::int64_t pageTop = 0;
  const std::int32_t across = std::max(geometry.RowsAcross(), 1);
  for (std::int32_t row = 0; row < rowCount; row += across) {
    const RPRowSpan span = geometry.Span(row);
    const std::int64_t slot = span.Bottom() - span.top;
    const GroupStart start = GroupsStartingAt(instance, primary.View(row, 0));
    const bool atPageTop = span.top <= pageTop;
    if (breaks && !atPageTop && (start.newPage || span.top + slot - pageTop > pageHeight)) {
      ++pageIndex;
      ++pageInGroup;
      pageTop = span.top;
      if (table != nullptr) {
        RPPageEntry& entry =
            table->AddPage(row, pageIndex, static_cast<std::int32_t>(std::min<std::int64_t>(pageTop, INT32_MAX)));
        entry.startedByBreak = true;
      }
    }
    if (start.resetPageCount && row > 0) {
      pageInGroup = 1;
      firstPageOfGroup = pageIndex + 1;
      if (table != nullptr) table->entries.back().resetsPageCount = true;
    }
    const std::int32_t last = std::min(row + across, rowCount) - 1;
    for (std::int32_t r = row; r <= last; ++r) {
      RPRowView& view = primary.View(r, 0);
      view.pageNumber = breaks ? pageInGroup : 1;
      view.firstPageOfGroup = breaks ? firstPageOfGroup : 1;
    }
    if (table != nullptr) table->entries.back().lastRow = last;
    result.totalHeight = span.Bottom();
  }
  result.pages = pageIndex + 1;
  if (table != nullptr) {
    table->Close(pageIndex);
    if (!instance.state2.Has(State2::NestedChildInstance)) instance.pages = std::move(table);
  }
  return result;
}

}  // namespace rp
