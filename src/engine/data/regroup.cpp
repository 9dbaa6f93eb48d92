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

// The outermost level that breaks between two rows, over a row's outermost breaks (see RPAggregateCache::RunBreaks):
// the least break of the rows after the first up to the second. Blocks of rows keep their least breaks from their
// start and to their end, and a sparse table the least of 2^k blocks, so a question costs a few reads however far
// apart the rows are, in memory for the rows, not the rows times the levels.
class OutermostBreaks {
 public:
  // `breaks` beyond `rows` are ignored; rows it lacks break at no level (`levels`).
  OutermostBreaks(const std::vector<std::int32_t>& breaks, std::int32_t rows, std::int32_t levels)
      : rows_(static_cast<std::size_t>(std::max(rows, 0))), levels_(levels) {
    breaks_.assign(rows_, levels);
    std::copy_n(breaks.begin(), std::min(breaks.size(), rows_), breaks_.begin());
    fromStart_.resize(rows_);
    toEnd_.resize(rows_);
    const std::size_t blocks = (rows_ + kBlock - 1) / kBlock;
    std::vector<std::int32_t> least(blocks, levels);
    for (std::size_t row = 0; row < rows_; ++row) {
      fromStart_[row] = row % kBlock == 0 ? breaks_[row] : std::min(fromStart_[row - 1], breaks_[row]);
      least[row / kBlock] = fromStart_[row];
    }
    for (std::size_t row = rows_; row-- > 0;) {
      toEnd_[row] =
          row % kBlock == kBlock - 1 || row + 1 == rows_ ? breaks_[row] : std::min(toEnd_[row + 1], breaks_[row]);
    }
    spans_.push_back(std::move(least));
    for (std::size_t width = 1; width * 2 <= blocks; width *= 2) {
      const std::vector<std::int32_t>& below = spans_.back();
      std::vector<std::int32_t> span(blocks - width * 2 + 1);
      for (std::size_t block = 0; block < span.size(); ++block)
        span[block] = std::min(below[block], below[block + width]);
      spans_.push_back(std::move(span));
    }
  }

  // The least break of rows first + 1 .. last; `levels` when first >= last.
  std::int32_t Between(std::int32_t first, std::int32_t last) const {
    if (first < 0 || last <= first || static_cast<std::size_t>(last) >= rows_) return levels_;
    const auto from = static_cast<std::size_t>(first) + 1, to = static_cast<std::size_t>(last);
    const std::size_t fromBlock = from / kBlock, toBlock = to / kBlock;
    if (fromBlock == toBlock) return *std::min_element(breaks_.begin() + from, breaks_.begin() + to + 1);
    std::int32_t least = std::min(toEnd_[from], fromStart_[to]);
    if (toBlock > fromBlock + 1) {
      const std::size_t count = toBlock - fromBlock - 1;
      std::size_t k = 0;
      while ((std::size_t{2} << k) <= count) ++k;
      const std::vector<std::int32_t>& span = spans_[k];
      least = std::min({least, span[fromBlock + 1], span[toBlock - (std::size_t{1} << k)]});
    }
    return least;
  }

 private:
  static constexpr std::size_t kBlock = 64;
  std::size_t rows_;
  std::int32_t levels_;
  std::vector<std::int32_t> breaks_, fromStart_, toEnd_;
  std::vector<std::vector<std::int32_t>> spans_;  // spans_[k][b]: the least break of blocks b .. b + 2^k - 1
};

}  // namespace

void rpRegroup(RPInstance& instance, bool sort) {
  RPDataBuffer* primary = PrimaryOf(instance);
  const std::int32_t groups = GroupCount(instance);
  if (primary == nullptr || primary->RowCount() == 0 || groups == 0) return;
  if (!instance.exprContext) rpBuildExprContext(instance);
  const std::int32_t rows = primary->RowCount();
  const std::uint16_t slot = instance.table->viewNumber;
  const RPAggregateCache& runs = rpPresentGroupRuns(instance);

  bool changed = false;
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::int16_t first = row == 0 ? std::int16_t{0} : runs.FirstGroupAt(row);
    const std::int16_t ending = row + 1 < rows ? runs.FirstGroupAt(row + 1) : std::int16_t{0};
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

  RPAggregateCache& cache = rpInstanceAggregates(instance);
  cache.SetGroupKeysOf(instance);
  RPEvalContext context = rpEvalContextFor(instance);
  context.row = 0;
  // Where the runs break, decided once before the sort: two rows part at the outermost level that breaks between
  // them.
  const OutermostBreaks parting(cache.RunBreaks(), rows, groups);

  // Each level's sort keys, evaluated once per row with the row's own run results.
  std::vector<std::vector<RPSortKeyValues>> levelKeys(g);
  for (std::size_t level = 0; level < g; ++level) {
    const RPGroupRecord* group = instance.groups[level].get();
    if (group == nullptr) continue;
    for (const RPSortKey& key : group->sortKeys) {
      if (key.key) levelKeys[level].push_back(rpEvaluateSortKey(context, key, rows, true));
    }
  }

  // Rows of one run at every level keep their order; rows that part at a level without sort keys keep the order
  // of their runs; otherwise that level's keys decide, and the positions a tie.
  const auto compare = [&](std::int32_t a, std::int32_t b) {
    if (a == b) return false;
    const auto level = static_cast<std::size_t>(parting.Between(std::min(a, b), std::max(a, b)));
    if (level >= g || levelKeys[level].empty()) return a < b;
    for (const RPSortKeyValues& key : levelKeys[level]) {
      const runtime::ValueComparison result = key.Compare(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
      if (result.order != 0) return (key.descending && !result.nullInvolved ? -result.order : result.order) < 0;
    }
    return a < b;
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
