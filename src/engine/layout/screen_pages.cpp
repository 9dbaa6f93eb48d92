#include "engine/layout/screen_pages.h"

#include <algorithm>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"
#include "engine/layout/tree_nodes.h"

namespace rp {

namespace {

// Whether the window shows the rows themselves, in pages of its own.
bool ScreenShowsRows(const RPInstance& instance) {
  if (instance.groups.empty()) return false;
  if (instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing)) return false;
  if (instance.state2.Has(State2::OwnResolution) || instance.state2.Has(State2::NestedChildInstance)) return false;
  // An object with nested reports is always shown as printed pages.
  if (instance.state2.Has(State2::HasNestedReports)) return false;
  return instance.presentation != nullptr && instance.table != nullptr && instance.table->primary != nullptr;
}

// The screen is not paged (any more): the rows stand one below the other.
bool Unpaged(RPInstance& instance) {
  if (instance.layout != nullptr && instance.layout->rows.Paged() && !instance.layout->screenPaging)
    instance.layout->rows.SetPages(0, {}, 0);
  return false;
}

// The lines at which the pagination started a page, and the group levels whose headers it repeats there.
void StandRowsOnPages(RPInstance& instance, RPRowGeometry& rows, std::int32_t height) {
  RPDataBuffer& primary = *instance.table->primary;
  const std::int32_t count = std::min(primary.RowCount(), rows.RowCount());
  std::vector<std::int32_t> starts;
  for (std::int32_t row = 1; row < count; ++row) {
    if (primary.View(row, 0).firstPageOfGroup != primary.View(row - 1, 0).firstPageOfGroup)
      starts.push_back(rows.LineOfRow(row));
  }
  // At a page top the headers of the groups that break there repeat, and those of every group that does not
  // suppress its header; a tree repeats none, its group rows are nodes of their own.
  std::uint32_t repeated = 0;
  if (instance.treeNodes == nullptr) {
    for (std::size_t level = 0; level < instance.groups.size() && level < 32; ++level) {
      if (instance.groups[level] != nullptr && !instance.groups[level]->headerSuppress) repeated |= 1u << level;
    }
  }
  rows.SetPages(height, starts, repeated);
}

}  // namespace

std::int32_t rpScreenPageHeight(const RPInstance& instance) {
  std::int32_t height = std::max(instance.view.detailAreaHeight, 0);
  if (instance.state.Has(State::InRowScroll) && instance.detail != nullptr)
    height = std::max(height, rpUnitsToPixelsY(instance, instance.detail->height));
  return height;
}

bool rpUpdateScreenPages(RPInstance& instance) {
  if (!ScreenShowsRows(instance)) return Unpaged(instance);
  return rpUpdateScreenPages(instance, rpBuiltRowGeometry(instance));
}

bool rpUpdateScreenPages(RPInstance& instance, RPRowGeometry& rows) {
  if (!ScreenShowsRows(instance)) return Unpaged(instance);
  const std::int32_t height = rpScreenPageHeight(instance);
  if (!rpPageBreaksActive(instance, height) || instance.table->primary->RowCount() == 0) return Unpaged(instance);
  RPLayoutState& state = rpLayoutState(instance);
  RPLayoutState::ScreenPagesKey wanted{state.key, height, instance.state3.Has(State3::HideGrayLine), state.paginations,
                                       rows.Version()};
  if (state.screenPagedFor == wanted) return true;
  // What the walk measures may ask again: it answers from the numbers and the positions as they stand.
  if (state.screenPaging) return true;
  {
    const ScopedValue<bool> paging(state.screenPaging, true);
    {
      // The pagination takes the instance's page height as the screen's page.
      const ScopedValue<std::int32_t> page(instance.view.pageHeight, height);
      RPPaginator paginator(instance, nullptr);
      paginator.Run(0);
    }
    // The run placed the rows for the screen's pages: positions of printed or previewed pages are gone with it.
    state.paginatedFor = RPLayoutState::Key{};
    RPRowGeometry& paged = rpBuiltRowGeometry(instance);
    StandRowsOnPages(instance, paged, height);
    // The walk placed a tree's nodes where it laid the rows out; the nodes of the rows on screen (and of the one
    // partly shown below them), which are all that is read of them, stand where the screen shows their rows.
    if (instance.treeNodes != nullptr && instance.table->firstRowOnScreen >= 0)
      rpPlaceTreeNodes(instance, paged, instance.table->firstRowOnScreen, instance.table->lastRowOnScreen + 1);
  }
  wanted.rows = state.key;
  wanted.paginations = state.paginations;
  wanted.version = rows.Version();
  state.screenPagedFor = wanted;
  return true;
}

bool rpRowStartsScreenPage(RPInstance& instance, std::int32_t row) {
  if (row <= 0 || !rpUpdateScreenPages(instance)) return false;
  RPDataBuffer& primary = *instance.table->primary;
  if (row >= primary.RowCount()) return false;
  return primary.View(row, 0).firstPageOfGroup != primary.View(row - 1, 0).firstPageOfGroup;
}

}  // namespace rp
