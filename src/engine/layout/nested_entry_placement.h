#pragma once
// Where a nested report's child stands for one parent row: the report object's left edge and its top after
// sliding, kept in the row's entry and, for the row last placed, in the root's index of report objects.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPNestedRowEntry;

// Computes the entry's place for parent row `row`: x is the report object's x plus, for a parent that is itself a
// nested child, the parent's own x; y is the object's top slid up for the row (its y attribute when it does not
// slide), in the parent's pixels as it is laid out now. yDevice is y on the screen: in print preview, the printer
// pixels of a preview run converted at the preview zoom. The child's link takes the place when it shows the
// entry's row, and the root's index record of the object takes y.
void rpPlaceNestedEntry(RPInstance& parent, RPInstance& child, RPObjectRecord& report, RPNestedRowEntry& entry,
                        std::int32_t row);

// Whether the root's index holds another report object of the same band of the child's parent, at the child's
// depth, placed above the child's object (a smaller y).
bool rpHasNestedSiblingAbove(const RPInstance& child);

}  // namespace rp
