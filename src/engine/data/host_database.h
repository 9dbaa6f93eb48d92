#pragma once
// The engine's side of the database layer: the transaction a host attaches to a table (RPTransaction) and the
// operations that retrieval and update run on it. Every database call goes to one work record (the transaction
// or a cursor opened on it) whose error code the caller tests afterwards.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/db/db_transaction.h"

namespace rp {

struct RPTableRecord;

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
[[nodiscard]] bool rpDbCommitChanges(RPTransaction& transaction);
// Undoes the transaction's changes since the last commit. True when the error code is 0 afterwards.
bool rpDbRollbackChanges(RPTransaction& transaction);
// Starts an update. True when the error code is 0 afterwards.
[[nodiscard]] bool rpDbBeginUpdate(RPTransaction& transaction);
// Prepares and runs one statement that gives no rows. True when both succeeded; the reason is in the work record
// otherwise.
bool rpDbExecSql(RPTransaction& transaction, std::u16string_view sql);

// The result columns that table columns `first` .. `end` - 1 take, described from the definition (for a layer
// that reads result types so, request 275): one description per column that is neither computed, a blob nor
// dropped, in column order (the columns of rpColumnBindings), its type by column type (char(n) a text of length n,
// number, decimal with its places, date, time, datetime, timestamp, real, long, ulong). Nothing when such a column
// has a type of no database form.
std::optional<std::vector<runtime::ColumnDescription>> rpBindResultColumns(const RPTableRecord& table, int first,
                                                                           int end);

}  // namespace rp
