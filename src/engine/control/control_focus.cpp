// The keyboard focus of the control: arriving, it goes on to the shown editor; leaving for a window outside the
// control, the pending edit text is accepted and the drop-down list closed.

#include "engine/control/edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table.h"
#include "engine/paint/screen_renderer.h"
#include "platform/controls/mask_edit_control.h"

namespace rp {
namespace {

// The host's windows that, with close mode 2, keep the calendars open while they have the focus: its tool bar and
// its text window.
constexpr std::u16string_view kClassesKeepingPopups[] = {u"KFTxButtonBarNonStatic", u"KFTxTextControl"};

bool KeepsPopups(platform::Hwnd gaining) {
  for (platform::Hwnd window = gaining; window; window = platform::GetParent(window)) {
    const std::u16string name = platform::GetClassName(window);
    for (const std::u16string_view keeping : kClassesKeepingPopups) {
      if (name == keeping) return true;
    }
  }
  return false;
}

}  // namespace

platform::LResult RPRecordpaneCtrl::OnSetFocus(platform::Hwnd losing) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  const bool hadFocus = instance.state.Has(State::Focus);
  instance.state.Set(State::Focus);
  const platform::Hwnd editor = instance.edit.currentEditor;
  if (!instance.state.Has(State::EditorHidden) && !instance.state.Has(State::PrintPreview) &&
      platform::IsWindow(editor) && platform::IsWindowVisible(editor)) {
    platform::SetFocus(editor);
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (!losing || (losing != window && losing != editor)) {
    PaintCurrentCellFrame();
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (!hadFocus && Enabled(instance, SecondMaskBit::GotFocus)) NotifyHost(instance, HostEvent::GotFocus);
  return 0;
}

platform::LResult RPRecordpaneCtrl::OnKillFocus(platform::Hwnd gaining) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  RPEditService* edit = presentation_ != nullptr ? presentation_->EditService() : nullptr;
  // The focus stays inside when it goes to the control, its editor or one of the control's own child windows
  // (the drop-down lists among them).
  const platform::Hwnd editor = instance.edit.currentEditor;
  if (gaining && !instance.state.Has(State::PrintPreview)) {
    // A masked edit claims its own calendar.
    if (platform::MaskEditCalendar(editor) &&
        platform::SendMessage(editor, platform::kMaskEditOwnsWindow, gaining.ToParam()) != 0) {
      return 0;
    }
    if (gaining == window || gaining == editor || platform::IsChild(window, gaining) ||
        platform::GetParent(gaining) == window) {
      if (!platform::MaskEditCalendar(editor) && (closeMode_ == 0 || closeMode_ == 1)) OnDestroyEditor();
      return 0;
    }
  }
  if (!(gaining && closeMode_ == 2 && KeepsPopups(gaining))) {
    OnDestroyEditor();
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  const bool hadFocus = instance.state.Has(State::Focus);
  if (edit != nullptr) edit->HideDropDownList();
  instance.state.Clear(State::Focus);
  // What was typed is kept: the item takes the editor's text before the focus is gone. A refusal keeps the text
  // in the editor, as a refused accept does anywhere.
  if (presentation_ != nullptr && instance.state.Has(State::EditTextModified) && !instance.edit.reportingItemError) {
    if (RPTable* table = presentation_->Table()) static_cast<void>(table->AcceptText(std::nullopt, 0));
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (RPRenderingEngine* engine = rpRenderer(instance)) engine->Invalidate(window, nullptr, false);
  PaintCurrentCellFrame();
  if (rpCtrlFromWindow(window) != this) return 0;
  if (hadFocus) NotifyHost(instance, HostEvent::LostFocus);
  return 0;
}

}  // namespace rp
