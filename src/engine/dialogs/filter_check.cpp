/*
 * Gathers the instance's script and group count, the table's columns and retrieval arguments, and
 * the text into one context for the verifier.
 */
#include "engine/dialogs/filter_check.h"

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/filter_verify.h"

namespace rp {

bool rpVerifyFilterText(RPInstance& instance, RPTableRecord& table, std::u16string_view text, RPExprError& error) {
  RPExprContext context;
  context.instance = &instance;
  context.script = instance.script;
  context.groupCount = static_cast<std::int16_t>(instance.groups.size());
  rpFillExprContext(context, table.columns);
  // Borrowed, not copied: the context must not outlive the table.
  context.retrieveArgs = &table.retrieveArgs;
  context.currentText = std::u16string(text);
  return rpVerifyFilterExpression(context, error);
}

}  // namespace rp
