/*
 * Supplies the steps that the built-in dialogs share, from opening to closing. rpRunBuiltInDialog
 * runs a template modally and passes the caller's block as lParam; the block is then kept as a
 * window property, found again for each message and removed just before the dialog ends. The
 * remaining helpers cover message boxes, help, colours and command decoding. Window handles are
 * tested again before use because host code may have destroyed them.
 */
#include "engine/dialogs/dialog_conventions.h"

#include <string>

#include "engine/control/engine_startup.h"
#include "engine/core/help_request.h"
#include "engine/core/instance.h"
#include "engine/core/scoped_cursor.h"
#include "engine/dialogs/help_viewer.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/draw/device_context.h"
#include "platform/window/beep.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The instance's own title wins; the string-table text is used only when that title is empty.
std::u16string Caption(const RPInstance& instance, int fallbackId) {
  return !instance.messageTitle.empty() ? instance.messageTitle : rpDialogText(fallbackId);
}

}  // namespace

bool rpDialogPromptsRefused(const RPInstance& instance) {
  return instance.state2.Has(State2::NoMessageBoxes);
}

// The property holds the bare pointer and does not own the block, so the block must outlive the
// dialog.
void rpAttachDialogBlock(platform::Hwnd dialog, std::u16string_view property, void* block) {
  platform::SetProp(dialog, property, reinterpret_cast<std::intptr_t>(block));
}

void* rpFindDialogBlock(platform::Hwnd dialog, std::u16string_view property) {
  return platform::IsWindow(dialog) ? reinterpret_cast<void*>(platform::GetProp(dialog, property)) : nullptr;
}

// The property goes first, so messages that arrive while the dialog closes find no block.
void rpEndBuiltInDialog(platform::Hwnd dialog, std::u16string_view property, std::intptr_t result) {
  if (!platform::IsWindow(dialog)) return;
  platform::RemoveProp(dialog, property);
  platform::EndDialog(dialog, result);
}

platform::Hwnd rpControlTopLevelParent(const RPInstance& instance) {
  if (!platform::IsWindow(instance.window)) return {};
  return platform::GetAncestor(instance.window, platform::GA_ROOT);
}

// Climbs from the control's parent to the first window without WS_CHILD. For a control on a child
// page inside a popup sheet, the page is skipped and the sheet is answered; the control window
// itself is not considered.
platform::Hwnd rpControlPopupAncestor(const RPInstance& instance) {
  if (!platform::IsWindow(instance.window)) return {};
  for (platform::Hwnd at = platform::GetParent(instance.window); at; at = platform::GetParent(at)) {
    const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(at, platform::GWL_STYLE));
    if ((style & platform::WS_CHILD) == 0) return at;
  }
  return {};
}

std::intptr_t rpRunBuiltInDialog(const RPDialogRun& run) {
  // The classes of the templates' controls, registered again after a reset of the window system.
  EngineState();
  platform::RegisterDialogClass();
  platform::RegisterButtonClass();
  platform::RegisterEditClass();
  platform::RegisterStaticClass();
  platform::RegisterListBoxClass();
  RPCursor wait;
  const platform::Hwnd owner = run.owner ? run.owner : rpControlTopLevelParent(run.instance);
  platform::Hwnd ancestor;
  // `ancestor` stays set only when this call did the disabling. One that was already disabled, for
  // instance by an outer dialog, is dropped here and therefore not enabled at the end.
  if (run.disableAncestor) {
    ancestor = rpControlPopupAncestor(run.instance);
    if (ancestor && !platform::IsWindowEnabled(ancestor)) ancestor = {};  // it stays as it was
    if (ancestor) platform::EnableWindow(ancestor, false);
  }
  // This returns only after the dialog has ended, so a block on the caller's stack is still alive
  // for every message of the dialog.
  const std::intptr_t answer = platform::DialogBoxIndirectParam(run.dialogTemplate, owner, run.procedure,
                                                                reinterpret_cast<platform::LParam>(run.block));
  if (ancestor && platform::IsWindow(ancestor)) platform::EnableWindow(ancestor, true);
  return answer;
}

// Both conditions count: a crosstab without a source instance is its own subject.
RPInstance& rpDialogSubject(RPInstance& instance) {
  if (instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSource != nullptr) {
    return *instance.crosstabSource;
  }
  return instance;
}

// An id without a text gives an empty string, not an error.
std::u16string rpDialogText(int id) {
  return runtime::MessageText(id).value_or(std::u16string());
}

void rpDialogErrorBox(RPInstance& instance, std::u16string_view text, platform::Hwnd owner) {
  if (rpDialogPromptsRefused(instance)) return;
  platform::MessageBox(owner, text, Caption(instance, runtime::string_id::kRecordpaneError159),
                       platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
}

// Unlike rpDialogErrorBox, this does not ask rpDialogPromptsRefused, so it also shows on an
// instance that suppresses prompts.
void rpDialogNoticeBox(RPInstance& instance, platform::Hwnd dialog, std::u16string_view text) {
  platform::MessageBox(dialog, text, Caption(instance, runtime::string_id::kRecordpane), platform::MB_ICONEXCLAMATION);
}

platform::LResult rpDialogButtonFace(platform::WParam deviceContext) {
  auto* dc = reinterpret_cast<platform::DeviceContext*>(deviceContext);
  if (dc == nullptr) return 0;
  dc->SetBackgroundColour(platform::GetSysColor(platform::COLOR_BTNFACE));
  return 1;
}

void rpHideHelpWithoutFile(const RPInstance& instance, platform::Hwnd dialog, int helpId) {
  if (!instance.helpFile.empty()) return;
  if (const platform::Hwnd help = platform::GetDlgItem(dialog, helpId)) platform::ShowWindow(help, platform::SW_HIDE);
}

void rpShowDialogHelp(const RPInstance& instance, platform::Hwnd dialog, DialogHelp help) {
  // The enum value is the index itself, with no offset: RetrieveCriteria reads slot 3, and the
  // array must reach slot 8 for SetSortExpression.
  const std::u16string& topic = instance.helpTypeIds[static_cast<std::size_t>(help)];
  const RPHelpRequest request = rpHelpRequest(instance.helpCommand, topic, topic);
  if (!rpShowHelpTopic(dialog, instance.helpFile, request)) rpDialogBeep();
}

// A failed apply may also mean that the dialog was destroyed on the way; then there is neither a
// beep nor an end.
void rpEndAppliedDialog(platform::Hwnd dialog, std::u16string_view property, bool applied) {
  if (applied) {
    rpEndBuiltInDialog(dialog, property, 1);
  } else if (platform::IsWindow(dialog)) {
    rpDialogBeep();
  }
}

// The low word is the id and the high word the code: 0x02000007 gives id 7 and code 0x200.
RPDialogCommand rpDialogCommand(platform::WParam wParam) {
  return {static_cast<int>(platform::LoWord(wParam)), platform::HiWord(wParam)};
}

void rpDialogBeep() {
  platform::MessageBeep(0);
}

void rpPlaceBuiltInDialog(platform::Hwnd dialog) {
  if (platform::IsWindow(dialog)) platform::PositionDialog(dialog);
}

// An empty optional tells the caller to go on, while a value, even 0, is the final answer.
// WM_INITDIALOG gets 0 here too, so a dialog has to handle it before it asks this function.
std::optional<platform::LResult> rpDialogPlainMessage(unsigned message, platform::WParam wParam) {
  switch (message) {
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    case platform::WM_COMMAND:
      return std::nullopt;
    default:
      return 0;
  }
}

}  // namespace rp
