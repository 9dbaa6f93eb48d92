#pragma once
// The engine's side of the database layer: the transaction a host attaches to a table (RPTransaction) and the
// operations that retrieval and update run on it. Every database call goes to one work record (the transaction
// or a cursor opened on it) whose error code the caller tests afterwards.

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/db/db_transaction.h"

namespace rp {

// A transaction of the database layer. A host opens one and attaches it to tables; retrieval and update neither
// commit nor roll it back: the host does.
struct RPTransaction {
  std::unique_ptr<runtime::DbTransaction> db;

  runtime::DbTransaction& Db() const { return *db; }
};

// Opens a target as runtime::DbTransaction::Open names them. Never null; a failed open gives a transaction whose
// work record holds the reason (runtime::kDbNotConnected).
std::unique_ptr<RPTransaction> rpOpenHostTransaction(std::u16string_view target);

// The answer of the layer to a numbered question (223 argument binding, 275, 392 to 394 ...).
std::int32_t rpDbCapability(const RPTransaction& transaction, runtime::DbCapability question);

// Makes the transaction's changes permanent. True when the work record's error code is 0 afterwards.
bool rpDbCommitChanges(RPTransaction& transaction);
// Undoes the transaction's changes since the last commit. True when the error code is 0 afterwards.
bool rpDbRollbackChanges(RPTransaction& transaction);
// Starts an update. True when the error code is 0 afterwards.
bool rpDbBeginUpdate(RPTransaction& transaction);

}  // namespace rp
