#pragma once
// Renaming the columns of a table from a list of names, as a crosstab does from its source's names.

#include <string>
#include <vector>

#include "engine/data/table_record.h"

namespace rp {

// When `names` holds exactly one name for each table column (columns 1 .. n - 1 of `columns`), the i-th name
// becomes the name of column i + 1 and the answer is true; otherwise nothing changes.
bool rpApplyColumnNameList(std::vector<RPColumnDef>& columns, std::vector<std::u16string> names);

}  // namespace rp
