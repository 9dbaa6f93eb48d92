/*
 * Checks the list of known printers, the paper arithmetic, the merging of requested settings into
 * a printer's defaults, and the capabilities reported for a port. A request marks its meaningful
 * members in a bit set; merging checks those, fills in the rest from the defaults, and may pass
 * the result through a properties dialog. The resulting mode and its printer then give the page
 * size in pixels. Printers, the default, the host mode and the dialog outlive a single call, so
 * tests that change them undo it before they end.
 */
#include "platform/print/printers.h"

#include <gtest/gtest.h>

#include "platform/print/paper.h"
#include "platform/print/printer_metrics.h"

namespace rp::platform {
namespace {

namespace field = device_mode_field;

DeviceMode Request(std::uint32_t fields) {
  DeviceMode mode;
  // Members that are not marked in fields are ignored when the request is merged, whatever value
  // they hold.
  mode.fields = fields;
  return mode;
}

TEST(Printers, TheBuiltInPrintersAreAlwaysThere) {
  const PrinterIdentity standard = shGetDefaultPrinter();
  EXPECT_EQ(standard, (PrinterIdentity{u"Recordpane PDF", u"Recordpane PDF", u"lp:"}));
  const std::optional<PrinterInfo> pdf = FindPrinter(u"recordpane pdf");  // names ignore case
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->dpi, 300);
  EXPECT_EQ(pdf->format, PagedFormat::Pdf);
  EXPECT_EQ(pdf->defaults.paperSize, paper_code::kLetter);
  EXPECT_EQ(pdf->defaults.orientation, Orientation::Portrait);
  EXPECT_EQ(pdf->defaults.deviceName, u"Recordpane PDF");

  const std::optional<PrinterIdentity> postScript = FindPrinterIdentity(kPostScriptPrinterName);
  ASSERT_TRUE(postScript);
  EXPECT_EQ(postScript->port, u"FILE:");
  EXPECT_EQ(FindPrinter(kPostScriptPrinterName)->format, PagedFormat::PostScript);
  EXPECT_FALSE(FindPrinter(u"No Such Printer"));

  EXPECT_FALSE(RemovePrinter(kDefaultPrinterName));
  EXPECT_FALSE(RemovePrinter(kPostScriptPrinterName));
  EXPECT_EQ(EnumeratePrinters().front().name, kDefaultPrinterName);
}

TEST(Printers, HostPrintersAndTheDefault) {
  // Starts from a valid built-in printer, so just the members that matter to this test need to be
  // set.
  PrinterInfo office = *FindPrinter(kDefaultPrinterName);
  office.name = u"Office";
  office.port = u"lp:office";
  office.dpi = 600;
  office.papers = {paper_code::kA4, paper_code::kLetter};
  office.defaults = Request(field::kPaperSize);
  office.defaults.paperSize = paper_code::kA4;
  ASSERT_TRUE(AddPrinter(office));
  EXPECT_FALSE(AddPrinter(office));  // taken, whatever the case
  EXPECT_EQ(FindPrinter(u"OFFICE")->defaults.paperSize, paper_code::kA4);
  // office.defaults was replaced by a fresh mode and no device name was set in it, so the name
  // seen here is filled in from the printer.
  EXPECT_EQ(FindPrinter(u"OFFICE")->defaults.deviceName, u"Office");

  // The lookup ignores case, but the identity reports the name as it was registered.
  ASSERT_TRUE(SetDefaultPrinter(u"office"));
  EXPECT_EQ(shGetDefaultPrinter().device, u"Office");
  EXPECT_EQ(EnumeratePrinters().front().name, u"Office");
  ASSERT_TRUE(RemovePrinter(u"Office"));
  EXPECT_EQ(shGetDefaultPrinter().device, kDefaultPrinterName);  // back to the built-in one
  EXPECT_FALSE(RemovePrinter(u"Office"));
  EXPECT_FALSE(SetDefaultPrinter(u"Office"));

  // Applies one change to a copy of a printer that was accepted earlier, so that change alone must
  // cause the refusal. Office has been removed by now, which rules out a clash of names.
  const auto invalid = [&](auto change) {
    PrinterInfo printer = office;
    change(printer);
    return !AddPrinter(printer);
  };
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.name.clear(); }));
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.port.clear(); }));
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.port = u"lp:-o"; }));  // lp would read an option
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.dpi = 10; }));
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.papers = {}; }));
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.papers = {9999}; }));
  // Legal is a known paper, but this printer lists just A4 and Letter, and its default must be one
  // of those.
  EXPECT_TRUE(invalid([](PrinterInfo& p) { p.defaults.paperSize = paper_code::kLegal; }));  // not offered
  EXPECT_FALSE(FindPrinter(u"Office"));
}

TEST(Printers, PaperSizesInPixels) {
  struct Case {
    std::int16_t paper;
    Orientation orientation;
    int dpi;
    Size pixels;
  };
  // Sizes are rounded to the nearest pixel after scaling. A4 is 210 by 297 mm: 210 / 25.4 * 300 is
  // 2480.3 and gives 2480, while 297 / 25.4 * 300 is 3507.9 and gives 3508. The envelope is 4.125
  // inches wide, so 1237.5 becomes 1238. Landscape swaps the two sides.
  const Case cases[] = {
      {paper_code::kLetter, Orientation::Portrait, 300, {2550, 3300}},
      {paper_code::kLetter, Orientation::Landscape, 300, {3300, 2550}},
      {paper_code::kLegal, Orientation::Portrait, 300, {2550, 4200}},
      {paper_code::kA4, Orientation::Portrait, 300, {2480, 3508}},
      {paper_code::kA4, Orientation::Landscape, 600, {7016, 4961}},
      {paper_code::kExecutive, Orientation::Portrait, 300, {2175, 3150}},
      {paper_code::kEnvelope10, Orientation::Portrait, 300, {1238, 2850}},
      {paper_code::kA3, Orientation::Portrait, 96, {1123, 1587}},
  };
  PrinterInfo printer = *FindPrinter(kDefaultPrinterName);
  for (const Case& c : cases) {
    // printer is a copy, so changing its resolution does not touch the registered one.
    printer.dpi = c.dpi;
    DeviceMode mode = printer.defaults;
    mode.paperSize = c.paper;
    mode.orientation = c.orientation;
    const std::optional<PrinterMetrics> metrics = ComputePrinterMetrics(printer, mode);
    ASSERT_TRUE(metrics) << c.paper;
    EXPECT_EQ(metrics->physical, c.pixels) << c.paper;
    // The whole sheet counts as printable, hence the zero offset below.
    EXPECT_EQ(metrics->printable, c.pixels);
    EXPECT_EQ(metrics->printableOffset, (Point{0, 0}));
    EXPECT_EQ(metrics->dpiX, c.dpi);
  }

  DeviceMode custom = printer.defaults;
  custom.paperSize = paper_code::kCustom;
  EXPECT_FALSE(ComputePrinterMetrics(printer, custom));  // no size given
  EXPECT_EQ(MediaName(custom), "");
  // The two flags make the width and length count. They are given in tenths of a millimetre.
  custom.fields |= field::kPaperLength | field::kPaperWidth;
  custom.paperWidth = 1000;  // 100 mm by 150 mm
  custom.paperLength = 1500;
  // At 254 dots per inch one pixel is a tenth of a millimetre, so the expected pixels equal the
  // numbers given.
  printer.dpi = 254;
  EXPECT_EQ(ComputePrinterMetrics(printer, custom)->physical, (Size{1000, 1500}));
  EXPECT_EQ(MediaName(custom), "Custom.100x150mm");
  custom.paperSize = paper_code::kA4;  // the length and width still decide
  EXPECT_EQ(ComputePrinterMetrics(printer, custom)->physical, (Size{1000, 1500}));
  custom.fields &= ~field::kPaperWidth;  // a label sheet: the paper's width, a length of its own
  // The width falls back to A4's 210 mm, which is 2100 pixels at this resolution, while the length
  // stays at 1500.
  EXPECT_EQ(ComputePrinterMetrics(printer, custom)->physical, (Size{2100, 1500}));
  EXPECT_EQ(MediaName(custom), "Custom.210x150mm");

  EXPECT_EQ(FindPaper(paper_code::kA4)->name, u"A4");
  EXPECT_EQ(FindPaper(0), nullptr);
  // The custom code has no fixed size, so it has no entry in the paper table.
  EXPECT_EQ(FindPaper(paper_code::kCustom), nullptr);
  EXPECT_EQ(MediaName(printer.defaults), "Letter");
}

TEST(Printers, DeviceModesAsTheDriverTakesThem) {
  DeviceMode copies = Request(field::kCopies | field::kCollate);
  copies.copies = 3;
  copies.collate = true;
  std::optional<DeviceMode> merged = MergeDeviceMode(kDefaultPrinterName, copies);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->copies, 3);
  EXPECT_TRUE(merged->collate);
  EXPECT_EQ(merged->paperSize, paper_code::kLetter);  // the defaults where the request sets nothing
  // Copies are brought into the range 1 to 9999 instead of being refused: 0 becomes 1 and 32000
  // becomes 9999.
  copies.copies = 0;
  EXPECT_EQ(MergeDeviceMode(kDefaultPrinterName, copies)->copies, 1);
  copies.copies = 32000;
  EXPECT_EQ(MergeDeviceMode(kDefaultPrinterName, copies)->copies, 9999);

  DeviceMode settings = Request(field::kOrientation | field::kPaperSize | field::kDuplex | field::kColour |
                                field::kPrintQuality | field::kDefaultSource | field::kScale);
  settings.orientation = Orientation::Landscape;
  settings.paperSize = paper_code::kLegal;
  settings.duplex = Duplex::Horizontal;
  settings.colour = ColourMode::Monochrome;
  settings.printQuality = print_quality::kDraft;
  // An unknown tray and a scale are replaced by what the printer does, automatic feed and 100
  // percent, and the request still succeeds.
  settings.defaultSource = 99;  // no such tray
  settings.scale = 50;          // not printed scaled
  merged = MergeDeviceMode(kPostScriptPrinterName, settings);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->orientation, Orientation::Landscape);
  EXPECT_EQ(merged->paperSize, paper_code::kLegal);
  EXPECT_EQ(merged->duplex, Duplex::Horizontal);
  EXPECT_EQ(merged->colour, ColourMode::Monochrome);
  EXPECT_EQ(merged->printQuality, print_quality::kDraft);
  EXPECT_EQ(merged->defaultSource, paper_bin::kAutomatic);
  EXPECT_EQ(merged->scale, 100);
  EXPECT_FALSE(merged->Has(field::kScale));
  EXPECT_EQ(merged->deviceName, kPostScriptPrinterName);
  EXPECT_TRUE(ComputePrinterMetrics(*FindPrinter(kPostScriptPrinterName), *merged)->monochrome);

  DeviceMode label = Request(field::kPaperLength);
  // 127 mm are 5 inches, or 1500 pixels at 300 dots per inch. The width stays that of Letter,
  // 2550.
  label.paperLength = 1270;
  merged = MergeDeviceMode(kDefaultPrinterName, label);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->paperSize, paper_code::kLetter);
  EXPECT_EQ(ComputePrinterMetrics(*FindPrinter(kDefaultPrinterName), *merged)->physical, (Size{2550, 1500}));
  label.fields |= field::kPaperSize;
  // Naming a paper size as well does not cancel the length.
  EXPECT_TRUE(MergeDeviceMode(kDefaultPrinterName, label)->Has(field::kPaperLength));

  // Each case starts from a fresh mode and marks the members it sets, because an unmarked bad
  // value would be ignored and prove nothing.
  const auto refused = [](auto change) {
    DeviceMode mode;
    change(mode);
    return !MergeDeviceMode(kDefaultPrinterName, mode);
  };
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kPaperSize, m.paperSize = 9999; }));
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kPaperSize, m.paperSize = paper_code::kCustom; }));
  // Half a millimetre is too short for a sheet.
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kPaperLength, m.paperLength = 5; }));
  // The length of 200 mm is acceptable, so the negative width is what gets this refused.
  EXPECT_TRUE(refused([](DeviceMode& m) {
    m.fields = field::kPaperLength | field::kPaperWidth, m.paperLength = 2000, m.paperWidth = -5;
  }));
  // The braces make an enum value that has no name, as a caller could pass from raw data.
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kOrientation, m.orientation = Orientation{7}; }));
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kDuplex, m.duplex = Duplex{0}; }));
  EXPECT_TRUE(refused([](DeviceMode& m) { m.fields = field::kPrintQuality, m.printQuality = 1234; }));
  EXPECT_FALSE(MergeDeviceMode(u"No Such Printer", DeviceMode{}));
  EXPECT_FALSE(PrinterDefaults(u"No Such Printer"));
}

TEST(Printers, CapabilitiesDependOnThePort) {
  const std::optional<PrinterCapabilities> queued = shDeviceCapabilities(kDefaultPrinterName, u"lp:");
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->maxCopies, 9999);
  EXPECT_TRUE(queued->collate);
  EXPECT_TRUE(queued->duplex);
  EXPECT_EQ(queued->resolutions, std::vector<int>{300});
  // The two lists run in parallel: a size belongs to the paper at the same index.
  ASSERT_EQ(queued->papers.size(), queued->paperSizes.size());
  EXPECT_EQ(queued->papers.front(), paper_code::kLetter);
  // Tenths of a millimetre again: 8.5 inches times 254 is 2159, and 11 inches times 254 is 2794.
  EXPECT_EQ(queued->paperSizes.front(), (Size{2159, 2794}));

  // The port passed in decides, even though this printer's own port is a queue.
  const std::optional<PrinterCapabilities> file = shDeviceCapabilities(kDefaultPrinterName, u"/tmp/out.pdf");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->maxCopies, 1);  // a file makes no copies: the pages are printed again
  EXPECT_FALSE(file->duplex);
  EXPECT_EQ(shDeviceCapabilities(kPostScriptPrinterName, u"")->maxCopies, 1);  // its own port, "FILE:"
  EXPECT_FALSE(shDeviceCapabilities(u"No Such Printer", u"lp:"));
}

TEST(Printers, HostModeAndPropertiesDialog) {
  EXPECT_FALSE(shGetHostDevMode());
  DeviceMode host = *PrinterDefaults(kDefaultPrinterName);
  host.copies = 2;
  SetHostDevMode(host);
  EXPECT_EQ(shGetHostDevMode()->copies, 2);
  // The host mode is shared state, so it is cleared again for the tests that follow.
  SetHostDevMode(std::nullopt);
  EXPECT_FALSE(shGetHostDevMode());

  DeviceMode request = Request(field::kCopies);
  request.copies = 2;
  EXPECT_EQ(MergeDeviceMode(kDefaultPrinterName, request, true)->copies, 2);  // no dialog installed

  // The dialog edits the mode in place, and returning true accepts it. The merge then checks the
  // edited values again, so the -4 copies set here end up as 1.
  SetPrinterPropertiesDialog([](const PrinterInfo& printer, DeviceMode& mode) {
    EXPECT_EQ(printer.name, kDefaultPrinterName);
    EXPECT_EQ(mode.copies, 2);  // the dialog opens on the merged mode
    mode.orientation = Orientation::Landscape;
    mode.copies = -4;  // checked again afterwards
    return true;
  });
  std::optional<DeviceMode> chosen = MergeDeviceMode(kDefaultPrinterName, request, true);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->orientation, Orientation::Landscape);
  EXPECT_EQ(chosen->copies, 1);
  // With false as the last argument the installed dialog is not asked, so its landscape choice
  // does not appear.
  EXPECT_EQ(MergeDeviceMode(kDefaultPrinterName, request, false)->orientation, Orientation::Portrait);

  SetPrinterPropertiesDialog([](const PrinterInfo&, DeviceMode&) { return false; });
  EXPECT_FALSE(MergeDeviceMode(kDefaultPrinterName, request, true));  // cancelled
  // Removes the dialog, whose answer would otherwise cancel later merges that ask for one.
  SetPrinterPropertiesDialog(nullptr);
}

}  // namespace
}  // namespace rp::platform
