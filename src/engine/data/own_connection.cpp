/*
 * Makes a transaction from the table's own settings, or lets the host supply one, and reports the
 * failure when neither works. A null answer has two meanings, told apart by lastDbErrorCode: 0
 * means the caller goes on with the table's hostTransaction, -1 means no connection. Both failure
 * paths fill lastDbErrorText first, because the event and the error box at the end read it.
 */
#include "engine/data/own_connection.h"

#include <string>

#include "engine/core/database_error_box.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/data/host_database.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table_record.h"
#include "runtime/db/db_transaction.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {

bool rpHasOwnConnectionSettings(const RPTableRecord& table) {
  return !table.connection.dbms.empty() || !table.connection.database.empty();
}

std::unique_ptr<RPTransaction> rpConnectOwnTransaction(RPInstance& instance, RPTableRecord& table) {
  const RPConnectionSettings& own = table.connection;
  table.lastDbErrorCode = -1;
  if (rpHasOwnConnectionSettings(table)) {
    const runtime::DbConnectionSettings settings{own.dbms,     own.logId,  own.logPassword,      own.server,
                                                 own.database, own.userId, own.databasePassword, own.dbParameter};
    auto transaction = std::make_unique<RPTransaction>();
    // Connect answers an object even when it fails; that object carries the reason, and it goes
    // with the local transaction when this block ends.
    transaction->db = runtime::DbTransaction::Connect(settings);
    if (transaction->db->Connected()) {
      table.lastDbErrorCode = 0;
      return transaction;
    }
    table.lastDbErrorText = runtime::MessageText(50, {std::u16string_view(transaction->db->ErrorText())})
                                .value_or(transaction->db->ErrorText());
  } else {
    NotifyHost(instance, static_cast<HostEvent>(kEventNoTransaction));
    // Looked at only after the event, since the host may attach its transaction while handling it.
    if (table.hostTransaction != nullptr) {
      table.lastDbErrorCode = 0;
      return nullptr;
    }
    table.lastDbErrorText = runtime::MessageText(runtime::string_id::kTransactionNotAvailable).value_or(u"");
  }
  // Stays 0 for the error box when the host has not enabled the event.
  std::int32_t answer = 0;
  if ((instance.events.firstMask & kMaskDatabaseError) != 0) {
    answer =
        NotifyHost(instance, static_cast<HostEvent>(kEventDatabaseError),
                   {table.lastDbErrorCode, reinterpret_cast<std::intptr_t>(table.lastDbErrorText.c_str()), 0, 0, 0});
  }
  rpShowDatabaseErrorBox(instance, answer, table.lastDbErrorText);
  return nullptr;
}

}  // namespace rp
