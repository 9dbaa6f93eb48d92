#pragma once
// The order of the grid columns of the grid-like styles, for the model: the grid layout belongs to the grid service
// (defined with it).

#include <optional>
#include <vector>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The table columns of the grid columns led by a column object, from the first grid column to the last; nothing
// when the instance has no grid layout.
std::optional<std::vector<int>> rpGridColumnOrder(const RPInstance& instance);
// The leading object of every grid column, from the first grid column to the last; nothing when the instance has no
// grid layout.
std::optional<std::vector<const RPObjectRecord*>> rpGridLeadingObjects(const RPInstance& instance);
// The other objects stacked in the grid column that `leading` leads (a heading, a summary); empty without a grid
// layout or such a column.
std::vector<RPObjectRecord*> rpGridColumnCompanions(const RPInstance& instance, const RPObjectRecord* leading);

}  // namespace rp
