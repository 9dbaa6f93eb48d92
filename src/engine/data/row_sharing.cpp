/*
 * Lets client tables show the rows of a master table by copying its buffers into theirs, while the
 * row records stay the master's. Joining cuts a client's earlier links and empties it, then gives
 * it a view number and the buffers; leaving forgets the rows, removes their view slot and
 * renumbers the clients that stay. In between, a change in the master's buffers reaches a client
 * when they are copied again. The master's client table list, its instance list and the view
 * numbers describe one order and must change together.
 */
#include "engine/data/row_sharing.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/query_mode.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_removal.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/ole_gob.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// Holds the master's query mode off while the clients take its rows, which are the data rows.
std::optional<RPQueryModeOff> DataRowsOf(RPTableRecord& master) {
  // Without an instance there is nothing to hold off, and the empty result does nothing. Otherwise
  // the guard acts for as long as the caller keeps the returned value, so it must be held in a
  // named local across the copying.
  if (master.instance == nullptr) return std::nullopt;
  return std::optional<RPQueryModeOff>(std::in_place, *master.instance);
}

// Date is folded into DateTime on both sides, so the two match in either order. Nothing else is
// folded: Time against DateTime is still a mismatch.
bool SameTypeForSharing(ColumnType a, ColumnType b) {
  auto fold = [](ColumnType t) { return t == ColumnType::Date ? ColumnType::DateTime : t; };
  return fold(a) == fold(b);
}

template <class Visit>
void ForEachMasterRow(RPTableRecord& master, Visit visit) {
  for (int number : {0, 2, 1}) {
    RPDataBuffer* buffer = rpBufferByNumber(master, number);
    for (std::int32_t i = 0; buffer != nullptr && i < buffer->RowCount(); ++i) {
      visit(*buffer->Row(i));
    }
  }
}

// The table's storage mode, with the copies its buffers keep.
void SetStorageModeOf(RPTableRecord& table, StorageMode mode) {
  table.storageMode = mode;
  for (int number : {0, 1, 2}) {
    if (RPDataBuffer* buffer = rpBufferByNumber(table, number)) buffer->storageMode = mode;
  }
}

// Whether none of the table's buffers holds a row (what the sharing asserts of a joining client).
[[maybe_unused]] bool HoldsNoRows(RPTableRecord& table) {
  for (int number : {0, 1, 2}) {
    const RPDataBuffer* buffer = rpBufferByNumber(table, number);
    if (buffer != nullptr && buffer->RowCount() != 0) return false;
  }
  return true;
}

void CopyBuffer(RPTableRecord& client, RPTableRecord& master, int number) {
  RPDataBuffer* from = rpBufferByNumber(master, number);
  // A nested child installed for a parent row it does not share for shows that row's own rows.
  if (from == nullptr || !rpShowsSharedRows(client)) {
    return;
  }
  // The Primary buffer is made here, bound to the client's own instance and table, before the
  // lookup below, which is asked to create a buffer that is missing.
  if (number == 0 && client.primary == nullptr) {
    client.primary = std::make_unique<RPDataBuffer>(client.instance, &client);
  }
  rpBufferByNumber(client, number, true)->CopyRowsFrom(*from);
  // The client's results follow the rows it now holds.
  if (client.instance != nullptr) {
    client.instance->state.Set(State::RecomputePending);
  }
}

}  // namespace

bool rpTablesCompatible(const RPTableRecord& table, const RPTableRecord& other) {
  if (table.ColumnCount() != other.ColumnCount()) {
    return false;
  }
  // Column 0 holds no item and is skipped. The counts are equal by now, so one index is valid in
  // both tables. Names and other column properties play no part in the answer.
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (!SameTypeForSharing(table.columns[static_cast<std::size_t>(c)].type,
                            other.columns[static_cast<std::size_t>(c)].type)) {
      return false;
    }
  }
  return true;
}

// The tests come before any change, so a refusal with -5 leaves both tables as they were, and a
// table that is already this master's client gets 0 without being refreshed.
int rpShareRows(RPTableRecord& master, RPTableRecord& client) {
  if (&master == &client || !rpTablesCompatible(master, client)) {
    return -5;
  }
  if (client.masterTable == &master) {
    return 0;
  }
  if (client.masterTable != nullptr) {
    rpStopSharing(*client.masterTable, client);
  }
  if (!client.clientTables.empty()) {
    rpStopSharing(client, client);
  }
  // The reset has to follow both partings. While the client still had a master, rpResetRows would
  // only forget the rows and not free its own; while it still had clients, it would join them to
  // it again.
  rpResetRows(client);
  rpJoinShareMaster(master, client);
  return 0;
}

void rpJoinShareMaster(RPTableRecord& master, RPTableRecord& client) {
  assert(HoldsNoRows(client) && "a client that holds no rows");
  rpAddShareClient(master, client);
  // The refresh below copies the buffers and leaves the current cell again, but it returns at once
  // during a query-mode switch. Doing both here gives the client its rows in that case too.
  rpCopySharedBuffers(client, master);
  client.currentRow = -1;
  client.currentEntry = kNoCurrentEntry;
  rpRefreshShareClient(client, master);
  // The client's drop-down children retrieve with its connection.
  if (client.instance != nullptr && client.instance->presentation) {
    client.instance->presentation->ShareDropDownConnection(nullptr, client.hostTransaction);
  }
}

void rpAddShareClient(RPTableRecord& master, RPTableRecord& client) {
  assert(&client != &master && client.masterTable == nullptr && client.clientTables.empty() &&
         "a table that shares rows with no other");
  // Saved before the next line overwrites it; rpStopSharing puts this mode back.
  client.storageModeBeforeSharing = client.storageMode;
  SetStorageModeOf(client, master.storageMode);
  client.masterTable = &master;
  client.shareMaster = master.instance;
  // Both lists grow together, even when the client has no instance and a null is added:
  // rpStopSharing finds the position in the first and erases the same position in the second.
  master.clientTables.push_back(&client);
  master.sharingClients.push_back(client.instance);
  // Slot 0 is the master's. With clients numbered 1 and 2 the counter stands at 3: the third
  // client takes 3 and leaves 4.
  client.viewNumber = master.nextViewNumber;
  ++master.nextViewNumber;
}

void rpRemoveClientViews(RPTableRecord& master, int slot) {
  ForEachMasterRow(master, [&](RPRowRecord& row) {
    // Slot 0 is never removed, and a row whose views do not reach the slot is left as it is.
    // Erasing moves later slots down: of slots 0, 1, 2, 3, removing 2 turns the old 3 into 2,
    // which is why the clients must be renumbered afterwards.
    if (slot > 0 && static_cast<std::size_t>(slot) < row.header.Views().size()) {
      RPRowViews& views = row.header.MakeViews();
      views.erase(views.begin() + slot);
    }
  });
}

void rpCopySharedBuffers(RPTableRecord& client, RPTableRecord& master) {
  assert(client.masterTable == &master && "a client of the master");
  CopyBuffer(client, master, 0);
  CopyBuffer(client, master, 2);
  CopyBuffer(client, master, 1);
}

void rpStopSharing(RPTableRecord& master, RPTableRecord& target) {
  if (master.clientTables.empty()) {
    return;
  }
  if (&target == &master) {
    // Each inner call erases the front client, so the loop ends with an empty list and the counter
    // below goes back to 1.
    while (!master.clientTables.empty()) {
      rpStopSharing(master, *master.clientTables.front());
    }
  } else {
    const auto at = std::find(master.clientTables.begin(), master.clientTables.end(), &target);
    if (at == master.clientTables.end()) {
      return;
    }
    // The position is taken before the erase, which invalidates the iterator.
    const auto index = at - master.clientTables.begin();
    master.clientTables.erase(at);
    master.sharingClients.erase(master.sharingClients.begin() + index);
    // The client lets go of the rows; its nested children go with its views of them (rpRemoveClientViews). The
    // host's door redisplays it.
    for (int number : {0, 1, 2}) {
      if (RPDataBuffer* buffer = rpBufferByNumber(target, number)) {
        buffer->Forget();
      }
    }
    // The view number is still needed to find the slot, so it is cleared only after this call.
    rpRemoveClientViews(master, target.viewNumber);
    target.viewNumber = 0;
    target.masterTable = nullptr;
    target.shareMaster = nullptr;
    // The rows it keeps of its own from now on (a nested child's entries hold some) are stored as it stored them.
    SetStorageModeOf(target, target.storageModeBeforeSharing);
    rpNestedSharingEnded(target);
  }
  // Numbers close up in list order, matching the slots that moved down. If the second of clients
  // 1, 2, 3 leaves, the third becomes 2 and the next to join gets 3.
  master.nextViewNumber = static_cast<std::uint16_t>(master.clientTables.size() + 1);
  for (std::size_t k = 0; k < master.clientTables.size(); ++k) {
    master.clientTables[k]->viewNumber = static_cast<std::uint16_t>(k + 1);
  }
  if (master.instance != nullptr) {
    master.instance->state.Set(State::RecomputePending);
  }
}

void rpShareNewRow(RPTableRecord& master, std::int32_t row, BufferId buffer) {
  const int number = static_cast<int>(buffer);
  RPDataBuffer* from = rpBufferByNumber(master, number);
  if (from == nullptr || master.clientTables.empty() || rpQueryModeSwitching(master.instance)) {
    return;
  }
  // The clients share the data rows: in query mode the criteria rows are held out meanwhile, and a row that only
  // the criteria rows have is none of theirs.
  const std::optional<RPQueryModeOff> dataRows = DataRowsOf(master);
  // The 0-based row is used for this test alone, made once the data rows are in place; the clients
  // then take the whole buffer again.
  if (row >= from->RowCount()) {
    return;
  }
  // The clients' views of the row are made when they first lay it out.
  for (RPTableRecord* client : master.clientTables) {
    CopyBuffer(*client, master, number);
  }
}

// Copies the buffers and marks the clients' results for recomputing, but regroups nothing and
// moves no current cell; a caller that needs those does them itself.
void rpSyncShareClients(RPTableRecord& master) {
  const std::optional<RPQueryModeOff> dataRows = DataRowsOf(master);
  for (RPTableRecord* client : master.clientTables) {
    rpCopySharedBuffers(*client, master);
  }
}

void rpMarkSharedRowsChanged(RPTableRecord& table) {
  RPTableRecord& owner = rpRowOwner(table);
  // When the table is the master both entries are the same, and a client is met again in the loop
  // below; setting the flag twice does no harm.
  for (RPTableRecord* shown : {&table, &owner}) {
    if (shown->instance != nullptr) {
      shown->instance->state.Set(State::RecomputePending);
    }
  }
  for (RPTableRecord* client : owner.clientTables) {
    if (client->instance != nullptr) {
      client->instance->state.Set(State::RecomputePending);
    }
  }
}

void rpRowChanged(RPTableRecord& table, const RPInstance* originator, std::int32_t row, int column) {
  assert(column > 0 && column < table.ColumnCount() && "a data column of the table");
  RPTableRecord& owner = rpRowOwner(table);
  if (owner.clientTables.empty()) return;
  // A copy of the list, so that the master's instance can go in front without disturbing the
  // positions the list shares with the client tables. Entries may be null, which the loop skips.
  std::vector<RPInstance*> views = owner.sharingClients;
  views.insert(views.begin(), owner.instance);
  for (RPInstance* view : views) {
    if (view == nullptr || view == originator || view->table == nullptr || view->presentation == nullptr) continue;
    const RPTableRecord& shown = *view->table;
    // Only an editor standing on the changed cell is given new text. A view at row 4, column 3
    // keeps its editor untouched when row 4, column 2 changes, though it is still recomputed and
    // repainted.
    if (shown.currentRow == row && shown.currentColumn == column && shown.currentEntry != kNoCurrentEntry) {
      view->presentation->RefreshEditControl(row, static_cast<std::int16_t>(shown.currentEntry), false, false, -1,
                                             false);
    }
    rpRecomputeAndRepaint(*view);
    if (view->window) platform::InvalidateRect(view->window, nullptr, true);
  }
}

void rpPushRowsToClients(RPTableRecord& master) {
  rpSyncShareClients(master);
  // A second pass, so that the buffers have been offered to all the clients, and the hold on query
  // mode has ended, before the first view catches up.
  for (RPTableRecord* client : master.clientTables) {
    if (client->instance != nullptr && client->instance->presentation != nullptr) {
      client->instance->presentation->CatchUpRows(false, false);
    }
  }
}

void rpRefreshShareClient(RPTableRecord& client, RPTableRecord& master) {
  assert(client.masterTable == &master && "a client of the master");
  if (rpQueryModeSwitching(master.instance)) {
    return;
  }
  // The order matters: grouping works on the rows just copied, and the view follows the new
  // groups. The current cell is dropped because its row number referred to the earlier rows.
  rpCopySharedBuffers(client, master);
  client.currentRow = -1;
  client.currentEntry = kNoCurrentEntry;
  if (client.instance != nullptr) {
    client.instance->state.Set(State::RecomputePending);
    rpRegroupNow(*client.instance);
  }
  rpViewFollowsRows(client.instance, true);
  if (client.instance != nullptr) {
    rpDestroyGraphs(*client.instance);
    rpOleRefreshObjects(*client.instance, false);
  }
}

void rpRefreshShareClients(RPTableRecord& master) {
  if (master.clientTables.empty() || rpQueryModeSwitching(master.instance)) {
    return;
  }
  // Held to the end of the function, so the editors below are also placed while the data rows are
  // in the buffers.
  const std::optional<RPQueryModeOff> dataRows = DataRowsOf(master);
  for (RPTableRecord* client : master.clientTables) {
    rpRefreshShareClient(*client, master);
  }
  // Every client shows its rows from the top, the editor on its first cell.
  for (RPTableRecord* client : master.clientTables) {
    if (client->instance != nullptr && client->instance->presentation != nullptr) {
      client->instance->presentation->RefreshEditControl(0, 0, false, false, -1, false);
    }
  }
}

}  // namespace rp
