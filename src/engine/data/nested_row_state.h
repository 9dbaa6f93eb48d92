#pragma once
// The nested-report state of one row in one view, made on demand when the row first owns a nested child.

#include <cstdint>
#include <vector>

namespace rp {

struct RPInstance;

struct RPNestedRowState {
  // Per band of the report (detail, headers, summary, footer, then the group bands): the children the row owns.
  // TODO: the nested-report runtime fills and reads these lists.
  std::vector<std::vector<RPInstance*>> bandChildren;
};

}  // namespace rp
