#pragma once
// A crosstab given a new definition by its user: the crosstab is regenerated from the new lists as a dynamic
// crosstab, the regenerated definition becomes the crosstab's definition copy, and the kept source rows are pivoted
// again into the new result. A crosstab that is to stay static then keeps that result as its own columns and objects.

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// The lists are compiled over the crosstab's source columns (`source`). With the crosstab's source instance the
// regeneration goes through a crosstab model, so that kept row fields and values keep their columns' look and
// names. True when the crosstab was regenerated and its rows pivoted again; false otherwise: when the regeneration
// fails the old definition (lists and dynamic mark) stands; when the source rows cannot be read again the progress
// text says "Ready" (and a static crosstab keeps its old lists). Without `dynamic` the crosstab stays static: its
// columns are those of the kept rows' column groups, and later retrieves fill them by their header values.
[[nodiscard]] bool rpCrosstabRedefine(RPInstance& instance, AttrRef columns, AttrRef rows, AttrRef values,
                                      RPTableRecord& source, bool dynamic);

}  // namespace rp
