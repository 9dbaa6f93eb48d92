/*
 * Answers the page functions by passing the context to the hooks that layout installs. Each hook
 * is looked up at every call, and one that is not set gives 1, the least answer these functions
 * have.
 */
#include "engine/expr/page_functions.h"

#include "engine/core/layout_hooks.h"

namespace rp {

double rpEvalPage(const RPEvalContext& context, bool absolute) {
  return rpLayoutHooks().page != nullptr ? rpLayoutHooks().page(context, absolute) : 1;
}

double rpEvalPageCount(const RPEvalContext& context) {
  return rpLayoutHooks().pageCount != nullptr ? rpLayoutHooks().pageCount(context) : 1;
}

double rpEvalPageAcross(const RPEvalContext& context) {
  return rpLayoutHooks().pageAcross != nullptr ? rpLayoutHooks().pageAcross(context) : 1;
}

double rpEvalPageCountAcross(const RPEvalContext& context) {
  return rpLayoutHooks().pageCountAcross != nullptr ? rpLayoutHooks().pageCountAcross(context) : 1;
}

}  // namespace rp
