#pragma once
// The order of the grid columns of the grid-like styles, for the model: the grid layout belongs to the grid service
// (defined with it).

#include <optional>
#include <vector>

namespace rp {

struct RPInstance;

// The table columns of the grid columns led by a column object, from the first grid column to the last; nothing
// when the instance has no grid layout.
std::optional<std::vector<int>> rpGridColumnOrder(const RPInstance& instance);

}  // namespace rp
