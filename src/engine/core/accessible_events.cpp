#include "engine/core/accessible_events.h"

namespace rp {
void rpAccessibleFocusChanged(RPInstance& instance) {
  if (rpAccessibleHooks().focusChanged != nullptr) {
    rpAccessibleHooks().focusChanged(instance);
  }
}

void rpAccessibleCellStateChanged(RPInstance& instance, std::int32_t row, std::int16_t column, int option) {
  if (rpAccessibleHooks().cellStateChanged != nullptr) {
    rpAccessibleHooks().cellStateChanged(instance, row, column, option);
  }
}

}  // namespace rp
