/*
 * Renames table columns by position, all or none, since the count is checked before any name is
 * moved.
 */
#include "engine/data/column_name_list.h"

#include <utility>

namespace rp {

bool rpApplyColumnNameList(std::vector<RPColumnDef>& columns, std::vector<std::u16string> names) {
  // Testing empty() first keeps size() - 1 from wrapping around to a huge count.
  if (columns.empty() || names.size() != columns.size() - 1) {
    return false;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    columns[i + 1].name = std::move(names[i]);
  }
  return true;
}

}  // namespace rp
