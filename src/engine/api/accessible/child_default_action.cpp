// The default actions of the children that act: pressing a button, opening a drop-down list or choosing its entry.

#include <cstdint>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/child_answers.h"
#include "engine/control/child_controls.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/recordpane.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/window_system.h"

namespace rp::child_answers {

RPHResult PressButton(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& button = *child.slot.object;
  const RPButtonPart& part = button.KindPart<RPButtonPart>();
  // This check comes before the enabled test, so a disabled button without a control object also
  // answers S_FALSE. It also guards the read of the table's current row below.
  if (instance.control == nullptr || instance.table == nullptr) {
    return RP_S_FALSE;
  }
  if (part.enabled == 0) {
    return RP_S_OK;
  }
  const std::int32_t action = part.action ? rpEvalNumAttr(instance, part.action.get()) : 0;
  const bool inDetail = child.slot.band == ChildBand::Detail;
  // Outside the detail band the child's own row is not used; the action then runs on the table's
  // current row.
  const std::int32_t row = inDetail ? child.row : instance.table->currentRow;
  // The action may end the instance or close its window. Both are therefore noted before the call,
  // and afterwards neither `instance` nor `child` is touched, only the resolved handle and the
  // copied window.
  const InstanceHandle handle = HandleOfInstance(&instance);
  const platform::Hwnd window = child.window;
  instance.control->PerformButtonAction(button, action, row, inDetail, part.suppressEvents != 0);
  if (RPInstance* alive = ResolveInstance(handle); alive != nullptr && platform::IsWindow(window)) {
    if (RPRenderingEngine* renderer = rpRenderer(*alive)) {
      renderer->Invalidate(window, nullptr, false);
      renderer->Update(window);
    }
  }
  return RP_S_OK;
}

RPHResult DropDownAction(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument) {
  RPColumnPart& column = *ColumnOf(child);
  // SubItemOf gives 0 for self and also for an id without a sub-item. The IsSelf test further down
  // tells them apart: VT_I4 0 goes on to the click, an id past the last entry ends in
  // RP_E_INVALIDARG.
  if (const std::int32_t item = SubItemOf(child, instance, argument)) {
    const platform::Hwnd list = CompanionOf(instance, column);
    if (child.slot.kind != ChildKind::ComboBox || !ListShown(child, instance)) {
      return RP_S_FALSE;
    }
    // Sub-items count from 1 but the list is sent a position from 0, so sub-item 3 goes out as 2.
    platform::SendMessage(list, kListSelect, static_cast<platform::WParam>(item - 1));
    return RP_S_OK;
  }
  if (!IsSelf(argument)) {
    return RP_E_INVALIDARG;
  }
  if (child.slot.kind != ChildKind::ComboBox || instance.table == nullptr || !platform::IsWindow(child.window)) {
    return RP_S_FALSE;
  }
  platform::Rect cell;
  // The rectangle supplies the point to click; without one nothing is sent.
  if (!rpGetItemRect(instance, cell, child.row, child.slot.object, 0)) {
    return RP_S_FALSE;
  }
  // The click makes the cell current and works its list; the list then stands open on that cell, which stays
  // current.
  platform::SendMessage(child.window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                        platform::MakeLParam(cell.left, cell.top));
  // Handling the button-down may have destroyed the window, so it is tested again before the
  // release goes to the same point.
  if (platform::IsWindow(child.window)) {
    platform::SendMessage(child.window, platform::WM_LBUTTONUP, 0, platform::MakeLParam(cell.left, cell.top));
  }
  return RP_S_OK;
}

}  // namespace rp::child_answers
