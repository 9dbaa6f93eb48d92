#pragma once
// Writes rows as a "data(" clause.

#include <vector>

#include "engine/data/stored_rows.h"

namespace rp {

struct RPSyntaxOutput;
struct RPTableRecord;

// "data(", then for each row and each data column the item: "null " for null; a text quoted and escaped; a number
// as a blank and its shortest text; a date, time or date-time as its literal; each value but null followed by
// ","; then ") ".
void rpWriteDataClause(RPSyntaxOutput& output, const RPTableRecord& table, const std::vector<RPStoredRow>& rows);

}  // namespace rp
