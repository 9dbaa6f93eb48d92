#pragma once
// Connecting a table with its own connection settings, for a retrieve or an update that has no host transaction.

#include <memory>

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPTransaction;

// A new transaction made from the table's connection settings (a DBMS or a database must be named). On failure
// the table's last database error holds "Cannot connect!" with the database's reason (no password in it), or
// "Database transaction information not available." when no settings are given; the database-error event (1536)
// is raised when enabled, and null is answered.
std::unique_ptr<RPTransaction> rpConnectOwnTransaction(RPInstance& instance, RPTableRecord& table);

}  // namespace rp
