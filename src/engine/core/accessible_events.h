#pragma once
// What the model and the view tell the control's accessible object, when the control has one: nothing happens
// otherwise. Defined beside the accessible objects.

#include <cstdint>

namespace rp {

struct RPInstance;

// The current cell moved: the focus event for the child of the new cell (the control itself when none).
void rpAccessibleFocusChanged(RPInstance& instance);
// The check box or a radio button (`option` from 0; -1 for a check box) of the 0-based Primary `row` and `column`
// changed: the state-change event for its child.
void rpAccessibleCellStateChanged(RPInstance& instance, std::int32_t row, std::int16_t column, int option);

}  // namespace rp
