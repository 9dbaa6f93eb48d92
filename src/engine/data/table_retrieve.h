#pragma once
// The retrieve entry of a table: retrieve start, the driver for the source kind, retrieve end.

#include <cstdint>

#include "engine/data/retrieve_statement.h"
#include "engine/data/table_outcome.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPTransaction;

// Retrieves the instance's rows. `redraw` is the interactive flag: the running retrieve raises the row-retrieved
// event. Retrieved with the Primary row count (0 for an empty result); Failed (the reason in the table's last
// database error); Running while a retrieve of the table runs (one started from its events); Refused when the host
// refused at retrieve start; WebServiceFailed when a web-service source failed (reported as a web-service error,
// the rows kept as they were). A table that defines arguments fails without values (there is no one to ask for
// them).
RPRetrieved rpTableRetrieve(RPInstance& instance, bool redraw, const RPRetrieveArgValues* values);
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
