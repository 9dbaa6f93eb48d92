// The presentation object's scroll properties: positions, maxima and the split, in the object's units.

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/messages.h"

namespace rp {

// Turns scroll requests and queries in the object's units into pixel work, through a short-lived
// scroll service or straight from the offsets kept in the instance's view. Setters convert units
// to pixels and hold them at 0 or above; getters convert pixels back. Axis 0 is vertical, 1 and 2
// are the two horizontal panes. Without a window the position calls do nothing or answer 0, while
// catching up the rows still recomputes them.
void RPRecordpane::UpdateScrollBars() {
  RPScrollService(instance_).UpdateScrollBars();
}

void RPRecordpane::ScrollToPosition(int axis, std::int32_t units) {
  RPInstance& instance = Instance();
  if (!instance.window) return;
  RPScrollService scroll(instance);
  if (axis == 0) {
    scroll.OnVScroll(platform::Hwnd(), std::max(rpUnitsToPixelsY(instance, units), 0), kScrollToPosition);
    return;
  }
  const RPRecordpaneCtrl* control = instance.control.get();
  const platform::Hwnd bar = axis == 2 && control != nullptr ? control->SplitPanes().secondBar : platform::Hwnd();
  if (axis == 2 && !bar) return;  // the second pane exists only with its bar
  // The horizontal absolute request carries a 16-bit position.
  const std::int32_t pixels = std::clamp(rpUnitsToPixelsX(instance, units), 0, 32767);
  scroll.OnHScroll(bar, pixels, kScrollToPosition);
}

void RPRecordpane::SetSplitPosition(std::int32_t units) {
  RPInstance& instance = Instance();
  if (!instance.window) return;
  RPScrollService(instance).SetSplit(std::max(rpUnitsToPixelsX(instance, units), 0));
}

std::int32_t RPRecordpane::ScrollPosition(int axis) const {
  RPInstance& instance = Instance();
  if (!instance.window) return 0;
  // GetVertPosition already answers in the object's units, so only the horizontal offsets, kept in
  // pixels, are converted here.
  if (axis == 0) return RPScrollService(instance).GetVertPosition();
  return rpPixelsToUnitsX(instance, axis == 1 ? instance.view.hScrollPos : instance.view.hScrollPos2);
}

std::int32_t RPRecordpane::ScrollMaximum(int axis) const {
  RPInstance& instance = Instance();
  if (!instance.window) return 0;
  if (axis == 0) return rpPixelsToUnitsY(instance, instance.view.vScrollMax);
  return rpPixelsToUnitsX(instance, axis == 1 ? instance.view.hScrollMax : instance.view.hScrollMax2);
}

void RPRecordpane::CatchUpRows(bool toTop, bool repaint) {
  RPInstance& instance = Instance();
  if (instance.state2.Has(State2::NestedChildInstance)) return;
  InvalidateLayout();
  RPScrollService scroll(instance);
  // Both vertical offsets return to 0 before the rows are computed: the computation is handed only
  // the instance, so it has to find the new position there.
  if (toTop) {
    instance.view.vScrollPos = 0;
    instance.view.vScrollPos2 = 0;
  }
  rpComputeVisibleRows(instance);
  scroll.UpdateScrollBars();
  if (toTop && instance.window) scroll.OnVScroll(platform::Hwnd(), 0, platform::SB_TOP);
  if (repaint) RepaintNow(true);
}

bool RPRecordpane::CatchUpRowsLater(bool regroup) {
  // Answers false without a control as well as when RowsWait does, so a caller cannot tell the two
  // cases apart.
  RPRecordpaneCtrl* control = Instance().control.get();
  return control != nullptr && control->RowsWait(regroup);
}

}  // namespace rp
