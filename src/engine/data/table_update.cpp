#include "engine/data/table_update.h"

#include <string>
#include <vector>

#include "engine/core/database_error_box.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/nested_report.h"
#include "engine/data/own_connection.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table_record.h"
#include "engine/data/update_driver.h"
#include "engine/data/update_ws.h"
#include "engine/data/view_catch_up.h"
#include "runtime/db/db_transaction.h"

namespace rp {
namespace {

bool SecondEnabled(const RPInstance& instance, std::uint32_t bit) {
  return (instance.events.secondMask & bit) != 0;
}

// The code of a statement kind in the preview event: insert 2, delete 3, update 4.
std::intptr_t StatementCode(char16_t kind) {
  switch (kind) {
    case u'I':
      return 2;
    case u'D':
      return 3;
    default:
      return 4;
  }
}

RPUpdateHooks HostHooks(RPInstance& instance, RPTableRecord& table) {
  RPUpdateHooks hooks;
  hooks.preview = [&instance, &table](char16_t kind, std::u16string& sql, BufferId buffer, std::int32_t row) {
    if (!SecondEnabled(instance, kMaskSqlPreview)) {
      return 0;
    }
    RPStatementSlot slot{sql, buffer, row};
    std::int32_t answer = 0;
    {
      RPStatementSlotScope scope(table, slot);
      answer = NotifyHost(instance, static_cast<HostEvent>(kEventSqlPreview),
                          {3, StatementCode(kind), reinterpret_cast<std::intptr_t>(slot.sql.c_str()),
                           static_cast<std::intptr_t>(buffer), row});
    }
    sql = std::move(slot.sql);
    return static_cast<int>(answer);
  };
  hooks.failure = [&instance, &table](std::int32_t code, std::u16string_view message, std::u16string_view sql,
                                      BufferId buffer, std::int32_t row) {
    const std::u16string text(message);
    std::int32_t answer = 0;
    if ((instance.events.firstMask & kMaskDatabaseError) != 0) {
      RPStatementSlot slot{std::u16string(sql), buffer, row};
      RPStatementSlotScope scope(table, slot);
      answer = NotifyHost(
          instance, static_cast<HostEvent>(kEventDatabaseError),
          {code, reinterpret_cast<std::intptr_t>(text.c_str()), reinterpret_cast<std::intptr_t>(slot.sql.c_str()),
           static_cast<std::intptr_t>(slot.buffer), slot.row});
    }
    // The host that shows no error box (a served page) says why from the message text.
    instance.messageText = text;
    rpShowDatabaseErrorBox(instance, answer, text);
  };
  hooks.end = [&instance](std::int32_t inserted, std::int32_t updated, std::int32_t deleted) {
    if (SecondEnabled(instance, kMaskUpdateEnd)) {
      NotifyHost(instance, static_cast<HostEvent>(kEventUpdateEnd), {inserted, updated, deleted});
    }
  };
  return hooks;
}

// The table's transaction in use names the update's transaction while the update runs, and none afterwards.
class ActiveTransactionScope {
 public:
  ActiveTransactionScope(RPTableRecord& table, RPTransaction* transaction) : table_(table) {
    table_.activeTransaction = transaction;
  }
  ActiveTransactionScope(const ActiveTransactionScope&) = delete;
  ActiveTransactionScope& operator=(const ActiveTransactionScope&) = delete;
  ~ActiveTransactionScope() { table_.activeTransaction = nullptr; }

 private:
  RPTableRecord& table_;
};

// Accepts the pending edit text of the instance and of every instance that shows the same rows: false as soon as
// one refuses.
bool AcceptEveryView(RPInstance& instance) {
  if (!rpAcceptPendingEdit(&instance) || instance.table == nullptr) return false;
  const RPTableRecord& owner = rpRowOwner(*instance.table);
  std::vector<RPInstance*> views = owner.sharingClients;
  views.push_back(owner.instance);
  for (RPInstance* view : views) {
    if (view != nullptr && view != &instance && !rpAcceptPendingEdit(view)) return false;
  }
  return true;
}

// The outcome of sending the changes: rpUpdateTable's 0 or -1.
RPUpdateOutcome Sent(std::int32_t result) {
  return result == 0 ? RPUpdateOutcome::Updated : RPUpdateOutcome::Failed;
}

}  // namespace

RPUpdateOutcome rpTableUpdate(RPInstance& instance, bool accept, bool resetFlags) {
  if (instance.table == nullptr) {
    return RPUpdateOutcome::Failed;
  }
  // A nested child's update changes the rows of the parent row it is installed for.
  const RPNestedChildStore store(instance);
  RPTableRecord& table = *instance.table;
  // The edits in progress, here and in every view of the same rows, go into their rows before the rows are sent.
  if (accept && !AcceptEveryView(instance)) {
    return RPUpdateOutcome::Failed;
  }
  // A nested child's events reach its parent's host.
  RPInstance& events = rpEventInstance(instance);
  if (SecondEnabled(events, kMaskUpdateStart) && NotifyHost(events, static_cast<HostEvent>(kEventUpdateStart)) != 0) {
    return RPUpdateOutcome::Refused;
  }
  if (rpHasWebServiceMethods(table)) {
    // No transaction: each row goes to its method as it comes. A failure raises no update end.
    RPUpdateCounts counts;
    const std::int32_t result = rpUpdateTableWS(instance, table, !resetFlags, &counts);
    // The outputs that the calls stored show.
    rpViewFollowsRows(&instance, false);
    if (result == 0 && SecondEnabled(events, kMaskUpdateEnd)) {
      NotifyHost(events, static_cast<HostEvent>(kEventUpdateEnd), {counts.inserted, counts.updated, counts.deleted});
    }
    return result == 0 ? RPUpdateOutcome::Updated : RPUpdateOutcome::WebServiceFailed;
  }
  const RPUpdateHooks hooks = HostHooks(events, table);
  if (table.hostTransaction != nullptr && table.hostTransaction->db != nullptr) {
    const ActiveTransactionScope active(table, table.hostTransaction);
    return Sent(rpUpdateTable(table, table.hostTransaction->Db(), UpdateTransaction::Host, !resetFlags, hooks));
  }
  if (table.updateTable.empty() && !table.deleteMethod && !table.insertMethod && !table.updateMethod) {
    // Refused before any connection is made: the update reports that the table cannot be updated.
    const auto none = runtime::DbTransaction::Connect({});
    return Sent(rpUpdateTable(table, *none, UpdateTransaction::Own, !resetFlags, hooks));
  }
  const std::unique_ptr<RPTransaction> own = rpConnectOwnTransaction(instance, table);
  if (own == nullptr && table.hostTransaction != nullptr && table.hostTransaction->db != nullptr) {
    // The host attached a transaction when told that the table has none.
    const ActiveTransactionScope active(table, table.hostTransaction);
    return Sent(rpUpdateTable(table, table.hostTransaction->Db(), UpdateTransaction::Host, !resetFlags, hooks));
  }
  if (own == nullptr) {
    // The connection reported its failure (event 1536 and the box).
    if (SecondEnabled(events, kMaskUpdateEnd)) {
      NotifyHost(events, static_cast<HostEvent>(kEventUpdateEnd), {0, 0, 0});
    }
    return RPUpdateOutcome::Failed;
  }
  const ActiveTransactionScope active(table, own.get());
  return Sent(rpUpdateTable(table, own->Db(), UpdateTransaction::Own, !resetFlags, hooks));
}

}  // namespace rp
