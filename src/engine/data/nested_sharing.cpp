/*
 * Lets the one child instance of a nested report show a master's rows for a single parent row.
 * Sharing records that row's entry in the link's sharingEntry and joins the child's table to the
 * master. From then on, comparing entry pointers decides whether the child's buffers are filled
 * from the master or from the entry itself. When sharing ends, the mark is cleared first and the
 * buffers are refilled only if the child is still installed for a row.
 */
#include "engine/data/nested_sharing.h"

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/row_sharing.h"
#include "engine/expr/aggregate_cache.h"

namespace rp {
namespace {

constexpr int kRefused = -5;

RPNestedLink* LinkOfTable(const RPTableRecord& table) {
  RPInstance* child = table.instance;
  // A table that its instance no longer holds as its own gets no link, so a table being replaced
  // cannot change the link of its successor.
  if (child == nullptr || child->table.get() != &table) return nullptr;
  return child->nestedLink.get();
}

// The entry the child's buffers were installed from; null while it is idle or runs its own retrieval.
RPNestedRowEntry* InstalledEntry(RPInstance& child) {
  const RPNestedLink* link = child.nestedLink.get();
  if (link == nullptr || link->parent == nullptr || link->useCount == 0 ||
      link->flags.Has(NestedLinkFlag::OwnRetrieval)) {
    return nullptr;
  }
  // Nested numbers start at 1 and list slots at 0: number 1 looks up slot 0. The lookup creates
  // nothing, so the answer can still be null.
  return rpGetNestedRowEntry(*link->parent, link->nestedNumber - 1, link->parentRow,
                             static_cast<NestedBand>(link->band));
}

void Install(RPDataBuffer* into, const RPDataBuffer* from) {
  // A null source leaves the target's rows as they are, so a caller that needs it empty clears it
  // first, as ShowInstalledRows does.
  if (into != nullptr && from != nullptr) into->CopyRowsFrom(*from);
}

// The table lets go of the rows it shows; whoever owns them keeps them.
void ForgetRows(RPTableRecord& table) {
  if (table.primary) table.primary->Forget();
  if (table.filter) table.filter->Reset();
  if (table.deleted) table.deleted->Reset();
}

// The child's buffers show what it is installed for now, and its results follow.
void ShowInstalledRows(RPInstance& child) {
  ForgetRows(*child.table);
  if (const RPNestedRowEntry* entry = InstalledEntry(child)) rpInstallNestedRows(child, *entry);
  rpMarkAggregatesDirty(child);
  ++child.rowChanges;
}

}  // namespace

int rpShareRowsWithNestedChild(RPTableRecord& master, RPInstance& child) {
  RPTableRecord* table = child.table.get();
  RPNestedRowEntry* entry = table != nullptr ? InstalledEntry(child) : nullptr;
  // Every refusal comes before the first change, which is what leaves a refused child as it was.
  if (entry == nullptr || table == &master || !rpTablesCompatible(master, *table)) {
    return kRefused;
  }
  RPNestedLink& link = *child.nestedLink;
  // The same master is not enough: a child sharing for row 2 but now installed for row 5 has
  // another entry, so it leaves the master and joins again for row 5.
  if (table->masterTable == &master && link.sharingEntry == entry) {
    return 0;
  }
  if (table->masterTable != nullptr) {
    rpStopSharing(*table->masterTable, *table);
  }
  if (!table->clientTables.empty()) {
    rpStopSharing(*table, *table);
  }
  // The row's own rows stay with its entry while the child shows the master's.
  ForgetRows(*table);
  // Set before the join, because with a null mark rpShowsSharedRows takes the table for an
  // ordinary client that shows the master's rows for every parent row.
  link.sharingEntry = entry;
  rpJoinShareMaster(master, *table);
  return 0;
}

bool rpShowsSharedRows(const RPTableRecord& client) {
  if (client.masterTable == nullptr) return false;
  const RPNestedLink* link = LinkOfTable(client);
  if (link == nullptr || link->sharingEntry == nullptr) return true;
  // An idle child has no installed entry, and null never equals the mark checked above.
  return InstalledEntry(*client.instance) == link->sharingEntry;
}

bool rpSharesForNestedRow(const RPTableRecord& client) {
  const RPNestedLink* link = LinkOfTable(client);
  return client.masterTable != nullptr && link != nullptr && link->sharingEntry != nullptr;
}

bool rpSharesForParentRow(const RPInstance& child, std::int32_t row) {
  const RPNestedLink* link = child.nestedLink.get();
  if (link == nullptr || link->parent == nullptr || link->sharingEntry == nullptr) return false;
  return rpGetNestedRowEntry(*link->parent, link->nestedNumber - 1, row, static_cast<NestedBand>(link->band)) ==
         link->sharingEntry;
}

void rpInstallNestedRows(RPInstance& child, const RPNestedRowEntry& entry) {
  RPTableRecord& table = *child.table;
  rpMakeBuffers(table);
  const RPNestedLink* link = child.nestedLink.get();
  if (link != nullptr && link->sharingEntry == &entry && table.masterTable != nullptr) {
    const RPTableRecord& master = *table.masterTable;
    Install(table.primary.get(), master.primary.get());
    Install(table.filter.get(), master.filter.get());
    Install(table.deleted.get(), master.deleted.get());
    return;
  }
  Install(table.primary.get(), entry.primary.get());
  Install(table.filter.get(), entry.filter.get());
  Install(table.deleted.get(), entry.deleted.get());
}

void rpNestedSharingEnded(RPTableRecord& client) {
  RPNestedLink* link = LinkOfTable(client);
  if (link == nullptr || link->sharingEntry == nullptr) return;
  // Cleared before the refill; otherwise rpInstallNestedRows could still choose the master's rows.
  link->sharingEntry = nullptr;
  ShowInstalledRows(*client.instance);
}

void rpEndNestedSharingOf(RPNestedRowEntry& entry) {
  RPInstance* child = entry.child;
  RPNestedLink* link = child != nullptr ? child->nestedLink.get() : nullptr;
  if (link == nullptr || link->sharingEntry != &entry) return;
  // Forgotten first: the entry may be going with the parent's rows, which nothing may look into now.
  link->sharingEntry = nullptr;
  if (child->table != nullptr && child->table->masterTable != nullptr) {
    rpStopSharing(*child->table->masterTable, *child->table);
  }
}

void rpForgetNestedSharing(RPTableRecord& client) {
  if (RPNestedLink* link = LinkOfTable(client)) link->sharingEntry = nullptr;
}

}  // namespace rp
