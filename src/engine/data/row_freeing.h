#pragma once
// Rows freed one at a time ahead of the buffer's FreeAllRows, for a caller that reads a buffer's rows once, in
// order, and lets each go as soon as it is read (a crosstab's source rows as they are put aside).

#include <cstdint>

namespace rp {

class RPDataBuffer;

// Whether the buffer's rows are its table's alone: no other table shows them and none holds nested reports, so
// that a row can go on its own while the others stay (what FreeAllRowsTogether asks of every buffer it frees).
bool rpOwnsRowsAlone(const RPDataBuffer& buffer);
// Frees one row of a buffer that owns its rows alone (rpOwnsRowsAlone) and empties its slot: Row then gives null.
// The row count stays; FreeAllRows and Reset finish the buffer.
void rpFreeRowNow(RPDataBuffer& buffer, std::int32_t row);

}  // namespace rp
