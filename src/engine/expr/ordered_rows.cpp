/*
 * Lets evaluators read a chosen list of Primary rows by position, and works out which run of rows
 * an object's range covers. Each read first checks the position against `order`, then passes the
 * row found there to a private copy of the Primary context. A position outside the list yields
 * false or 0 and a prefetch of it does nothing, so callers may probe past either end.
 */
#include "engine/expr/ordered_rows.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"

namespace rp {

RPOrderedRows::RPOrderedRows(const RPEvalContext& primary, std::vector<std::int32_t> rows)
    : order(std::move(rows)), primary_(primary) {
  // The entries of `order` are Primary rows, so the copy must not send its reads through another
  // row source.
  primary_.rows = nullptr;
}

bool RPOrderedRows::ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const {
  return Inside(row) && rpEvalReadItem(primary_, column, order[static_cast<std::size_t>(row)], original, item);
}

std::uint16_t RPOrderedRows::RowStatus(std::int32_t row) const {
  return Inside(row) ? rpEvalRowStatus(primary_, order[static_cast<std::size_t>(row)]) : 0;
}

std::uint16_t RPOrderedRows::ViewFlags(std::int32_t row) const {
  return Inside(row) ? rpEvalViewFlags(primary_, order[static_cast<std::size_t>(row)]) : 0;
}

void RPOrderedRows::Prefetch(std::int32_t row, RPRowPrefetch what) const {
  if (Inside(row)) rpEvalPrefetchRow(primary_, order[static_cast<std::size_t>(row)], what);
}

std::pair<std::int32_t, std::int32_t> rpObjectRangeRows(RPInstance& instance, std::int32_t range, std::int32_t count) {
  if (count <= 0) return {0, 0};
  if (range < 0) {
    const RPTableRecord& table = *instance.table;
    if (table.firstRowOnScreen < 0) return {0, 0};
    const std::int32_t first = std::min(table.firstRowOnScreen, count);
    // The lower bound `first - 1` lets the count come out as 0. With 5 rows, a screen of rows 2 to
    // 7 gives {2, 3}, and one starting at row 9 gives first 5, last 4 and so {5, 0}.
    const std::int32_t last = std::clamp(table.lastRowOnScreen, first - 1, count - 1);
    return {first, last - first + 1};
  }
  if (range == 0) return {0, count};
  // A current row outside the rows stands at the nearest row.
  const std::int32_t current = std::clamp(instance.evaluationRow, 0, count - 1);
  const RPAggregateCache& runs = rpInstanceAggregates(instance);
  const auto [first, end] = runs.RunOf(static_cast<std::size_t>(range - 1), current);
  // The last run reaches to the end of the rows given.
  const bool last = static_cast<std::size_t>(end) >= runs.RunBreaks().size();
  return {first, (last ? count : end) - first};
}

}  // namespace rp
