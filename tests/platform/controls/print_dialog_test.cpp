// The print dialog and the "Print to file" dialog, driven by injected keys.

#include "platform/controls/print_dialog.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "control_test_fixture.h"
#include "platform/window/message_box.h"

namespace rp::platform::testing {
namespace {

// Runs the print dialogs from tables of cases and compares the choice each one leaves behind. The
// dialogs do not return until they are closed, so a case queues its keys first and then opens the
// dialog, whose own loop takes them. The queued keys must therefore also close the dialog, and any
// message box it raises on the way. Prompts have to be on for a dialog to appear, so the fixture
// turns them on for each test and off again afterwards. The rule for naming print files is tested
// on its own, without a window.
class PrintDialogs : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    SetPromptsEnabled(true);
  }
  void TearDown() override {
    SetPromptsEnabled(false);
    ControlTest::TearDown();
  }
  // Static, so that the input functions in the case tables can call it without an object. The
  // modifier goes down first and comes up last, which makes the pair arrive as a chord such as
  // Alt+F.
  static void Key(unsigned vk, unsigned modifier = 0) {
    if (modifier) InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (modifier) InjectKey(modifier, false);
  }
};

TEST_F(PrintDialogs, ChoicesComeBackOnlyWhenTheDialogIsNotCancelled) {
  struct Case {
    const char* name;
    std::u16string range;  // typed over the page range, which has the focus
    bool toFile;           // Alt+F instead of Enter
    bool cancel;           // Escape
    bool answer;
    std::u16string rangeAfter;
    bool toFileAfter;
  };
  const Case cases[] = {
      {"print", u"2-3", false, false, true, u"2-3", false},
      {"to file", u"1,3", true, false, true, u"1,3", true},
      {"cancel", u"4", false, true, false, u"5", false},
  };
  for (const Case& c : cases) {
    InjectText(c.range);
    if (c.cancel) {
      Key(VK_ESCAPE);
    } else if (c.toFile) {
      Key('F', VK_MENU);
    } else {
      Key(VK_RETURN);
    }
    PrintDialogChoice choice;
    choice.pageCount = 7;
    // The starting range differs from what every case types, so the cancel case shows that the
    // typed 4 is dropped and the 5 stays.
    choice.pageRange = u"5";
    choice.copies = 2;
    EXPECT_EQ(ShowPrintDialog(host_, choice), c.answer) << c.name;
    EXPECT_EQ(choice.pageRange, c.rangeAfter) << c.name;
    EXPECT_EQ(choice.printToFile, c.toFileAfter) << c.name;
    EXPECT_EQ(choice.copies, 2) << c.name;
  }
}

TEST_F(PrintDialogs, ThePrinterButtonTurnsThroughThePrinters) {
  struct Case {
    const char* name;
    int presses;  // of the printer button, reached by two tabs from the page range
    bool cancel;
    std::u16string printer;
  };
  const Case cases[] = {
      {"kept", 0, false, u"B"},
      {"the next", 1, false, u"C"},
      {"round to the first", 2, false, u"A"},
      {"cancelled", 1, true, u"B"},
  };
  for (const Case& c : cases) {
    Key(VK_TAB);
    Key(VK_TAB);
    for (int i = 0; i < c.presses; ++i) Key(VK_SPACE);
    // Alt+F also accepts the dialog, as the test above shows, so the cases that are not cancelled
    // end with it from the printer button.
    Key(c.cancel ? VK_ESCAPE : 'F', c.cancel ? 0 : VK_MENU);
    PrintDialogChoice choice;
    choice.printers = {u"A", u"B", u"C"};
    choice.printer = u"B";
    EXPECT_EQ(ShowPrintDialog(host_, choice), !c.cancel) << c.name;
    EXPECT_EQ(choice.printer, c.printer) << c.name;
  }
}

TEST(PrintFileName, PrintFilesEndInPrnUnlessTheNameHasAnExtension) {
  struct Case {
    std::u16string typed;
    PrintFileType type;
    std::u16string name;
  };
  // The length decides too: 250 characters and ".prn" make 254 and the ending is added, while 251
  // would make 255 and the name stays as typed. A dot in a folder's name or at the start of the
  // file's name does not count as an extension.
  const std::u16string longest(250, u'x');
  const Case cases[] = {
      {u"out", PrintFileType::PrintFiles, u"out.prn"},
      {u"out", PrintFileType::AllFiles, u"out"},
      {u"/tmp/a.b/out", PrintFileType::PrintFiles, u"/tmp/a.b/out.prn"},
      {u"report.pdf", PrintFileType::PrintFiles, u"report.pdf"},
      {u"out.prn", PrintFileType::PrintFiles, u"out.prn"},
      {u"/tmp/.hidden", PrintFileType::PrintFiles, u"/tmp/.hidden.prn"},
      {longest, PrintFileType::PrintFiles, longest + u".prn"},
      {longest + u"x", PrintFileType::PrintFiles, longest + u"x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintFileName(c.typed, c.type), c.name) << std::string(c.typed.begin(), c.typed.end());
  }
}

TEST_F(PrintDialogs, ThePrintToFileDialogNamesAFileOfTheChosenType) {
  const std::string folder = ::testing::TempDir() + "print_to_file_dialog";
  // Files left by an interrupted run would change which cases meet an existing file, so the folder
  // starts empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::u16string base(folder.begin(), folder.end());
  std::ofstream(folder + "/taken.prn") << "earlier";
  std::ofstream(folder + "/locked.prn") << "kept";
  std::filesystem::permissions(folder + "/locked.prn", std::filesystem::perms::owner_read);
  struct Case {
    const char* name;
    // A function rather than a list of keys: building the table queues nothing, and each case's
    // input is queued just before its own dialog opens.
    std::function<void()> input;
    bool answer;
    std::u16string file;  // the name on return
    PrintFileType type;
  };
  const Case cases[] = {
      {"cancel", [] { Key(VK_ESCAPE); }, false, u"suggested", PrintFileType::PrintFiles},
      {"print files by default",
       [&] {
         InjectText(base + u"/out");
         Key(VK_RETURN);
       },
       true, base + u"/out.prn", PrintFileType::PrintFiles},
      {"all files: the name as typed",
       [&] {
         InjectText(base + u"/out");
         Key(VK_TAB);
         Key(VK_SPACE);  // the type button switches to the other type
         // Back to the name, so that Enter accepts the dialog instead of reaching the type button.
         Key(VK_TAB, VK_SHIFT);
         Key(VK_RETURN);
       },
       true, base + u"/out", PrintFileType::AllFiles},
      {"an empty name and a missing folder keep the dialog open",
       [&] {
         Key(VK_BACK);  // the suggestion, selected, goes
         // An empty name brings no message box, so the next text goes straight into the name
         // field. The missing folder does bring one, which takes an Enter of its own.
         Key(VK_RETURN);
         InjectText(base + u"/none/out");
         Key(VK_RETURN);
         Key(VK_RETURN);  // the message's OK
         Key(VK_ESCAPE);
       },
       false, u"suggested", PrintFileType::PrintFiles},
      {"a file that exists, not replaced",
       [&] {
         InjectText(base + u"/taken");
         Key(VK_RETURN);
         // The question is about taken.prn, the name with its ending added. Answering no leads
         // back to the dialog, which still needs the Escape.
         InjectText(u"n");
         Key(VK_ESCAPE);
       },
       false, u"suggested", PrintFileType::PrintFiles},
      {"a read-only file keeps the dialog open",
       [&] {
         InjectText(base + u"/locked");
         Key(VK_RETURN);
         Key(VK_RETURN);  // the message's OK
         Key(VK_ESCAPE);
       },
       false, u"suggested", PrintFileType::PrintFiles},
      {"a file that exists, replaced",
       [&] {
         InjectText(base + u"/taken");
         Key(VK_RETURN);
         // Yes closes both the question and the dialog, so no further key is queued that could
         // spill into later input.
         InjectText(u"y");
       },
       true, base + u"/taken.prn", PrintFileType::PrintFiles},
  };
  for (const Case& c : cases) {
    c.input();
    PrintToFileChoice choice;
    choice.fileName = u"suggested";
    EXPECT_EQ(ShowPrintToFileDialog(host_, choice), c.answer) << c.name;
    // A dialog that ends in false leaves the suggested name in place, even after other names were
    // typed and refused.
    EXPECT_EQ(choice.fileName, c.file) << c.name;
    EXPECT_EQ(choice.type, c.type) << c.name;
  }
  std::ifstream kept(folder + "/taken.prn");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier") << "the dialog only names the file";
  SetPromptsEnabled(false);
  PrintToFileChoice choice;
  // No keys are queued here: the call has to return by itself instead of waiting for input.
  EXPECT_FALSE(ShowPrintToFileDialog(host_, choice)) << "nothing is asked while prompts are off";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rp::platform::testing
