#pragma once
// The rows a definition carries with it ("data(" clause): per row one item per column, indexed by column number,
// in the item form the row buffers take. They are kept with the table until the Primary buffer is loaded from them.

#include <cstdint>
#include <vector>

#include "engine/data/item_value.h"

namespace rp {

struct RPColumnDef;
struct RPTableRecord;
struct RPInstance;

using RPStoredRow = std::vector<RPItemValue>;

// A column that the definition's own rows hold a value for: a column that is not dropped, not computed and not a
// blob. The reader and the writer of the rows share this rule.
bool rpIsDataColumn(const RPColumnDef& column);

// Appends the stored rows to the table's Primary buffer, item by item without change bookkeeping. Returns the
// number of rows appended, or -1 when the table has no Primary buffer or an item does not fit its column.
[[nodiscard]] std::int32_t rpLoadStoredRows(RPTableRecord& table);

// Brings the rows of an instance's table up when the instance is brought up (its control window is made, or it is
// set up without one): opens the swap file of disk storage, moves the definition's own rows into the Primary buffer
// (they are then no longer kept apart), sorts, and filters when the table has a filter. Answers the Primary row
// count; 0 without a table, -1 when the rows could not be stored (those stored so far stay).
std::int32_t rpBringUpRows(RPInstance& instance);
// Appends the definition's own rows to the Primary buffer again as rpBringUpRows brought them up, sorted and
// filtered: for a nested child whose rows of its own went with the parent row that kept them. Answers the Primary row
// count; 0 when the definition came without rows, -1 when they could not be stored.
std::int32_t rpReloadDefinitionRows(RPInstance& instance);

}  // namespace rp
