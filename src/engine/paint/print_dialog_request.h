#pragma once
// The exchange with the print dialog: the request filled from the print settings and the page count, and the
// user's choices copied back into the settings.

#include <cstdint>
#include <string>

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

enum class RPPageSelection : std::int16_t { All = 1, Range = 2 };

struct RPPrintDialogRequest {
  RPPageSelection selection = RPPageSelection::All;  // in/out
  bool richText = false;                             // in: the rich-text style prints no page range
  bool collate = false;                              // in: "PRINT.COLLATE"
  std::int32_t copies = 1;                           // in/out
  bool printToFile = false;                          // out
  // The pages: the first and last of the range (1 and the page count), the lowest and highest page. With a page
  // count below 1 the first, last and lowest stay 0.
  std::int32_t fromPage = 0, toPage = 0, minPage = 0, maxPage = 0;
  std::u16string pages;        // in/out: the pages as a list ("1,3-5"), which the dialog edits as one text
  std::u16string printerName;  // in/out: the printer chosen
  std::int16_t orientation = 0, colour = 0, duplex = 0, paperSize = 0, paperSource = 0, scale = 0, quality = 0;
};

// The request for `instance` with `pageCount` pages.
RPPrintDialogRequest rpPrintDialogRequest(const RPInstance& instance, std::int32_t pageCount);

// Copies the choices back: the page range (unless rich text), collate on, copies and the device-mode settings, the
// printer chosen ("PRINT.PRINTERNAME") and its driver, device and port (empty texts when the table has no such
// printer). Clears "PRINT.FILENAME".
void rpApplyPrintDialogRequest(RPInstance& instance, const RPPrintDialogRequest& request);

// Shows the print dialog for `request` over `owner`, with the printers of the printer table to choose from; false
// when it was cancelled or cannot be shown.
bool rpRunPrintDialog(platform::Hwnd owner, RPPrintDialogRequest& request);

}  // namespace rp
