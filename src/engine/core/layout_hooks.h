#pragma once
// What the layout lends the model: redrawing objects where they stand, the widest object's right edge, the grid's
// columns, the page functions and a measured row height. The model's own functions (rpRedrawObject, rpEvalPage
// and the others) answer through them; the layout installs them as the library is loaded
// (engine/layout/layout_state.cpp). Until then each of those functions gives the answer it gives without a layout.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/dependencies.h"
#include "engine/core/hook_table.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPEvalContext;

struct RPLayoutHooks {
  // rpRedrawChangedItems and rpRedrawObject (engine/core/dependencies.h).
  void (*redrawChangedItems)(RPInstance& instance, const RPDependencyList& list, std::int32_t row) = nullptr;
  void (*redrawObject)(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder) = nullptr;
  // rpComputeMaxObjectRight (engine/core/object_walk.h).
  void (*computeMaxObjectRight)(RPInstance& instance) = nullptr;
  // rpGridLeadingObjects and rpGridColumnCompanions (engine/core/grid_column_order.h).
  std::optional<std::vector<const RPObjectRecord*>> (*gridLeadingObjects)(const RPInstance& instance) = nullptr;
  std::vector<RPObjectRecord*> (*gridColumnCompanions)(const RPInstance& instance,
                                                       const RPObjectRecord* leading) = nullptr;
  // The page functions (engine/expr/page_functions.h) and ROWHEIGHT() (engine/expr/row_height.h).
  double (*page)(const RPEvalContext& context, bool absolute) = nullptr;
  double (*pageCount)(const RPEvalContext& context) = nullptr;
  double (*pageAcross)(const RPEvalContext& context) = nullptr;
  double (*pageCountAcross)(const RPEvalContext& context) = nullptr;
  double (*measuredRowHeight)(const RPEvalContext& context) = nullptr;
};

// Installs the hooks, replacing any installed before.
inline void rpSetLayoutHooks(const RPLayoutHooks& hooks) {
  rpHookTable<RPLayoutHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPLayoutHooks& rpLayoutHooks() {
  return rpHookTable<RPLayoutHooks>();
}

}  // namespace rp
