/*
 * Keeps an instance's row geometry in step with its data and definition by comparing keys rather
 * than by being told what changed. rpBuiltRowGeometry gathers the row count, group stamp, tree
 * rows, shape and device into a key and rebuilds the rows when it differs from the stored one;
 * rpRowGeometry then brings the screen's pages up to date. Invalidating just raises a counter that
 * enters the key, and pagination is current while the key it was marked with still matches. The
 * measuring hooks are process-wide, not per instance.
 */
#include "engine/layout/layout_state.h"

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/layout_hooks.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/model_hooks.h"
#include "engine/layout/paginator.h"
#include "engine/layout/screen_pages.h"
#include "engine/layout/tree_nodes.h"

// Defined here, where RPLayoutState is complete, so that code owning the pointer can manage with a
// forward declaration.
void std::default_delete<rp::RPLayoutState>::operator()(rp::RPLayoutState* layout) const noexcept {
  delete layout;
}

namespace rp {

namespace {

// The model redraws objects, measures the widest one, reads the grid's columns and answers the page functions
// through the layout. Installed here, in the file that every layout holds, so that no link leaves them out.
[[maybe_unused]] const bool kLayoutHooksInstalled = [] {
  rpSetLayoutHooks({
      .redrawChangedItems = rpLayoutRedrawChangedItems,
      .redrawObject = rpLayoutRedrawObject,
      .computeMaxObjectRight = rpLayoutComputeMaxObjectRight,
      .gridLeadingObjects = rpLayoutGridLeadingObjects,
      .gridColumnCompanions = rpLayoutGridColumnCompanions,
      .page = rpLayoutPage,
      .pageCount = rpLayoutPageCount,
      .pageAcross = rpLayoutPageAcross,
      .pageCountAcross = rpLayoutPageCountAcross,
      .measuredRowHeight = rpLayoutRowHeight,
  });
  return true;
}();

// The function-local static is built on first use, so a measure can be installed from another
// file's static initializer whatever the initialization order.
RPAutoHeightMeasure& AutoHeightHook() {
  static RPAutoHeightMeasure measure;
  return measure;
}

RPAutoWidthMeasure& AutoWidthHook() {
  static RPAutoWidthMeasure measure;
  return measure;
}

// What the conversions depend on besides the definition: the device and the zooms.
std::uint32_t DeviceStamp(const RPInstance& instance) {
  // Multiplying by 31 before each addition makes the position count: Printing alone and
  // PrintPreview alone give different stamps. Unsigned overflow simply wraps.
  std::uint32_t stamp = static_cast<std::uint16_t>(instance.zoom);
  stamp = stamp * 31 + static_cast<std::uint16_t>(instance.previewZoom);
  stamp = stamp * 31 + (instance.state.Has(State::Printing) ? 1 : 0);
  stamp = stamp * 31 + (instance.state.Has(State::PrintPreview) ? 1 : 0);
  stamp = stamp * 31 + static_cast<std::uint16_t>(instance.resolution.printerDpiY);
  stamp = stamp * 31 + static_cast<std::uint16_t>(instance.resolution.screenDpiY);
  return stamp;
}

std::int32_t PrimaryRowCount(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
}

}  // namespace

void rpSetAutoHeightMeasure(RPAutoHeightMeasure measure) {
  AutoHeightHook() = std::move(measure);
}

// The function is empty until a measure is installed, so callers must test it before calling.
const RPAutoHeightMeasure& rpAutoHeightMeasure() {
  return AutoHeightHook();
}

void rpSetAutoWidthMeasure(RPAutoWidthMeasure measure) {
  AutoWidthHook() = std::move(measure);
}

const RPAutoWidthMeasure& rpAutoWidthMeasure() {
  return AutoWidthHook();
}

RPLayoutState::RPLayoutState() = default;
// Defaulted here rather than in the header, because destroying nestedPrint needs the complete
// RPNestedPrintState.
RPLayoutState::~RPLayoutState() = default;

RPLayoutState& rpLayoutState(RPInstance& instance) {
  if (instance.layout == nullptr) instance.layout.reset(new RPLayoutState());
  return *instance.layout;
}

RPRowGeometry& rpRowGeometry(RPInstance& instance) {
  RPRowGeometry& rows = rpBuiltRowGeometry(instance);
  // On a screen paged by its groups the rows stand on the screen's pages.
  if (!instance.groups.empty() || rows.Paged()) rpUpdateScreenPages(instance, rows);
  return rows;
}

namespace {

// The parts of the key that neither the groups nor the tree decide.
void FillShapeKey(RPInstance& instance, const RPLayoutState& state, RPLayoutState::Key& key) {
  key.detailHeight = instance.detail != nullptr ? rpUnitsToPixelsY(instance, instance.detail->height) : 0;
  key.variableHeights = rpDetailHasVariableHeight(instance);
  key.rowsAcross = rpRowsAcross(&instance);
  key.rowChanges = instance.rowChanges;
  // The generation is part of this value, so going from 4 to 5 changes the key by 1 and forces a
  // rebuild even if nothing else differs.
  key.device = DeviceStamp(instance) * 31 + state.generation;
}

}  // namespace

bool rpRowGeometryCurrent(RPInstance& instance) {
  if (instance.layout == nullptr) return false;
  const RPLayoutState& state = *instance.layout;
  RPLayoutState::Key key;
  key.rowCount = PrimaryRowCount(instance);
  if (!instance.groups.empty() && key.rowCount > 0) {
    const RPAggregateCache& cache = rpInstanceAggregates(instance);
    // Until the aggregates are recomputed the group stamp may describe the old groups, so the
    // question is answered with false instead of computing them.
    if (cache.Pending()) return false;
    key.groupStamp = cache.GroupStamp();
  }
  // A tree's nodes are synchronised by the build itself: its rows are taken as they stood.
  key.treeRows = state.key.treeRows;
  // Both this check and the build fill the key through the same function; a new key part set in
  // just one of them would make the two disagree.
  FillShapeKey(instance, state, key);
  return key == state.key;
}

RPRowGeometry& rpBuiltRowGeometry(RPInstance& instance) {
  RPLayoutState& state = rpLayoutState(instance);
  RPLayoutState::Key key;
  key.rowCount = PrimaryRowCount(instance);
  const RPAggregateCache* groups = nullptr;
  if (!instance.groups.empty() && key.rowCount > 0) {
    RPAggregateCache& cache = rpInstanceAggregates(instance);
    // Recomputed before the stamp is read, so that the key and the run breaks below belong to the
    // same grouping.
    if (cache.Pending()) cache.RecomputeNow();
    key.groupStamp = cache.GroupStamp();
    groups = &cache;
  }
  // The tree nodes must be synchronised before their row count goes into the key; -1 there stands
  // for no tree.
  rpSyncTreeNodes(instance, key.rowCount, groups, key.groupStamp);
  FillShapeKey(instance, state, key);
  key.treeRows = instance.treeNodes != nullptr ? instance.treeNodes->RowCount() : -1;
  // A new state's key has a row count of -1, so the first call goes on to build.
  if (key == state.key) return state.rows;

  RPRowShape shape;
  shape.rowCount = key.rowCount;
  shape.detailHeight = key.detailHeight;
  shape.variableHeights = key.variableHeights;
  shape.rowsAcross = key.rowsAcross;
  if (groups != nullptr) {
    // Levels are added in the order of instance.groups, which lets a level found in the geometry
    // index that list.
    for (std::size_t level = 0; level < instance.groups.size(); ++level) {
      const RPGroupRecord& group = *instance.groups[level];
      RPRowGroupLevel entry;
      entry.headerHeight = rpBandHeightPixels(instance, group.header.get());
      entry.trailerHeight = rpBandHeightPixels(instance, group.trailer.get());
      shape.groups.push_back(std::move(entry));
    }
    // Just a pointer into the aggregate cache is handed over, not a copy of the breaks.
    shape.runBreaks = &groups->RunBreaks();
  }
  // The callbacks capture the instance's address, so it must not move while the rows hold them.
  RPInstance* self = &instance;
  if (instance.treeNodes != nullptr && !shape.groups.empty()) {
    shape.hiddenBands = [self](std::int32_t row) { return rpTreeHiddenBands(*self, row); };
  }
  state.rows.Reset(std::move(shape), [self](std::int32_t row) { return rpDetailRowHeight(*self, row); });
  // Stored after Reset has returned: if that throws, the old key stays and the next call builds
  // again.
  state.key = key;
  return state.rows;
}

void rpInvalidateLayout(RPInstance& instance) {
  RPLayoutState& state = rpLayoutState(instance);
  // Nothing is rebuilt here, so several invalidations in a row cost one rebuild at the next
  // question.
  ++state.generation;
}

void rpMarkPaginated(RPInstance& instance) {
  rpRowGeometry(instance);  // the key of the rows and the output as they stand now
  RPLayoutState& state = rpLayoutState(instance);
  state.paginatedFor = state.key;
}

bool rpPaginationCurrent(RPInstance& instance) {
  if (instance.layout == nullptr || instance.pages == nullptr) return false;
  // Brings the key up to date before the comparison; this may rebuild the rows, unlike
  // rpRowGeometryCurrent.
  rpRowGeometry(instance);
  return instance.layout->key == instance.layout->paginatedFor;
}

void RPRecordpane::InvalidateLayout() {
  rpInvalidateLayout(Instance());
}

}  // namespace rp
