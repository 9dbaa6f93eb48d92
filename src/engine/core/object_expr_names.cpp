#include "engine/core/object_expr_names.h"

#include <cstddef>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

int RPPresentationExprNames::ColumnOfObject(std::u16string_view lowerName) const {
  const RPObjectRecord* record = presentation_.LookupRecord(lowerName);
  const RPInstance& instance = presentation_.Instance();
  if (record == nullptr || record->kind != ObjectKind::Column || instance.table == nullptr) {
    return 0;
  }
  const auto& columns = instance.table->columns;
  for (std::size_t n = 1; n < columns.size(); ++n) {
    if (columns[n].columnObject == record) {
      return static_cast<int>(n);
    }
  }
  return 0;
}

const RPAttrValue* RPPresentationExprNames::ComputedField(std::u16string_view lowerName) const {
  const RPObjectRecord* record = presentation_.LookupRecord(lowerName);
  return record != nullptr ? rpComputedFieldValue(*record) : nullptr;
}

}  // namespace rp
