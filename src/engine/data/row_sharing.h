#pragma once
// Sharing rows between Recordpanes. One table (the share master) owns the rows; the tables of its sharing clients
// hold the master's row arrays in buffers of their own and own no row. Every row carries one RPRowView per view:
// slot 0 is the master's, slot k that of the k-th client in joining order.

#include "engine/data/column_type.h"
#include "engine/data/table_record.h"

namespace rp {

// Same column count and the same type in every column, a datetime matching a date.
bool rpTablesCompatible(const RPTableRecord& table, const RPTableRecord& other);

// Makes `client` share the rows of `master`: 0, or -5 when the tables are not compatible. A client of this master
// is left alone; one that shares with another master, or has clients of its own, stops first; its own rows are
// discarded.
int rpShareRows(RPTableRecord& master, RPTableRecord& client);
// The client, holding no rows, joins the master (rpAddShareClient), takes its rows and shows them from the top;
// its drop-down children retrieve with its connection.
void rpJoinShareMaster(RPTableRecord& master, RPTableRecord& client);
// The client takes the next view slot and the master's storage mode.
void rpAddShareClient(RPTableRecord& master, RPTableRecord& client);
// Removes view slot `slot` from every row of the master.
void rpRemoveClientViews(RPTableRecord& master, int slot);
// The client's buffers take the master's rows (and the filter).
void rpCopySharedBuffers(RPTableRecord& client, RPTableRecord& master);

// Stops sharing with `target`, or with every client when it is the master: a client that leaves has its own storage
// mode again. The remaining clients keep slots 1 .. n.
void rpStopSharing(RPTableRecord& master, RPTableRecord& target);
// Brings every client up to date with a new row in the buffer.
void rpShareNewRow(RPTableRecord& master, std::int32_t row, BufferId buffer);
// Every client takes the master's buffers again (after rows were inserted, deleted or moved).
void rpSyncShareClients(RPTableRecord& master);
// The rows of `table` changed (an item, a row status): the aggregates of every instance that shows them, the master
// and each client, catch up when next read.
void rpMarkSharedRowsChanged(RPTableRecord& table);
// One item changed (Primary `row` 0-based, table column `column`): every other instance that shows the rows of
// `table` (the master and each client, except `originator`) shows it again; one whose current cell it is gives its
// editor the new text.
void rpRowChanged(RPTableRecord& table, const RPInstance* originator, std::int32_t row, int column);
// After a retrieve: every client takes the master's buffers.
void rpPushRowsToClients(RPTableRecord& master);
// Redisplays one client of `master`: it takes the master's buffers, leaves its current cell and regroups; its
// aggregates catch up when next read. Nothing while a query-mode switch is in progress.
void rpRefreshShareClient(RPTableRecord& client, RPTableRecord& master);
// rpRefreshShareClient for every client, after the master's rows moved between its buffers.
void rpRefreshShareClients(RPTableRecord& master);

}  // namespace rp
