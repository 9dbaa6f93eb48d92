#pragma once
// The update of an instance's table with the host's part in it: the update-start event (1024), the statement
// preview (2319) through which a handler may read and replace each statement, the database-error event (1536) and
// the update-end event (1025, after a failure too, with zero counts).

#include <cstdint>

#include "engine/data/table_outcome.h"

namespace rp {

struct RPInstance;

// Host events of an update and their enable bits: 1536 in the first mask, the others in the second.
inline constexpr std::uint16_t kEventUpdateStart = 1024;
inline constexpr std::uint16_t kEventUpdateEnd = 1025;
inline constexpr std::uint32_t kMaskUpdateStart = 0x1000000;  // second mask
inline constexpr std::uint32_t kMaskUpdateEnd = 0x2000000;    // second mask

// Sends the table's changes on its host transaction, or on an own connection made from its connection settings
// (committed on success, rolled back on failure). `resetFlags` off keeps the row and item statuses after success.
// Updated; Failed (no update table, no connection, a row failed); Refused when the host refused at update start.
// A table with web-service methods calls them instead (engine/data/update_ws.h): WebServiceFailed after a failure.
RPUpdateOutcome rpTableUpdate(RPInstance& instance, bool accept, bool resetFlags);

}  // namespace rp
