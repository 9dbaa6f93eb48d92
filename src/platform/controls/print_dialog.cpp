/*
 * Runs the print dialog and two ways of asking for the name of a print file. The first two dialogs
 * build a template from the caller's choice and hand it to RunModal, whose accept callback reads
 * the controls before the dialog ends and can keep it open. Both work on local copies and write
 * the caller's choice back after acceptance, so cancelling leaves it as it was. PromptPrintFile
 * goes through the general save dialog instead and answers a UTF-8 path.
 */
#include "platform/controls/print_dialog.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace {

// Without WS_TABSTOP a label is passed over when the first field is looked up, and SS_NOPREFIX
// shows an ampersand as it is.
DialogItem Label(std::u16string text, Rect rect) {
  return {std::u16string(kStaticClassName), std::move(text), -1, SS_LEFT | SS_NOPREFIX, rect};
}
DialogItem Edit(std::u16string text, int id, Rect rect, std::uint32_t style = 0) {
  return {std::u16string(kEditClassName), std::move(text), id, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | style, rect};
}
DialogItem Button(std::u16string text, int id, Rect rect, bool isDefault = false) {
  return {std::u16string(kButtonClassName), std::move(text), id,
          WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), rect};
}

// Runs `dialogTemplate` modal; on OK or `otherOk` the procedure's `accept` reads the controls and answers whether
// the dialog may end (false keeps it open). `other` gets every other command of a control. Answers the id that
// ended it, or 0 when cancelled or not run.
template <class Accept>
int RunModal(const DialogTemplate& dialogTemplate, Hwnd owner, int otherOk, Accept accept,
             const std::function<void(Hwnd dialog, int id)>& other = {}) {
  // The callbacks are captured by reference, which holds because the call returns only after the
  // dialog has ended.
  const std::intptr_t answer = DialogBoxIndirectParam(
      dialogTemplate, owner, [&](Hwnd dialog, unsigned message, WParam wParam, LParam) -> LResult {
        if (message == WM_INITDIALOG) {
          // The first field takes the focus with its text selected, so that typing replaces it.
          const Hwnd first = GetNextDlgTabItem(dialog, Hwnd(), false);
          SetFocus(first);
          SendMessage(first, EM_SETSEL, 0, static_cast<LParam>(-1));
          return 0;
        }
        if (message == WM_COMMAND) {
          const int id = static_cast<int>(LoWord(wParam));
          if (id == IDOK || (otherOk != 0 && id == otherOk)) {
            // The id that was pressed becomes the result, which lets the caller tell OK from the
            // second accepting button.
            if (accept(dialog)) EndDialog(dialog, id);
          } else if (id == IDCANCEL) {
            EndDialog(dialog, 0);
          } else if (other) {
            other(dialog, id);
          }
          return 1;
        }
        return 0;
      });
  return answer > 0 ? static_cast<int>(answer) : 0;
}

}  // namespace

// A known page count appears in the label, so 12 pages read "Pages (1-12, empty: all):". A count
// of 0 or less leaves the range out.
DialogTemplate PrintDialogTemplate(const PrintDialogChoice& choice) {
  DialogTemplate t;
  t.caption = u"Print";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.rect = {0, 0, 236, 102};
  const std::u16string pages = choice.pageCount > 0
                                   ? u"Pages (1-" + runtime::shNumberText(choice.pageCount) + u", empty: all):"
                                   : std::u16string(u"Pages (empty: all):");
  t.items = {
      Label(pages, {8, 10, 112, 20}),
      Edit(choice.pageRange, kPrintDialogRangeId, {116, 8, 228, 21}),
      Label(u"Copies:", {8, 30, 112, 40}),
      Edit(runtime::shNumberText(std::max(choice.copies, 1)), kPrintDialogCopiesId, {116, 28, 156, 41}, ES_NUMBER),
      Label(u"Printer:", {8, 50, 112, 60}),
      Button(choice.printer, kPrintDialogPrinterId, {116, 48, 228, 61}),
      Button(u"Print", IDOK, {8, 78, 72, 92}, true),
      Button(u"Print to &File...", kPrintDialogToFileId, {80, 78, 164, 92}),
      Button(u"Cancel", IDCANCEL, {172, 78, 228, 92}),
  };
  return t;
}

bool ShowPrintDialog(Hwnd owner, PrintDialogChoice& choice) {
  PrintDialogChoice read = choice;
  // The printers the button turns through: the chosen one first when the list does not hold it.
  std::vector<std::u16string> printers = choice.printers;
  auto at = std::find(printers.begin(), printers.end(), choice.printer);
  // Inserting can move the vector's storage, so the iterator is taken anew from insert. With A and
  // B listed and C chosen the list becomes C, A, B, and clicks go on to A, B and back to C. The
  // caller's own list is not changed.
  if (at == printers.end() && !choice.printer.empty()) at = printers.insert(printers.begin(), choice.printer);
  std::size_t shown = at == printers.end() ? 0 : static_cast<std::size_t>(at - printers.begin());
  const auto nextPrinter = [&](Hwnd dialog, int id) {
    // The test for an empty list also guards the remainder below against division by zero.
    if (id != kPrintDialogPrinterId || printers.empty()) return;
    shown = (shown + 1) % printers.size();
    read.printer = printers[shown];
    SetWindowText(GetDlgItem(dialog, kPrintDialogPrinterId), read.printer);
  };
  const int answer = RunModal(
      PrintDialogTemplate(choice), owner, kPrintDialogToFileId,
      [&](Hwnd dialog) {
        // The range is kept as typed; only the copies are turned into a number.
        read.pageRange = GetWindowText(GetDlgItem(dialog, kPrintDialogRangeId));
        const std::u16string copies = GetWindowText(GetDlgItem(dialog, kPrintDialogCopiesId));
        int value = 0;
        for (char16_t c : copies) {
          if (c < u'0' || c > u'9') break;
          // Clamping at each digit keeps the product within int however long the text is: 99999
          // ends as 32767. Reading stops at the first character that is no digit, so "12a" gives
          // 12.
          value = std::min(value * 10 + (c - u'0'), 32767);
        }
        // An empty field or 0 counts as one copy.
        read.copies = std::max(value, 1);
        return true;
      },
      nextPrinter);
  if (answer == 0) return false;
  read.printToFile = answer == kPrintDialogToFileId;
  choice = read;
  return true;
}

// Adds ".prn" to a name without an extension while the print file type is chosen. "report" becomes
// "report.prn", and "report.txt" stays.
std::u16string PrintFileName(std::u16string typed, PrintFileType type) {
  constexpr std::size_t kLongestExtended = 250;  // the name and ".prn" fit the dialog's 260 characters
  if (type != PrintFileType::PrintFiles || typed.empty() || typed.size() > kLongestExtended) return typed;
  const std::size_t slash = typed.find_last_of(u'/');
  const std::size_t base = slash == std::u16string::npos ? 0 : slash + 1;
  // The last dot may belong to a folder. In "/a.b/report" the dot is at 2 and the name starts at
  // 5, so the name has no extension and gets one.
  const std::size_t dot = typed.find_last_of(u'.');
  // A dot that starts the name (".report") begins no extension.
  if (dot == std::u16string::npos || dot <= base) typed += u".prn";
  return typed;
}

bool ShowPrintToFileDialog(Hwnd owner, PrintToFileChoice& choice) {
  const auto typeText = [](PrintFileType type) {
    return std::u16string(type == PrintFileType::AllFiles ? u"All Files(*.*)" : u"Print files(*.prn)");
  };
  // Any value other than AllFiles is treated as PrintFiles, so the toggle below deals with two
  // states.
  PrintFileType type = choice.type == PrintFileType::AllFiles ? PrintFileType::AllFiles : PrintFileType::PrintFiles;
  DialogTemplate t;
  t.caption = u"Print to file";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.rect = {0, 0, 236, 82};
  t.items = {
      Label(u"File name:", {8, 10, 66, 20}),         Edit(choice.fileName, kPrintToFileNameId, {68, 8, 228, 21}),
      Label(u"Save as type:", {8, 30, 66, 40}),      Button(typeText(type), kPrintToFileTypeId, {68, 28, 228, 41}),
      Button(u"OK", IDOK, {116, 58, 168, 72}, true), Button(u"Cancel", IDCANCEL, {176, 58, 228, 72}),
  };
  // Lives outside the callback because it is read after the dialog has ended; each attempt
  // overwrites it.
  std::u16string name;
  const auto accept = [&](Hwnd dialog) {
    const std::u16string typed = GetWindowText(GetDlgItem(dialog, kPrintToFileNameId));
    if (typed.empty()) return false;
    // The extension is added before the checks, so that they look at the file that will be named
    // in the answer: typing "report" asks about an existing "report.prn".
    name = PrintFileName(typed, type);
    const std::filesystem::path path(runtime::Utf16ToUtf8(name));
    std::error_code error;
    // A bare name has no parent path and skips this test. The error_code overload reports a
    // failure as "no directory" instead of throwing.
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), error)) {
      MessageBox(dialog, name + u"\nThe folder does not exist.", u"Print to file", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (!std::filesystem::exists(path, error)) return true;
    constexpr auto kWritable = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                               std::filesystem::perms::others_write;
    // One write bit of owner, group or others is enough to pass: mode 0644 goes on to the
    // question, 0444 is refused.
    if ((std::filesystem::status(path, error).permissions() & kWritable) == std::filesystem::perms::none) {
      MessageBox(dialog, name + u"\nThe file is read-only.", u"Print to file", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // No is the default button, so a hasty Enter does not agree to the replacement. Any answer but
    // Yes returns to the dialog with the typed name still in place.
    return MessageBox(dialog, name + u" already exists.\nDo you want to replace it?", u"Print to file",
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
  };
  const auto other = [&](Hwnd dialog, int id) {
    if (id != kPrintToFileTypeId) return;
    // The accept callback reads this same variable, so the extension follows the type shown when
    // OK is pressed.
    type = type == PrintFileType::PrintFiles ? PrintFileType::AllFiles : PrintFileType::PrintFiles;
    SetWindowText(GetDlgItem(dialog, kPrintToFileTypeId), typeText(type));
  };
  // Passing 0 leaves OK as the single accepting button.
  if (RunModal(t, owner, 0, accept, other) == 0) return false;
  choice.fileName = name;
  choice.type = type;
  return true;
}

// Answers nullopt both when prompts are off, without opening a dialog, and when the save dialog
// gives no file.
std::optional<std::string> PromptPrintFile(std::u16string_view documentName) {
  if (!ArePromptsEnabled()) {
    return std::nullopt;
  }
  FileDialogRequest request;
  request.owner = GetActiveWindow();
  request.title = u"Print to File";
  request.filters = {{u"Print files(*.prn)", u"*.prn"}, {u"All Files(*.*)", u"*.*"}};
  request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  request.defaultExtension = u"prn";
  // The document's name, without what cannot stand in a file name.
  for (const char16_t c : documentName) {
    // Slashes and control characters become underscores, so "a/b" is proposed as "a_b" and not
    // taken as a folder and a file.
    request.file.push_back(c == u'/' || c < u' ' ? u'_' : c);
  }
  if (!GetSaveFileName(request)) {
    return std::nullopt;
  }
  // The field that carried the proposed name is read back here as the chosen one.
  return runtime::Utf16ToUtf8(request.file);
}

}  // namespace rp::platform
