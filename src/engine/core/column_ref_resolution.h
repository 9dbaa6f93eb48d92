#pragma once
// Resolving a tab-separated list of column numbers and object names ("2\tsalary\t0") to the objects it names, as
// the instance does for its sparse column list.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/data/table_record.h"

namespace rp {

struct RPObjectRecord;

// Finds an object by its lower-cased name; null when there is none.
using ObjectByName = std::function<RPObjectRecord*(std::u16string_view lowerName)>;

// The objects of the list, in its order: a number n selects the object bound to table column n (columns 1 ..
// columns.size() - 1), a name is looked up with `findObject`. Items that name nothing are skipped (see
// runtime/table/column_ref_list.h for how items are read).
std::vector<RPObjectRecord*> rpResolveColumnRefList(std::u16string_view list, std::span<const RPColumnDef> columns,
                                                    const ObjectByName& findObject);

}  // namespace rp
