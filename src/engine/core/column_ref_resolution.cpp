/*
 * Turns a column reference list into object pointers, keeping the list's order and any repeats.
 */
#include "engine/core/column_ref_resolution.h"

#include "runtime/table/column_ref_list.h"

namespace rp {

std::vector<RPObjectRecord*> rpResolveColumnRefList(std::u16string_view list, std::span<const RPColumnDef> columns,
                                                    const ObjectByName& findObject) {
  // Element 0 is not a table column: four elements give columns 1 to 3, and a number indexes the
  // span directly.
  const int tableColumns = columns.empty() ? 0 : static_cast<int>(columns.size()) - 1;
  std::vector<RPObjectRecord*> objects;
  for (const runtime::ColumnRef& ref : runtime::rpSplitColumnRefList(list, tableColumns)) {
    RPObjectRecord* object =
        ref.column > 0 ? columns[static_cast<std::size_t>(ref.column)].columnObject : findObject(ref.name);
    if (object != nullptr) {
      objects.push_back(object);
    }
  }
  return objects;
}

}  // namespace rp
