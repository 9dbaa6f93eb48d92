// What the last row-and-column hit test found, as the host reads it.

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"

namespace rp {

std::int32_t RPRecordpane::GetHitRow() const {
  return std::max(instance_.hitRow, 0);
}

int RPRecordpane::GetHitColumn() const {
  const RPObjectRecord* object = instance_.hitObject;
  if (object == nullptr || !instance_.table) {
    return 0;
  }
  for (const RPColumnDef& column : instance_.table->columns) {
    if (column.columnObject == object) {
      return column.number;
    }
  }
  return 0;
}

}  // namespace rp
