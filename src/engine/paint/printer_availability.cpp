/*
 * Tests for a printer by creating a context without prompting, then discarding it.
 */
#include "engine/core/recordpane.h"
#include "engine/paint/printer_setup.h"
#include "platform/print/printer.h"

namespace rp {

bool RPRecordpane::PrinterAvailable() {
  return rpCreatePrinterDC(instance_, false) != nullptr;
}

}  // namespace rp
