#pragma once
// What every built-in dialog shares: the prompts-off rule, the parameter block that rides on the dialog window as
// a property, the runner (wait pointer, owner, disabled ancestor, modal loop), the message boxes and their
// captions, the button-face colours, Help and the beep of a failed apply.
//
// Dialogs run inside retrieves, updates, events and button actions: any message sent may run host code that
// destroys the dialog, the control or both. Every procedure checks `IsWindow` after each call that can reach the
// host or a child and stops at once when its window is gone.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/controls/dialog.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

// Whether the instance suppresses user prompts ("NOUSERPROMPT"): the crosstab, criteria, arguments, sort and
// expression runners then open nothing and answer their "nothing". The filter and import runners do not ask.
bool rpDialogPromptsRefused(const RPInstance& instance);

// The parameter block of a running dialog, attached at WM_INITDIALOG under the dialog's property name and read
// back by every later message; null before it is attached and after the dialog ended.
void rpAttachDialogBlock(platform::Hwnd dialog, std::u16string_view property, void* block);
void* rpFindDialogBlock(platform::Hwnd dialog, std::u16string_view property);
template <class Block>
Block* rpDialogBlock(platform::Hwnd dialog, std::u16string_view property) {
  return static_cast<Block*>(rpFindDialogBlock(dialog, property));
}
// The placement that ends a dialog's initialisation: centred over its owner and kept on the screen.
void rpPlaceBuiltInDialog(platform::Hwnd dialog);
// WM_INITDIALOG: attaches the block passed in `lParam`, lets `initialise(dialog, block)` fill the controls and places
// the dialog (unless initialising ended it).
template <class Block, class Initialise>
void rpOpenBuiltInDialog(platform::Hwnd dialog, std::u16string_view property, platform::LParam lParam,
                         Initialise initialise) {
  auto* block = reinterpret_cast<Block*>(lParam);
  rpAttachDialogBlock(dialog, property, block);
  initialise(dialog, *block);
  rpPlaceBuiltInDialog(dialog);
}
// Removes the block's property, then ends the dialog with `result`.
void rpEndBuiltInDialog(platform::Hwnd dialog, std::u16string_view property, std::intptr_t result);
// OK: ends the dialog with 1 when its apply succeeded, else beeps while the dialog still stands.
void rpEndAppliedDialog(platform::Hwnd dialog, std::u16string_view property, bool applied);

// How a runner runs its template.
struct RPDialogRun {
  RPInstance& instance;
  const platform::DialogTemplate& dialogTemplate;
  platform::WindowProc procedure;
  void* block = nullptr;  // handed to WM_INITDIALOG as its lParam
  // The owner; null: the top-level parent of the instance's control window.
  platform::Hwnd owner;
  // The crosstab, criteria, sort and filter runners disable the control's first popup ancestor while they run.
  bool disableAncestor = false;
};
// Holds the wait pointer while the dialog runs and answers what the dialog ended with: below 1 when it could not
// run or was cancelled. The ancestor is enabled again only when it still exists.
std::intptr_t rpRunBuiltInDialog(const RPDialogRun& run);

// The instance whose table and computed fields the sort, filter and expression dialogs offer: for a crosstab that
// holds its crosstab model instance, that instance; else the instance itself.
RPInstance& rpDialogSubject(RPInstance& instance);

// The top-level parent of the control window (its root), or its first popup ancestor; null without a window.
platform::Hwnd rpControlTopLevelParent(const RPInstance& instance);
platform::Hwnd rpControlPopupAncestor(const RPInstance& instance);

// An error found by a runner or an apply step: task-modal with the exclamation icon, captioned by the instance's
// title or "Recordpane Error"; `owner` is the dialog where the error keeps it open, else none. Nothing on an instance
// that suppresses prompts.
void rpDialogErrorBox(RPInstance& instance, std::u16string_view text, platform::Hwnd owner = {});
// A confirmation or an error found inside the filter and expression dialogs: owned by the dialog, captioned by the
// instance's title or "Recordpane".
void rpDialogNoticeBox(RPInstance& instance, platform::Hwnd dialog, std::u16string_view text);
// The string-table text of `id`.
std::u16string rpDialogText(int id);

// WM_CTLCOLORDLG and WM_CTLCOLORSTATIC: the button-face background on the device context in `wParam`; the answer
// to return (non-zero: the control fills with it).
platform::LResult rpDialogButtonFace(platform::WParam deviceContext);
// The messages a built-in dialog answers alike before its commands: the button face for WM_CTLCOLORDLG and
// WM_CTLCOLORSTATIC, 0 for every other message but WM_COMMAND; nothing for WM_COMMAND, which the dialog answers.
std::optional<platform::LResult> rpDialogPlainMessage(unsigned message, platform::WParam wParam);

// What a WM_COMMAND names: the control (or menu item) and its notification code.
struct RPDialogCommand {
  int id = 0;
  unsigned code = 0;
};
RPDialogCommand rpDialogCommand(platform::WParam wParam);

// The help setting of a dialog, by its "HELP.TYPEID." keyword.
enum class DialogHelp : std::uint8_t {
  ImportFile = 1,
  RetrieveArgument = 2,
  RetrieveCriteria = 3,
  SaveAs = 4,
  SetCrosstab = 5,
  SetFilter = 6,
  SetSort = 7,
  SetSortExpression = 8,
};
// Hides the Help button `helpId` when the instance has no "HELP.FILE".
void rpHideHelpWithoutFile(const RPInstance& instance, platform::Hwnd dialog, int helpId);
// Shows the dialog's help topic through the help viewer that the host installed; a beep without one.
void rpShowDialogHelp(const RPInstance& instance, platform::Hwnd dialog, DialogHelp help);

// The beep of an OK whose apply failed without a message of its own.
void rpDialogBeep();

}  // namespace rp
