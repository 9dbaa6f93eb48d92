/*
 * Finds how far right the visible objects of an instance reach and stores that in the view, using
 * x and width values already computed instead of evaluating them again.
 */
#include "engine/layout/model_hooks.h"

#include "engine/core/object_walk.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/object_geometry.h"

namespace rp {

void rpLayoutComputeMaxObjectRight(RPInstance& instance) {
  std::int64_t widest = 0;
  rpFindObjectIf(instance, [&](RPInstance& self, RPObjectRecord& object) {
    if (object.flags.Has(ObjectFlag::SizeToDisplay) || object.kind == ObjectKind::Crosstab) return false;
    if (!rpObjectVisible(self, object, self.evaluationRow)) return false;
    const AttrRef* x = rpGeometrySlot(object, GobGeometry::X);
    const AttrRef* width = rpGeometrySlot(object, GobGeometry::Width);
    if (x == nullptr || *x == nullptr) return false;
    // The values as last computed, in the definition's units.
    const std::int64_t left = (*x)->constantLong;
    const std::int64_t extent = width != nullptr && *width != nullptr ? (*width)->constantLong : 0;
    // A line's width slot holds x2, and either end may be the right one: x1 300 and x2 120 reach
    // 300, not 420.
    widest = std::max(widest, object.kind == ObjectKind::Line ? std::max(left, extent) : left + extent);
    return false;
  });
  // Summed in 64 bits and capped only here; when no object counts, the extent is 0.
  instance.view.maxObjectRight = static_cast<std::int32_t>(std::min<std::int64_t>(widest, INT32_MAX));
}

}  // namespace rp
