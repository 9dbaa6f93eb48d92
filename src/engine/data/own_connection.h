#pragma once
// Connecting a table with its own connection settings, for a retrieve or an update that has no host transaction.

#include <cstdint>
#include <memory>

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPTransaction;

// Raised (always) when a table has no settings to connect with: the host may attach a transaction meanwhile.
inline constexpr std::uint16_t kEventNoTransaction = 2341;

// Whether the table names connection settings of its own: a DBMS or a database.
bool rpHasOwnConnectionSettings(const RPTableRecord& table);

// A new transaction made from the table's connection settings (a DBMS or a database must be named). Without
// settings, event 2341 is raised first; when the host attached a transaction to the table during it, null is
// answered with no error and the caller takes the table's host transaction. On failure the table's last database
// error holds "Cannot connect!" with the database's reason (no password in it), or "Database transaction
// information not available." when no settings are given; the database-error event (1536) is raised when
// enabled, and null is answered.
std::unique_ptr<RPTransaction> rpConnectOwnTransaction(RPInstance& instance, RPTableRecord& table);

}  // namespace rp
