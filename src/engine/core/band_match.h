#pragma once
// Bands and groups that stand in the same place in two instances of one definition: a crosstab and the second
// instance compiled from its syntax, whose bands and groups are made from the same clauses.

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;

// The band of `to` that stands where `band` stands in `from`: the band of the same kind, the header band of the
// same index, a group's header or trailer band of the group at the same position. Null when `band` is none of
// `from`'s bands or `to` has no such band.
RPBandRecord* rpMatchingBand(const RPInstance& from, const RPBandRecord* band, const RPInstance& to);

// The group of `to` at the position that `group` has in `from`; null when there is none.
RPGroupRecord* rpMatchingGroup(const RPInstance& from, const RPGroupRecord* group, const RPInstance& to);

// A value of `from` as `to` holds it: the value itself when it is a constant, else its text compiled again against
// `to`'s columns, for the value's own kind or, without `typed`, for the kind its text gives (a key or by-expression,
// whose bare column name would read as a constant of a text kind). Null for a null value or a text that does not
// compile there.
AttrRef rpMatchingValue(RPInstance& to, const AttrRef& value, bool typed = true);

}  // namespace rp
