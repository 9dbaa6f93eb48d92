#pragma once
// Writing a table's changes back to its database, and re-selecting one row.
//
// An update sends, on one transaction and in this order: a DELETE for every retrieved row of the Deleted buffer;
// with key changes written as delete and insert (UPDATEKEYINPLACE off), a DELETE for every key-changed row of the
// Primary and then the Filter buffer; then an INSERT for every new modified row and an UPDATE (or, for a key
// change, an INSERT) for every other modified row of the Primary and then the Filter buffer. A table with
// stored-procedure methods calls its procedures instead of the statements. Every value is a literal of the
// connection's dialect or, where the connection batches (request 242), a bound "?" parameter.
//
// The first failing row ends the update: nothing later is sent, an own transaction is rolled back, the row and
// item statuses stay as they were (values that the update had fetched into rows are put back) and the counts
// reported at the end are 0. Only a successful update resets the statuses (unless asked to keep them).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/column_type.h"
#include "engine/data/item_value.h"
#include "runtime/db/db_transaction.h"

namespace rp {

struct RPTableRecord;
struct RPColumnDef;

// The host's part in an update; every member may be empty.
struct RPUpdateHooks {
  // Before each statement or procedure call ('D' delete, 'I' insert, 'U' update) with the 1-based row of the
  // buffer: 0 sends the statement (which the hook may replace), 1 stops the update (the row fails), 2 skips the
  // statement (the row counts as written). Any other answer skips a statement but lets a procedure call go ahead.
  std::function<int(char16_t kind, std::u16string& sql, BufferId buffer, std::int32_t row)> preview;
  // A failed update: the error code, the message ("...No changes made to database...") and the failing row's
  // statement (empty when the row failed before its statement was complete), with the buffer and the 1-based row
  // that failed (0 when no row was being written). The table's last database error code and text hold the same
  // while it runs.
  std::function<void(std::int32_t code, std::u16string_view message, std::u16string_view sql, BufferId buffer,
                     std::int32_t row)>
      failure;
  // After every update, successful or not: the inserted, updated and deleted counts (0 after a failure).
  std::function<void(std::int32_t inserted, std::int32_t updated, std::int32_t deleted)> end;
};

// How the update treats the transaction it is given.
enum class UpdateTransaction {
  Own,   // the update commits on success and rolls back on failure
  Host,  // the host's: the update neither commits nor rolls back
};

// The counts of the last update of a table.
struct RPUpdateCounts {
  std::int32_t inserted = 0;
  std::int32_t updated = 0;
  std::int32_t deleted = 0;
};

// Sends the table's changes. 0 success; -1 when the table names neither an update table nor update methods, or a
// row, the batch or the commit failed (reported through hooks.failure). keepStatus: a successful update leaves
// the row and item statuses as they are; otherwise the current values become the original ones, the Deleted
// buffer is emptied and every row is not modified.
// The instance's side of an update (the pending edit texts, the host's events) is rpTableUpdate's; a table with
// web-service methods is updated through them instead (engine/data/update_ws.h).
[[nodiscard]] std::int32_t rpUpdateTable(RPTableRecord& table, runtime::DbTransaction& db, UpdateTransaction kind,
                                         bool keepStatus = false, const RPUpdateHooks& hooks = {},
                                         RPUpdateCounts* counts = nullptr);

// Fetches the updatable and timestamp columns of a Primary row (1-based) again by its key (the key's original
// values) and stores them; the row is then neither modified nor key-changed (a new row stays new) and has no
// originals. 1 done; -1 when the table has no SQL source or update table, the row does not exist, or the database
// failed or gave no row (the reason in `why` when given: "Select Error: " and the database's text or "Row changed
// between retrieve and reselect.", or "Select Error: Column lists do not match."). `preview`, when given, sees the
// statement before it runs and may replace it; its false abandons the reselect (-1) before anything is sent.
[[nodiscard]] std::int32_t rpReselectRow(RPTableRecord& table, runtime::DbTransaction& db, std::int32_t row,
                                         std::u16string* why = nullptr,
                                         const std::function<bool(std::u16string& sql)>& preview = {});

// An item as the database layer takes it (a BINARYHEX text as the bytes its hex digits give); nothing for a value
// that has no database form.
std::optional<runtime::DbValue> rpItemToDbValue(const RPItemValue& value, const RPColumnDef& column);
// A database value as an item of the column; nothing when it does not fit the column's type.
std::optional<RPItemValue> rpDbValueToItem(const runtime::DbValue& value, const RPColumnDef& column);

// The texts that the update uses as they stand.
inline constexpr std::u16string_view kRowChangedMessage = u"Row changed between retrieve and update.";
inline constexpr std::u16string_view kKeyNotUniqueMessage = u"Key is not unique.";
inline constexpr std::u16string_view kNotUpdatableMessage = u"Recordpane does not have UPDATE capability.";
inline constexpr std::u16string_view kSelectErrorPrefix = u"Select Error: ";
inline constexpr std::u16string_view kRowChangedReselectMessage = u"Row changed between retrieve and reselect.";
inline constexpr std::u16string_view kReselectColumnsMessage = u"Select Error: Column lists do not match.";

}  // namespace rp
