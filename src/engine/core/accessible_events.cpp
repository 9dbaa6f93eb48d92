#include "engine/core/accessible_events.h"

namespace rp {
namespace {

RPAccessibleHooks& Hooks() {
  static RPAccessibleHooks hooks;
  return hooks;
}

}  // namespace

void rpSetAccessibleHooks(const RPAccessibleHooks& hooks) {
  Hooks() = hooks;
}

void rpAccessibleFocusChanged(RPInstance& instance) {
  if (Hooks().focusChanged != nullptr) {
    Hooks().focusChanged(instance);
  }
}

void rpAccessibleCellStateChanged(RPInstance& instance, std::int32_t row, std::int16_t column, int option) {
  if (Hooks().cellStateChanged != nullptr) {
    Hooks().cellStateChanged(instance, row, column, option);
  }
}

}  // namespace rp
