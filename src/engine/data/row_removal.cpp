#include "engine/data/row_removal.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/regroup.h"
#include "engine/data/row_record.h"
#include "engine/data/row_sharing.h"
#include "engine/data/storage_mode.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/ole_gob.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

bool IsUpdateMethod(const std::unique_ptr<RPUpdateMethod>& method) {
  return method != nullptr && method->type != UpdateMethodType::Sql;
}

void MarkRecomputePending(RPTableRecord& table) {
  if (table.instance != nullptr) {
    table.instance->state.Set(State::RecomputePending);
  }
}

// Rows of one fixed height on one line each simply move up one row; any other layout is redone by the layout.
void ShiftRowsUp(RPTableRecord& owner, RPInstance* instance, std::int32_t from) {
  const bool fixedRows = instance == nullptr || (instance->groups.empty() &&
                                                 (instance->detail == nullptr || !instance->detail->heightAutosize) &&
                                                 !instance->state.Has(State::PrintPreview));
  const bool filtered = owner.filter != nullptr && owner.filter->filter != nullptr;
  if (!fixedRows || rpRowsAcross(instance) != 1 || filtered) {
    if (instance == nullptr) return;
    // Groups without sort lists keep their rows in place: they may be found again when the rows are next read.
    const bool sorted = std::any_of(instance->groups.begin(), instance->groups.end(),
                                    [](const auto& group) { return group != nullptr && !group->sortKeys.empty(); });
    if (!sorted && instance->presentation != nullptr && instance->presentation->CatchUpRowsLater(true)) return;
    rpRegroupNow(*instance);
    if (instance->presentation != nullptr) instance->presentation->InvalidateLayout();
    return;
  }
  const std::int32_t height = rpDetailHeightPixels(instance);
  RPDataBuffer& primary = *owner.primary;
  for (std::int32_t i = from; i < primary.RowCount() && height != 0; ++i) {
    primary.View(i, owner.viewNumber).y -= height;
  }
}

// The documents of the row's table-blob and ink-picture items stop being used: the control lets go what it holds
// for them before they go.
void ResetHeldBlobs(RPTableRecord& owner, const RPRowRecord& record, const RPRowLayout& layout) {
  RPRecordpane& presentation = *owner.instance->presentation;
  for (int c = 1; c < layout.ColumnCount() && c < owner.ColumnCount(); ++c) {
    if (!IsBlobType(layout.types[static_cast<std::size_t>(c)])) continue;
    const RPItemValue value = rpReadResidentSlot(record, layout, c);
    const auto* item = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
    if (item == nullptr || *item == nullptr) continue;
    switch (rpBlobKeeping(owner.columns[static_cast<std::size_t>(c)])) {
      case BlobKeeping::File:
        presentation.TableBlobResetHeldData(**item);
        break;
      case BlobKeeping::Ink:
        presentation.InkPicResetHeldData(**item);
        break;
      case BlobKeeping::Memory:
        break;
    }
  }
}

}  // namespace

bool rpTableIsUpdatable(const RPTableRecord& table) {
  return !table.updateTable.empty() || IsUpdateMethod(table.updateMethod) || IsUpdateMethod(table.insertMethod) ||
         IsUpdateMethod(table.deleteMethod);
}

int rpRemoveRow(RPTableRecord& table, std::int32_t row, int buffer) {
  if (buffer != 0 && buffer != 2) {
    return -5;
  }
  RPTableRecord& owner = rpRowOwner(table);
  RPDataBuffer* from = rpBufferByNumber(owner, buffer);
  if (from == nullptr || row < 1 || row > from->RowCount()) {
    return -5;
  }
  const std::int32_t index = row - 1;
  RPRowRecord* record = from->Row(index);
  const RPRowLayout& layout = rpEnsureRowLayout(owner);
  if (owner.blobColumns > 0 && owner.instance != nullptr && owner.instance->presentation) {
    ResetHeldBlobs(owner, *record, layout);
  }
  if (!record->header.status.Has(RowStatus::New) && rpTableIsUpdatable(owner)) {
    // The Deleted buffer keeps no blob data.
    for (int c = 1; c < layout.ColumnCount() && owner.blobColumns > 0; ++c) {
      if (IsBlobType(layout.types[static_cast<std::size_t>(c)])) {
        // The document and its container go with the item.
        rpClearSlot(*record, layout, c);
      }
    }
    rpBufferByNumber(owner, 1, true)->AppendRow(record);
  } else {
    // A blob item's document and container go with the row.
    rpDestroyRow(record, layout);
  }
  from->RemoveSlot(index);
  rpSyncShareClients(owner);
  return 0;
}

int rpDeleteRowAt(RPTableRecord& table, std::int32_t row, int buffer) {
  if (buffer != 0) {
    return rpRemoveRow(table, row, buffer);
  }
  RPTableRecord& owner = rpRowOwner(table);
  RPDataBuffer* primary = owner.primary.get();
  const std::int32_t count = primary != nullptr ? primary->RowCount() : 0;
  const std::int32_t index = row == 0 ? table.currentRow : row - 1;
  if (count == 0 || index < 0 || index >= count) {
    return -1;
  }
  // The edit in progress of another row goes into it before the rows below the deleted one move up.
  if (index != table.currentRow) rpAcceptPendingEdit(table.instance);
  // The rows' nested-report children name their parent rows by position, which the delete changes.
  if (table.instance != nullptr && table.instance->state2.Has(State2::HasNestedReports)) {
    rpRowsAboutToMove(*table.instance);
  }
  primary->Row(index)->header.status.Set(RowStatus::Deleted);
  owner.flags.Set(TableFlag::RowStatesChanged);
  MarkRecomputePending(table);
  // The current row stays on its data; deleting it moves it to the row above when it was the last.
  std::int32_t& current = table.currentRow;
  if (count == 1) {
    current = -1;
  } else if (current > index || (current == index && index == count - 1)) {
    --current;
  }
  rpRemoveRow(owner, index + 1, 0);
  ShiftRowsUp(owner, table.instance, index);
  if (current < 0 || current >= primary->RowCount()) {
    // No current cell is left: neither row nor column.
    current = -1;
    table.currentEntry = kNoCurrentEntry;
  }
  rpViewFollowsRows(table.instance, false);
  return 1;
}

void rpResetRows(RPTableRecord& table) {
  RPTableRecord& owner = rpRowOwner(table);
  if (&owner != &table) {
    // A client's rows are the master's: it only lets go of them.
    for (int number : {0, 1, 2}) {
      if (RPDataBuffer* buffer = rpBufferByNumber(table, number)) {
        buffer->Forget();
      }
    }
    return;
  }
  const std::vector<RPTableRecord*> clients = owner.clientTables;
  // A nested child goes on sharing for its parent row: it only lets go of the rows that go now. Every other client
  // stops, and joins again below.
  std::vector<bool> nested(clients.size());
  for (std::size_t k = 0; k < clients.size(); ++k) {
    RPTableRecord& client = *clients[k];
    nested[k] = rpSharesForNestedRow(client);
    if (!nested[k]) {
      rpStopSharing(owner, client);
      continue;
    }
    if (!rpShowsSharedRows(client)) continue;  // installed for another parent row, it shows that row's rows
    for (int number : {0, 1, 2}) {
      if (RPDataBuffer* buffer = rpBufferByNumber(client, number)) buffer->Forget();
    }
  }
  // The nested-report children of the Primary rows go first: they name their parent rows. The rows that come
  // next retrieve their children again, even after a cancelled retrieval.
  if (owner.instance != nullptr && owner.instance->state2.Has(State2::HasNestedReports)) {
    rpDiscardRowObjects(*owner.instance);
    if (RPNestedLink* link = owner.instance->nestedLink.get(); link != nullptr && link->parent == nullptr) {
      link->flags.Clear(NestedLinkFlag::RootCancelled);
    }
  }
  for (int number : {1, 2, 0}) {
    if (RPDataBuffer* buffer = rpBufferByNumber(owner, number)) {
      buffer->FreeAllRows();
      buffer->Reset();
    }
  }
  owner.nextRowId = 0;
  rpSwapFileTruncate(owner);
  // The editor stands on no cell and the window shows the rows gone.
  if (RPInstance* instance = owner.instance; instance != nullptr && instance->presentation != nullptr) {
    instance->presentation->RefreshEditControl(-1, -1, false, false, -1, false);
    if (instance->window) platform::InvalidateRect(instance->window, nullptr, true);
  }
  if (owner.instance != nullptr) {
    rpDestroyGraphs(*owner.instance);
    rpOleRefreshObjects(*owner.instance, false);
  }
  for (std::size_t k = 0; k < clients.size(); ++k) {
    RPTableRecord& client = *clients[k];
    if (!nested[k]) {
      rpShareRows(owner, client);
    } else if (client.masterTable == &owner) {  // its entry may have gone with the master's rows
      rpRefreshShareClient(client, owner);
    }
  }
}

std::int32_t rpBufferRowCount(RPTableRecord& table, int buffer) {
  RPDataBuffer* found = rpBufferByNumber(table, buffer);
  return found != nullptr ? found->RowCount() : 0;
}

void rpSetBufferRowCount(RPTableRecord& table, int buffer, std::int32_t count) {
  if (RPDataBuffer* found = rpBufferByNumber(table, buffer)) {
    found->SetRowCount(count);
  }
}

}  // namespace rp
