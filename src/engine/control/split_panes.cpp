// The style change of the control and the child windows of a split control.

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/paint/screen_renderer.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/styles.h"
#include "platform/window/window_scroll_bars.h"

namespace rp {
namespace {

// The second state word's top bit: the split-pane code clears it whenever the second pane has no vertical scroll
// bar of its own. Bit 0x8000000 is cleared whenever the split-pane children are brought up to date.
constexpr std::uint32_t kSecondPaneScrollBit = 0x80000000u;
constexpr std::uint32_t kSplitChildrenBit = 0x8000000u;

constexpr std::uint32_t kSplitStyleBits = static_cast<std::uint32_t>(InstanceStyle::SplitPanes) |
                                          static_cast<std::uint32_t>(InstanceStyle::SplitHScroll) |
                                          static_cast<std::uint32_t>(InstanceStyle::SplitVScroll);

void ClearState2Bit(RPInstance& instance, std::uint32_t bit) {
  instance.state2.RemoveBits(bit);
}

// Makes a child window of the control when it does not exist yet.
void EnsureChild(platform::Hwnd& child, platform::Hwnd control, std::u16string_view className, std::uint32_t style,
                 int id) {
  if (child && platform::IsWindow(child)) {
    return;
  }
  child = platform::CreateWindowEx(0, className, u"", platform::WS_CHILD | platform::WS_CLIPSIBLINGS | style, 0, 0, 0,
                                   0, control, id);
}

void DestroyChildWindow(platform::Hwnd& child) {
  if (child && platform::IsWindow(child)) {
    platform::DestroyWindow(child);
  }
  child = platform::Hwnd();
}

}  // namespace

void RPRecordpaneCtrl::UpdateSplitScrollBars() {
  RPInstance& instance = *instance_;
  ClearState2Bit(instance, kSplitChildrenBit);
  RPSplitPaneWindows& panes = splitPanes_;
  if (instance.style.Has(InstanceStyle::SplitPanes) && instance.style.Has(InstanceStyle::SplitHScroll)) {
    const std::uint32_t bar = platform::WS_DISABLED | platform::SBS_HORZ;
    EnsureChild(panes.firstBar, window_, platform::kScrollBarClassName, bar, kFirstPaneBarId);
    EnsureChild(panes.secondBar, window_, platform::kScrollBarClassName, bar, kSecondPaneBarId);
    EnsureChild(panes.separator, window_, platform::kStaticClassName, platform::SS_BLACKRECT, kSeparatorId);
    panes.splitCursor = true;
    if (instance.style.Has(InstanceStyle::SplitVScroll)) {
      ClearState2Bit(instance, kSecondPaneScrollBit);
      EnsureChild(panes.verticalBar, window_, platform::kScrollBarClassName, platform::WS_DISABLED | platform::SBS_VERT,
                  kSecondPaneVerticalBarId);
      EnsureChild(panes.corner, window_, platform::kStaticClassName, platform::SS_LEFT, kCornerId);
    } else {
      DestroyChildWindow(panes.verticalBar);
      DestroyChildWindow(panes.corner);
    }
    return;
  }
  for (platform::Hwnd* child :
       {&panes.firstBar, &panes.secondBar, &panes.verticalBar, &panes.separator, &panes.corner}) {
    DestroyChildWindow(*child);
  }
  panes.splitCursor = false;
  instance.view.splitX = 0;
}

int RPRecordpaneCtrl::SetStyle(std::uint32_t style) {
  if (!platform::IsWindow(window_) || rpWindowInstance(window_) != instance_ || instance_ == nullptr) {
    return -5;
  }
  RPInstance& instance = *instance_;
  const bool splitChanges = ((instance.style.Bits() ^ style) & kSplitStyleBits) != 0;
  instance.style.AssignBits(style);
  // The window's own bars follow the scroll bits of the new style.
  constexpr std::uint32_t kOwnBarBits = platform::WS_HSCROLL | platform::WS_VSCROLL;
  const auto windowStyle = static_cast<std::uint32_t>(platform::GetWindowLongPtr(window_, platform::GWL_STYLE));
  platform::SetWindowLongPtr(window_, platform::GWL_STYLE,
                             static_cast<std::intptr_t>((windowStyle & ~kOwnBarBits) | (style & kOwnBarBits)));
  if (splitChanges) {
    UpdateSplitScrollBars();
    if (!instance.style.Has(InstanceStyle::SplitVScroll)) {
      ClearState2Bit(instance, kSecondPaneScrollBit);
    }
  }
  RefreshAfterStyleChange();
  return 0;
}

void RPRecordpaneCtrl::RefreshAfterStyleChange() {
  // The window's own ranges are reset (the vertical one unless the second pane has a bar of its own, the
  // horizontal one unless the panes have theirs), so that the update gives them their scale again. Only a bar the
  // style asks for is reset: a range makes the bar show, and the update clears none the style leaves out.
  RPInstance& instance = *instance_;
  if (!splitPanes_.verticalBar && instance.style.Has(InstanceStyle::SplitVScroll)) {
    platform::SetScrollRange(window_, platform::SB_VERT, 0, 1, false);
  }
  if (!splitPanes_.firstBar && instance.style.Has(InstanceStyle::SplitHScroll)) {
    platform::SetScrollRange(window_, platform::SB_HORZ, 0, 1, false);
  }
  ClearState2Bit(instance, kSplitChildrenBit);
  RPScrollService(instance).UpdateScrollBars();
  rpRenderer(instance)->Invalidate(window_, nullptr, false);
}

}  // namespace rp
