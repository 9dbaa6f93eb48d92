#pragma once
// The column clause: the hooks of the column kind's table (GobKindTable::readMore, finishClause and clauseExtent)
// that read what the column has beyond its table rows into a draft, then check it and build the record's edit
// style from it. Not for use outside the gobs.

#include <cstdint>
#include <string_view>

namespace rp {

struct RPCompileContext;
struct RPObjectRecord;
struct RPBandRecord;

// A style, ink or own keyword of the column, after its "=": 1 read, 0 unreadable or refused, -1 unknown.
int rpColumnReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword);
// Checks the clause (the column number, position and size, a check box's texts, a drop-down child's names) and
// gives the record its style, options and sub-record; links it into the detail band unless one was named. 0, or 1
// to fail the clause.
int rpColumnFinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& band);
// The extent the column adds to the widest object extent: x + width.
std::int32_t rpColumnClauseExtent(RPCompileContext& context, RPObjectRecord& record);

}  // namespace rp
