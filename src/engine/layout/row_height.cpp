#include "engine/layout/model_hooks.h"

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/expr/eval_context.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/row_geometry.h"

namespace rp {

namespace {

// How many reads of a measured row height are in progress on this thread.
thread_local int g_readsInProgress = 0;

}  // namespace

double rpLayoutRowHeight(const RPEvalContext& context) {
  if (context.instance == nullptr || g_readsInProgress > 0) return kNullNumber;
  struct Reading {
    Reading() { ++g_readsInProgress; }
    ~Reading() { --g_readsInProgress; }
  } reading;
  RPInstance& instance = *context.instance;
  const RPRowSpan span = rpRowGeometry(instance).Span(context.row);
  return rpPixelsToUnitsY(instance, span.height);
}

}  // namespace rp
