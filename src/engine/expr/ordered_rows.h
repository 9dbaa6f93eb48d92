#pragma once
// A chosen run of Primary rows in an order of its own, read by the evaluators as if it were the buffer: position i
// reads the Primary row order[i]. Graphs and OLE objects evaluate their expressions over such rows.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/expr/eval_context.h"

namespace rp {

class RPOrderedRows final : public RPEvalRows {
 public:
  RPOrderedRows(const RPEvalContext& primary, std::vector<std::int32_t> rows);
  std::int32_t RowCount() const override { return static_cast<std::int32_t>(order.size()); }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override;
  std::uint16_t RowStatus(std::int32_t row) const override;
  std::uint16_t ViewFlags(std::int32_t row) const override;
  void Prefetch(std::int32_t row, RPRowPrefetch what) const override;

  std::vector<std::int32_t> order;

 private:
  bool Inside(std::int32_t row) const { return row >= 0 && static_cast<std::size_t>(row) < order.size(); }
  RPEvalContext primary_;
};

// The first row and the count of the rows that an object's range covers among `count` Primary rows: 0 all, a
// negative range the rows on screen (none before the layout placed any), n > 0 the group run of level n - 1 that
// holds the instance's evaluation row (all rows when the instance has no such level).
std::pair<std::int32_t, std::int32_t> rpObjectRangeRows(RPInstance& instance, std::int32_t range, std::int32_t count);

}  // namespace rp
