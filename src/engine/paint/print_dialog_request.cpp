/*
 * Moves print settings through the print dialog in three steps: a request is built from the
 * instance, the dialog edits the request, and the edited request is written back to the instance.
 * The dialog step changes only the request, so a caller that stops after a cancel leaves the
 * settings as they were. Orientation, colour, duplex, paper, scale and quality pass through the
 * dialog step unchanged.
 */
#include "engine/paint/print_dialog_request.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/instance.h"
#include "platform/controls/print_dialog.h"
#include "platform/print/printers.h"
#include "runtime/files/text_encoding.h"

namespace rp {

RPPrintDialogRequest rpPrintDialogRequest(const RPInstance& instance, std::int32_t pageCount) {
  const RPPrintSettings& print = instance.print;
  RPPrintDialogRequest request;
  request.richText = instance.presentationStyle == PresentationStyle::RichText;
  request.collate = instance.state2.Has(State2::PrintCollate);
  request.copies = std::max<std::int32_t>(print.copies, 1);
  if (pageCount >= 1) {
    request.fromPage = 1;
    request.toPage = pageCount;
    request.minPage = 1;
  }
  request.maxPage = pageCount;
  request.pages = print.pageRange;
  // Without this, rpRunPrintDialog would hand the dialog an empty range and the stored one would
  // not be shown.
  if (!request.pages.empty()) request.selection = RPPageSelection::Range;
  // A name chosen earlier wins over the device; the default printer is looked up only when both
  // are empty.
  request.printerName = !print.printerName.empty() ? print.printerName
                        : !print.device.empty()    ? print.device
                                                   : platform::shGetDefaultPrinter().device;
  request.orientation = print.orientation;
  request.colour = print.colourMode;
  request.duplex = print.duplex;
  request.paperSize = print.paperSize;
  request.paperSource = print.paperSource;
  request.scale = print.scale;
  request.quality = print.quality;
  return request;
}

void rpApplyPrintDialogRequest(RPInstance& instance, const RPPrintDialogRequest& request) {
  RPPrintSettings& print = instance.print;
  if (!request.richText) {
    if (request.selection == RPPageSelection::Range) {
      // With no list the bounds stand in: fromPage 1 and toPage 12 give "1-12".
      print.pageRange = !request.pages.empty()
                            ? request.pages
                            : runtime::Utf8ToUtf16(fmt::format("{}-{}", request.fromPage, request.toPage));
    } else if (request.selection == RPPageSelection::All) {
      print.pageRange.clear();
    }
  }
  instance.state2.Set(State2::PrintCollate);
  // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping to a negative count.
  print.copies = static_cast<std::int16_t>(std::clamp<std::int32_t>(request.copies, 1, 32767));
  print.orientation = request.orientation;
  print.colourMode = request.colour;
  print.duplex = request.duplex;
  print.paperSize = request.paperSize;
  print.paperSource = request.paperSource;
  print.scale = request.scale;
  print.quality = request.quality;
  // The printer chosen is the one the job prints on.
  print.printerName = request.printerName;
  // The three fields change together, so a new printer name is never paired with the previous
  // printer's driver or port.
  if (const auto identity = platform::FindPrinterIdentity(request.printerName)) {
    print.driver = identity->driver;
    print.device = identity->device;
    print.port = identity->port;
  } else {
    print.driver.clear();
    print.device.clear();
    print.port.clear();
  }
  // A caller that prints to a chosen file must set this name after this call, not before.
  print.fileName.clear();
}

bool rpRunPrintDialog(platform::Hwnd owner, RPPrintDialogRequest& request) {
  platform::PrintDialogChoice choice;
  choice.pageCount = request.maxPage;
  choice.pageRange = request.selection == RPPageSelection::Range ? request.pages : std::u16string();
  choice.copies = request.copies;
  choice.printer = request.printerName;
  for (const platform::PrinterInfo& printer : platform::EnumeratePrinters()) choice.printers.push_back(printer.name);
  if (!platform::ShowPrintDialog(owner, choice)) return false;
  request.printerName = choice.printer;
  request.pages = choice.pageRange;
  // The edited text alone decides the selection: clearing it means all pages, and applying the
  // request then erases the stored range.
  request.selection = choice.pageRange.empty() ? RPPageSelection::All : RPPageSelection::Range;
  request.copies = choice.copies;
  request.printToFile = choice.printToFile;
  return true;
}

}  // namespace rp
