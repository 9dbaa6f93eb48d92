/*
 * Keeps the aggregate results of an instance and hands out single cells to expression references.
 * Group keys come in through SetGroupKeysOf; a read through Cell, RunBreaks or RunOf first runs
 * RecomputeNow when something is pending, then picks its answer by level or range code, list index
 * and row. Results and run breaks are mutable so that const readers can refresh them, which also
 * means that a returned cell pointer or breaks reference shows a state the next recompute
 * replaces. Object results stand apart: EvaluateObjectSlice fills them and a recompute leaves them
 * alone.
 */
#include "engine/expr/aggregate_cache.h"

#include <algorithm>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/data/group_break.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/opcode.h"
#include "engine/expr/sort_key_compare.h"

namespace rp {

RPAggregateCache::RPAggregateCache(const RPEvalContext& base) : base_(base) {
  base_.aggregates = nullptr;
}

void RPAggregateCache::SetGroupKeys(std::vector<std::vector<const RPAttrValue*>> levels) {
  groupKeys_ = std::move(levels);
  // Keys handed in directly have no group records behind them, so the next SetGroupKeysOf must
  // rebuild instead of finding its old source unchanged.
  keysSet_ = false;
  MarkDirty();
}

namespace {

// A column key holder (219 to 227) over a by-column; null for a column that cannot order rows.
AttrRef ColumnKey(const RPTableRecord* table, int column) {
  // Usable columns run from 1 to ColumnCount() - 1; 0 and everything outside gives no key.
  if (table == nullptr || column < 1 || column >= table->ColumnCount()) return nullptr;
  std::int16_t opcode = 0;
  switch (table->columns[static_cast<std::size_t>(column)].type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      opcode = op::kSortKeyString;
      break;
    case ColumnType::Number:
      opcode = op::kSortKeyNumber;
      break;
    case ColumnType::DateTime:
      opcode = op::kSortKeyDateTime;
      break;
    case ColumnType::Date:
      opcode = op::kSortKeyDate;
      break;
    case ColumnType::Time:
      opcode = op::kSortKeyTime;
      break;
    case ColumnType::Decimal:
      opcode = op::kSortKeyDecimal;
      break;
    case ColumnType::Long:
      opcode = op::kSortKeyLong;
      break;
    case ColumnType::Real:
      opcode = op::kSortKeyReal;
      break;
    case ColumnType::ULong:
      opcode = op::kSortKeyULong;
      break;
    default:
      return nullptr;
  }
  auto key = std::make_shared<RPAttrValue>(opcode);
  // A column key reads only the reference's column.
  key->expression = std::make_unique<RPExprNode>(op::kColumnNumber);
  key->expression->column = static_cast<std::int16_t>(column);
  return key;
}

}  // namespace

void RPAggregateCache::SetGroupKeysOf(const RPInstance& instance) {
  // The same by-expressions and by-columns as before: the runs and their results stand.
  std::vector<std::vector<std::pair<std::int16_t, const RPAttrValue*>>> source;
  for (const auto& group : instance.groups) {
    // A missing group record still takes a level, empty of keys, so that level numbers keep
    // matching the range codes of references.
    source.emplace_back();
    if (group == nullptr) continue;
    for (const RPGroupBy& by : group->by) source.back().emplace_back(by.column, by.expression.get());
  }
  if (keysSet_ && source == groupSource_) return;
  groupSource_ = std::move(source);
  std::vector<std::vector<const RPAttrValue*>> levels;
  columnKeys_.clear();
  for (const auto& group : instance.groups) {
    levels.emplace_back();
    if (group == nullptr) continue;
    for (const RPGroupBy& by : group->by) {
      if (by.expression != nullptr) {
        levels.back().push_back(by.expression.get());
      } else if (AttrRef key = ColumnKey(instance.table.get(), by.column)) {
        // The level holds a bare pointer; columnKeys_ is the owner that keeps the key alive until
        // the keys are next rebuilt.
        columnKeys_.push_back(key);
        levels.back().push_back(key.get());
      }
    }
  }
  SetGroupKeys(std::move(levels));
  // Set last, because SetGroupKeys has just cleared it.
  keysSet_ = true;
}

void RPAggregateCache::SetPageRows(std::int32_t first, std::int32_t last) {
  pageFirst_ = first;
  pageLast_ = last;
  pageRowsGiven_ = true;
  MarkDirty();
}

RPEvalContext RPAggregateCache::Base() const {
  RPEvalContext context = base_;
  if (context.instance != nullptr && context.rows == nullptr) context.table = context.instance->table.get();
  return context;
}

const RPAggregateList* RPAggregateCache::List(int range) const {
  if (range == -1) {
    const RPEvalContext base = Base();
    return base.table != nullptr ? base.table->aggregates.get() : nullptr;
  }
  if (base_.instance == nullptr) return nullptr;
  if (range == -2) return base_.instance->pageAggregates.get();
  if (range == -3) return base_.instance->objectAggregates.get();
  const auto& groups = base_.instance->groupAggregates;
  if (range >= 0 && static_cast<std::size_t>(range) < groups.size())
    return groups[static_cast<std::size_t>(range)].get();
  return nullptr;
}

void RPAggregateCache::Evaluate(const RPAggregateList* list, std::int32_t first, std::int32_t end, Results& into,
                                bool honourFlags) const {
  // With no list the old results go, so a leftover reference reads null instead of an outdated
  // cell.
  if (list == nullptr) {
    into.byIndex.clear();
    return;
  }
  // Resized, not cleared: an entry skipped below because it is marked evaluated must still hold
  // its earlier value.
  into.byIndex.resize(list->aggregates.size());
  const RPEvalContext context = Base();
  for (std::size_t i = 0; i < list->aggregates.size(); ++i) {
    RPExprNode* aggregate = list->aggregates[i].get();
    if (aggregate == nullptr) continue;
    if (honourFlags) {
      // Asked for once more: evaluate now and keep that value; evaluated: keep the cached value.
      if (aggregate->flags.Has(ExprNodeFlag::EvaluateOnceMore)) {
        aggregate->flags.Clear(ExprNodeFlag::EvaluateOnceMore);
        aggregate->flags.Set(ExprNodeFlag::AggregateEvaluated);
      } else if (aggregate->flags.Has(ExprNodeFlag::AggregateEvaluated)) {
        continue;
      }
    }
    rpEvalAggregate(context, *aggregate, first, end, into.byIndex[i]);
  }
}

void RPAggregateCache::RecomputeNow() const {
  if (recomputing_) return;
  // The destructor drops the flag on every way out, an exception from an evaluator included; left
  // set, it would turn each later recompute into a no-op.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { flag = false; }
  } running(recomputing_);
  const RPEvalContext base = Base();
  const std::int32_t rows = rpEvalRowCount(base);
  // The table-wide and page lists go before the groups, so an argument inside a group run that
  // reads one of their cells finds the new value.
  Evaluate(List(-1), 0, rows, table_, true);

  EvaluatePage(rows);

  // Runs break where any by-expression of this level or an outer one changes between neighbouring rows: each row
  // keeps the outermost level that breaks at it, found comparing level by level until one does.
  const auto levelCount = static_cast<std::int32_t>(groupKeys_.size());
  std::vector<std::int32_t> breaks(static_cast<std::size_t>(std::max(rows, 0)), levelCount);
  if (!breaks.empty()) breaks[0] = 0;
  for (std::int32_t row = 1; row < rows; ++row) {
    for (std::int32_t level = 0; level < levelCount && breaks[static_cast<std::size_t>(row)] == levelCount; ++level) {
      for (const RPAttrValue* key : groupKeys_[static_cast<std::size_t>(level)]) {
        if (key != nullptr && rpSortKeyCompare(base, *key, row - 1, row, nullptr, false) != 0) {
          breaks[static_cast<std::size_t>(row)] = level;
          break;
        }
      }
    }
  }
  // Compared before runBreaks_ is replaced. The level count is part of the test because the breaks
  // alone can agree: a single row gives {0} for one level as for three.
  const bool sameRuns = recomputes_ > 0 && levels_.size() == groupKeys_.size() && breaks == runBreaks_;
  runBreaks_ = std::move(breaks);
  levels_.assign(groupKeys_.size(), Level{});
  for (std::size_t level = 0; level < groupKeys_.size(); ++level) {
    // Only a level with aggregates keeps its runs: without a list every run's results would be empty.
    const RPAggregateList* list = List(static_cast<int>(level));
    if (list == nullptr) continue;
    Level& made = levels_[level];
    // A break of an outer level starts a run here too. Rows keyed (A,x), (A,y), (B,y) on two
    // levels have breaks 0, 1, 0: level 0 starts runs at rows 0 and 2, level 1 at rows 0, 1 and 2.
    for (std::int32_t row = 0; row < rows; ++row) {
      if (static_cast<std::size_t>(runBreaks_[static_cast<std::size_t>(row)]) <= level) made.starts.push_back(row);
    }
    made.runs.resize(made.starts.size());
    for (std::size_t run = 0; run < made.starts.size(); ++run) {
      const std::int32_t end = run + 1 < made.starts.size() ? made.starts[run + 1] : rows;
      // The flags are ignored because one aggregate node serves all runs of the level; marked
      // evaluated after the first run, it would be skipped in the rest.
      Evaluate(list, made.starts[run], end, made.runs[run], false);
    }
  }
  ++recomputes_;
  if (!sameRuns) ++groupStamp_;
  // Cleared only now that the table-wide, page and group results are all current.
  pending_ = false;
  if (base_.instance != nullptr) base_.instance->state.Clear(State::RecomputePending);
}

std::pair<std::int32_t, std::int32_t> RPAggregateCache::PageRows() const {
  const RPEvalContext base = Base();
  if (!pageRowsGiven_ && base.rows == nullptr && base.table != nullptr) {
    return {base.table->firstRowOnScreen, base.table->lastRowOnScreen};
  }
  return {pageFirst_, pageLast_};
}

void RPAggregateCache::EvaluatePage(std::int32_t rows) const {
  // Kept as given, before clamping, since Cell compares it with PageRows() to notice that other
  // rows are on screen.
  pageUsed_ = PageRows();
  const auto [firstOnScreen, lastOnScreen] = pageUsed_;
  const std::int32_t pageFirst = std::clamp(firstOnScreen, 0, rows);
  // Turns the inclusive screen rows into a half-open range within the data: with 100 rows, 95 to
  // 104 becomes [95, 100), and the initial 0 to -1 becomes the empty [0, 0).
  const std::int32_t pageEnd =
      lastOnScreen < 0 || lastOnScreen < firstOnScreen ? pageFirst : std::clamp(lastOnScreen + 1, pageFirst, rows);
  Evaluate(List(-2), pageFirst, pageEnd, page_, true);
}

const std::vector<std::int32_t>& RPAggregateCache::RunBreaks() const {
  if (Pending()) RecomputeNow();
  return runBreaks_;
}

std::int16_t RPAggregateCache::FirstGroupAt(std::int32_t row) const {
  const std::vector<std::int32_t>& breaks = runBreaks_;
  if (row < 0 || static_cast<std::size_t>(row) >= breaks.size()) return kNoGroup;
  const std::int32_t level = breaks[static_cast<std::size_t>(row)];
  // With no groups the level count is 0 and so is every entry, hence even row 0 gives kNoGroup.
  return level < static_cast<std::int32_t>(levels_.size()) ? static_cast<std::int16_t>(level) : kNoGroup;
}

std::pair<std::int32_t, std::int32_t> RPAggregateCache::RunOf(std::size_t level, std::int32_t row) const {
  // Called before levels_ is read, as it may recompute and replace the levels.
  const std::vector<std::int32_t>& breaks = RunBreaks();
  const auto rows = static_cast<std::int32_t>(breaks.size());
  if (level >= levels_.size() || row < 0 || row >= rows) return {0, rows};
  const std::vector<std::int32_t>& starts = levels_[level].starts;
  if (!starts.empty()) {
    // Starts begin with row 0, so there is an element before `after`. For starts 0, 4, 9 and row 5
    // it points at 9 and the run is {4, 9}.
    const auto after = std::upper_bound(starts.begin(), starts.end(), row);
    return {*(after - 1), after == starts.end() ? rows : *after};
  }
  // A level without aggregates keeps no starts: its run reaches out from the row to the nearest breaks.
  const auto breaksHere = [&](std::int32_t at) {
    return static_cast<std::size_t>(breaks[static_cast<std::size_t>(at)]) <= level;
  };
  std::int32_t first = row;
  while (first > 0 && !breaksHere(first)) --first;
  std::int32_t end = row + 1;
  while (end < rows && !breaksHere(end)) ++end;
  return {first, end};
}

const RPAggregateCell* RPAggregateCache::Read(const Results& results, const RPExprNode& reference, std::int32_t row) {
  if (reference.aggregateIndex < 0 || static_cast<std::size_t>(reference.aggregateIndex) >= results.byIndex.size())
    return nullptr;
  const RPAggregateResult& result = results.byIndex[static_cast<std::size_t>(reference.aggregateIndex)];
  if (reference.opcode != op::kCumSumRef && reference.opcode != op::kCumSumDecimalRef) return &result.value;
  // Cumulative cells count from the first row of the evaluated range: in a run that starts at row
  // 4, row 6 reads running[2].
  const std::int64_t at = static_cast<std::int64_t>(row) - result.first;
  if (at < 0 || at >= static_cast<std::int64_t>(result.running.size())) return nullptr;
  return &result.running[static_cast<std::size_t>(at)];
}

bool RPAggregateCache::Pending() const {
  // Either mark is enough; RecomputeNow clears both at its end.
  return pending_ || (base_.instance != nullptr && base_.instance->state.Has(State::RecomputePending));
}

const RPAggregateCell* RPAggregateCache::Cell(const RPExprNode& reference, std::int32_t row) const {
  if (Pending()) RecomputeNow();
  const int range = reference.rangeCode;
  if (range == -1) return Read(table_, reference, row);
  if (range == -2) {
    // Other rows on screen: only the page list is evaluated again.
    if (PageRows() != pageUsed_) EvaluatePage(rpEvalRowCount(Base()));
    return Read(page_, reference, row);
  }
  if (range == -3) return Read(object_, reference, row);
  if (range < 0 || static_cast<std::size_t>(range) >= levels_.size()) return nullptr;
  // The search below would put a row past the end into the last run, so such rows are turned away
  // first.
  if (row < 0 || row >= rpEvalRowCount(Base())) return nullptr;
  const Level& level = levels_[static_cast<std::size_t>(range)];
  // A level without a list has no starts, which gives -1 here and so null.
  const auto run = std::upper_bound(level.starts.begin(), level.starts.end(), row) - level.starts.begin() - 1;
  if (run < 0 || static_cast<std::size_t>(run) >= level.runs.size()) return nullptr;
  return Read(level.runs[static_cast<std::size_t>(run)], reference, row);
}

void RPAggregateCache::EvaluateObjectSlice(const RPEvalContext& rows, std::size_t sliceFirst, std::size_t sliceEnd,
                                           std::int32_t first, std::int32_t end) {
  const RPAggregateList* list = List(-3);
  if (list == nullptr) return;
  if (object_.byIndex.size() != list->aggregates.size()) object_.byIndex.assign(list->aggregates.size(), {});
  sliceEnd = std::min(sliceEnd, list->aggregates.size());
  for (std::size_t i = sliceFirst; i < sliceEnd; ++i) {
    if (const RPExprNode* aggregate = list->aggregates[i].get(); aggregate != nullptr) {
      rpEvalAggregate(rows, *aggregate, first, end, object_.byIndex[i]);
    }
  }
}

RPAggregateCache& rpInstanceAggregates(RPInstance& instance) {
  if (instance.aggregateCache == nullptr) {
    RPEvalContext base = rpEvalContextFor(instance);
    base.row = 0;
    instance.aggregateCache = std::make_unique<RPAggregateCache>(base);
    // Keys are read here once, at creation; later changes to the group records come in when
    // SetGroupKeysOf is called again, as rpPresentGroupRuns does.
    instance.aggregateCache->SetGroupKeysOf(instance);
  }
  return *instance.aggregateCache;
}

void rpMarkAggregatesDirty(RPInstance& instance) {
  rpInstanceAggregates(instance).MarkDirty();
}

void rpRecomputeAggregatesNow(RPInstance& instance) {
  rpInstanceAggregates(instance).RecomputeNow();
}

const RPAggregateCache& rpPresentGroupRuns(RPInstance& instance) {
  RPAggregateCache& cache = rpInstanceAggregates(instance);
  cache.SetGroupKeysOf(instance);
  // SetGroupKeysOf marks nothing when the keys are unchanged, yet the rows may have changed, so
  // the mark is set regardless. RunBreaks is then called for the recompute it triggers.
  cache.MarkDirty();
  cache.RunBreaks();
  return cache;
}

}  // namespace rp
