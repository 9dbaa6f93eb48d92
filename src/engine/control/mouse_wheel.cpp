// The mouse wheel of the control window: zooming with Ctrl, scrolling by lines or pages otherwise, and the hover
// state that input ends.

#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "recordpane/messages.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr int kZoomStep = 10;

// The number a describe answered; `fallback` for no answer or one that is no number.
int DescribedNumber(platform::Hwnd window, std::u16string_view property, int fallback) {
  const std::optional<std::u16string> answer = rpDescribe(window, property);
  if (!answer || answer->empty()) {
    return fallback;
  }
  std::string digits;
  for (const char16_t c : *answer) {
    if ((c < u'0' || c > u'9') && !(c == u'-' && digits.empty())) {
      return fallback;
    }
    digits.push_back(static_cast<char>(c));
  }
  return digits == "-" ? fallback : std::atoi(digits.c_str());
}

}  // namespace

// Works out how many lines fit in the visible area, which ZoomByWheel uses to choose between lines
// and pages. With an area of 400 pixels, a detail height of 80 and one row across, the result is 5
// * 1 + 1 = 6.
platform::LResult RPRecordpaneCtrl::OnMouseWheel(platform::WParam wParam, platform::LParam lParam) {
  RPInstance& instance = *instance_;
  if (instance.presentationStyle == PresentationStyle::Graph || instance.presentationStyle == PresentationStyle::Ole) {
    return 0;
  }
  // Without a detail band the step is 0. The division below is then skipped, and visibleLines
  // stays 0, which ZoomByWheel takes as unknown.
  const std::int32_t lineStep = instance.detail != nullptr ? rpUnitsToPixelsY(instance, instance.detail->height) : 0;
  int visibleLines = 0;
  if (lineStep > 0) {
    const std::int32_t area =
        instance.state.Has(State::PrintPreview) ? instance.view.pageHeight : instance.view.detailAreaHeight;
    visibleLines = static_cast<std::int16_t>(area / lineStep) * rpRowsAcross(&instance) + 1;
  }
  return ZoomByWheel(lParam, wParam, visibleLines, false);
}

platform::LResult RPRecordpaneCtrl::ZoomByWheel(platform::LParam /*lParam*/, platform::WParam wParam, int visibleLines,
                                                bool direct) {
  const platform::Hwnd window = window_;
  const int rotation = static_cast<std::int16_t>(platform::HiWord(wParam));
  const bool forward = rotation > 0;
  // Turns smaller than a notch add up across messages. With a kWheelDelta of 120, a first turn of
  // 80 scrolls nothing and leaves 80; a second makes 160, which scrolls one notch and leaves 40. A
  // direct call counts as exactly one notch and neither reads nor changes the remainder.
  const int amount = std::abs(direct ? kWheelDelta : wheelRemainder_ + rotation);

  if (!direct && (platform::LoWord(wParam) & platform::MK_CONTROL) != 0) {
    const bool preview = instance_->state.Has(State::PrintPreview);
    const std::string_view property = preview ? "recordpane.print.preview.zoom" : "recordpane.zoom";
    // Each message moves the zoom by one step, however far the wheel turned: 100 becomes 110 or
    // 90.
    const int zoom = DescribedNumber(window, runtime::shWiden(property), 100) + (forward ? kZoomStep : -kZoomStep);
    rpModify(window, runtime::shWiden(fmt::format("{}={}", property, zoom)));
    if (platform::IsWindow(window) && instance_->table) {
      SendMessage(RPM_SCROLLTOROW, 0, instance_->table->firstRowOnScreen + 1);
    }
    return 0;
  }

  const int lines = platform::kWheelScrollLines;
  const bool pageMode =
      lines < 0 || (visibleLines > 0 && lines > visibleLines) || instance_->state3.Has(State3::ScrollByPage);
  // SendMessage returns only after the scroll has been handled, and that handling may destroy the
  // window, so it is tested before every notch and every line.
  for (int notch = amount / kWheelDelta; notch > 0 && platform::IsWindow(window); --notch) {
    if (pageMode) {
      platform::SendMessage(window, platform::WM_VSCROLL, forward ? platform::SB_PAGEUP : platform::SB_PAGEDOWN, 0);
      continue;
    }
    // Redraw stays off while the lines of one notch scroll, so the notch is painted once, by the
    // invalidate and update below.
    platform::SendMessage(window, platform::WM_SETREDRAW, 0, 0);
    for (int line = 0; line < lines && platform::IsWindow(window); ++line) {
      platform::SendMessage(window, platform::WM_VSCROLL, forward ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
    }
    if (!platform::IsWindow(window)) {
      break;
    }
    platform::SendMessage(window, platform::WM_SETREDRAW, 1, 0);
    platform::InvalidateRect(window, nullptr, false);
    platform::UpdateWindow(window);
  }
  if (!direct && platform::IsWindow(window)) {
    const int rest = amount % kWheelDelta;
    // The rest takes the sign of the turn, so that the next turn in the same direction adds to it.
    wheelRemainder_ = static_cast<std::int16_t>(forward ? rest : -rest);
  }
  return 0;
}

void RPRecordpaneCtrl::SetHoverPending(std::uintptr_t timerId) {
  hoverPending_ = true;
  hoverTimerId_ = timerId;
}

void RPRecordpaneCtrl::CancelHoverTimer() {
  if (hoverPending_) {
    // Cleared before the repaint, so a call that arrives during it finds nothing pending.
    hoverPending_ = false;
    rpRenderer(*instance_)->Invalidate(window_, nullptr, false);
    rpRenderer(*instance_)->Update(window_);
    if (hoverTimerId_ != 0) {
      // The id is set to 0 as the timer is killed, so a later call can't kill it twice.
      platform::KillTimer(window_, std::exchange(hoverTimerId_, 0));
    }
  }
  // Runs even when no hover was pending: a partly turned notch is dropped here.
  wheelRemainder_ = 0;
}

}  // namespace rp
