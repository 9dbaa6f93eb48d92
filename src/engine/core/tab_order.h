#pragma once
// The table's column objects in tab order: which column objects take a tab stop and how they are ordered.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The tab sequence that stands for "no tab stop".
inline constexpr std::int16_t kNoTabStop = 32766;

// The column object's tab sequence as the tab order uses it: kNoTabStop for an object outside the detail band, in
// the label style, in a nested report (child or parent) or the instance of a drop-down child, and for a sequence
// of 0. A window-less instance keeps its tab stops.
std::int16_t rpEffectiveTabSequence(const RPInstance& instance, const RPObjectRecord& column);

// Orders the table's column objects by effective tab sequence (objects without a tab stop last, band order kept
// among equals) and counts the tab stops.
void rpBuildColumnTabList(RPInstance& instance);

// Collects the column objects of every band (in band order) into the table's tab order and orders it as
// rpBuildColumnTabList does; an object without a tab stop there gets the tab sequence kNoTabStop, which describe
// answers and the syntax writes as 0. The current entry follows its column object, or becomes none when that is
// gone.
void rpBuildColumnTabOrder(RPInstance& instance);

}  // namespace rp
