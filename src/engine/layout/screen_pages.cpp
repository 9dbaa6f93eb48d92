#include "engine/layout/screen_pages.h"

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"

namespace rp {

namespace {

// Whether the window shows the rows themselves, in pages of its own.
bool ScreenShowsRows(const RPInstance& instance) {
  if (instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing)) return false;
  if (instance.state2.Has(State2::OwnResolution) || instance.state2.Has(State2::NestedChildInstance)) return false;
  // An object with nested reports is always shown as printed pages, and a tree places its nodes where its rows
  // stand on the screen, which the count of pages must not move.
  // TODO: number a tree's rows too once pagination can leave the screen's node positions as they are.
  if (instance.state2.Has(State2::HasNestedReports) || instance.treeNodes != nullptr) return false;
  return instance.presentation != nullptr && instance.table != nullptr && instance.table->primary != nullptr &&
         !instance.groups.empty();
}

}  // namespace

std::int32_t rpScreenPageHeight(const RPInstance& instance) {
  std::int32_t height = std::max(instance.view.detailAreaHeight, 0);
  if (instance.state.Has(State::InRowScroll) && instance.detail != nullptr)
    height = std::max(height, rpUnitsToPixelsY(instance, instance.detail->height));
  return height;
}

bool rpUpdateScreenPages(RPInstance& instance) {
  if (!ScreenShowsRows(instance)) return false;
  const std::int32_t height = rpScreenPageHeight(instance);
  if (!rpPageBreaksActive(instance, height) || instance.table->primary->RowCount() == 0) return false;
  rpRowGeometry(instance);
  RPLayoutState& state = rpLayoutState(instance);
  RPLayoutState::ScreenPagesKey wanted{state.key, height, instance.state3.Has(State3::HideGrayLine), state.paginations};
  if (state.screenPagedFor == wanted) return true;
  // What the walk measures may ask again: it answers from the numbers as they stand.
  if (state.screenPaging) return true;
  {
    const ScopedValue<bool> paging(state.screenPaging, true);
    // The pagination takes the instance's page height as the screen's page.
    const ScopedValue<std::int32_t> page(instance.view.pageHeight, height);
    RPPaginator paginator(instance, nullptr);
    paginator.Run(0);
  }
  // The run placed the rows for the screen's pages: positions of printed or previewed pages are gone with it.
  state.paginatedFor = RPLayoutState::Key{};
  rpRowGeometry(instance);
  wanted.rows = state.key;
  wanted.paginations = state.paginations;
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
