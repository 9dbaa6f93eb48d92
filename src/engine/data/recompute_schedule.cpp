#include "engine/data/recompute_schedule.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/regroup.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

bool HasList(const std::unique_ptr<RPAggregateList>& list) {
  return list != nullptr && !list->aggregates.empty();
}

bool HasTableList(const RPInstance& instance) {
  return instance.table != nullptr && HasList(instance.table->aggregates);
}

bool HasGroupLists(const RPInstance& instance) {
  return std::any_of(instance.groupAggregates.begin(), instance.groupAggregates.end(), HasList);
}

// While `off` holds and no print job runs: the pending mark is set and the work deferred (true).
bool DeferWhile(RPInstance& instance, bool off) {
  if (off && !instance.state.Has(State::Printing)) {
    instance.state.Set(State::RecomputePending);
    return true;
  }
  return false;
}

// While redraw is off.
bool Defer(RPInstance& instance) {
  return DeferWhile(instance, instance.state.Has(State::RedrawOff));
}

// While redraw is off or the window is not shown.
bool DeferWhileHidden(RPInstance& instance) {
  return DeferWhile(instance, instance.state.Has(State::RedrawOff) ||
                                  (instance.window && !platform::IsWindowVisible(instance.window)));
}

// Every result that a change made stale, at once. The caches evaluate the table-wide, page and group lists
// together, and clear the mark only when all three are current; results that no change touched stand.
void RecomputeAll(RPInstance& instance) {
  RPAggregateCache& cache = rpInstanceAggregates(instance);
  if (cache.Pending()) cache.RecomputeNow();
  instance.state.Clear(State::RecomputePending);
}

void RegroupAndLayOut(RPInstance& instance) {
  rpRegroupNow(instance);
  if (instance.presentation != nullptr && instance.window) instance.presentation->CatchUpRows(false, false);
}

}  // namespace

void rpRecomputeTableAggregates(RPInstance& instance) {
  if (!HasTableList(instance)) return;
  RecomputeAll(instance);
}

void rpRecomputePageAggregates(RPInstance& instance) {
  if (!HasList(instance.pageAggregates) || Defer(instance)) return;
  RecomputeAll(instance);
}

void rpRecomputeAggregatesDeferred(RPInstance& instance) {
  if (!HasList(instance.pageAggregates) && !HasTableList(instance)) return;
  if (Defer(instance)) return;
  RecomputeAll(instance);
}

void rpRecomputeSelectionAggregates(RPInstance& instance) {
  rpRecomputeAggregatesDeferred(instance);
}

void rpRegroupAndRecompute(RPInstance& instance) {
  if (Defer(instance)) return;
  RecomputeAll(instance);
  if (!instance.groups.empty()) RegroupAndLayOut(instance);
}

void rpRecomputeAndRepaint(RPInstance& instance) {
  if (!HasList(instance.pageAggregates) && !HasTableList(instance) && instance.groups.empty()) return;
  if (DeferWhileHidden(instance)) return;
  RecomputeAll(instance);
  if (!HasGroupLists(instance)) return;
  RegroupAndLayOut(instance);
  if (instance.presentation != nullptr && instance.window) {
    // The regrouped rows are shown from the same position, snapped to a row of the new layout.
    instance.presentation->ScrollToPosition(0, rpPixelsToUnitsY(instance, std::max(instance.view.vScrollPos, 0)));
    if (!IsLiveInstance(&instance)) return;
    // A current row whose leaf node a collapse hides has no editor.
    const RPTree* tree = instance.treeNodes.get();
    if (tree != nullptr && instance.tree != nullptr && instance.table &&
        !tree->IsNodeVisible(instance.table->currentRow, tree->LeafLevel())) {
      instance.presentation->RefreshEditControl(-1, -1, false, false, -1, false);
      if (!IsLiveInstance(&instance)) return;
    }
  }
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
}

}  // namespace rp
