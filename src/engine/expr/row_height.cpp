/*
 * Passes ROWHEIGHT() to the measuring hook that layout installs; without a hook the height is
 * null.
 */
#include "engine/expr/row_height.h"

#include "engine/core/layout_hooks.h"
#include "engine/expr/eval_context.h"

namespace rp {

double rpEvalMeasuredRowHeight(const RPEvalContext& context) {
  return rpLayoutHooks().measuredRowHeight != nullptr ? rpLayoutHooks().measuredRowHeight(context) : kNullNumber;
}

}  // namespace rp
