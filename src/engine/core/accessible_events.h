#pragma once
// What the model and the view tell the control's accessible object, when the control has one: nothing happens
// otherwise. The accessible objects belong to the exported interface, which installs the hooks that reach them.

#include <cstdint>

#include "engine/core/hook_table.h"

namespace rp {

struct RPInstance;

// The current cell moved: the focus event for the child of the new cell (the control itself when none).
void rpAccessibleFocusChanged(RPInstance& instance);
// The check box or a radio button (`option` from 0; -1 for a check box) of the 0-based Primary `row` and `column`
// changed: the state-change event for its child.
void rpAccessibleCellStateChanged(RPInstance& instance, std::int32_t row, std::int16_t column, int option);

// The control's accessible objects, as their owner lends them; an unset hook tells nothing.
struct RPAccessibleHooks {
  void (*focusChanged)(RPInstance& instance) = nullptr;
  void (*cellStateChanged)(RPInstance& instance, std::int32_t row, std::int16_t column, int option) = nullptr;
};
// Installs the hooks, replacing any installed before.
inline void rpSetAccessibleHooks(const RPAccessibleHooks& hooks) {
  rpHookTable<RPAccessibleHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPAccessibleHooks& rpAccessibleHooks() {
  return rpHookTable<RPAccessibleHooks>();
}

}  // namespace rp
