// The printer's properties dialog and the file prompt of a "FILE:" port, as the print service meets them.

#include "platform/controls/printer_properties_dialog.h"

#include <cstdlib>
#include <string>

#include "control_test_fixture.h"
#include "platform/controls/print_dialog.h"
#include "platform/print/print_spool.h"
#include "platform/window/beep.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform::testing {
namespace {

class PrinterPrompts : public ControlTest {
 protected:
  void TearDown() override {
    SetPromptsEnabled(false);
    SetBeepSink(nullptr);
    ControlTest::TearDown();
  }
  static void Press(unsigned vk, unsigned modifier = 0) {
    if (modifier) InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (modifier) InjectKey(modifier, false);
  }
};

TEST_F(PrinterPrompts, ThePropertiesDialogSetsPaperOrientationAndCopies) {
  const std::optional<PrinterInfo> printer = FindPrinter(kDefaultPrinterName);
  ASSERT_TRUE(printer);
  ASSERT_GE(printer->papers.size(), 2u);
  DeviceMode request;
  // Prompts off: nothing is asked and the merged mode stands.
  const std::optional<DeviceMode> quiet = MergeDeviceMode(kDefaultPrinterName, request, true);
  ASSERT_TRUE(quiet);
  EXPECT_EQ(*quiet, *MergeDeviceMode(kDefaultPrinterName, request, false));

  SetPromptsEnabled(true);
  int beeps = 0;
  SetBeepSink([&](unsigned) { ++beeps; });
  const auto paperIndex = [&](std::int16_t code) {
    return std::find(printer->papers.begin(), printer->papers.end(), code) - printer->papers.begin();
  };
  const std::size_t next = static_cast<std::size_t>(paperIndex(quiet->paperSize) + 1) % printer->papers.size();
  // The paper combo has the focus: the next paper; Tab to Portrait and the arrow to Landscape; copies 0 are refused
  // with a beep and stay selected, so that 12 replaces them.
  if (next != 0) {
    Press(VK_DOWN);
  } else {
    Press(VK_HOME);
  }
  Press(VK_TAB);
  Press(VK_DOWN);
  Press(VK_TAB);
  InjectText(u"0");
  Press(VK_RETURN);
  InjectText(u"12");
  Press(VK_RETURN);
  const std::optional<DeviceMode> chosen = MergeDeviceMode(kDefaultPrinterName, request, true);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->paperSize, printer->papers[next]);
  EXPECT_EQ(chosen->orientation, Orientation::Landscape);
  EXPECT_EQ(chosen->copies, 12);
  EXPECT_EQ(beeps, 1);

  Press(VK_ESCAPE);  // a cancelled dialog cancels the merge
  EXPECT_FALSE(MergeDeviceMode(kDefaultPrinterName, request, true));
}

TEST_F(PrinterPrompts, TheTemplateFitsItsTexts) {
  const std::optional<PrinterInfo> printer = FindPrinter(kDefaultPrinterName);
  ASSERT_TRUE(printer);
  DialogTemplate t = PrinterPropertiesTemplate(*printer);
  t.style |= WS_VISIBLE;
  const Hwnd dialog = CreateDialogIndirectParam(t, host_, nullptr);
  ASSERT_TRUE(dialog);
  const auto* font = reinterpret_cast<const Font*>(SendMessage(dialog, WM_GETFONT));
  for (Hwnd child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int box =
        GetClassName(child) == u"button" && GetWindowText(child) != u"OK" && GetWindowText(child) != u"Cancel" ? 17 : 0;
    EXPECT_LE(font->Advance(GetWindowText(child)), GetClientRect(child).Width() - box)
        << runtime::Utf16ToUtf8(GetWindowText(child));
  }
  Snapshot(dialog, "printer-properties");
}

TEST_F(PrinterPrompts, AFilePortAsksForItsFileThroughTheSaveDialog) {
  const std::string folder = std::getenv("TEST_TMPDIR");
  SpoolJob job;
  job.title = u"Sales 2026";
  EXPECT_FALSE(PrintSpool().Begin(u"FILE:", "", job));  // prompts off: nobody to ask

  SetPromptsEnabled(true);
  InjectText(runtime::Utf8ToUtf16(folder) + u"/sales report");
  Press(VK_RETURN);
  PrintSpool spool;
  EXPECT_EQ(spool.Begin(u"FILE:", "", job), folder + "/sales report.prn");
  EXPECT_TRUE(spool.InProgress());

  Press(VK_ESCAPE);
  EXPECT_FALSE(PrintSpool().Begin(u"FILE:", "", job));
}

}  // namespace
}  // namespace rp::platform::testing
