#include "engine/data/regroup.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/row_sort.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/expr_context.h"

namespace rp {
namespace {

RPDataBuffer* PrimaryOf(const RPInstance& instance) {
  return instance.table != nullptr ? instance.table->primary.get() : nullptr;
}

std::int32_t GroupCount(const RPInstance& instance) {
  return static_cast<std::int32_t>(instance.groups.size());
}

// The view record of an existing row in the table's own view, without making one.
RPRowView* ExistingView(const RPDataBuffer& primary, std::int32_t row, std::uint16_t slot) {
  RPRowRecord* record = primary.Row(row);
  if (record == nullptr || slot >= record->header.Views().size()) return nullptr;
  return record->header.Views()[slot].get();
}

// For each row, the outermost level whose run starts there (kNoGroup where none does), from the present runs.
std::vector<std::int16_t> StartLevels(RPInstance& instance, std::int32_t rows) {
  RPAggregateCache& cache = rpInstanceAggregates(instance);
  cache.SetGroupKeysOf(instance);
  cache.MarkDirty();  // the runs are found again from the present rows
  std::vector<std::int16_t> levels(static_cast<std::size_t>(rows), kNoGroup);
  for (std::int32_t level = GroupCount(instance) - 1; level >= 0; --level) {
    for (const std::int32_t start : cache.GroupStarts(static_cast<std::size_t>(level))) {
      if (start >= 0 && start < rows) levels[static_cast<std::size_t>(start)] = static_cast<std::int16_t>(level);
    }
  }
  if (rows > 0) levels[0] = 0;
  return levels;
}

}  // namespace

void rpRegroup(RPInstance& instance, bool sort) {
  RPDataBuffer* primary = PrimaryOf(instance);
  const std::int32_t groups = GroupCount(instance);
  if (primary == nullptr || primary->RowCount() == 0 || groups == 0) return;
  if (!instance.exprContext) rpBuildExprContext(instance);
  const std::int32_t rows = primary->RowCount();
  const std::uint16_t slot = instance.table->viewNumber;
  const std::vector<std::int16_t> starts = StartLevels(instance, rows);

  bool changed = false;
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::int16_t first = starts[static_cast<std::size_t>(row)];
    const std::int16_t ending = row + 1 < rows ? starts[static_cast<std::size_t>(row) + 1] : std::int16_t{0};
    RPRowView* view = ExistingView(*primary, row, slot);
    const std::int16_t before = view != nullptr && view->groupBreak ? view->groupBreak->firstGroup : kNoGroup;
    if (before != first) changed = true;
    if (first == kNoGroup && ending == kNoGroup) {
      if (view != nullptr) view->groupBreak.reset();
      continue;
    }
    RPRowView& record = view != nullptr ? *view : primary->View(row, slot);
    // Row 0 keeps its header and trailer heights (as far as the levels go); every other record is made afresh.
    if (row != 0 || !record.groupBreak) {
      record.groupBreak = std::make_unique<RPGroupBreak>();
    } else {
      for (auto* heights : {&record.groupBreak->headerHeights, &record.groupBreak->trailerHeights}) {
        if (heights->size() > static_cast<std::size_t>(groups)) heights->resize(static_cast<std::size_t>(groups));
      }
    }
    record.groupBreak->firstGroup = first;
    record.groupBreak->endingGroup = ending;
  }

  const bool fetching = instance.table->flags.Has(TableFlag::RetrievingMore);
  const bool wanted = std::any_of(instance.groups.begin(), instance.groups.end(),
                                  [](const auto& group) { return group != nullptr && !group->sortKeys.empty(); });
  if (sort && wanted && !fetching) {
    rpGroupSort(instance);
    return;
  }
  // The nodes of a tree presentation (type 1) stand for the old groups.
  if (changed && !instance.state2.Has(State2::NestedChildInstance) && instance.tree != nullptr &&
      instance.tree->type == 1 && instance.treeNodes != nullptr) {
    instance.treeNodes->Reset();
  }
}

void rpRegroupNow(RPInstance& instance) {
  rpRegroup(instance, true);
}

int rpGroupSort(RPInstance& instance) {
  RPDataBuffer* primary = PrimaryOf(instance);
  const std::int32_t groups = GroupCount(instance);
  if (primary == nullptr || primary->RowCount() == 0 || groups == 0) return 0;
  if (!instance.exprContext) rpBuildExprContext(instance);
  const std::int32_t rows = primary->RowCount();
  const auto g = static_cast<std::size_t>(groups);

  // Each row's run start at every level, decided once before the sort.
  RPAggregateCache& cache = rpInstanceAggregates(instance);
  cache.SetGroupKeysOf(instance);
  std::vector<std::int32_t> runStart(static_cast<std::size_t>(rows) * g);
  for (std::size_t level = 0; level < g; ++level) {
    const std::vector<std::int32_t>& starts = cache.GroupStarts(level);
    std::size_t run = 0;
    for (std::int32_t row = 0; row < rows; ++row) {
      while (run + 1 < starts.size() && starts[run + 1] <= row) ++run;
      runStart[static_cast<std::size_t>(row) * g + level] = starts.empty() ? 0 : starts[run];
    }
  }

  // Each level's sort keys, evaluated once per row with the row's own run results.
  RPEvalContext context = rpEvalContextFor(instance);
  context.row = 0;
  std::vector<std::vector<RPSortKeyValues>> levelKeys(g);
  for (std::size_t level = 0; level < g; ++level) {
    const RPGroupRecord* group = instance.groups[level].get();
    if (group == nullptr) continue;
    for (const RPSortKey& key : group->sortKeys) {
      if (key.key) levelKeys[level].push_back(rpEvaluateSortKey(context, key, rows, true));
    }
  }

  const auto compare = [&](std::int32_t a, std::int32_t b) {
    const std::size_t ra = static_cast<std::size_t>(a) * g, rb = static_cast<std::size_t>(b) * g;
    std::int64_t d = 0;
    for (std::size_t level = 0; level < g && d == 0; ++level) {
      if (runStart[ra + level] == runStart[rb + level]) continue;
      if (levelKeys[level].empty()) {
        d = static_cast<std::int64_t>(runStart[ra + level]) - runStart[rb + level];
        continue;
      }
      for (const RPSortKeyValues& key : levelKeys[level]) {
        const runtime::ValueComparison result = key.Compare(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
        if (result.order != 0) {
          d = key.descending && !result.nullInvolved ? -result.order : result.order;
          break;
        }
      }
      if (d == 0) d = static_cast<std::int64_t>(a) - b;
    }
    if (runStart[ra + g - 1] == runStart[rb + g - 1]) d = static_cast<std::int64_t>(a) - b;
    return d < 0;
  };
  std::vector<std::int32_t> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  // Positions decide every tie, so the order is total and a plain sort keeps rows in order within a run.
  std::sort(order.begin(), order.end(), compare);

  const std::span<RPRowRecord*> slots = primary->Slots();
  std::vector<RPRowRecord*> sorted(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = slots[static_cast<std::size_t>(order[i])];
  std::copy(sorted.begin(), sorted.end(), slots.begin());
  primary->RowsReordered();
  ++instance.rowChanges;
  cache.MarkDirty();
  rpRegroup(instance, false);
  return 1;
}

void rpRecomputeGroupAggregates(RPInstance& instance) {
  const RPDataBuffer* primary = PrimaryOf(instance);
  if (primary == nullptr || primary->RowCount() == 0 || instance.groups.empty()) return;
  if (!instance.exprContext) rpBuildExprContext(instance);
  // The caches evaluate each run's list once, over the runs the rows now form.
  rpRecomputeAggregatesNow(instance);
}

const RPGroupBreak* rpGroupBreakOf(const RPInstance& instance, std::int32_t row) {
  const RPDataBuffer* primary = PrimaryOf(instance);
  if (primary == nullptr) return nullptr;
  const RPRowView* view = ExistingView(*primary, row, instance.table->viewNumber);
  return view != nullptr ? view->groupBreak.get() : nullptr;
}

}  // namespace rp
