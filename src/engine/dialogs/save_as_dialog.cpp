/*
 * Runs the platform's save-file dialog for a save-as choice and hooks a small child dialog into it
 * for picking a text encoding. SaveAsDialog fills a request from the choice and passes the
 * choice's address as custom data. The hook picks that address up at WM_INITDIALOG and keeps it in
 * a state block attached to its window. The encoding goes back into the choice while the dialog is
 * still open, when the file is accepted; name, type and flags follow after the dialog returns.
 */
#include "engine/dialogs/save_as_dialog.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/save_as_types.h"
#include "engine/files/render/save_as.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/static_control.h"
#include "platform/window/input.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr std::u16string_view kHookProperty = u"PEXPORTDLG";

// What the hook keeps between messages, attached to its window.
struct HookState {
  // Borrowed, not owned: the choice belongs to the caller of SaveAsDialog and outlives the modal
  // run. ReadEncoding writes its result through this pointer.
  RPSaveAsChoice* choice = nullptr;
};

struct EncodingItem {
  std::u16string_view text;
  std::int32_t code;
};
// The order matters: the combo has no sort style, so an item's position in the list is its
// position here, and FillEncodings' default of 1 relies on that.
constexpr std::array<EncodingItem, 4> kEncodings = {{
    {u"ANSI/DBCS", 2},
    {u"Unicode LE", 8},
    {u"Unicode BE", 9},
    {u"UTF8", 4},
}};

// Null before WM_INITDIALOG has attached a state and again after Forget, so callers test the
// result.
HookState* StateOf(Hwnd hook) {
  return reinterpret_cast<HookState*>(platform::GetProp(hook, kHookProperty));
}

// Places `own` under `above` (a control of the file dialog), `drop` further down, as wide as `above` and as high
// as the type box.
void PlaceUnder(Hwnd hook, Hwnd own, Hwnd above, int drop, int height) {
  if (!platform::IsWindow(own) || !platform::IsWindow(above)) return;
  const platform::Rect at = platform::GetWindowRect(above);
  // Window rectangles are in screen coordinates, while MoveWindow expects those of the parent's
  // client area, here the hook's.
  const platform::Point origin = platform::ScreenToClient(hook, {at.left, at.top});
  platform::MoveWindow(own, origin.x, origin.y + drop, at.Width(), height);
}

// The hook window is a child of the file dialog, so the controls to line up with are looked up in
// its parent and our own two in the hook itself.
void PlaceControls(Hwnd hook) {
  const Hwnd files = platform::GetParent(hook);
  const Hwnd typeLabel = platform::GetDlgItem(files, platform::kFileTypeLabelId);
  const Hwnd nameLabel = platform::GetDlgItem(files, platform::kFileNameLabelId);
  const Hwnd typeBox = platform::GetDlgItem(files, platform::kFileTypeId);
  // One row further down: the distance between the name row and the type row.
  int drop = 30;
  if (platform::IsWindow(typeLabel) && platform::IsWindow(nameLabel)) {
    // With label tops at 400 and 428 the drop is 28, so the encoding row continues the spacing of
    // the rows above it.
    drop = std::abs(platform::GetWindowRect(typeLabel).top - platform::GetWindowRect(nameLabel).top);
  }
  const int height = platform::IsWindow(typeBox) ? platform::GetWindowRect(typeBox).Height() : 0;
  PlaceUnder(hook, platform::GetDlgItem(hook, kSaveAsEncodingLabelId), typeLabel, drop, height);
  PlaceUnder(hook, platform::GetDlgItem(hook, kSaveAsEncodingComboId), typeBox, drop, height);
}

// Offers the encodings when the type selected in the file dialog is written as text, selecting the choice's
// encoding; otherwise the combo is disabled.
void FillEncodings(Hwnd hook, const HookState& state, bool emptyFirst) {
  const Hwnd combo = platform::GetDlgItem(hook, kSaveAsEncodingComboId);
  if (!platform::IsWindow(combo)) return;
  // Without the reset, each change of type would add the four encodings again. At WM_INITDIALOG
  // the combo is still empty and the step is skipped.
  if (emptyFirst) platform::SendMessage(combo, platform::CB_RESETCONTENT);
  const Hwnd typeBox = platform::GetDlgItem(platform::GetParent(hook), platform::kFileTypeId);
  const auto selected = static_cast<int>(platform::SendMessage(typeBox, platform::CB_GETCURSEL));
  // The combo counts from 0 and filter indexes from 1. In the short list, selection 9 becomes
  // short index 10 and then full index 19, Text, which takes an encoding. With nothing selected,
  // -1 gives 0, which is no entry and so disables the combo.
  const int index = state.choice->shortList ? rpSaveAsFullIndex(selected + 1) : selected + 1;
  if (!rpSaveAsTypeTakesEncoding(index)) {
    // The disabled state is also the signal to ReadEncoding that no encoding applies.
    platform::EnableWindow(combo, false);
    return;
  }
  // The choice is not written before the file is accepted, so a type change selects the encoding
  // the dialog opened with again, not one picked in the meantime.
  const std::int32_t wanted = state.choice->encoding;
  int selection = 1;  // "Unicode LE" for any code the list does not hold
  for (const EncodingItem& item : kEncodings) {
    // The copy supplies the terminating null that CB_ADDSTRING needs and a string view does not
    // promise.
    const std::u16string text(item.text);
    const LResult at = platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(text.c_str()));
    platform::SendMessage(combo, platform::CB_SETITEMDATA, static_cast<WParam>(at), item.code);
    if (item.code == wanted) selection = static_cast<int>(at);
  }
  platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WParam>(selection));
  platform::EnableWindow(combo, true);
}

void ReadEncoding(Hwnd hook, HookState& state) {
  const Hwnd combo = platform::GetDlgItem(hook, kSaveAsEncodingComboId);
  const LResult selected = platform::IsWindow(combo) && platform::IsWindowEnabled(combo)
                               ? platform::SendMessage(combo, platform::CB_GETCURSEL)
                               : platform::CB_ERR;
  // A missing or disabled combo and an empty selection all end as -1. Otherwise the item data
  // holds the code, so "UTF8" at position 3 gives 4.
  state.choice->encoding = selected == platform::CB_ERR
                               ? -1
                               : static_cast<std::int32_t>(platform::SendMessage(combo, platform::CB_GETITEMDATA,
                                                                                 static_cast<WParam>(selected)));
}

// Help on the dialog: the instance's help for its save-as topic.
void ShowHelp(Hwnd hook, const HookState& state) {
  if (state.choice->instance != nullptr) {
    rpShowDialogHelp(*state.choice->instance, platform::GetParent(hook), DialogHelp::SaveAs);
  }
}

// Detaches the state and deletes it on return. A second call finds no property and deletes
// nothing, which lets both the closing commands and WM_DESTROY call it.
void Forget(Hwnd hook) {
  std::unique_ptr<HookState> owned(reinterpret_cast<HookState*>(platform::RemoveProp(hook, kHookProperty)));
}

}  // namespace

platform::DialogTemplate rpSaveAsEncodingTemplate() {
  platform::DialogTemplate t;
  t.style = platform::WS_CHILD | platform::WS_CLIPSIBLINGS | platform::DS_3DLOOK;
  t.rect = {0, 0, 260, 20};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  t.items = {
      {std::u16string(platform::kStaticClassName),
       u"&Encoding:",
       kSaveAsEncodingLabelId,
       platform::SS_LEFT,
       {6, 4, 56, 14}},
      {std::u16string(platform::kComboBoxClassName),
       u"",
       kSaveAsEncodingComboId,
       platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL | platform::WS_TABSTOP,
       {60, 3, 200, 60}},
  };
  return t;
}

platform::LResult rpSaveAsDialogHook(Hwnd hook, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::WM_INITDIALOG: {
      const auto* request = reinterpret_cast<const platform::FileDialogRequest*>(lParam);
      auto* choice = request != nullptr ? reinterpret_cast<RPSaveAsChoice*>(request->customData) : nullptr;
      if (choice == nullptr) return 0;
      auto state = std::make_unique<HookState>(HookState{choice});
      platform::SetProp(hook, kHookProperty, reinterpret_cast<std::intptr_t>(state.get()));
      // From here the window property holds the only owning pointer, and Forget frees it.
      HookState& kept = *state.release();
      PlaceControls(hook);
      FillEncodings(hook, kept, false);
      // The part takes the mouse at its start, as the save dialog's hook always has; the file dialog takes it back.
      platform::SetCapture(hook);
      return 0;
    }
    case platform::WM_NOTIFY: {
      HookState* state = StateOf(hook);
      const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
      if (state == nullptr || header == nullptr) return 0;
      if (header->code == platform::CDN_TYPECHANGE) {
        FillEncodings(hook, *state, true);
      } else if (header->code == platform::CDN_FILEOK) {
        // Has to happen now, while the combo still exists; SaveAsDialog only sees the finished
        // request.
        ReadEncoding(hook, *state);
      } else if (header->code == platform::CDN_HELP) {
        ShowHelp(hook, *state);
      }
      return 0;
    }
    case platform::WM_COMMAND: {
      const unsigned id = platform::LoWord(wParam);
      if (id == platform::kFileHelpId) {
        if (HookState* state = StateOf(hook)) ShowHelp(hook, *state);
      } else if (id == platform::IDOK || id == platform::IDCANCEL) {
        Forget(hook);
      }
      return 0;
    }
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    case platform::WM_DESTROY:
      Forget(hook);
      return 0;
    default:
      return 0;
  }
}

}  // namespace rp

namespace rp {

// Returns false on cancel, leaving the choice's file name and type as they were. On true, name,
// type and flags are those picked in the dialog.
bool RPRecordpane::SaveAsDialog(RPSaveAsChoice& choice) {
  RPInstance& instance = Instance();
  choice.instance = &instance;
  bool binarySpreadsheet = false;
  // Type 20 with a header row gives full index 12, which is entry 5 of the short list, and sets
  // binarySpreadsheet.
  const int index =
      rpSaveAsFilterIndex(choice.type, (choice.flags & kSaveAsHeaderRow) != 0, choice.shortList, binarySpreadsheet);
  constexpr std::size_t kLongestName = 259;  // the file buffer holds 260 characters with the terminator

  platform::FileDialogRequest request;
  request.owner = rpControlTopLevelParent(instance);
  request.filters = platform::FileFiltersFromText(rpSaveAsFilterText(choice.shortList), u'|');
  request.filterIndex = index;
  request.file = choice.fileName.substr(0, kLongestName);
  request.initialDir = rpSaveAsInitialFolder(choice.fileName);
  request.defaultExtension = u"*.*";
  request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY | platform::OFN_ENABLEHOOK |
                  platform::OFN_ENABLETEMPLATE;
  if (!instance.helpFile.empty()) request.flags |= platform::OFN_SHOWHELP;
  request.customData = reinterpret_cast<LParam>(&choice);
  request.hook = rpSaveAsDialogHook;
  request.childTemplate = rpSaveAsEncodingTemplate();

  // The focus comes back to where it was; the owner stays disabled while the dialog runs.
  const Hwnd focus = platform::GetFocus();
  RPCursor wait;
  // Only an owner that was enabled is disabled and later enabled again, so one that was already
  // disabled stays so.
  const bool ownerEnabled = platform::IsWindow(request.owner) && platform::IsWindowEnabled(request.owner);
  if (ownerEnabled) platform::EnableWindow(request.owner, false);
  if (binarySpreadsheet) choice.flags |= kSaveAsBinarySpreadsheet;
  const bool chosen = platform::GetSaveFileName(request);
  // The owner is enabled before the focus is set, since a disabled window cannot take it. Both
  // windows are tested again because they may have been destroyed while the dialog ran.
  if (ownerEnabled && platform::IsWindow(request.owner)) platform::EnableWindow(request.owner, true);
  if (platform::IsWindow(focus)) platform::SetFocus(focus);
  if (!chosen) return false;
  choice.fileName = request.file.substr(0, kLongestName);
  // Short index 5 maps back to full index 12: type 20 with the header-row and binary bits, 0x5.
  const RPSaveAsTypeChoice type = rpSaveAsTypeOfIndex(request.filterIndex, choice.shortList);
  choice.type = type.type;
  // Replaces the whole flag word, so a header-row bit from the request is gone when the user picks
  // a type without headers.
  choice.flags = type.flags;
  return true;
}

}  // namespace rp
