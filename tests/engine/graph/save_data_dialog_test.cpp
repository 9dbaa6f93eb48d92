// "Save Graph As", asked for by BGR_SaveAs without a file name and driven by injected keys while it runs: the file,
// type, encoding and headings chosen in it are what the graph's data is saved with.

#include "engine/graph/save_data_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs/modal_input_fixture.h"
#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/file_dialog.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/graph.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

// Saving blocks until the dialog closes. A test therefore queues its steps with Then before it
// calls SaveWithDialog, and the steps run while the dialog is open.
class SaveGraphDialog : public ModalInputFixture {
 protected:
  void SetUp() override {
    ModalInputFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function. Without this check the
    // lines below would go on with a half-made fixture.
    if (HasFatalFailure()) return;
    directory_ = runtime::TempDirectory::Create("savegraphdialog");
    ASSERT_TRUE(directory_);
    platform::ShowWindow(parent, platform::SW_SHOW);
    graph_ = BGR_CreateGraph(nullptr, nullptr, static_cast<RPHwnd>(parent.ToParam()), 300, 200);
    ASSERT_NE(graph_, nullptr);
    // Named strings, so the pointers handed to the calls below stay valid. The first series gets
    // number 1, which the insertion then uses.
    const std::u16string series = u"Nord", month = u"Jan";
    ASSERT_EQ(BGR_CreateSeries(graph_, reinterpret_cast<const RPChar*>(series.c_str()), 0), 1);
    ASSERT_GT(BGR_InsertItem(graph_, 1, 0, 10.5, reinterpret_cast<const RPChar*>(month.c_str())), 0);
  }
  void TearDown() override {
    // The graph was created on the fixture's parent window, so it goes before the base tears down.
    BGR_DestroyGraph(graph_);
    ModalInputFixture::TearDown();
  }

  std::string Path(const std::string& name) const { return directory_->Path() + "/" + name; }

  // Looked up afresh on each call, so it names the dialog only inside a step that runs while the
  // dialog is active.
  static Hwnd Dialog() { return platform::GetActiveWindow(); }
  static std::u16string Selected(int id) {
    const Hwnd combo = platform::GetDlgItem(Dialog(), id);
    return platform::ComboBoxText(combo, static_cast<int>(platform::SendMessage(combo, platform::CB_GETCURSEL)));
  }
  // The null file name is what brings up the dialog. The encoding passed is not the one it opens
  // with: the first test finds Unicode LE selected.
  int SaveWithDialog() { return BGR_SaveAs(graph_, nullptr, BGR_SAVE_TEXT, BGR_SAVE_TEXT, BGR_ENCODING_UTF8); }

  std::optional<runtime::TempDirectory> directory_;
  BGRGraphHandle graph_ = nullptr;
};

TEST_F(SaveGraphDialog, TheChosenTypeEncodingAndHeadingsAreSavedWith) {
  const std::string file = Path("graph data.xml");
  std::u16string caption, type, encoding;
  // Each flag starts as the opposite of what is expected, so a step that never ran fails the
  // checks.
  bool headings = true, helpShown = true, readOnlyShown = true;
  Then([&] {
    const Hwnd dialog = Dialog();
    caption = platform::GetWindowText(dialog);
    type = Selected(platform::kFileTypeId);
    encoding = Selected(kSaveDataEncodingId);
    headings = platform::SendDlgItemMessage(dialog, kSaveDataHeadingsId, platform::BM_GETCHECK) != 0;
    helpShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, platform::kFileHelpId));
    readOnlyShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, platform::kFileReadOnlyId));
    platform::InjectText(runtime::Utf8ToUtf16(file));
    Press(platform::VK_TAB, 3);   // past the files and folders to the types
    // Going to the end first gives a fixed place to count from, whatever type was selected.
    Press(platform::VK_END);      // Excel12(*.xlsb)
    Press(platform::VK_UP, 3);    // XML
    Press(platform::VK_TAB, 2);   // past the drives to the encoding
    Press(platform::VK_HOME);     // ANSI/DBCS
    Press(platform::VK_DOWN, 3);  // UTF8
    // Injected keys wait in the queue, while a sent message acts at once. The second step lets the
    // keys take effect before the box is clicked and the picture taken.
    Then([] {
      // The box was found unchecked, so one click turns the headings on.
      platform::SendDlgItemMessage(Dialog(), kSaveDataHeadingsId, platform::BM_CLICK);
      Snapshot(Dialog(), "save_graph_data_dialog");
      Press(platform::VK_RETURN);
    });
  });
  EXPECT_EQ(SaveWithDialog(), 1);
  EXPECT_EQ(caption, u"Save Graph Data As");
  EXPECT_EQ(type, u"Text");
  EXPECT_EQ(encoding, u"Unicode LE");
  EXPECT_FALSE(headings);
  EXPECT_FALSE(helpShown);
  EXPECT_FALSE(readOnlyShown);
  const std::optional<std::string> saved = runtime::ReadWholeFile(file);
  ASSERT_TRUE(saved) << "nothing saved as XML";
  // The declaration shows that the encoding picked in the dialog reached the file, not the one it
  // opened with.
  EXPECT_TRUE(saved->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphdata>")) << *saved;
  EXPECT_NE(saved->find("<_None_>Nord</_None_>"), std::string::npos) << *saved;
}

TEST_F(SaveGraphDialog, TheLastTypesAreTheWorkbooksAndCancelWritesNothing) {
  const std::string file = Path("book.xlsx");
  Then([&] {
    platform::InjectText(runtime::Utf8ToUtf16(file));
    Press(platform::VK_TAB, 3);
    Press(platform::VK_END);
    Press(platform::VK_UP);  // Excel12(*.xlsx): type 16
    Then([] { Press(platform::VK_RETURN); });
  });
  EXPECT_EQ(SaveWithDialog(), 1);
  // A workbook of this type is a ZIP archive, which begins with PK. A file that cannot be read
  // counts as empty and fails the check.
  EXPECT_TRUE(runtime::ReadWholeFile(file).value_or("").starts_with("PK")) << "no workbook";

  const std::string cancelled = Path("cancelled.txt");
  Then([&] {
    platform::InjectText(runtime::Utf8ToUtf16(cancelled));
    Then([] { Press(platform::VK_ESCAPE); });
  });
  // Cancelling returns 1 just as saving does, so only the absence of the file tells them apart.
  EXPECT_EQ(SaveWithDialog(), 1);
  EXPECT_FALSE(runtime::ReadWholeFile(cancelled));
}

TEST_F(SaveGraphDialog, AReadOnlyFileIsRefusedAndAnotherNameTaken) {
  const std::string locked = Path("locked.txt"), other = Path("other.txt");
  // The temporary stream closes at the end of this statement, so the text is written before the
  // permissions change.
  std::ofstream(locked) << "kept";
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  std::vector<std::u16string> boxes;
  // Answers each message box with OK and notes its text. It refers to a local list, so it is
  // removed again once the dialog has closed.
  platform::SetMessageBoxPrompt([&](const platform::MessageBoxRequest& request) {
    boxes.emplace_back(request.text);
    return platform::IDOK;
  });
  Then([&] {
    platform::InjectText(runtime::Utf8ToUtf16(locked));
    Press(platform::VK_RETURN);
    // The refusal leaves the dialog open, so the second name goes into the same one.
    Then([&] {
      platform::InjectText(runtime::Utf8ToUtf16(other));
      Then([] { Press(platform::VK_RETURN); });
    });
  });
  EXPECT_EQ(SaveWithDialog(), 1);
  platform::SetMessageBoxPrompt(nullptr);
  // Just one box: the refusal. The second name was accepted without a question.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"read-only"), std::u16string::npos);
  EXPECT_EQ(runtime::ReadWholeFile(locked).value_or(""), "kept");
  EXPECT_TRUE(runtime::ReadWholeFile(other)) << "the second name was not saved to";
}

TEST_F(SaveGraphDialog, MissingTextsAndAHookWithoutItsRequest) {
  BGRSaveRequest request;
  request.fileName = u"kept";
  // No step is queued here, as both calls must fail before a dialog opens; nothing would close it.
  // The request keeps its file name.
  EXPECT_EQ(bgrRunSaveDataDialog(parent, request, 1, 0), -4);
  EXPECT_EQ(bgrRunSaveDataDialog(parent, request, 0, 1), -5);
  EXPECT_EQ(request.fileName, u"kept");
}

}  // namespace
}  // namespace rp::testing
