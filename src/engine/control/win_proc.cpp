#include "engine/control/win_proc.h"

#include <algorithm>
#include <memory>

#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/data/data_buffer.h"
#include "engine/data/regroup.h"
#include "engine/data/table_record.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// A grouped object shows its regrouped rows at once, from the vertical position it kept (a loaded state's).
void ShowRegroupedRows(platform::Hwnd window, RPInstance& instance) {
  if (instance.groups.empty() || instance.presentation == nullptr || !instance.table ||
      instance.table->primary == nullptr || instance.table->primary->RowCount() == 0) {
    return;
  }
  rpRegroupNow(instance);
  instance.presentation->InvalidateLayout();
  rpComputeVisibleRows(instance);
  instance.presentation->UpdateScrollBars();
  RPScrollService(instance).OnVScroll(platform::Hwnd(), std::max(instance.view.vScrollPos, 0), kScrollToPosition);
  if (IsLiveInstance(&instance)) platform::InvalidateRect(window, nullptr, true);
}

platform::LResult WithoutInstance(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) {
  if (message == platform::WM_CREATE) {
    auto control = std::make_unique<RPRecordpaneCtrl>();
    const auto* create = reinterpret_cast<const platform::CreateStruct*>(lParam);
    RPRecordpaneCtrl* raw = control.get();
    // Until an instance owns it, the window property does.
    platform::SetProp(window, kControlProperty, reinterpret_cast<std::intptr_t>(control.release()));
    const platform::LResult result = raw->OnCreate(window, *create);
    if (RPInstance* instance = rpWindowInstance(window); instance != nullptr && raw->Linked()) {
      instance->control.reset(raw);
      ShowRegroupedRows(window, *instance);
    }
    return result;
  }
  if (message == platform::WM_NCDESTROY) {
    // A property that still names a control object names one that no instance owns.
    if (auto* control = reinterpret_cast<RPRecordpaneCtrl*>(platform::RemoveProp(window, kControlProperty))) {
      delete control;
    }
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

platform::LResult WithInstance(RPInstance& instance, platform::Hwnd window, unsigned message, platform::WParam wParam,
                               platform::LParam lParam) {
  if (instance.style.Has(InstanceStyle::Windowless) && message != platform::WM_DESTROY &&
      message != platform::WM_SIZE && message < platform::WM_USER) {
    return platform::DefWindowProc(window, message, wParam, lParam);
  }
  if (message == platform::WM_NCHITTEST) {
    const std::int32_t answer = NotifyHost(instance, HostEvent::HitTest);
    return answer != 0 ? answer : platform::DefWindowProc(window, message, wParam, lParam);
  }
  if (instance.control) {
    return instance.control->HandleMessage(message, wParam, lParam);
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

platform::LResult ControlWindowProc(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
  // The window system tracks no size limits (0 to 32767 in both directions stand), so there is nothing to fill;
  // the message never looks for the instance.
  if (message == platform::WM_GETMINMAXINFO) {
    return 0;
  }
  InstanceEntry entry(rpWindowInstance(window));
  if (entry.Instance() == nullptr) {
    return WithoutInstance(window, message, wParam, lParam);
  }
  return RunAtRecoveryPoint(
      *entry.Instance(), [&] { return WithInstance(*entry.Instance(), window, message, wParam, lParam); },
      platform::LResult{-1});
}

}  // namespace rp
