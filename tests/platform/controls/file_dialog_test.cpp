// The open-file and save-file dialogs over a folder of their own, driven by injected keys and clicks while they
// run, with a hook and a child template as a caller that adds its own controls uses them.

#include "platform/controls/file_dialog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "control_test_fixture.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform::testing {
namespace {

namespace fs = std::filesystem;

// The tests run the modal file dialogs to their end and then check the request they filled in.
// Since a call returns only after its dialog has closed, keys and text are queued before it and
// the dialog's own loop consumes them. Clicks need the positions of live windows, so the hook
// makes them while the dialog runs, prompted by a message it posts to itself. What the hook sees
// goes into locals of the test, compared after the call. The fixture builds the same small folder
// tree anew for each test.
constexpr unsigned kRunScript = WM_USER + 1;

std::vector<std::u16string> Items(Hwnd list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i) {
    out.push_back(ListBoxText(list, i));
  }
  return out;
}

class FileDialogs : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // GetOpenFileName returns false at once while prompts are off, so each test needs them on;
    // TearDown turns them off again.
    SetPromptsEnabled(true);
    // TEST_TMPDIR must be set in the environment, as its value goes straight into the path.
    root_ = fs::path(std::getenv("TEST_TMPDIR")) / "files";
    // The tests share this path, so leftovers of an earlier one are removed before the listings
    // are compared name by name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Reports");
    fs::create_directories(root_ / "archive");
    // Each name serves a check: an upper-case extension, a second type, a non-ASCII letter (Ü as
    // UTF-8 bytes), a hidden file and one inside a subfolder. The temporary stream closes at the
    // end of the statement, so the file exists before any dialog lists it.
    for (const char* name : {"data.CSV", "notes.txt", "\xC3\x9Cmlaut.csv", ".hidden.csv", "Reports/q1.csv"}) {
      std::ofstream(root_ / name) << "x";
    }
  }
  void TearDown() override {
    SetPromptsEnabled(false);
    ControlTest::TearDown();
  }
  std::u16string Root() const { return runtime::Utf8ToUtf16(root_.string()); }
  // Nothing is pumped here: the keys stay queued until a dialog reads them. A modifier is held
  // down around the key, and 0 means none.
  static void Press(unsigned vk, unsigned modifier = 0) {
    if (modifier) InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (modifier) InjectKey(modifier, false);
  }
  static void ClickAt(Hwnd window, Point client, bool twice = false) {
    const Point screen = ClientToScreen(window, client);
    InjectMouseMove(screen);
    // Both presses of a double click land on the same point with no clock step between them.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      InjectMouseButton(MouseButton::Left, true, screen);
      InjectMouseButton(MouseButton::Left, false, screen);
    }
  }
  // A click on row `row` of a list of the file dialog.
  static void ClickRow(Hwnd list, int row, bool twice = false) {
    const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT));
    // Aims at the middle of the row: with rows 16 pixels high, row 2 gives y = 2 * 16 + 8 = 40.
    // Rows count from the top of the visible part, so the list must not be scrolled.
    ClickAt(list, {8, row * height + height / 2}, twice);
  }
  FileDialogRequest Request() const {
    FileDialogRequest request;
    request.owner = host_;
    // Filter indexes count from 1: CSV is 1, Text 2 and All 3.
    request.filters = FileFiltersFromText(u"CSV|*.csv|Text|*.txt|All|*.*|", u'|');
    request.initialDir = Root();
    return request;
  }
  fs::path root_;
};

TEST_F(FileDialogs, FiltersAndPatterns) {
  // Names and patterns alternate, and the separator at the end adds no empty filter.
  EXPECT_EQ(FileFiltersFromText(u"Tab-separated file(.txt)\t*.txt\tCSV(.csv)\t*.csv\t", u'\t'),
            (std::vector<FileFilter>{{u"Tab-separated file(.txt)", u"*.txt"}, {u"CSV(.csv)", u"*.csv"}}));
  // The empty name between the two bars ends the list, so the pair after it is dropped.
  EXPECT_EQ(FileFiltersFromText(u"HTML Table|*.html;*.htm||ignored|*.x|", u'|'),
            (std::vector<FileFilter>{{u"HTML Table", u"*.html;*.htm"}}));
  struct Case {
    const char16_t* name;
    const char16_t* patterns;
    bool matches;
  };
  // The less obvious rules: "*.*" also takes a name without a dot, "?" stands for exactly one
  // character, case is ignored beyond ASCII too, and an empty pattern matches nothing.
  const Case cases[] = {
      {u"DATA.CSV", u"*.csv", true},        {u"data.csv.bak", u"*.csv", false},
      {u"page.HTM", u"*.html;*.htm", true}, {u"README", u"*.*", true},
      {u"a.txt", u"?.txt", true},           {u"ab.txt", u"?.txt", false},
      {u"Ümlaut.CSV", u"ü*.csv", true},     {u"report", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.matches) << runtime::Utf16ToUtf8(c.name);
  }
}

TEST_F(FileDialogs, TypedNamesOpenFoldersAndTheFileMustExist) {
  std::vector<std::vector<std::u16string>> folders, files;
  FileDialogRequest request = Request();
  request.flags = OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
  request.defaultExtension = u"*.*";
  request.hook = [&](Hwnd hook, unsigned message, WParam, LParam lParam) -> LResult {
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
      // CDN_INITDONE stands for the first listing and CDN_FOLDERCHANGE for each later one, so
      // index 0 is the start folder and index 1 what came after.
      if (notify->hdr.code == CDN_INITDONE || notify->hdr.code == CDN_FOLDERCHANGE) {
        folders.push_back(Items(GetDlgItem(notify->hdr.hwndFrom, kFileFolderListId)));
        files.push_back(Items(GetDlgItem(notify->hdr.hwndFrom, kFileListId)));
      }
    }
    return 0;
  };
  // A missing file is refused (its box is answered with Enter); then a folder, then a name without its extension.
  InjectText(u"missing.csv");
  Press(VK_RETURN);
  Press(VK_RETURN);
  InjectText(u"Reports");
  Press(VK_RETURN);
  InjectText(u"q1");
  Press(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(request));
  EXPECT_EQ(request.file, Root() + u"/Reports/q1.csv");
  EXPECT_EQ(request.fileTitle, u"q1.csv");
  EXPECT_EQ(request.filterIndex, 1);
  // The refused name caused no new listing; only the start and the move into Reports count.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(folders[0], (std::vector<std::u16string>{u"..", u"archive", u"Reports"}));  // no hidden names
  EXPECT_EQ(files[0], (std::vector<std::u16string>{u"data.CSV", u"Ümlaut.csv"}));       // case ignored
  EXPECT_EQ(folders[1], (std::vector<std::u16string>{u".."}));
  EXPECT_EQ(files[1], (std::vector<std::u16string>{u"q1.csv"}));

  // A pattern typed into the name box lists by it; Escape cancels and leaves the request as it was.
  FileDialogRequest again = Request();
  again.flags = OFN_ENABLEHOOK;
  again.hook = request.hook;
  // The copied hook still writes to the same vectors. Only files is cleared, so its index 0 is
  // again the first listing, while folders keeps growing.
  files.clear();
  InjectText(u"*.TXT");
  Press(VK_RETURN);
  Press(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(again));
  EXPECT_TRUE(again.file.empty());
  // The typed pattern is reported as a folder change although the folder stays the same.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1], (std::vector<std::u16string>{u"notes.txt"}));

  // No input is queued for this call: it must return without waiting for any.
  SetPromptsEnabled(false);
  EXPECT_FALSE(GetOpenFileName(again));
}

TEST_F(FileDialogs, TheMouseGoesThroughFoldersAndPicksAFile) {
  FileDialogRequest request = Request();
  request.flags = OFN_ENABLEHOOK;
  request.title = u"Select Import File";
  std::u16string caption;
  // Starts true, so the check at the end fails if CDN_INITDONE never came.
  bool help = true;
  std::vector<std::u16string> seen;  // the name box at each selection
  request.hook = [&](Hwnd hook, unsigned message, WParam wParam, LParam lParam) -> LResult {
    // The hook's window is a child of the dialog; the standard controls belong to the parent.
    const Hwnd dialog = GetParent(hook);
    if (message == WM_INITDIALOG) {
      SetCapture(hook);  // as a hook that watches the mouse at its start does
    }
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
      if (notify->hdr.code == CDN_INITDONE || notify->hdr.code == CDN_FOLDERCHANGE) {
        // Posted rather than done here, so the clicks are made after this notification has
        // returned. The first listing posts 0, which opens Reports; that folder change posts 1,
        // which picks the file and presses OK.
        PostMessage(hook, kRunScript, notify->hdr.code == CDN_INITDONE ? 0 : 1);
      }
      if (notify->hdr.code == CDN_INITDONE) {
        caption = GetWindowText(dialog);
        help = static_cast<bool>(GetDlgItem(dialog, kFileHelpId));  // only with OFN_SHOWHELP
      }
      if (notify->hdr.code == CDN_SELCHANGE) {
        seen.push_back(GetWindowText(GetDlgItem(dialog, kFileNameId)));
      }
    }
    if (message == kRunScript) {
      if (wParam == 0) {
        // The folder list holds "..", "archive" and "Reports", so Reports is row 2.
        ClickRow(GetDlgItem(dialog, kFileFolderListId), 2, true);  // "Reports", double-clicked
      } else {
        ClickRow(GetDlgItem(dialog, kFileListId), 0);  // "q1.csv"
        ClickAt(GetDlgItem(dialog, IDOK), {5, 5});
      }
    }
    return 0;
  };
  ASSERT_TRUE(GetOpenFileName(request));
  EXPECT_EQ(request.file, Root() + u"/Reports/q1.csv");
  // Opening the folder adds no entry, and the name box already holds the new name when
  // CDN_SELCHANGE arrives.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"q1.csv"}));
  EXPECT_EQ(caption, u"Select Import File");
  EXPECT_FALSE(help);
}

// A caller's part as the save-rows dialog adds one: a label and a combo placed under the type row by the hook.
TEST_F(FileDialogs, TheHookPlacesItsControlsUnderTheTypeRowAndHearsTheTypeAndTheChoice) {
  FileDialogRequest request = Request();
  request.flags = OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP;
  request.filterIndex = 1;
  request.defaultExtension = u"*.*";
  request.initialDir.clear();  // the proposed name's folder is shown
  request.file = Root() + u"/proposed";
  DialogTemplate part;
  part.rect = {0, 0, 200, 16};
  part.fontFace = u"Tahoma";
  // The item rectangles are provisional: the hook moves both controls during WM_INITDIALOG.
  part.items = {
      {std::u16string(kStaticClassName), u"&Encoding:", 110, SS_LEFTNOWORDWRAP, {0, 0, 10, 10}},
      {std::u16string(kComboBoxClassName), u"", 111, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {0, 0, 10, 60}},
  };
  request.childTemplate = part;
  std::vector<std::string> heard;
  std::vector<int> typeIndexes;
  bool placedInside = false;
  request.hook = [&](Hwnd hook, unsigned message, WParam, LParam lParam) -> LResult {
    const Hwnd dialog = GetParent(hook);
    if (message == WM_INITDIALOG) {
      EXPECT_EQ(reinterpret_cast<FileDialogRequest*>(lParam), &request);
      // Puts control `id` one row below the standard control `under`, with that control's left
      // edge and width. The step is the distance between the name and type labels: with tops at
      // 200 and 226 it is 26, so the new row starts at 252.
      const auto place = [&](int id, int under) {
        const Hwnd standard = GetDlgItem(dialog, under);
        const Rect r = MapWindowRect(Hwnd(), hook, GetWindowRect(standard));
        const int down = GetWindowRect(GetDlgItem(dialog, kFileTypeLabelId)).top -
                         GetWindowRect(GetDlgItem(dialog, kFileNameLabelId)).top;
        const Rect typeBox = GetWindowRect(GetDlgItem(dialog, kFileTypeId));
        MoveWindow(GetDlgItem(hook, id), r.left, r.top + down, r.Width(), typeBox.Height());
      };
      place(110, kFileTypeLabelId);
      place(111, kFileTypeId);
      const Hwnd combo = GetDlgItem(hook, 111);
      for (const char16_t* text : {u"ANSI/DBCS", u"Unicode LE", u"UTF8"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LParam>(text));
      }
      SendMessage(combo, CB_SETCURSEL, 2);
      return 1;
    }
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
      switch (notify->hdr.code) {
        case CDN_INITDONE: {
          // Both controls lie whole inside the part, and the part inside the dialog, under the type row.
          const Rect part = GetWindowRect(hook);
          // The client area is mapped to the screen, because the other rectangles compared here
          // are in screen coordinates.
          const Rect client = MapWindowRect(dialog, Hwnd(), GetClientRect(dialog));
          const Rect label = GetWindowRect(GetDlgItem(hook, 110));
          const Rect combo = GetWindowRect(GetDlgItem(hook, 111));
          const Rect typeBox = GetWindowRect(GetDlgItem(dialog, kFileTypeId));
          placedInside = part.left >= client.left && part.bottom <= client.bottom && label.top >= part.top &&
                         combo.bottom <= part.bottom && combo.right <= part.right && combo.left == typeBox.left &&
                         combo.right == typeBox.right && combo.top > typeBox.bottom && label.right <= combo.left;
          break;
        }
        case CDN_TYPECHANGE:
          // The request already carries the new index when the hook is told.
          typeIndexes.push_back(notify->request->filterIndex);
          Snapshot(dialog, "save-dialog");
          break;
        case CDN_HELP:
          heard.push_back("help");
          break;
        case CDN_FILEOK:
          heard.push_back("fileok " + runtime::Utf16ToUtf8(notify->file));
          // The choice is read while the dialog is still open, as its controls are gone once the
          // call returns.
          heard.push_back("encoding " + runtime::Utf16ToUtf8(GetWindowText(GetDlgItem(hook, 111))));
          break;
        default:
          break;
      }
    }
    return 0;
  };
  // The name box holds the proposal, selected: typing replaces it; the type changes with the keys; a file that
  // exists is replaced only after Yes; Help is heard.
  InjectText(u"data");
  Press(VK_TAB);  // to the type combo
  // From type 1 these keys lead to 2, 3 and back to 2, each step with its own CDN_TYPECHANGE.
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_UP);
  Press(VK_RETURN);  // "data" takes the type Text's extension
  ASSERT_TRUE(GetSaveFileName(request));
  EXPECT_EQ(typeIndexes, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(request.filterIndex, 2);
  EXPECT_EQ(request.file, Root() + u"/data.txt");
  EXPECT_TRUE(placedInside);
  EXPECT_EQ(heard, (std::vector<std::string>{"fileok " + root_.string() + "/data.txt", "encoding UTF8"}));

  heard.clear();
  request.filterIndex = 1;
  InjectText(u"data.CSV");
  Press(VK_RETURN);  // exists: the box asks
  // No returns to the dialog with the name still in its box, so the next Enter submits it again.
  Press('N');
  Press(VK_RETURN);
  Press('Y');
  ASSERT_TRUE(GetSaveFileName(request));
  EXPECT_EQ(request.file, Root() + u"/data.CSV");
  // The two entries come from a single CDN_FILEOK: the hook hears nothing of the attempt answered
  // with No.
  EXPECT_EQ(heard.size(), 2u);  // one choice only

  InjectText(u"notes.txt");
  Press(VK_RETURN);
  Press('N');
  Press('H', VK_MENU);
  Press(VK_ESCAPE);
  // Clearing after the keys are injected is early enough, since the hook hears them only inside
  // the call.
  heard.clear();
  EXPECT_FALSE(GetSaveFileName(request));
  EXPECT_EQ(heard, (std::vector<std::string>{"help"}));
  EXPECT_EQ(request.file, Root() + u"/data.CSV");  // a cancel keeps the last choice
}

}  // namespace
}  // namespace rp::platform::testing
