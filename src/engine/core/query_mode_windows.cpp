/*
 * Makes the query-mode windows on demand through the control's hook and takes them off the screen
 * without destroying them. Both functions work on the window handles in the instance's edit state,
 * so a create call after a hide finds the windows still there and succeeds at once.
 */
#include "engine/core/query_mode_windows.h"

#include "engine/core/control_hooks.h"
#include "engine/core/instance.h"
#include "platform/window/window_system.h"

namespace rp {

bool rpCreateQueryModeWindows(RPInstance& instance) {
  RPRecordpaneCtrl* control = instance.control.get();
  if (control == nullptr || !instance.window || rpControlHooks().createQuerySortControls == nullptr) return false;
  const RPEditState& edit = instance.edit;
  if (platform::IsWindow(edit.queryEditor) || platform::IsWindow(edit.querySortText) ||
      platform::IsWindow(edit.querySortList))
    return true;
  return rpControlHooks().createQuerySortControls(*control);
}

void rpHideQueryModeWindows(RPInstance& instance) {
  RPEditState& edit = instance.edit;
  for (const platform::Hwnd window : {edit.querySortList, edit.querySortText, edit.queryEditor}) {
    if (!platform::IsWindow(window)) continue;
    platform::ShowWindow(window, platform::SW_HIDE);
    // The handle goes together with the cached state, so that the edit state no longer names a
    // hidden window as the current editor.
    if (window == edit.currentEditor) {
      edit.currentEditor = platform::Hwnd();
      instance.state.Set(State::EditorHidden);
      edit.InvalidateCache();
    }
  }
}

}  // namespace rp
