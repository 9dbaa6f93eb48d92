/*
 * Draws the small classic buttons of an edit-mask cell and computes their widths. Both width
 * functions start from the same scaled scroll-bar arrow, and both drawing functions end in Button,
 * which paints face, frame and arrow in that order. Nothing is kept between calls.
 */
#include "engine/paint/objects/edit_mask_buttons.h"

#include <algorithm>

#include "engine/paint/objects/control_glyphs.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Colour;
using platform::Rect;

namespace {

int ArrowWidth(const platform::DeviceContext& dc) {
  // A context that reports no positive resolution counts as 96 dpi. Adding 48 before dividing by
  // 96 rounds to nearest: an arrow of 17 at 144 dpi gives (2448 + 48) / 96 = 26.
  const int dpi = dc.DpiX() > 0 ? dc.DpiX() : 96;
  return std::max(1, (platform::GetSystemMetrics(platform::SM_CXVSCROLL) * dpi + 48) / 96);
}

// One classic button: the face, a raised (or sunken) frame when there is room, the arrow pointing up or down.
void Button(platform::DeviceContext& dc, const Rect& face, bool up, bool pressed) {
  if (face.IsEmpty()) {
    return;
  }
  dc.FillSolidRect(face, platform::GetSysColor(platform::COLOR_BTNFACE));
  Rect inner = face;
  if (face.Width() > 4 && face.Height() > 4) {
    inner = face.Inflate(-2, -2);
    rpDrawButtonFrame(dc, face, inner, 1, pressed);
  }
  // The arrow moves one pixel right and down when pressed; the intersection keeps it inside the
  // face.
  if (pressed) {
    inner = inner.Offset(1, 1).Intersect(face);
  }
  const Colour ink = platform::GetSysColor(platform::COLOR_BTNTEXT);
  rpDrawSpinArrow(dc, inner, up, ink);
}

}  // namespace

int rpEditMaskSpinWidth(const platform::DeviceContext& dc, const Rect& cell) {
  if (cell.IsEmpty()) {
    return 0;
  }
  return std::min(ArrowWidth(dc), cell.Width() / 2);
}

int rpEditMaskCalendarButtonWidth(const platform::DeviceContext& dc) {
  return ArrowWidth(dc);
}

void rpDrawEditMaskSpin(platform::DeviceContext& dc, const Rect& buttons, std::optional<Colour> background) {
  if (buttons.IsEmpty()) {
    return;
  }
  if (background) {
    dc.FillSolidRect(buttons, *background);
  }
  // An odd height gives its extra pixel to the lower button: 21 splits into 10 and 11.
  const int middle = buttons.top + buttons.Height() / 2;
  Button(dc, {buttons.left, buttons.top, buttons.right, middle}, true, false);
  Button(dc, {buttons.left, middle, buttons.right, buttons.bottom}, false, false);
}

void rpDrawEditMaskCalendarButton(platform::DeviceContext& dc, const Rect& button, bool pressed) {
  Button(dc, button, false, pressed);
}

}  // namespace rp
