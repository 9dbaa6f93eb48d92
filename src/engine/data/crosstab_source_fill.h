#pragma once
// The table of a crosstab's source rows during a retrieve. Made from the described columns of the result, it
// stands in the instance's place while the rows come in; the result table waits. Unless the rows reach the
// crosstab's calculation (Calculate), the result table comes back when the fill ends.
//
// A table with web-service connections hands them to the source table for the call and takes them back at the
// end, so that the next retrieve finds the connection it attached.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/data/described_columns.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

class RPCrosstabSourceFill {
 public:
  RPCrosstabSourceFill() = default;
  RPCrosstabSourceFill(const RPCrosstabSourceFill&) = delete;
  RPCrosstabSourceFill& operator=(const RPCrosstabSourceFill&) = delete;
  ~RPCrosstabSourceFill();

  // Installs a source table of the described columns (named by the crosstab's source names when there is one per
  // column) in place of `current`, the instance's table, which waits.
  void Begin(RPInstance& instance, RPTableRecord& current, std::span<const RPDescribedColumn> described,
             std::int16_t nameMode);
  bool Active() const { return result_ != nullptr; }
  // The result table while it waits; null before Begin and after Calculate.
  RPTableRecord* Result() const { return result_.get(); }
  // The source table holds every row: the crosstab pivots it into the result table, which it installs.
  void Calculate();

 private:
  RPInstance* instance_ = nullptr;
  std::unique_ptr<RPTableRecord> result_;
};

}  // namespace rp
