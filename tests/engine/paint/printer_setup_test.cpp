// The printer of an instance: print settings turned into the device mode and the context the printer is given, and
// the print dialog's request filled from them and taken back.

#include "engine/paint/printer_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "engine/paint/print_dialog_request.h"
#include "engine/paint/windowless_rows.h"
#include "platform/print/paper.h"
#include "platform/print/printers.h"

namespace rp {
namespace {

constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

std::unique_ptr<RPInstance> Instance() {
  return testing::WindowlessRows(kDefinition, 3, 400, 300);
}

TEST(PrinterSetup, TheSettingsBecomeTheDeviceMode) {
  using platform::Duplex;
  struct Case {
    const char* name;
    std::function<void(RPPrintSettings&)> set;
    std::function<bool(const platform::DeviceMode&)> holds;
  };
  const Case cases[] = {
      {"orientation 1 is landscape", [](RPPrintSettings& p) { p.orientation = 1; },
       [](const platform::DeviceMode& m) { return m.orientation == platform::Orientation::Landscape; }},
      {"orientation 2 is portrait", [](RPPrintSettings& p) { p.orientation = 2; },
       [](const platform::DeviceMode& m) { return m.orientation == platform::Orientation::Portrait; }},
      {"duplex 2 turns on the short edge", [](RPPrintSettings& p) { p.duplex = 2; },
       [](const platform::DeviceMode& m) { return m.duplex == Duplex::Horizontal; }},
      {"duplex 3 turns on the long edge", [](RPPrintSettings& p) { p.duplex = 3; },
       [](const platform::DeviceMode& m) { return m.duplex == Duplex::Vertical; }},
      {"colour 2 is monochrome", [](RPPrintSettings& p) { p.colourMode = 2; },
       [](const platform::DeviceMode& m) { return m.colour == platform::ColourMode::Monochrome; }},
      {"quality 4 is draft", [](RPPrintSettings& p) { p.quality = 4; },
       [](const platform::DeviceMode& m) { return m.printQuality == platform::print_quality::kDraft; }},
      {"quality 7 is high", [](RPPrintSettings& p) { p.quality = 7; },
       [](const platform::DeviceMode& m) { return m.printQuality == platform::print_quality::kHigh; }},
      {"paper 9 is A4", [](RPPrintSettings& p) { p.paperSize = 9; },
       [](const platform::DeviceMode& m) { return m.paperSize == platform::paper_code::kA4; }},
      {"paper 256 is a custom size in millimetres",
       [](RPPrintSettings& p) {
         p.paperSize = 256;
         p.customPageWidth = 100;
         p.customPageLength = 150;
       },
       [](const platform::DeviceMode& m) {
         return m.paperSize == platform::paper_code::kCustom && m.paperWidth == 1000 && m.paperLength == 1500;
       }},
      {"paper 255 is a custom size in object units (pixels here)",
       [](RPPrintSettings& p) {
         p.paperSize = 255;
         p.customPageWidth = 480;   // 5 inches at 96 dpi
         p.customPageLength = 576;  // 6 inches
       },
       [](const platform::DeviceMode& m) {
         return m.paperSize == platform::paper_code::kCustom && m.paperWidth == 1270 && m.paperLength == 1524;
       }},
  };
  for (const Case& c : cases) {
    auto instance = Instance();
    c.set(instance->print);
    const std::unique_ptr<platform::PrinterContext> printer = rpCreatePrinterDC(*instance, false);
    ASSERT_NE(printer, nullptr) << c.name;
    EXPECT_TRUE(c.holds(printer->Mode())) << c.name;
    EXPECT_EQ(instance->print.device, platform::kDefaultPrinterName) << c.name;
  }
}

TEST(PrinterSetup, NothingToApplyGivesNoDeviceMode) {
  auto instance = Instance();
  instance->print.device = std::u16string(platform::kDefaultPrinterName);
  EXPECT_FALSE(rpBuildDevMode(*instance, false));
  instance->print.device = u"No Such Printer";
  instance->print.duplex = 2;
  EXPECT_FALSE(rpBuildDevMode(*instance, false)) << "an unknown printer";
}

TEST(PrinterSetup, TheQueueMakesUncollatedCopiesAndAFileDoesNot) {
  struct Case {
    const char* name;
    bool collate;
    const char16_t* fileName;
    bool driverCopies;
  };
  const Case cases[] = {
      {"queue", false, u"", true}, {"collated", true, u"", false}, {"file", false, u"out.pdf", false}};
  for (const Case& c : cases) {
    auto instance = Instance();
    instance->print.copies = 3;
    instance->print.fileName = c.fileName;
    instance->state2.Set(State2::PrintCollate, c.collate);
    const auto printer = rpCreatePrinterDC(*instance, false);
    ASSERT_NE(printer, nullptr) << c.name;
    EXPECT_EQ(instance->print.flags.Has(PrintFlag::DriverMakesCopies), c.driverCopies) << c.name;
    EXPECT_EQ(printer->Mode().copies, c.driverCopies ? 3 : 1) << c.name;
    EXPECT_EQ(printer->Port(), *c.fileName != u'\0' ? std::u16string(c.fileName) : u"lp:") << c.name;
  }
}

TEST(PrinterSetup, AskingForTheOrientationShowsThePropertiesDialogOnlyWhenPromptsAreAllowed) {
  int shown = 0;
  const auto previous =
      platform::SetPrinterPropertiesDialog([&](const platform::PrinterInfo&, platform::DeviceMode& m) {
        ++shown;
        m.orientation = platform::Orientation::Portrait;
        m.fields |= platform::device_mode_field::kOrientation;
        return true;
      });
  auto instance = Instance();
  instance->print.orientation = 3;
  ASSERT_NE(rpCreatePrinterDC(*instance, false), nullptr);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(instance->print.orientation, 3);
  ASSERT_NE(rpCreatePrinterDC(*instance, true), nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(instance->print.orientation, 2) << "portrait chosen in the dialog is stored";
  platform::SetPrinterPropertiesDialog(previous);
}

TEST(PrintDialogRequest, ThePagesRunFromOneToTheCountAndNoneWithoutPages) {
  auto instance = Instance();
  instance->print.copies = 0;
  struct Case {
    std::int32_t count, from, to, lowest, highest;
  };
  for (const Case c : {Case{7, 1, 7, 1, 7}, Case{0, 0, 0, 0, 0}, Case{-1, 0, 0, 0, -1}}) {
    const RPPrintDialogRequest request = rpPrintDialogRequest(*instance, c.count);
    EXPECT_EQ(request.fromPage, c.from) << c.count;
    EXPECT_EQ(request.toPage, c.to) << c.count;
    EXPECT_EQ(request.minPage, c.lowest) << c.count;
    EXPECT_EQ(request.maxPage, c.highest) << c.count;
    EXPECT_EQ(request.copies, 1) << "at least one copy";
    EXPECT_EQ(request.selection, RPPageSelection::All);
    EXPECT_EQ(request.printerName, platform::kDefaultPrinterName);
  }
}

TEST(PrintDialogRequest, TheChoicesBecomeTheSettings) {
  struct Case {
    const char* name;
    RPPageSelection selection;
    std::u16string pages, printer, range, device;
  };
  const Case cases[] = {
      {"a list", RPPageSelection::Range, u"1,3-5", u"Recordpane PDF", u"1,3-5", u"Recordpane PDF"},
      {"from and to", RPPageSelection::Range, u"", u"recordpane pdf", u"2-4", u"Recordpane PDF"},
      {"all pages", RPPageSelection::All, u"", u"No Such Printer", u"", u""},
  };
  for (const Case& c : cases) {
    auto instance = Instance();
    instance->print.pageRange = u"9";
    instance->print.fileName = u"old.pdf";
    instance->state2.Clear(State2::PrintCollate);
    RPPrintDialogRequest request = rpPrintDialogRequest(*instance, 6);
    request.selection = c.selection;
    request.pages = c.pages;
    request.fromPage = 2;
    request.toPage = 4;
    request.copies = 3;
    request.orientation = 1;
    request.printerName = c.printer;
    rpApplyPrintDialogRequest(*instance, request);
    EXPECT_EQ(instance->print.pageRange, c.range) << c.name;
    EXPECT_EQ(instance->print.device, c.device) << c.name << ": the printer's name as the table has it";
    EXPECT_EQ(instance->print.copies, 3) << c.name;
    EXPECT_EQ(instance->print.orientation, 1) << c.name;
    EXPECT_TRUE(instance->state2.Has(State2::PrintCollate)) << c.name;
    EXPECT_TRUE(instance->print.fileName.empty()) << c.name;
  }
}

}  // namespace
}  // namespace rp
