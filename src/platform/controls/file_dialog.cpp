/*
 * Runs the open and save dialogs as one modal window whose state lives on the stack of
 * RunFileDialog for the length of the call. The layout comes first, either the caller's whole
 * template or a standard one built in code, and a single message lambda then drives everything.
 * Each change of folder, type or typed pattern ends in ListFolder, which refills both lists from
 * the shared state, while accepting a name goes through Choose, which alone writes the chosen path
 * into the request. The caller's hook may destroy the dialog during a call to it, so the code asks
 * IsWindow again before it goes on using the window.
 */
#include "platform/controls/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/beep.h"
#include "platform/window/input.h"
#include "platform/window/message_box.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_order.h"

namespace rp::platform {
namespace {

namespace fs = std::filesystem;

// State of one run. The request is borrowed from the caller and edited in place, so a hook that
// holds the same pointer sees changes such as a new filterIndex at once.
struct FileDialog {
  FileDialogRequest* request = nullptr;
  bool save = false;
  // Kept because Initialise and the type combo both write to request->filterIndex while the dialog
  // runs; a run that isn't accepted puts this value back, even one out of range.
  int filterIndexAtStart = 1;
  fs::path folder;
  std::u16string typedPattern;  // a pattern typed into the name box, until the type changes
  // Stays empty without a hook and in the classic form, which is what turns Notify into a no-op
  // there.
  Hwnd child;
};

// Together with PathOf this is the border between the two encodings: controls and the request hold
// UTF-16, file system paths hold UTF-8.
std::u16string Text16(const fs::path& path) {
  return runtime::Utf8ToUtf16(path.string());
}

fs::path PathOf(std::u16string_view text) {
  return fs::path(runtime::Utf16ToUtf8(text));
}

// The error_code overload keeps a path that can't be examined from throwing; it simply counts as
// no folder.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// A file that nobody may write to: its permissions hold no write bit.
bool IsReadOnly(const fs::path& path) {
  std::error_code error;
  const fs::perms perms = fs::status(path, error).permissions();
  // A file whose status can't be read counts as writable, so Choose doesn't turn it down on this
  // ground.
  if (error) return false;
  return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

void SetDlgItemText(Hwnd dialog, int id, std::u16string_view text) {
  SetWindowText(GetDlgItem(dialog, id), text);
}

// Strict order for std::sort: names that differ only in case compare as equal, so neither comes
// before the other.
bool Before(const std::u16string& a, const std::u16string& b) {
  return runtime::CompareLinguistic(runtime::shFoldText(a), runtime::shFoldText(b)) < 0;
}

// "*" and "?" against a name, case ignored.
bool WildcardMatch(std::u16string_view name, std::u16string_view pattern) {
  // Greedy match that remembers only the last "*": starP is its place in the pattern, starN the
  // first name character it doesn't cover yet. For "ab.csv" against "*.csv" the star first covers
  // nothing; "a" and then "b" fail against ".", so starN moves to 1 and 2, and from there ".csv"
  // matches to the end.
  std::size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || runtime::shFoldChar(pattern[p]) == runtime::shFoldChar(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      // Lets the last star cover one more character and retries the pattern just after it. Going
      // back to an earlier star is never needed, since the later one can absorb whatever the
      // earlier one would have.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  // The name is used up; what is left of the pattern may only be stars, as these match nothing
  // too.
  while (p < pattern.size() && pattern[p] == u'*') {
    ++p;
  }
  return p == pattern.size();
}

bool HasWildcard(std::u16string_view text) {
  return text.find_first_of(u"*?") != std::u16string_view::npos;
}

// Points into request->filters, so the result is good only while that vector is unchanged. An
// index outside 1 to size falls back to the first filter; null means there are no filters.
const FileFilter* CurrentFilter(const FileDialog& dialog) {
  const std::vector<FileFilter>& filters = dialog.request->filters;
  const int index = dialog.request->filterIndex;
  if (filters.empty()) {
    return nullptr;
  }
  return &filters[index >= 1 && index <= static_cast<int>(filters.size()) ? static_cast<std::size_t>(index - 1) : 0];
}

// A pattern typed by the user outranks the chosen type, and without any filter every name is
// listed.
std::u16string CurrentPatterns(const FileDialog& dialog) {
  if (!dialog.typedPattern.empty()) {
    return dialog.typedPattern;
  }
  const FileFilter* filter = CurrentFilter(dialog);
  return filter ? filter->pattern : u"*";
}

// The extension a name without one gets: the chosen type's ("*.csv" gives "csv"), else the default extension's
// part after its last dot unless that is "*". Empty: none.
std::u16string DefaultExtension(const FileDialog& dialog) {
  const std::u16string& fallback = dialog.request->defaultExtension;
  // An empty default extension switches the whole feature off, the chosen type's extension
  // included.
  if (fallback.empty()) {
    return {};
  }
  if (const FileFilter* filter = CurrentFilter(dialog); filter && dialog.typedPattern.empty()) {
    // Only the first pattern of the type counts: "*.html;*.htm" is cut to "*.html" and gives
    // "html", and "*.tar.gz" gives "gz". "*.*" leaves a wildcard after the dot and "*." leaves
    // nothing, so both go on to the fallback. A typed pattern also skips the type, because the
    // list then no longer shows that type.
    const std::u16string_view first = std::u16string_view(filter->pattern).substr(0, filter->pattern.find(u';'));
    const std::size_t dot = first.rfind(u'.');
    if (dot != std::u16string_view::npos && !HasWildcard(first.substr(dot + 1)) && dot + 1 < first.size()) {
      return std::u16string(first.substr(dot + 1));
    }
  }
  const std::size_t dot = fallback.rfind(u'.');
  // Accepts the fallback with or without a dot: "csv" and "*.csv" both give "csv".
  const std::u16string extension = dot == std::u16string::npos ? fallback : fallback.substr(dot + 1);
  return extension == u"*" ? std::u16string() : extension;
}

// Sends one notification to the caller's child dialog. The OFNOTIFY is on the stack and `file` is
// the caller's buffer, so a hook must copy what it wants to keep. The hook may close the dialog in
// here; check IsWindow(hwnd) after the call before using the window.
void Notify(Hwnd hwnd, FileDialog& dialog, int code, const char16_t* file = nullptr) {
  if (!dialog.child || !IsWindow(dialog.child)) {
    return;
  }
  OFNOTIFY notify{{hwnd, 0, code}, dialog.request, file};
  // Cleared before each send, so that a result left by an earlier notification can't be read by
  // Choose as a refusal of CDN_FILEOK.
  SetWindowLongPtr(dialog.child, DWLP_MSGRESULT, 0);
  SendMessage(dialog.child, WM_NOTIFY, 0, reinterpret_cast<LParam>(&notify));
}

// Rebuilds both lists from dialog.folder and the current patterns. Patterns apply to files only;
// folders are listed whatever they are called, unless hidden. A folder that can't be read gives
// empty lists and no message, and an error halfway keeps the names read so far.
void ListFolder(Hwnd hwnd, FileDialog& dialog) {
  std::vector<std::u16string> folders, files;
  const std::u16string patterns = CurrentPatterns(dialog);
  std::error_code error;
  for (fs::directory_iterator it(dialog.folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::u16string name = Text16(it->path().filename());
    if (name.empty() || name[0] == u'.') {
      continue;  // hidden
    }
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      folders.push_back(name);
    } else if (MatchesFilePattern(name, patterns)) {
      files.push_back(name);
    }
  }
  std::sort(folders.begin(), folders.end(), Before);
  std::sort(files.begin(), files.end(), Before);
  // At the root there is nothing above, so "/" gets no "..". It is inserted after the sort to stay
  // on top.
  if (dialog.folder.has_relative_path()) {
    folders.insert(folders.begin(), u"..");
  }
  const Hwnd folderList = GetDlgItem(hwnd, kFileFolderListId);
  const Hwnd fileList = GetDlgItem(hwnd, kFileListId);
  SendMessage(folderList, LB_RESETCONTENT);
  SendMessage(fileList, LB_RESETCONTENT);
  for (const std::u16string& name : folders) {
    SendMessage(folderList, LB_ADDSTRING, 0, reinterpret_cast<LParam>(name.c_str()));
  }
  for (const std::u16string& name : files) {
    SendMessage(fileList, LB_ADDSTRING, 0, reinterpret_cast<LParam>(name.c_str()));
  }
  SetDlgItemText(hwnd, kFileFolderPathId, Text16(dialog.folder));
}

// The one way to move to another folder once the dialog is up. The state changes only after both
// checks pass, so a failed move beeps and leaves the folder and lists as they were.
void OpenFolder(Hwnd hwnd, FileDialog& dialog, const fs::path& folder) {
  std::error_code error;
  // Resolves ".." and links, so going up from "/home/a/.." shows "/home" and the path doesn't grow
  // with each step. The weak form also accepts parts that don't exist, hence the IsFolder check
  // after it.
  fs::path canonical = fs::weakly_canonical(folder, error);
  if (error || !IsFolder(canonical)) {
    MessageBeep(0);
    return;
  }
  dialog.folder = std::move(canonical);
  ListFolder(hwnd, dialog);
  Notify(hwnd, dialog, CDN_FOLDERCHANGE);
}

std::u16string Caption(const FileDialog& dialog) {
  return dialog.request->title.empty() ? (dialog.save ? u"Save As" : u"Open") : dialog.request->title;
}

// Shows the box; the name box then has the focus with its text selected, to be typed over.
int Warn(Hwnd hwnd, const FileDialog& dialog, const std::u16string& text, unsigned type) {
  const int answer = MessageBox(hwnd, text, Caption(dialog), type | MB_ICONEXCLAMATION);
  // The dialog may be gone by the time the box closes.
  if (IsWindow(hwnd)) {
    SetFocus(GetDlgItem(hwnd, kFileNameId));
    SendDlgItemMessage(hwnd, kFileNameId, EM_SETSEL, 0, -1);
  }
  return answer;
}

// OK with the name box's text; answers whether the dialog ends.
bool Choose(Hwnd hwnd, FileDialog& dialog) {
  std::u16string typed = GetWindowText(GetDlgItem(hwnd, kFileNameId));
  while (!typed.empty() && typed.back() == u' ') {
    typed.pop_back();
  }
  while (!typed.empty() && typed.front() == u' ') {
    typed.erase(0, 1);
  }
  if (typed.empty()) {
    MessageBeep(0);
    return false;
  }
  fs::path path = PathOf(typed);
  if (path.is_relative()) {
    path = dialog.folder / path;
  }
  // Folds ".." and "." in the text alone: with "/home/a" shown, typing ".." gives "/home/", whose
  // empty file name leads to the folder branch below.
  path = path.lexically_normal();
  const std::u16string name = Text16(path.filename());
  if (HasWildcard(name)) {  // a pattern for the file list, in the folder it names
    const fs::path folder = path.parent_path();
    if (!IsFolder(folder)) {
      Warn(hwnd, dialog, typed + u"\nPath does not exist.\nCheck the path and try again.", MB_OK);
      return false;
    }
    // Set before OpenFolder, whose ListFolder reads it. It stays in force in later folders until
    // another type is picked.
    dialog.typedPattern = name;
    SetDlgItemText(hwnd, kFileNameId, name);
    OpenFolder(hwnd, dialog, folder);
    return false;
  }
  if (name.empty() || IsFolder(path)) {
    if (!IsFolder(path)) {
      Warn(hwnd, dialog, typed + u"\nPath does not exist.\nCheck the path and try again.", MB_OK);
      return false;
    }
    SetDlgItemText(hwnd, kFileNameId, u"");
    OpenFolder(hwnd, dialog, path);
    return false;
  }
  // Any dot in the name counts as an extension, so with "csv" as the default "report" becomes
  // "report.csv" but "report.v2" stays as it is.
  if (name.find(u'.') == std::u16string::npos) {
    if (const std::u16string extension = DefaultExtension(dialog); !extension.empty()) {
      path += runtime::Utf16ToUtf8(u"." + extension);
    }
  }
  const std::u16string whole = Text16(path);
  const std::u16string shown = Text16(path.filename());
  if (!IsFolder(path.parent_path())) {
    Warn(hwnd, dialog, whole + u"\nPath does not exist.\nCheck the path and try again.", MB_OK);
    return false;
  }
  const bool exists = Exists(path);
  if (!dialog.save && (dialog.request->flags & OFN_FILEMUSTEXIST) && !exists) {
    Warn(hwnd, dialog, shown + u"\nFile not found.\nCheck the file name and try again.", MB_OK);
    return false;
  }
  if (dialog.save && (dialog.request->flags & OFN_NOREADONLYRETURN) && exists && IsReadOnly(path)) {
    Warn(hwnd, dialog, shown + u"\nThis file is set to read-only.\nTry again with a different name.", MB_OK);
    return false;
  }
  // The question is asked last of the checks and only for a file that exists; anything but Yes
  // keeps the dialog open with the name selected.
  if (dialog.save && (dialog.request->flags & OFN_OVERWRITEPROMPT) && exists &&
      Warn(hwnd, dialog, shown + u" already exists.\nDo you want to replace it?", MB_YESNO) != IDYES) {
    return false;
  }
  if (!IsWindow(hwnd)) {
    return false;
  }
  // The hook judges the path through `file`; request->file still holds the old value at this
  // point. If the hook destroys the dialog, that counts as no choice.
  Notify(hwnd, dialog, CDN_FILEOK, whole.c_str());
  if (!IsWindow(hwnd) || (dialog.child && IsWindow(dialog.child) && GetWindowLongPtr(dialog.child, DWLP_MSGRESULT))) {
    return false;
  }
  dialog.request->file = whole;
  dialog.request->fileTitle = shown;
  return true;
}

// Shared answer of the CDM_GET messages. The result is the full length with terminator even when
// the text was cut: "abc" into a buffer of 3 writes "ab" and a terminator and returns 4. With a
// null buffer or size 0 nothing is written, so a hook can ask for the size first.
LResult CopyOut(std::u16string_view text, WParam size, LParam buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (out && size > 0) {
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
  }
  return static_cast<LResult>(text.size() + 1);
}

// Fills the standard parts before any hook code hears WM_INITDIALOG. It calls ListFolder directly
// rather than OpenFolder, so the first folder raises no CDN_FOLDERCHANGE.
void Initialise(Hwnd hwnd, FileDialog& dialog) {
  FileDialogRequest& request = *dialog.request;
  const Hwnd types = GetDlgItem(hwnd, kFileTypeId);
  for (const FileFilter& filter : request.filters) {
    SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LParam>(filter.name.c_str()));
  }
  if (request.filterIndex < 1 || request.filterIndex > static_cast<int>(request.filters.size())) {
    request.filterIndex = 1;
  }
  SendMessage(types, CB_SETCURSEL, static_cast<WParam>(request.filterIndex - 1));
  SetDlgItemText(hwnd, kFileNameId, request.file);
  std::error_code error;
  const fs::path working = fs::current_path(error);
  fs::path folder;
  // First that is a folder wins: initialDir, then the folder part of the proposed file
  // ("/tmp/a.csv" gives "/tmp"), then the working directory. A name without a folder has an empty
  // parent and is passed over.
  if (!request.initialDir.empty() && IsFolder(PathOf(request.initialDir))) {
    folder = PathOf(request.initialDir);
  } else if (const fs::path proposed = PathOf(request.file).parent_path(); !proposed.empty() && IsFolder(proposed)) {
    folder = proposed;
  } else {
    folder = working;
  }
  if (folder.is_relative()) {
    folder = working / folder;
  }
  dialog.folder = fs::weakly_canonical(folder, error);
  if (error) {
    dialog.folder = working;
  }
  ListFolder(hwnd, dialog);
}

// The caller's part, below the type row and left of the buttons.
void MakeChild(Hwnd hwnd, FileDialog& dialog, const DialogTemplate& fileTemplate, const Rect& childPlace) {
  const FileDialogRequest& request = *dialog.request;
  if (!(request.flags & OFN_ENABLEHOOK) || !request.hook) {
    return;
  }
  // A hook without a template still gets a child, made from an empty template, so that it has a
  // window to receive notifications.
  DialogTemplate t;
  if ((request.flags & OFN_ENABLETEMPLATE) && request.childTemplate) {
    t = *request.childTemplate;
  }
  // Whatever the template says, the child must be an embedded control page. WS_VISIBLE is removed
  // so that it appears only after it has been placed below.
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_CENTER)) | WS_CHILD | DS_CONTROL;
  // The template places the child in its own dialog units: those of the place chosen.
  // It is as wide as its place (the width of the name and type rows) or its template, whichever is wider.
  const Rect place = DialogUnitsToPixels(fileTemplate, childPlace);
  // The pixel size of 400 by 800 units serves as the scale for turning pixels back into the
  // child's units; the large numbers keep the rounding error small.
  const Rect unit = DialogUnitsToPixels(t, {0, 0, 400, 800});
  Rect size = DialogUnitsToPixels(t, t.rect);
  size.right = size.left + std::max(size.Width(), place.Width());
  t.rect = {place.left * 400 / std::max(1, unit.right), place.top * 800 / std::max(1, unit.bottom), 0, 0};
  // Sizes round up so that nothing is cut off. With unit.right at 600, a width of 301 pixels gives
  // (120400 + 599) / 600 = 201 units, where plain division would give 200.
  t.rect.right = t.rect.left + (size.Width() * 400 + unit.right - 1) / std::max(1, unit.right);
  t.rect.bottom = t.rect.top + (size.Height() * 800 + unit.bottom - 1) / std::max(1, unit.bottom);
  dialog.child = CreateDialogIndirectParam(t, hwnd, request.hook, reinterpret_cast<LParam>(dialog.request));
  // The hook has already run its WM_INITDIALOG and may have closed the parent. Setting the place
  // again in pixels removes the rounding of the unit conversion.
  if (dialog.child && IsWindow(hwnd)) {
    SetWindowPos(dialog.child, Hwnd(), place.left, place.top, size.Width(), size.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dialog.child, SW_SHOW);
  }
}

// What RunFileDialog needs to build the window. childPlace is used only when `classic` is false,
// because the classic form makes no child.
struct Layout {
  DialogTemplate dialogTemplate;
  Rect childPlace;  // dialog units
  bool classic = false;
};

// Whether the request asks for the classic form: a template of the whole dialog that holds the name box.
bool IsClassic(const FileDialogRequest& request) {
  // A hook isn't required for this form. A template without the name box falls through to the
  // standard layout, where it becomes the child if a hook is set.
  if (!(request.flags & OFN_ENABLETEMPLATE) || (request.flags & OFN_EXPLORER) || !request.childTemplate) {
    return false;
  }
  return std::any_of(request.childTemplate->items.begin(), request.childTemplate->items.end(),
                     [](const DialogItem& item) { return item.id == kFileNameId; });
}

Layout ClassicLayout(const FileDialogRequest& request) {
  Layout layout;
  layout.classic = true;
  layout.dialogTemplate = *request.childTemplate;
  if (!request.title.empty()) {
    layout.dialogTemplate.caption = request.title;
  }
  return layout;
}

// The classic form's own parts: the drives (the root alone), Help and the read-only box as the flags ask.
void InitialiseClassic(Hwnd hwnd, const FileDialogRequest& request) {
  if (const Hwnd drives = GetDlgItem(hwnd, kFileDrivesId)) {
    SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LParam>(u"/"));
    SendMessage(drives, CB_SETCURSEL, 0);
  }
  if (!(request.flags & OFN_SHOWHELP)) {
    ShowWindow(GetDlgItem(hwnd, kFileHelpId), SW_HIDE);
  }
  if (request.flags & OFN_HIDEREADONLY) {
    ShowWindow(GetDlgItem(hwnd, kFileReadOnlyId), SW_HIDE);
  }
}

// Builds the standard dialog in dialog units. The font is set before any conversion, because the
// size of a unit depends on it.
Layout MakeLayout(const FileDialogRequest& request, bool save) {
  Layout layout;
  DialogTemplate& t = layout.dialogTemplate;
  t.caption = request.title.empty() ? (save ? u"Save As" : u"Open") : request.title;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  const std::u16string listClass(kListBoxClassName), buttonClass(kButtonClassName), staticClass(kStaticClassName);
  // LBS_NOTIFY is needed for the click and double-click codes handled in WM_COMMAND. Without
  // LBS_SORT the lists keep the order ListFolder gives them.
  const std::uint32_t list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  // The order here is the tab order, and each "&" label stands ahead of the control its key leads
  // to. The path label has SS_NOPREFIX so that an "&" in a folder name is shown as it is. The type
  // combo's rectangle runs down to 220 because it includes the dropped list; closed, it takes just
  // its row.
  t.items = {
      {staticClass, u"Look &in:", kFileFolderLabelId, SS_LEFTNOWORDWRAP, {6, 8, 40, 16}},
      {staticClass, u"", kFileFolderPathId, SS_LEFTNOWORDWRAP | SS_NOPREFIX, {42, 8, 292, 16}},
      {listClass, u"", kFileFolderListId, list, {6, 20, 100, 112}},
      {listClass, u"", kFileListId, list | WS_HSCROLL, {104, 20, 292, 112}},
      {staticClass, u"File &name:", kFileNameLabelId, SS_LEFTNOWORDWRAP, {6, 120, 60, 128}},
      {std::u16string(kEditClassName), u"", kFileNameId, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {64, 118, 232, 130}},
      {staticClass,
       save ? u"Save as &type:" : u"Files of &type:",
       kFileTypeLabelId,
       SS_LEFTNOWORDWRAP,
       {6, 138, 60, 146}},
      {std::u16string(kComboBoxClassName),
       u"",
       kFileTypeId,
       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
       {64, 136, 232, 220}},
      {buttonClass, save ? u"&Save" : u"&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {240, 117, 292, 131}},
      {buttonClass, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {240, 135, 292, 149}},
  };
  int bottom = 150;
  if (request.flags & OFN_SHOWHELP) {
    t.items.push_back({buttonClass, u"&Help", kFileHelpId, BS_PUSHBUTTON | WS_TABSTOP, {240, 153, 292, 167}});
    bottom = 167;
  }
  // The child stands one row below the type row, as the name row stands above it.
  layout.childPlace = {0, 136 + 18, 236, 136 + 18};
  if ((request.flags & OFN_ENABLEHOOK) && (request.flags & OFN_ENABLETEMPLATE) && request.childTemplate) {
    const Rect child = DialogUnitsToPixels(*request.childTemplate, request.childTemplate->rect);
    const Rect unit = DialogUnitsToPixels(t, {0, 0, 400, 800});
    // Converts the child's height from its own font to this dialog's units, rounded up. 65 pixels
    // with unit.bottom at 1300 give 40 units, so the child ends at 194 and the dialog is 200 high.
    // Taking the larger bottom keeps the Help button inside when the child is shorter.
    const int height = (child.Height() * 800 + unit.bottom - 1) / std::max(1, unit.bottom);
    layout.childPlace.bottom = layout.childPlace.top + height;
    bottom = std::max(bottom, layout.childPlace.bottom);
  }
  t.rect = {0, 0, 298, bottom + 6};
  return layout;
}

// Answers true only for a dialog ended with 1. The lambda holds references to `dialog` and
// `layout`, which is sound because the dialog box call returns only after the dialog has ended.
bool RunFileDialog(FileDialogRequest& request, bool save) {
  FileDialog dialog;
  dialog.request = &request;
  dialog.save = save;
  dialog.filterIndexAtStart = request.filterIndex;
  const Layout layout = IsClassic(request) ? ClassicLayout(request) : MakeLayout(request, save);
  const bool hooked = layout.classic && (request.flags & OFN_ENABLEHOOK) && request.hook;
  const std::intptr_t answer = DialogBoxIndirectParam(
      layout.dialogTemplate, request.owner,
      [&dialog, &layout, hooked](Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) -> LResult {
        LResult hookAnswer = 0;
        // WM_INITDIALOG is held back, since the classic hook must find the controls filled; it
        // gets the message from the case below. For messages other than WM_COMMAND a non-zero
        // answer doesn't stop the dialog's own handling, and is returned only when no case below
        // takes the message.
        if (hooked && message != WM_INITDIALOG) {
          hookAnswer = dialog.request->hook(hwnd, message, wParam, lParam);
          if (!IsWindow(hwnd) || (message == WM_COMMAND && hookAnswer != 0)) {
            return 1;
          }
        }
        switch (message) {
          case WM_INITDIALOG:
            Initialise(hwnd, dialog);
            if (layout.classic) {
              InitialiseClassic(hwnd, *dialog.request);
              if (hooked) {
                dialog.request->hook(hwnd, WM_INITDIALOG, 0, reinterpret_cast<LParam>(dialog.request));
              }
            } else {
              MakeChild(hwnd, dialog, layout.dialogTemplate, layout.childPlace);
            }
            if (!IsWindow(hwnd)) {
              return 0;
            }
            Notify(hwnd, dialog, CDN_INITDONE);
            if (!IsWindow(hwnd)) {
              return 0;
            }
            // A hook that took the mouse at its start gives it back: the lists and buttons take the clicks.
            if (dialog.child && GetCapture() == dialog.child) {
              ReleaseCapture();
            }
            SetFocus(GetDlgItem(hwnd, kFileNameId));
            SendDlgItemMessage(hwnd, kFileNameId, EM_SETSEL, 0, -1);
            // Zero tells the dialog manager that the focus is already set; otherwise it would move
            // it to the first tab stop.
            return 0;
          case WM_COMMAND: {
            const int id = static_cast<int>(LoWord(wParam));
            const unsigned code = HiWord(wParam);
            if (id == IDOK) {
              const Hwnd folders = GetDlgItem(hwnd, kFileFolderListId);
              const LResult selected = SendMessage(folders, LB_GETCURSEL);
              // Enter reaches this as IDOK whatever has the focus, so a selected folder is opened
              // instead of taking the name box. A negative answer means no selection.
              if (GetFocus() == folders && selected >= 0) {
                OpenFolder(hwnd, dialog, dialog.folder / PathOf(ListBoxText(folders, static_cast<int>(selected))));
              } else if (Choose(hwnd, dialog)) {
                EndDialog(hwnd, 1);
              }
              return 1;
            }
            if (id == IDCANCEL) {
              EndDialog(hwnd, 0);
              return 1;
            }
            if (id == kFileHelpId) {
              Notify(hwnd, dialog, CDN_HELP);
              return 1;
            }
            if (id == kFileFolderListId && code == LBN_DBLCLK) {
              const Hwnd folders = GetDlgItem(hwnd, kFileFolderListId);
              const LResult selected = SendMessage(folders, LB_GETCURSEL);
              if (selected >= 0) {
                OpenFolder(hwnd, dialog, dialog.folder / PathOf(ListBoxText(folders, static_cast<int>(selected))));
              }
              return 1;
            }
            if (id == kFileListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
              const Hwnd files = GetDlgItem(hwnd, kFileListId);
              const LResult selected = SendMessage(files, LB_GETCURSEL);
              if (selected >= 0) {
                // The name must be in the box before Choose runs, because Choose reads it from
                // there. The hook hears of the selection in between and may close the dialog.
                SetDlgItemText(hwnd, kFileNameId, ListBoxText(files, static_cast<int>(selected)));
                Notify(hwnd, dialog, CDN_SELCHANGE);
                if (code == LBN_DBLCLK && IsWindow(hwnd) && Choose(hwnd, dialog)) {
                  EndDialog(hwnd, 1);
                }
              }
              return 1;
            }
            if (id == kFileDrivesId && code == CBN_SELCHANGE) {
              OpenFolder(hwnd, dialog, dialog.folder.root_path());
              return 1;
            }
            if (id == kFileTypeId && code == CBN_SELCHANGE) {
              // The combo counts from 0 and the request from 1, so the third entry gives 3. The
              // typed pattern must go before ListFolder, or it would still outrank the new type.
              dialog.request->filterIndex = static_cast<int>(SendDlgItemMessage(hwnd, kFileTypeId, CB_GETCURSEL)) + 1;
              dialog.typedPattern.clear();
              ListFolder(hwnd, dialog);
              Notify(hwnd, dialog, CDN_TYPECHANGE);
              return 1;
            }
            return 0;
          }
          case CDM_GETSPEC:
            return CopyOut(GetWindowText(GetDlgItem(hwnd, kFileNameId)), wParam, lParam);
          case CDM_GETFOLDERPATH:
            return CopyOut(Text16(dialog.folder), wParam, lParam);
          case CDM_GETFILEPATH: {
            // A plain join of folder and text, without the trimming and default extension that
            // Choose applies: "report" in "/tmp" gives "/tmp/report".
            fs::path path = PathOf(GetWindowText(GetDlgItem(hwnd, kFileNameId)));
            return CopyOut(Text16(path.is_relative() ? dialog.folder / path : path), wParam, lParam);
          }
          case CDM_SETCONTROLTEXT:
            // A null text clears the control; a string_view can't be built from a null pointer.
            SetDlgItemText(hwnd, static_cast<int>(wParam),
                           lParam ? std::u16string_view(reinterpret_cast<const char16_t*>(lParam)) : u"");
            return 1;
          case CDM_HIDECONTROL:
            ShowWindow(GetDlgItem(hwnd, static_cast<int>(wParam)), SW_HIDE);
            return 1;
          default:
            return hookAnswer;
        }
      });
  if (answer != 1) {
    request.filterIndex = dialog.filterIndexAtStart;
    return false;
  }
  return true;
}

}  // namespace

// "CSV|*.csv|Text|*.txt|" splits into four parts and gives two filters; the last separator adds no
// empty part, and may be missing. A name left without a pattern at the end is dropped.
std::vector<FileFilter> FileFiltersFromText(std::u16string_view text, char16_t separator) {
  std::vector<FileFilter> filters;
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::u16string_view::npos) {
      end = text.size();
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) {
      break;  // an empty name ends the list, as a doubled terminator does
    }
    filters.push_back({parts[i], parts[i + 1]});
  }
  return filters;
}

bool MatchesFilePattern(std::u16string_view name, std::u16string_view patterns) {
  std::size_t start = 0;
  // "<=" lets an empty list or an empty last entry pass through once, where the empty pattern is
  // skipped; an empty list therefore matches nothing. For "page.htm" against "*.html; *.htm" the
  // first pattern fails, the second loses its leading space and matches.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(u';', start);
    if (end == std::u16string_view::npos) {
      end = patterns.size();
    }
    std::u16string_view pattern = patterns.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == u' ') {
      pattern.remove_prefix(1);
    }
    // "*.*" stands for every name, with or without a dot.
    if (!pattern.empty() && (pattern == u"*.*" || WildcardMatch(name, pattern))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool GetOpenFileName(FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

bool GetSaveFileName(FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

}  // namespace rp::platform
