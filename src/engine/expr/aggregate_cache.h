#pragma once
// The aggregate result caches of one instance and their recompute scheduling.
//
// Setting, inserting and deleting rows only mark the caches dirty (MarkDirty, constant time), so n changes cost
// O(n); the recompute runs once, when a reader asks for a cell. A recompute evaluates the table-wide list over every
// row, the page list over the rows on screen and each group level's list once per group run; the rows of a run share
// their run's results. The pending mark is cleared only after all three are done.
//
// Group runs break where a by-expression's value changes between neighbouring rows, strings compared
// linguistically.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/data/table_record.h"
#include "engine/expr/aggregate_eval.h"

namespace rp {

struct RPAggregateList;

class RPAggregateCache : public RPAggregateCells {
 public:
  // `base` names the instance, table and rows the lists are evaluated over; its aggregates seam is ignored.
  explicit RPAggregateCache(const RPEvalContext& base);

  // The by-expressions of each group level (value holders), outermost first.
  void SetGroupKeys(std::vector<std::vector<const RPAttrValue*>> levels);
  // The by-expressions of the instance's group records; a by-column becomes a column key of its type. Nothing
  // changes (and nothing is marked stale) when they are those of the last call.
  void SetGroupKeysOf(const RPInstance& instance);
  // The rows on screen, inclusive; last < first means none. Until this is called the page rows are the table
  // record's first and last row on screen, as the layout last set them.
  void SetPageRows(std::int32_t first, std::int32_t last);

  // Marks every result stale; the next read recomputes. The instance's recompute-pending flag, which row sets,
  // inserts and deletes raise, has the same effect.
  void MarkDirty() { pending_ = true; }
  bool Pending() const;
  // Recomputes every list now and clears the mark. A read during the recompute (an aggregate whose argument reads
  // an aggregate, or a computed field that names itself through one) starts none of its own: it gets the results
  // as far as they stand.
  void RecomputeNow() const;
  // How many recomputes have run.
  std::int64_t Recomputes() const { return recomputes_; }
  // Changes only when a recompute finds group runs other than the last one found: what the row layout follows.
  // The page's rows, or a changed value that breaks no run anew, leave it as it is.
  std::int64_t GroupStamp() const { return groupStamp_; }

  // Per row, as of the last recompute: the outermost group level whose run starts at the row (0 at row 0), or the
  // number of levels where no run starts. An outer break breaks every inner level too, so the runs of level l start
  // at the rows whose entry is at most l: one number a row holds every level's runs.
  const std::vector<std::int32_t>& RunBreaks() const;
  // The outermost level whose run starts at `row` (0 at row 0), or kNoGroup where none does or outside the rows,
  // as the last recompute found them: it starts none, so that a caller walking the rows reads one state of the runs
  // (RunBreaks first brings them up to date).
  std::int16_t FirstGroupAt(std::int32_t row) const;
  // The run of `level` that holds `row`: its first row and the row after its last. A level the groups do not have,
  // or a row outside the rows, is one run over all rows.
  std::pair<std::int32_t, std::int32_t> RunOf(std::size_t level, std::int32_t row) const;

  const RPAggregateCell* Cell(const RPExprNode& reference, std::int32_t row) const override;

  // Evaluates the entries [sliceFirst, sliceEnd) of the object list over rows first to end - 1 of `rows` into the
  // object results, which references of range -3 read. The results keep their cells while the list keeps its
  // size; entries outside the slice keep their values. Nothing happens when there is no object list.
  void EvaluateObjectSlice(const RPEvalContext& rows, std::size_t sliceFirst, std::size_t sliceEnd, std::int32_t first,
                           std::int32_t end);

 private:
  struct Results {
    std::vector<RPAggregateResult> byIndex;
  };
  // Only a level with aggregates keeps its runs: their first rows and results.
  struct Level {
    std::vector<std::int32_t> starts;  // first row of each run
    std::vector<Results> runs;         // results of each run, shared by its rows
  };

  // The base context, with the instance's current table when the rows are its Primary buffer.
  RPEvalContext Base() const;
  const RPAggregateList* List(int range) const;
  // With `honourFlags` (the table-wide and page lists) an aggregate marked evaluated keeps its value and one marked
  // to evaluate once more is evaluated and then marked evaluated; group runs evaluate every aggregate.
  void Evaluate(const RPAggregateList* list, std::int32_t first, std::int32_t end, Results& into,
                bool honourFlags) const;
  // The rows on screen the page list covers: those given, else the table record's.
  std::pair<std::int32_t, std::int32_t> PageRows() const;
  void EvaluatePage(std::int32_t rows) const;
  static const RPAggregateCell* Read(const Results& results, const RPExprNode& reference, std::int32_t row);

  RPEvalContext base_;
  std::vector<std::vector<const RPAttrValue*>> groupKeys_;
  std::vector<AttrRef> columnKeys_;  // the keys made for by-columns
  // The group records' by-columns and by-expressions the keys were made from.
  std::vector<std::vector<std::pair<std::int16_t, const RPAttrValue*>>> groupSource_;
  bool keysSet_ = false;
  std::int32_t pageFirst_ = 0, pageLast_ = -1;
  bool pageRowsGiven_ = false;
  mutable std::pair<std::int32_t, std::int32_t> pageUsed_{0, -1};  // the page rows of the last evaluation
  mutable bool pending_ = true;
  mutable bool recomputing_ = false;
  mutable std::int64_t recomputes_ = 0;
  mutable std::int64_t groupStamp_ = 0;
  mutable Results table_, page_;
  Results object_;  // the object list's results, as the last object load left them
  mutable std::vector<Level> levels_;
  mutable std::vector<std::int32_t> runBreaks_;  // see RunBreaks
};

// The instance's caches over its Primary buffer, made on first use.
RPAggregateCache& rpInstanceAggregates(RPInstance& instance);
// Marks the instance's aggregates stale in constant time: what every set, insert and delete of a row calls.
void rpMarkAggregatesDirty(RPInstance& instance);
// Recomputes the instance's table-wide, page and group results now and clears the pending mark.
void rpRecomputeAggregatesNow(RPInstance& instance);
// The instance's caches with the group runs found again from the present rows: the group keys taken from the group
// records, every result marked stale and the runs brought up to date.
const RPAggregateCache& rpPresentGroupRuns(RPInstance& instance);

}  // namespace rp
