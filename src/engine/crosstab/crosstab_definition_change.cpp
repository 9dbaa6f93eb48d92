// A crosstab's lists changed through its properties (CROSSTAB.COLUMNS, .ROWS, .VALUES, .DYNAMIC): the lists are
// compiled over the crosstab's source columns and the crosstab is regenerated from them, dynamic or static.

#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_dialog.h"
#include "engine/crosstab/crosstab_redefine.h"

namespace rp {

bool RPRecordpane::RedefineCrosstab(std::u16string_view columns, std::u16string_view rows, std::u16string_view values,
                                    bool dynamic) {
  RPInstance& instance = instance_;
  RPTableRecord* source = rpCrosstabDialogSource(instance);
  if (source == nullptr) return false;
  AttrRef columnList = rpCompileOverCrosstabSource(instance, *source, columns);
  AttrRef rowList = rpCompileOverCrosstabSource(instance, *source, rows);
  AttrRef valueList = rpCompileOverCrosstabSource(instance, *source, values);
  if (columnList == nullptr || rowList == nullptr || valueList == nullptr) return false;
  return rpCrosstabRedefine(instance, std::move(columnList), std::move(rowList), std::move(valueList), *source,
                            dynamic);
}

}  // namespace rp
