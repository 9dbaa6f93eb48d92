// The print dialog and the "Print to file" dialog, driven by injected keys.

#include "platform/controls/print_dialog.h"

#include "control_test_fixture.h"
#include "platform/window/message_box.h"

namespace rp::platform::testing {
namespace {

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
    choice.pageRange = u"5";
    choice.copies = 2;
    EXPECT_EQ(ShowPrintDialog(host_, choice), c.answer) << c.name;
    EXPECT_EQ(choice.pageRange, c.rangeAfter) << c.name;
    EXPECT_EQ(choice.printToFile, c.toFileAfter) << c.name;
    EXPECT_EQ(choice.copies, 2) << c.name;
  }
}

TEST_F(PrintDialogs, CancellingThePrintToFileDialogAnswersFalse) {
  std::u16string name = u"out";
  Key(VK_ESCAPE);
  EXPECT_FALSE(ShowPrintToFileDialog(host_, name));
  EXPECT_EQ(name, u"out");
  InjectText(u"report.pdf");
  Key(VK_RETURN);
  EXPECT_TRUE(ShowPrintToFileDialog(host_, name));
  EXPECT_EQ(name, u"report.pdf");
  SetPromptsEnabled(false);
  EXPECT_FALSE(ShowPrintToFileDialog(host_, name)) << "nothing is asked while prompts are off";
}

}  // namespace
}  // namespace rp::platform::testing
