#pragma once
// The retrieve entry of a table: retrieve start, the driver for the source kind, retrieve end.

#include <cstdint>

#include "engine/data/retrieve_statement.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPTransaction;

// Retrieves the instance's rows. `redraw` is the interactive flag: the running retrieve raises the row-retrieved
// event. The Primary row count (0 for an empty result); -1 on failure (the reason in the table's last database
// error); -2 while a retrieve of the table runs (one started from its events); -9 when the host refused at
// retrieve start; -17 when a web-service source failed (reported as a web-service error, the rows kept as they
// were). A table that defines arguments fails without values (there is no one to ask for them).
inline constexpr std::int32_t kRetrieveWebServiceFailed = -17;
[[nodiscard]] std::int32_t rpTableRetrieve(RPInstance& instance, bool redraw, const RPRetrieveArgValues* values);
// What newly retrieved rows need: the set filter, the sort, the groups and the aggregates; the instance and its
// sharing clients then count a change of rows and the clients show the rows as they are.
void rpArrangeRetrievedRows(RPInstance& instance, RPTableRecord& table);
// Retrieve-as-needed: fetches the next screenful of the open retrieve (every remaining row with `all`); a sharing
// client fetches through its master. 1, or 0 without an open retrieve.
int rpRetrieveFetchMore(RPInstance& instance, bool all);
// Cancels the running retrieve: a fetch under way (the instance's own, or a nested child's of its rows) stops after
// its current row (the rows so far stay, and the retrieve counts as successful); an open retrieve-as-needed cursor
// is closed. 1 when a retrieve was running, else 0.
int rpDbCancel(RPInstance& instance);
// Attaches a host transaction to the instance's table (null detaches). 1; -1 without a table.
int rpSetTableTransaction(RPInstance& instance, RPTransaction* transaction);

}  // namespace rp
