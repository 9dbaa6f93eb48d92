#pragma once
// Grouping the Primary rows: finding the group runs after the rows changed, recording them on the rows as
// group-break records, and putting whole runs in the order of each group's sort list.
//
// A new run of a group level starts at every row where one of the level's by-expressions, or one of an outer
// level's, has another value than on the row before. The runs and their aggregate results are those of the
// instance's aggregate caches (aggregate_cache.h); the regroup makes them current and records them.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPGroupBreak;

// Finds the runs of the Primary rows, rebuilds the group-break records and the group aggregates. With `sort`, and
// unless rows are being fetched, the runs are then put in order (rpGroupSort) when a group has a sort list.
// Nothing without rows or groups.
void rpRegroup(RPInstance& instance, bool sort);
// rpRegroup with sorting: the entry point of every caller outside grouping.
void rpRegroupNow(RPInstance& instance);

// Moves the Primary rows so that the runs of each level follow their group's sort list, then regroups without
// sorting. Strings order by code units; a key of direction 1 or 3 descends, yet a null comes first in every
// direction. Runs whose keys are equal keep the order in which they started, and rows never change order within a
// run. 1 when the rows were sorted; 0 without rows or groups.
int rpGroupSort(RPInstance& instance);

// Recomputes the aggregates of every run as the rows stand, without rebuilding the group-break records.
void rpRecomputeGroupAggregates(RPInstance& instance);

// The group-break record of a Primary row in the instance's view, or null.
const RPGroupBreak* rpGroupBreakOf(const RPInstance& instance, std::int32_t row);

}  // namespace rp
