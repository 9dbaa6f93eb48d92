// WM_SIZE of the control window: the new client size reaches painting and the scroll model.

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/window_system.h"

namespace rp {

platform::LResult RPRecordpaneCtrl::OnSize(unsigned sizeType, int width, int height) {
  RPInstance& instance = *instance_;
  const int oldWidth = instance.view.clientWidth;
  const int oldHeight = instance.view.clientHeight;
  if (presentation_ != nullptr) {
    presentation_->PaintSetClientSize(static_cast<std::int16_t>(std::clamp(width, 0, 32767)), height);
  }
  // The strips the control grew by are painted at once; the rest of the window keeps its pixels.
  RPRenderingEngine* renderer = rpRenderer(instance);
  if (width > oldWidth) {
    const platform::Rect strip{std::max(oldWidth - 1, 0), 0, width, height};
    renderer->Invalidate(window_, &strip, false);
  }
  if (height > oldHeight) {
    const platform::Rect strip{0, std::max(oldHeight - 1, 0), width, height};
    renderer->Invalidate(window_, &strip, false);
  }
  const bool reshapes = !instance.groups.empty() || (instance.footer && instance.footer->height > 0);
  if (reshapes && height != oldHeight && !instance.state.Has(State::PrintPreview)) {
    // The groups and the footer are laid out for the new height again; the view starts again at the top.
    if (presentation_ != nullptr) presentation_->InvalidateLayout();
    instance.view.vScrollPos = 0;
  }
  RPScrollService(instance).UpdateScrollBars();
  rpComputeVisibleRows(instance);
  if (instance.table && instance.table->flags.Has(TableFlag::RetrieveAsNeeded) && instance.view.vScrollMax > 0 &&
      instance.view.vScrollPos >= instance.view.vScrollMax) {
    rpRetrieveFetchMore(instance, false);
    if (!IsLiveInstance(&instance)) {
      return 0;
    }
  }
  // A print preview zoomed to fit the window follows the new size.
  if (instance.previewZoomFits && instance.state.Has(State::PrintPreview) && presentation_ != nullptr &&
      (width != oldWidth || height != oldHeight)) {
    presentation_->RecalcPrintMetrics();
    renderer->Invalidate(window_, nullptr, true);
  }
  // The host hears of the sizes it can see: a hidden window (one still being created, too) reports none.
  if (Enabled(instance, FirstMaskBit::Resized) && platform::IsWindowVisible(window_)) {
    NotifyHost(instance, HostEvent::Resized, {static_cast<std::intptr_t>(sizeType), width, height});
  }
  return 0;
}

}  // namespace rp
