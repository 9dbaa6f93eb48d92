#pragma once
// The open-file and save-file dialogs: the folder shown ("Look in:"), a list of its folders (".." first, to go up)
// and a list of its files that match the chosen type's patterns (case ignored), a name box, a type combo, the OK
// button (Open or Save), Cancel, and Help with OFN_SHOWHELP.
//
// Double clicking a folder (or Enter on it) opens it; a click on a file puts its name in the name box, a double
// click takes it. OK with a name: a folder's name (or "..", or a path ending in "/") opens that folder; a name with
// "*" or "?" becomes the pattern of the file list; any other name, relative to the folder shown, is the file. It
// gets the default extension when it has none (the selected type's extension when its first pattern names one,
// else the extension of `defaultExtension`: its part after the last dot, nothing when that is "*"). Then its folder
// must exist; with OFN_FILEMUSTEXIST the file must too; with OFN_OVERWRITEPROMPT a file that exists is replaced
// only when the user says so; and the hook hears CDN_FILEOK and may refuse (a non-zero DWLP_MSGRESULT).
//
// With OFN_ENABLEHOOK and a child template, the caller's part is a child dialog below the standard controls,
// left of the buttons, that `hook` runs: WM_INITDIALOG with lParam pointing to the request, then WM_NOTIFY with an
// OFNOTIFY from the file dialog (its parent): CDN_INITDONE, CDN_FOLDERCHANGE, CDN_SELCHANGE, CDN_TYPECHANGE (the
// request's filterIndex is the new type's), CDN_HELP and CDN_FILEOK. The file dialog's controls keep their ids, so
// that the hook may place its own controls by them.
//
// The classic form: with OFN_ENABLETEMPLATE, without OFN_EXPLORER, and a template that holds the name box (id
// 1152), the template is the whole dialog and holds the standard parts by their ids: the name box, the files
// (1120), the folders (1121) and the folder shown (1088), the types (1136) and the drives (1137: the file system's
// root), with Help (1038, hidden without OFN_SHOWHELP) and the read-only box (1040, hidden with OFN_HIDEREADONLY).
// Its caption is the title, or the template's without one. With OFN_ENABLEHOOK the hook is the dialog's own: it
// hears WM_INITDIALOG (lParam pointing to the request) once the standard parts are filled, then every message
// first; a non-zero answer to WM_COMMAND keeps the dialog from handling the command. There are no CDN_
// notifications in this form.
//
// Paths are the machine's: "/" separates. Both dialogs answer false when cancelled, while prompts are off, or when
// no input can ever arrive (headless).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/window/messages.h"

namespace rp::platform {

// The request's flags, with their classic values.
inline constexpr std::uint32_t OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                               OFN_NOCHANGEDIR = 0x8, OFN_SHOWHELP = 0x10, OFN_ENABLEHOOK = 0x20,
                               OFN_ENABLETEMPLATE = 0x40, OFN_EXTENSIONDIFFERENT = 0x400, OFN_PATHMUSTEXIST = 0x800,
                               OFN_FILEMUSTEXIST = 0x1000, OFN_NOREADONLYRETURN = 0x8000, OFN_EXPLORER = 0x80000;

// Notification codes of WM_NOTIFY to the hook.
inline constexpr int CDN_INITDONE = -601, CDN_SELCHANGE = -602, CDN_FOLDERCHANGE = -603, CDN_HELP = -605,
                     CDN_FILEOK = -606, CDN_TYPECHANGE = -607;
// Messages a hook sends to the file dialog (its parent): the name box's text, the whole path it stands for, the
// folder shown (wParam the buffer's size in characters, lParam the buffer; the answer is the length with its
// terminator), and a control's text (wParam the id, lParam the text).
inline constexpr unsigned CDM_GETSPEC = 0x0464, CDM_GETFILEPATH = 0x0465, CDM_GETFOLDERPATH = 0x0466,
                          CDM_SETCONTROLTEXT = 0x0468, CDM_HIDECONTROL = 0x0469;

// The ids of the file dialog's controls.
inline constexpr int kFileFolderLabelId = 1091, kFileFolderPathId = 1088, kFileFolderListId = 1121, kFileListId = 1120,
                     kFileNameLabelId = 1090, kFileNameId = 1152, kFileTypeLabelId = 1089, kFileTypeId = 1136,
                     kFileHelpId = 1038, kFileReadOnlyId = 1040, kFileDrivesId = 1137;

struct FileFilter {
  std::u16string name;     // "CSV with headers"
  std::u16string pattern;  // "*.csv", or several: "*.html;*.htm"
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Filters from a text of names and patterns in turn, each ended by `separator` ("CSV|*.csv|Text|*.txt|").
std::vector<FileFilter> FileFiltersFromText(std::u16string_view text, char16_t separator);

struct FileDialogRequest {
  Hwnd owner;
  std::vector<FileFilter> filters;
  int filterIndex = 1;        // in/out, 1-based; 0 or too large: the first
  std::u16string file;        // in: the name proposed (shown in the name box); out: the whole path chosen
  std::u16string fileTitle;   // out: the name without its folder
  std::u16string initialDir;  // empty: the proposed file's folder, else the working directory
  std::u16string title;       // empty: "Open" or "Save As"
  std::uint32_t flags = 0;
  std::u16string defaultExtension;              // see above; empty: none
  LParam customData = 0;                        // for the hook
  WindowProc hook;                              // with OFN_ENABLEHOOK
  std::optional<DialogTemplate> childTemplate;  // with OFN_ENABLETEMPLATE; its position is the file dialog's, or
                                                // the whole dialog of the classic form
};

// What WM_NOTIFY's lParam points to for the hook.
struct OFNOTIFY {
  NMHDR hdr;  // hwndFrom the file dialog
  FileDialogRequest* request = nullptr;
  const char16_t* file = nullptr;  // CDN_FILEOK: the whole path chosen
};

bool GetOpenFileName(FileDialogRequest& request);
bool GetSaveFileName(FileDialogRequest& request);

// Whether a file name matches one of the patterns of a ";"-separated list, "*" and "?" as wildcards, case ignored.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view patterns);

}  // namespace rp::platform
