/*
 * Runs a modal save dialog on a copy of the caller's request and writes the copy back only after a
 * confirmed name that fits. bgrRunSaveDataDialog loads the texts, gives the file dialog the
 * template and the hook, and passes the copy's address along as custom data. On WM_INITDIALOG the
 * hook keeps that address in the window's user data, where later WM_COMMAND messages find it. The
 * heading choice is stored at each click, encoding and type at OK, and the name comes from the
 * file dialog's own result.
 */
#include "engine/graph/save_data_dialog.h"

#include <string>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

using platform::DialogItem;
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

// The file buffer's room, with the terminator.
constexpr std::size_t kNameRoom = 256;
// The longest title or filter text that is loaded.
constexpr std::size_t kTextRoom = 4096;

// The encodings offered, in their order, with their codes.
constexpr struct {
  const char16_t* name;
  std::int32_t code;
} kEncodings[] = {{u"ANSI/DBCS", 2}, {u"Unicode LE", 8}, {u"Unicode BE", 9}, {u"UTF8", 4}};
// An index into kEncodings from 0: 1 is "Unicode LE", so a user who leaves the list alone gets
// code 8, whatever the request held before.
constexpr int kPreselectedEncoding = 1;

// A template item placed at x, y with width and height in dialog units.
DialogItem Item(std::u16string_view className, std::u16string_view text, int id, std::uint32_t style, int x, int y,
                int width, int height) {
  // The rectangle holds edges, not sizes: x 208 with width 50 is stored as left 208, right 258.
  return {std::u16string(className), std::u16string(text), id, style, {x, y, x + width, y + height}};
}

// The save type of the file-type list's position (from 0): the position + 1, but for the two workbook types of
// Excel 12 at its end.
std::int32_t SaveTypeOfPosition(LResult position) {
  // Position 0 gives type 1 and position 12 gives 13; positions 13 and 14 come to 14 and 15 here
  // and leave as 16 and 17.
  const auto type = static_cast<std::int32_t>(position + 1);
  return type == 14 ? 16 : type == 15 ? 17 : type;
}

// A frame 500 wide on a screen 1920 wide goes to x = 710. The zero width and height are ignored
// because of SWP_NOSIZE.
void Centre(Hwnd dialog) {
  const platform::Rect frame = platform::GetWindowRect(dialog);
  const int x = (platform::GetSystemMetrics(platform::SM_CXSCREEN) - frame.Width()) / 2;
  const int y = (platform::GetSystemMetrics(platform::SM_CYSCREEN) - frame.Height()) / 2;
  platform::SetWindowPos(dialog, Hwnd(), x, y, 0, 0,
                         platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOREDRAW);
}

// Null until WM_INITDIALOG has stored the address, so a command that comes earlier finds no
// request. The hook borrows the request; bgrRunSaveDataDialog owns it.
BGRSaveRequest* RequestOf(Hwnd dialog) {
  return reinterpret_cast<BGRSaveRequest*>(platform::GetWindowLongPtr(dialog, platform::GWLP_USERDATA));
}

}  // namespace

platform::DialogTemplate bgrSaveDataTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Save Graph As";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.rect = {36, 24, 36 + 264, 24 + 158};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  const std::uint32_t list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  // Without CBS_SORT the entries stay in the order they are added, which kPreselectedEncoding and
  // SaveTypeOfPosition depend on.
  const std::uint32_t dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // The file dialog fills and reads the standard controls by their ids, so these must stay. "Read
  // Only" and "Headers" share one place: OFN_HIDEREADONLY hides the first and leaves the room to
  // the second.
  t.items = {
      Item(kStaticClassName, u"File &Name:", kFileNameLabelId, SS_LEFTNOWORDWRAP, 6, 6, 76, 9),
      Item(kEditClassName, u"", kFileNameId, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 6, 16, 90, 12),
      Item(kListBoxClassName, u"", kFileListId, list, 6, 32, 90, 68),
      Item(kStaticClassName, u"&Directories:", -1, SS_LEFTNOWORDWRAP, 110, 6, 92, 9),
      Item(kStaticClassName, u"", kFileFolderPathId, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 110, 18, 92, 9),
      Item(kListBoxClassName, u"", kFileFolderListId, list, 110, 32, 92, 68),
      Item(kStaticClassName, u"List Files of &Type:", kFileTypeLabelId, SS_LEFTNOWORDWRAP, 6, 104, 90, 9),
      Item(kComboBoxClassName, u"", kFileTypeId, dropList, 6, 114, 90, 36),
      Item(kStaticClassName, u"Dri&ves:", kFileFolderLabelId, SS_LEFTNOWORDWRAP, 110, 104, 92, 9),
      Item(kComboBoxClassName, u"", kFileDrivesId, dropList, 110, 114, 92, 68),
      Item(kStaticClassName, u"Encoding:", -1, SS_LEFTNOWORDWRAP, 6, 131, 90, 9),
      Item(kComboBoxClassName, u"", kSaveDataEncodingId, dropList, 6, 141, 90, 96),
      Item(kButtonClassName, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14),
      Item(kButtonClassName, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14),
      Item(kButtonClassName, u"&Help", kFileHelpId, BS_PUSHBUTTON | WS_TABSTOP, 208, 46, 50, 14),
      Item(kButtonClassName, u"&Read Only", kFileReadOnlyId, BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68, 50, 12),
      Item(kButtonClassName, u"Header&s", kSaveDataHeadingsId, BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68, 50, 12),
  };
  return t;
}

LResult bgrSaveDataDialogHook(Hwnd dialog, unsigned message, WParam wParam, LParam lParam) {
  using namespace platform;
  switch (message) {
    case WM_INITDIALOG: {
      const auto* file = reinterpret_cast<const FileDialogRequest*>(lParam);
      auto* request = file != nullptr ? reinterpret_cast<BGRSaveRequest*>(file->customData) : nullptr;
      if (request == nullptr) {
        EndDialog(dialog, -1);
        return 0;
      }
      SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LParam>(request));
      SendDlgItemMessage(dialog, kSaveDataHeadingsId, BM_SETCHECK, request->writerFlags != 0 ? BST_CHECKED : 0);
      const Hwnd encodings = GetDlgItem(dialog, kSaveDataEncodingId);
      for (const auto& encoding : kEncodings) {
        const LResult at = SendMessage(encodings, CB_ADDSTRING, 0, reinterpret_cast<LParam>(encoding.name));
        // The code travels with its entry as item data, so the OK branch reads it back without
        // knowing the order of the table.
        SendMessage(encodings, CB_SETITEMDATA, static_cast<WParam>(at), encoding.code);
      }
      SendMessage(encodings, CB_SETCURSEL, kPreselectedEncoding);
      EnableWindow(encodings, true);
      Centre(dialog);
      return 0;
    }
    case WM_COMMAND: {
      BGRSaveRequest* request = RequestOf(dialog);
      if (request == nullptr) return 0;
      const int id = static_cast<int>(LoWord(wParam));
      // The file dialog may still refuse the name after this and stay open; the next OK then
      // simply stores both choices again.
      if (id == IDOK) {
        const LResult encoding = SendDlgItemMessage(dialog, kSaveDataEncodingId, CB_GETCURSEL);
        if (encoding >= 0) {
          request->encoding = static_cast<std::int32_t>(
              SendDlgItemMessage(dialog, kSaveDataEncodingId, CB_GETITEMDATA, static_cast<WParam>(encoding)));
        }
        const LResult type = SendDlgItemMessage(dialog, kFileTypeId, CB_GETCURSEL);
        if (type >= 0) request->type = SaveTypeOfPosition(type);
      } else if (id == kSaveDataHeadingsId) {
        // Replaces the whole value by 1 or 0. Without a click the value the request came with
        // stays.
        request->writerFlags = SendDlgItemMessage(dialog, kSaveDataHeadingsId, BM_GETCHECK) == BST_CHECKED ? 1u : 0u;
      }
      return 0;  // the file dialog goes on: it checks the name and closes
    }
    default:
      return 0;
  }
}

int bgrRunSaveDataDialog(Hwnd owner, BGRSaveRequest& request, std::uint16_t titleId, std::uint16_t filterId) {
  using namespace platform;
  // The dialog works on a copy, written back only when the user confirms.
  BGRSaveRequest copy = request;
  FileDialogRequest file;
  if (titleId != 0) {
    const std::optional<std::u16string_view> title = runtime::StringTableText(titleId);
    if (!title) return -4;
    file.title = std::u16string(title->substr(0, kTextRoom));
  }
  if (filterId != 0) {
    const std::optional<std::u16string_view> filter = runtime::StringTableText(filterId);
    if (!filter) return -5;
    // The text's last character separates its names and patterns.
    const std::u16string_view text = filter->substr(0, kTextRoom);
    // The test for empty text also guards back(), which needs at least one character.
    if (!text.empty()) file.filters = FileFiltersFromText(text, text.back());
  }
  file.owner = owner;
  file.filterIndex = 2;  // "Text"
  // Cut to 255 characters, which leaves one of the 256 for the terminator.
  file.file = copy.fileName.substr(0, kNameRoom - 1);
  file.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST |
               OFN_NOREADONLYRETURN;
  file.hook = bgrSaveDataDialogHook;
  file.childTemplate = bgrSaveDataTemplate();
  // The address of a local is enough here, since GetSaveFileName returns only after the dialog has
  // closed.
  file.customData = reinterpret_cast<LParam>(&copy);
  if (!GetSaveFileName(file)) return -1;
  if (file.file.size() >= kNameRoom) return -1;  // longer than the request can hold
  copy.fileName = file.file;
  // Reached only after every check, so each earlier return leaves the caller's request as it was.
  request = copy;
  return 0;
}

}  // namespace rp
