#pragma once
// The buttons of an edit-mask cell: the spin buttons (an up and a down button stacked at the cell's right edge)
// and the drop-down calendar button. The painter draws them in every row; the in-place editor uses the same
// widths to tell a click on a button from a click on the text.

#include <optional>

#include "platform/draw/device_context.h"

namespace rp {

// The width of the spin buttons of `cell`: the scroll-bar arrow's width at the context's resolution, at most half
// the cell (0 for an empty cell).
int rpEditMaskSpinWidth(const platform::DeviceContext& dc, const platform::Rect& cell);
// The width of the calendar button: the scroll-bar arrow's width at the context's resolution.
int rpEditMaskCalendarButtonWidth(const platform::DeviceContext& dc);

// The spin buttons filling `buttons`: the upper half points up, the lower half down, each a raised classic button.
// With `background` the area is first filled with it (the cell's background shows between the buttons).
void rpDrawEditMaskSpin(platform::DeviceContext& dc, const platform::Rect& buttons,
                        std::optional<platform::Colour> background);
// The calendar button filling `button`: a classic button with a downward arrow, sunken when `pressed`.
void rpDrawEditMaskCalendarButton(platform::DeviceContext& dc, const platform::Rect& button, bool pressed);

}  // namespace rp
