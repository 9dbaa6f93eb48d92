#include "engine/control/instance_lifecycle.h"

#include "engine/control/engine_startup.h"
#include "engine/control/ole_objects.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/screen_metrics.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/expr/format_cache.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"

namespace rp {

int rpSetUpWindowless(RPInstance& instance) {
  if (!IsLiveInstance(&instance)) {
    return 0;
  }
  instance.style.Set(InstanceStyle::Windowless);
  if (instance.table) {
    instance.table->instance = &instance;
    rpEnsureRowBuffers(*instance.table);
  }
  instance.state2.Set(State2::NoMessageBoxes);
  instance.state2.Set(State2::PlatformVersion4);
  rpTakeScreenMetrics(instance);
  rpEnsureScreenRenderer(instance);
  instance.events.firstMask = 0xFFFFFFFFu;
  instance.events.secondMask = 0xFFFFFFFFu;
  instance.decimalSeparator = EngineState().decimalSeparator;
  if (instance.style.Has(InstanceStyle::DropDownChild)) {
    instance.style.Set(InstanceStyle::DragMode);
  }
  // The swap file, the definition's own rows, sort and filter.
  rpPrepareDefaultFormats(instance);
  rpBringUpRows(instance);
  if (instance.presentation) {
    instance.presentation->EnsureHelperObjects();
    instance.presentation->Rebuild();
  }
  // The definition's own rows are grouped, and the rows on screen found, before the host asks for either.
  rpRegroupNow(instance);
  if (!instance.state2.Has(State2::NestedChildInstance)) {
    rpComputeVisibleRows(instance);
  }
  instance.state.Clear(State::SyntaxModified);
  instance.state.Clear(State::SelectedMouse);
  instance.state.Clear(State::QueryCriteriaKept);
  instance.state.Clear(State::MouseCaptured);
  return 1;
}

int rpDestroyInstance(RPInstance& instance) {
  if (!IsLiveInstance(&instance)) {
    return 0;
  }
  // An object edited in place ends its editing first; the window it would be retried on is going.
  if (rpOleHasActiveObject(instance)) rpOleDeactivate(instance, true, {});
  const platform::Hwnd window = instance.window;
  if (platform::IsWindow(window)) {
    platform::KillTimer(window, kObjectTimerId);
    if (reinterpret_cast<RPInstance*>(platform::GetWindowLongPtr(window, 0)) == &instance) {
      rpSetWindowInstance(window, nullptr);
    }
    if (instance.style.Has(InstanceStyle::DropDownChild)) {
      platform::RemoveProp(window, EngineState().propertyAtom);
    }
    // The control object stays with the instance, which frees it: a message of this window may still be running.
    if (instance.control &&
        platform::GetProp(window, kControlProperty) == reinterpret_cast<std::intptr_t>(instance.control.get())) {
      platform::RemoveProp(window, kControlProperty);
    }
  }
  return RetireInstance(&instance) ? 1 : 0;
}

}  // namespace rp
