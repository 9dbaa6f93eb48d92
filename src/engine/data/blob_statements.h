#pragma once
// The documents of table-blob and ink-picture columns are not part of the retrieved row: each is read per row by a
// blob read statement and written back, when it changed, by a blob write statement. Both locate the row by the
// object's database table and its key clause, in which ":name" (or ":#number") stands for the row's value of a
// column.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/item_value.h"

namespace rp {

namespace runtime {
class DbTransaction;
}  // namespace runtime

class RPDataBuffer;
struct RPColumnDef;
struct RPInstance;
struct RPTableRecord;

// Appends the key clause with every reference outside a quoted string replaced by the row's value of that column,
// written as the update's where clause writes it (a null as NULL). A reference to no column is dropped. False
// (with `error` set) when a value has no literal in the database's dialect.
bool rpExpandKeyClause(runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row,
                       std::u16string_view keyClause, std::u16string& out, std::u16string& error);

// Appends the row's value of `column` as an SQL literal of the database's dialect; a missing item as "NULL".
bool rpBlobAppendSqlValue(runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row, int column,
                          std::u16string& out, std::u16string& error);

// Whether the column's document is read and written by blob statements: a blob column shown by a table blob or an
// ink picture.
bool rpIsStatementBlobColumn(const RPColumnDef& column);

// Where the items of the column keep their documents: a table blob's in a temporary file, an ink picture's by the
// ink rule, any other blob column's in memory.
BlobKeeping rpBlobKeeping(const RPColumnDef& column);

// Reads the documents of a Primary row's statement blob columns into its items (null when the database holds
// none); an ink picture's background image rides along in its item. 1 done; 0 when the database failed, with its
// text in `error`.
[[nodiscard]] int rpRetrieveRowBlobs(RPInstance& instance, runtime::DbTransaction& db, std::int32_t row,
                                     std::u16string& error);

// Whether a document of the row's statement blob columns is marked modified.
bool rpRowBlobsModified(const RPTableRecord& table, const RPDataBuffer& buffer, std::int32_t row);

// Writes every modified document of the row's statement blob columns. 1 done; 0 on a failure: `statement` then
// holds "UPDATEBLOB " with the database's text and the clause, and `error` the reason (for a row the statement
// did not find, "Write of blob failed. Ensure row is inserted before blob is written.").
[[nodiscard]] int rpUpdateRowBlobs(RPTableRecord& table, runtime::DbTransaction& db, const RPDataBuffer& buffer,
                                   std::int32_t row, std::u16string& statement, std::u16string& error);

// The message of a blob write that found no row.
inline constexpr std::u16string_view kBlobRowMissingMessage =
    u"Write of blob failed. Ensure row is inserted before blob is written.";

}  // namespace rp
