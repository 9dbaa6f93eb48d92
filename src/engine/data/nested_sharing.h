#pragma once
// Sharing a master's rows with the child of a nested report. The one child instance serves every parent row, so
// it shares for one of them: the row whose entry it was installed from when the sharing began
// (RPNestedLink::sharingEntry). Installed for that row the child shows the master's rows; installed for any other
// row it shows that row's own rows, as if it shared nothing; idle, it shows none.
//
// The entry never holds the master's rows: it keeps the row's own rows meanwhile, owned as ever, and the child
// shows them again when the sharing ends. So no row is freed twice, and none is left behind. The sharing ends at
// ShareDataOff of either side, when the master's table goes, when the child's table goes, and when the entry goes
// (the parent's rows are discarded or freed).

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPNestedRowEntry;
struct RPTableRecord;

// Makes `child`, installed for a parent row, show the rows of `master` for that row: 0 (also when it already
// does); -5 when it is installed for no row's entry, is the master itself, or the tables are not compatible, and
// then the child is left as it was. A child that shared before stops first.
int rpShareRowsWithNestedChild(RPTableRecord& master, RPInstance& child);

// Whether the buffers of a sharing client take its master's rows now: for a nested child only while it is
// installed for the row it shares for; for any other client always. False for a table that shares nothing.
bool rpShowsSharedRows(const RPTableRecord& client);
// Whether the table is a nested child's that shares a master's rows for a parent row.
bool rpSharesForNestedRow(const RPTableRecord& client);
// Whether the nested child shares a master's rows for parent row `row` (0-based), installed or not.
bool rpSharesForParentRow(const RPInstance& child, std::int32_t row);

// The child's buffers take the rows it shows for `entry` (it is being installed from it): the master's when it
// shares for the entry, else the entry's own.
void rpInstallNestedRows(RPInstance& child, const RPNestedRowEntry& entry);

// After `client` stopped sharing: the entry it shared for forgets it, and the child's buffers show what it is
// installed for again. Nothing for any other table.
void rpNestedSharingEnded(RPTableRecord& client);
// The entry goes: when its child shares for it, the sharing ends (the entry's own rows go with the entry).
void rpEndNestedSharingOf(RPNestedRowEntry& entry);
// The client's table goes: the entry it shared for keeps its own rows, and nothing is installed in the table again.
void rpForgetNestedSharing(RPTableRecord& client);

}  // namespace rp
