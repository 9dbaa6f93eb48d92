#pragma once
// The one walk over every attribute value an object record holds, for the passes that treat them all alike:
// rebinding after the expression context changed, binding aggregates, following moved columns, registering
// dependencies.

#include <functional>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPObjectRecord;

// Calls `visit` for every value slot of the record, set or not: the rows of its kind's attribute table (the common
// attributes among them), then the values of its attribute objects (background, effects, font, pen, brush, the
// tooltip), the display format a kind reads itself and the arguments of its HTML link. A font record shared by several
// objects is visited with each.
void rpForEachAttributeSlot(RPObjectRecord& record, const std::function<void(AttrRef& slot)>& visit);

}  // namespace rp
