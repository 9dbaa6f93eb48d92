#pragma once
// The data types of a graph's axes: changing an axis' type, and whether a value's type suits an axis.

#include <cstdint>

namespace rp {

class BGRGraph;

// Changes the data type of an axis: -1 when the graph does not allow it or the axis refuses the type, -2 for no
// such axis, 1 for the current type; else the axis drops the data that no longer fit and takes the type (0).
int bgrSetAxisDataType(BGRGraph& graph, std::int32_t selector, std::int32_t type);
// Whether a value of `type` suits the category (kind 1) or value (kind 2) axis; an accepted change of the axis'
// type drops the data that no longer fit. The allow flag is asked before any data go.
bool bgrCategoryTypeFits(BGRGraph& graph, std::int32_t type);
bool bgrValueTypeFits(BGRGraph& graph, std::int32_t type);
// Whether a value of data type `type` suits the axis (see BGR_ValidItemDataType): 1 or 0.
std::int32_t bgrValidItemDataType(BGRGraph& graph, std::int32_t axis, std::int32_t type);

}  // namespace rp
