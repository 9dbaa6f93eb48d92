// A crosstab's lists changed through its properties (CROSSTAB.COLUMNS, .ROWS, .VALUES, .DYNAMIC): the lists are
// compiled over the crosstab's source columns and the crosstab is regenerated from them, dynamic or static.

#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_redefine.h"
#include "engine/dialogs/crosstab_dialog.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"

namespace rp {
namespace {

// A list text compiled over the source columns; null when it does not compile or has no item.
AttrRef CompileOverSource(RPInstance& instance, const RPTableRecord& source, std::u16string_view text) {
  if (text.empty()) return nullptr;
  RPExprContext context;
  context.instance = &instance;
  context.script = instance.script;
  context.groupCount = static_cast<std::int16_t>(instance.groups.size());
  rpFillExprContext(context, source.columns);
  context.retrieveArgs = &source.retrieveArgs;
  context.currentText = std::u16string(text);
  AttrRef list = rpCompileExpression(context, op::kExpressionList, false);
  return list != nullptr && !list->children.empty() ? list : nullptr;
}

}  // namespace

int RPRecordpane::RedefineCrosstab(std::u16string_view columns, std::u16string_view rows, std::u16string_view values,
                                   bool dynamic) {
  RPInstance& instance = instance_;
  RPTableRecord* source = rpCrosstabDialogSource(instance);
  if (source == nullptr) return 1;
  AttrRef columnList = CompileOverSource(instance, *source, columns);
  AttrRef rowList = CompileOverSource(instance, *source, rows);
  AttrRef valueList = CompileOverSource(instance, *source, values);
  if (columnList == nullptr || rowList == nullptr || valueList == nullptr) return 1;
  return rpCrosstabRedefine(instance, std::move(columnList), std::move(rowList), std::move(valueList), *source,
                            dynamic);
}

}  // namespace rp
