#pragma once
// Which attribute values a crosstab result object shares with its template. Values are shared by reference and
// copied only when one of them changes, so a change of a template reaches its result objects by sharing its values
// again; what each result object keeps of its own is its position, a text whose "@" placeholders it filled with its
// column group's header values, and values that read value columns (those are pointed at its own group).

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Gives `result` (an object of the crosstab instance) the current attribute values of its template `source` (an
// object of the crosstab's source instance, of the same kind), but for those it keeps of its own.
void rpCrosstabShareAttributes(RPInstance& crosstab, RPObjectRecord& result, RPObjectRecord& source);

}  // namespace rp
