#pragma once
// Printer contexts: a paged device context (PDF or PostScript) over a printer of the table, with the printer's
// metrics, and the document's way to its file or print queue.
//
// Creating one is cheap and touches no file. Documents and pages are started, ended and aborted through the context
// here, not on the device context directly: a document for a queue is written to a private file and handed to lp
// when it ends.

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/print/device_mode.h"
#include "platform/print/print_job.h"
#include "platform/print/printer_metrics.h"
#include "platform/print/printers.h"

namespace rp::platform {

class PrinterContext {
 public:
  // The context of `device` in `mode` (the printer's defaults where it sets no field). An empty port is the
  // printer's own; an empty driver matches any. Null when the printer is unknown, the driver differs, the port
  // names no destination, the printer refuses the mode, or the paged context cannot be made. With `drawingDpi`
  // above 0 the context draws in pixels of that resolution over the same sheet (the output is vector, so nothing
  // is lost); Metrics() stay the printer's.
  static std::unique_ptr<PrinterContext> Create(std::u16string_view driver, std::u16string_view device,
                                                std::u16string_view port, const DeviceMode* mode, int drawingDpi = 0);
  // A document still under way is aborted.
  ~PrinterContext();
  PrinterContext(const PrinterContext&) = delete;
  PrinterContext& operator=(const PrinterContext&) = delete;

  DeviceContext& Dc() { return *dc_; }
  const PrinterInfo& Printer() const { return printer_; }
  const std::u16string& Port() const { return port_; }
  const DeviceMode& Mode() const { return mode_; }
  const PrinterMetrics& Metrics() const { return metrics_; }

  // Starts a document written to `outputPath`, or where the port says when it is empty. A file takes one copy (the
  // caller repeats the pages; shDeviceCapabilities says so); a queue makes the mode's copies. Answers > 0, or <= 0
  // when the document cannot start (and nothing is left behind).
  int StartDocument(std::u16string_view documentName, std::string_view outputPath = {});
  int StartPage();
  int EndPage();
  // Completes the document and, for a queue, hands it to lp. Answers > 0, or <= 0 when either failed.
  int EndDocument();
  // Drops the document: a queued one is never printed.
  int AbortDocument();

 private:
  PrinterContext(PrinterInfo printer, std::u16string port, DeviceMode mode, PrinterMetrics metrics,
                 std::unique_ptr<DeviceContext> dc);

  PrinterInfo printer_;
  std::u16string port_;
  DeviceMode mode_;
  PrinterMetrics metrics_;
  std::unique_ptr<DeviceContext> dc_;
  std::unique_ptr<DocumentDevice> document_;  // dc_ seen by the job
  PrintJob job_;                              // last: it ends its document before the device goes
};

}  // namespace rp::platform
