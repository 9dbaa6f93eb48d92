#include "platform/print/printer.h"

#include <utility>

#include "platform/draw/paged_target.h"
#include "runtime/text/text_order.h"

namespace rp::platform {

std::unique_ptr<PrinterContext> PrinterContext::Create(std::u16string_view driver, std::u16string_view device,
                                                       std::u16string_view port, const DeviceMode* mode) {
  std::optional<PrinterInfo> printer = FindPrinter(device);
  if (!printer || (!driver.empty() && runtime::CompareFolded(driver, printer->driver) != 0)) {
    return nullptr;
  }
  std::u16string chosenPort(port.empty() ? std::u16string_view(printer->port) : port);
  if (!ParsePort(chosenPort)) {
    return nullptr;
  }
  const std::optional<DeviceMode> merged = mode != nullptr ? MergeDeviceMode(printer->name, *mode) : printer->defaults;
  if (!merged) {
    return nullptr;
  }
  const std::optional<PrinterMetrics> metrics = ComputePrinterMetrics(*printer, *merged);
  if (!metrics) {
    return nullptr;
  }
  std::unique_ptr<DeviceContext> dc =
      CreatePagedContext(printer->format, metrics->dpiX, metrics->dpiY, metrics->physical);
  if (!dc) {
    return nullptr;
  }
  return std::unique_ptr<PrinterContext>(
      new PrinterContext(std::move(*printer), std::move(chosenPort), *merged, *metrics, std::move(dc)));
}

PrinterContext::PrinterContext(PrinterInfo printer, std::u16string port, DeviceMode mode, PrinterMetrics metrics,
                               std::unique_ptr<DeviceContext> dc)
    : printer_(std::move(printer)),
      port_(std::move(port)),
      mode_(std::move(mode)),
      metrics_(metrics),
      dc_(std::move(dc)) {}

PrinterContext::~PrinterContext() {
  if (spool_.InProgress()) {
    dc_->AbortDocument();
    spool_.Abort();
  }
}

int PrinterContext::StartDocument(std::u16string_view documentName, std::string_view outputPath) {
  SpoolJob job;
  job.title = documentName;
  job.format = printer_.format;
  job.copies = mode_.copies;
  job.collate = mode_.collate;
  if (printer_.duplex) {
    job.duplex = mode_.duplex;
  }
  job.media = MediaName(mode_);
  const std::optional<std::string> path = spool_.Begin(port_, outputPath, std::move(job));
  if (!path) {
    return -1;
  }
  if (!spool_.Queued() && mode_.copies > 1) {
    spool_.Abort();  // a file cannot make copies; the caller must repeat the pages
    return -1;
  }
  const int started = dc_->StartDocument(documentName, *path);
  if (started <= 0) {
    spool_.Abort();
  }
  return started;
}

int PrinterContext::StartPage() {
  return dc_->StartPage();
}

int PrinterContext::EndPage() {
  return dc_->EndPage();
}

int PrinterContext::EndDocument() {
  const int ended = dc_->EndDocument();
  if (ended <= 0) {
    spool_.Abort();
    return ended;
  }
  return spool_.Finish();
}

int PrinterContext::AbortDocument() {
  const int aborted = dc_->AbortDocument();
  spool_.Abort();
  return aborted;
}

}  // namespace rp::platform
