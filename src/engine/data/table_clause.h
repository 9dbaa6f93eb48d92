#pragma once
// The readers of the "table(" clause and of its parts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/table_record.h"

namespace rp {

struct RPCompileContext;

// Reads the clause body into a new table record and points the instance at it. Returns 0, or 1 on any error
// (the instance then keeps the table it had).
int rpReadTableClause(RPCompileContext& context);

// "(" attributes ")": a column definition, or nothing when it is bad.
std::optional<RPColumnDef> rpReadColumnDef(RPCompileContext& context);
// "(" ("(" name "," type ["," text] ")" [","])* ")", or nothing.
std::optional<std::vector<RPRetrieveArg>> rpReadRetrieveArgs(RPCompileContext& context);
// "(" ("(" parameter "," kind ... ")" ",")* ")", or nothing.
std::optional<std::vector<RPUpdateArg>> rpReadUpdateArgs(RPCompileContext& context);
// "(" (keyword "=" value)* [")"] into `settings`; an unknown keyword ends the reading. Always succeeds.
void rpReadWebServiceSettings(RPCompileContext& context, RPWebServiceSettings& settings);
// "SQL" 0 and "SP" 1 in any case, "WS" 3 as written; -1 for anything else.
int rpReadMethodType(RPCompileContext& context);
// Stores `text` as crosstab text `index`, growing the array with empty texts as needed.
void rpReadCrosstabData(std::size_t index, std::u16string text, std::vector<std::u16string>& texts);
// The retrieve statement with each ":name" placeholder (outside quotes and comments) replaced by the character
// with code 1; the names, with their ":", go to the record's placeholder list in order.
std::u16string rpConvertRetrieveText(RPTableRecord& record, std::u16string_view text);
// True when every placeholder names a retrieval argument (compared without regard to case); stores the matches.
bool rpMatchPlaceholders(RPTableRecord& record);
// Resolves the column names of the column arguments to column numbers (the last matching column wins).
void rpResolveUpdateArgColumns(const RPTableRecord& record, std::vector<RPUpdateArg>& arguments);

}  // namespace rp
